// A kept slot reads and writes what the plain calls would, whatever happened to the store between.
#include "engine/prefs/PrefsTestSupport.h"

using namespace engine;
using namespace prefs_test;

namespace {

TEST(PrefsSlot, ReadsAndWritesFollowTheStoreThroughEveryChange) {
    // Each case: the slot has read "Clock" (1.5) and "Count" (3); then the store changes, and the
    // slot must read what GetFloat/GetInt read.
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing and get the store
        // as an argument.
        void (*change)(Prefs&);
    } const cases[] = {
        {"nothing", [](Prefs&) {}},
        {"written by the plain call", [](Prefs& p) { p.SetFloat("Clock", 9), p.SetInt("Count", 4); }},
        {"other keys added", [](Prefs& p) {
             // Fifty new keys make the store grow after both slots have been used, while the
             // slots' own keys stay untouched.
             for (int i = 0; i < 50; ++i) p.SetInt("Other" + std::to_string(i), i);
         }},
        {"deleted", [](Prefs& p) { p.DeleteKey("Clock"), p.DeleteKey("Count"); }},
        {"deleted and written again", [](Prefs& p) {
             p.DeleteKey("Clock"), p.SetFloat("Clock", 7), p.DeleteKey("Count"), p.SetInt("Count", 8);
         }},
        {"everything deleted", [](Prefs& p) { p.DeleteAll(); }},
        {"another type", [](Prefs& p) { p.SetString("Clock", "2.5"), p.SetFloat("Count", 6); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs p;
        p.OpenInMemory();
        p.SetFloat("Clock", 1.5f);
        p.SetInt("Count", 3);
        Prefs::Slot clock, count;
        // These first reads tie each slot to its key before the change; without them the slots
        // would still be fresh afterwards and the case would prove nothing.
        ASSERT_EQ(p.GetFloat(clock, "Clock", -1), 1.5f);
        ASSERT_EQ(p.GetInt(count, "Count", -1), 3);
        c.change(p);
        // The plain call sets the expected value, so after a deletion both sides must give the
        // default -1.
        EXPECT_EQ(p.GetFloat(clock, "Clock", -1), p.GetFloat("Clock", -1));
        EXPECT_EQ(p.GetInt(count, "Count", -1), p.GetInt("Count", -1));
        // After a deletion this write has to bring the key back, and after the type change it has
        // to replace the string.
        p.SetFloat(clock, "Clock", 4.25f);
        EXPECT_EQ(p.GetFloat("Clock", -1), 4.25f) << "the slot's write lands on the key";
        EXPECT_TRUE(p.HasPendingChanges());
    }
}

TEST(PrefsSlot, AWriteIsCommittedAndASlotMovesToAnotherStore) {
    TempDir dir;
    // Declared outside the block so that it outlives the store it was first used with.
    Prefs::Slot clock;
    {
        Prefs p;
        ASSERT_TRUE(p.Open(dir.path));
        p.SetFloat(clock, "Clock", 2); // absent: added
        p.SetFloat(clock, "Clock", 3); // then found
        p.Commit();
    }
    Prefs q;
    ASSERT_TRUE(q.Open(dir.path));
    EXPECT_EQ(q.GetFloat(clock, "Clock", -1), 3) << "read back from the file by the same slot";
    Prefs r;
    r.OpenInMemory();
    // Getting -1 rather than 3 shows that the slot carries no value over from the store it last
    // read.
    EXPECT_EQ(r.GetFloat(clock, "Clock", -1), -1) << "another store has no such key";
}

} // namespace
