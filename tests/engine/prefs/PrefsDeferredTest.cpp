// Running clocks are written lazily by the frame's commit, and never lost by a clean close.
#include "engine/prefs/PrefsTestSupport.h"

using namespace engine;
using namespace prefs_test;

namespace {

float OnFile(const TempDir& dir, const char* key) {
    Prefs file;
    file.OpenReadOnly(dir.path);
    return file.GetFloat(key, -1);
}

// Each case: the store wrote a second ago at most (Clock = 1 and Gold = 1 are on the file), then the
// frame changes what the case says and ends the way it says.
TEST(PrefsDeferred, AClockAloneWaitsAndAnythingElseTakesItAlong) {
    enum class End { Frame, Commit, Close };
    struct Case {
        const char* what;
        bool gold; // the frame also changes a key that is not deferred
        End end;
        float clockOnFile;
        bool pending;
    } const cases[] = {
        {"the clock alone, frame", false, End::Frame, 1, true},
        {"the clock and gold, frame", true, End::Frame, 2, false},
        {"the clock alone, explicit commit", false, End::Commit, 2, false},
        {"the clock alone, close", false, End::Close, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        Prefs p;
        ASSERT_TRUE(p.Open(dir.path));
        p.DeferKey("Clock");
        p.SetFloat("Clock", 1);
        p.SetInt("Gold", 1);
        p.CommitFrame();
        ASSERT_EQ(OnFile(dir, "Clock"), 1) << "the first change of a clock is written";

        p.SetFloat("Clock", 2);
        if (c.gold) p.SetInt("Gold", 2);
        switch (c.end) {
        case End::Frame: p.CommitFrame(); break;
        case End::Commit: p.Commit(); break;
        case End::Close: p.Close(); break;
        }
        EXPECT_EQ(OnFile(dir, "Clock"), c.clockOnFile);
        EXPECT_EQ(OnFile(dir, "Gold"), c.gold ? 2 : 1);
        EXPECT_EQ(p.HasPendingChanges(), c.pending);
        EXPECT_EQ(p.GetFloat("Clock"), 2) << "memory holds the clock's value whatever the file has";
    }
}

TEST(PrefsDeferred, KeysNotDeferredAreWrittenByEveryFrame) {
    TempDir dir;
    Prefs p;
    ASSERT_TRUE(p.Open(dir.path));
    p.DeferKey("Clock");
    for (int frame = 1; frame <= 3; ++frame) {
        p.SetFloat("Score", static_cast<float>(frame));
        p.CommitFrame();
        EXPECT_EQ(OnFile(dir, "Score"), frame);
    }
}

} // namespace
