// The mission tables as shipped, and each kind of fault in the file refused at load naming the
// file, the entry and the field.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "game/content/ContentError.h"
#include "game/content/JsonRead.h"
#include "game/content/MissionTable.h"

using namespace game;
using nlohmann::json;

namespace {

// Parses the shipped file anew on each call, so a caller may damage its copy without touching the
// next one's.
json Shipped() { return ReadJsonFile(MissionTables::DefaultPath()); }

// Loads the real file and checks it against the same predicates, FirstWeekEvaluates and
// LaterWeeksEvaluate, for each mission it holds. A mission of a kind its week does not evaluate
// fails here.
TEST(MissionTables, TheShippedWeeksUseOnlyWhatTheirWeekEvaluates) {
    MissionTables t = MissionTables::LoadFile(MissionTables::DefaultPath());
    const auto& days = t.scriptableObjectMission.dataMissions;
    ASSERT_EQ(days.size(), 7u);
    int score = 0;
    std::set<DailyMission> kinds;
    for (const DataMission& d : days) {
        // Asserted before `mission[5]` is indexed on the next line.
        ASSERT_EQ(d.mission.size(), 6u);
        EXPECT_EQ(d.mission[5].dailyMission, DailyMission::CompleteAllMission);
        for (const auto& m : d.mission) {
            EXPECT_TRUE(FirstWeekEvaluates(m.dailyMission)) << DailyMissionName(m.dailyMission);
            for (const std::string& text : m.mission) EXPECT_FALSE(text.empty());
            score += m.score;
            kinds.insert(m.dailyMission);
        }
    }
    // The first week's prize can be won, and the week shows every kind it evaluates.
    EXPECT_GE(score, kWeekPrizeScore);
    for (int k = 0; k < kDailyMissionKinds; ++k) {
        const auto kind = static_cast<DailyMission>(k);
        // The equality works both ways: it fails for an evaluated kind that no day shows, and for
        // a shown kind that is not evaluated.
        EXPECT_EQ(kinds.count(kind) == 1, FirstWeekEvaluates(kind)) << DailyMissionName(kind);
    }
    const auto& pools = t.scriptableObjectWeekMission.weekMissions;
    ASSERT_EQ(pools.size(), 6u);
    for (size_t s = 0; s < pools.size(); ++s)
        for (const auto& m : pools[s].contentWeekMissions) {
            EXPECT_TRUE(LaterWeeksEvaluate(m.dailyMission)) << s;
            // Also both ways: the whole-day kind must fill slot 5 and may appear in no other slot.
            EXPECT_EQ(m.dailyMission == DailyMission::CompleteAllMission, s == 5) << s;
        }
    // The first kDrawnBowEntries missions of slot 1 must be bow unlocks; the faults below check
    // that the loader insists on the same places.
    for (int i = 0; i < kDrawnBowEntries; ++i)
        EXPECT_EQ(pools[1].contentWeekMissions[static_cast<size_t>(i)].dailyMission, DailyMission::UnlockBow);
}

// One fault and the error it must give. `damage` edits a good document in place; `entry` and
// `field` must match exactly, while `problem` need only occur somewhere in the error's text.
struct Broken {
    const char* name;
    std::function<void(json&)> damage;
    const char* entry;
    const char* field;
    const char* problem;
};

// Indices count from zero, but the errors count days from one: Mission(d, 2, 1) is reported as
// "firstWeek day 3 mission 1". Keep the indices within the shipped sizes, because a non-const json
// array grows with nulls when indexed past its end.
json& Mission(json& d, int day, int slot) { return d["firstWeek"][day]["missions"][slot]; }
// Pool slots and their missions count from zero both here and in the errors, so Pooled(d, 3, 1) is
// "weekPools slot 3 mission 1".
json& Pooled(json& d, int slot, int i) { return d["weekPools"][slot]["missions"][i]; }

TEST(MissionTables, EachFaultIsRefusedNamingTheEntryAndField) {
    const Broken cases[] = {
        {"unknown kind", [](json& d) { Mission(d, 2, 1)["kind"] = "KillDragons"; }, "firstWeek day 3 mission 1",
         "kind", "no kind"},
        {"a later-week kind in the first week", [](json& d) { Mission(d, 0, 0)["kind"] = "PassNLevel"; },
         "firstWeek day 1 mission 0", "kind", "not evaluated in the first week"},
        {"a first-week kind in a pool", [](json& d) { Pooled(d, 2, 0)["kind"] = "Earngold"; },
         "weekPools slot 2 mission 0", "kind", "not evaluated in later weeks"},
        {"slot 5 not the whole day", [](json& d) { Mission(d, 4, 5) = Mission(d, 4, 0); }, "firstWeek day 5 mission 5",
         "kind", "slot 5 is always"},
        {"the whole day outside slot 5", [](json& d) { Mission(d, 1, 2) = Mission(d, 1, 5); },
         "firstWeek day 2 mission 2", "kind", "slot 5 only"},
        {"a drawn bow outside slot 1", [](json& d) { Pooled(d, 0, 0) = Pooled(d, 1, 0); },
         "weekPools slot 0 mission 0", "kind", "slot 1's first five"},
        {"slot 1's drawn bows replaced", [](json& d) { Pooled(d, 1, 2) = Pooled(d, 0, 0); },
         "weekPools slot 1 mission 2", "kind", "slot 1's first five"},
        {"a target out of range", [](json& d) { Mission(d, 0, 0)["target"] = 0; }, "firstWeek day 1 mission 0",
         "target", ""},
        {"an outfit that is none", [](json& d) {
             // Finds the mission by its kind, yet the expected entry says mission 3. Moving the
             // outfit mission within day 3 of the shipped file means changing that entry too.
             for (json& m : d["firstWeek"][2]["missions"])
                 if (m["kind"] == "UnlockOutfit") m["target"] = 21;
         }, "firstWeek day 3 mission 3", "target", ""},
        {"negative gold", [](json& d) { Pooled(d, 3, 1)["gold"] = -5; }, "weekPools slot 3 mission 1", "gold", ""},
        {"a language missing", [](json& d) { Mission(d, 6, 2)["text"].erase("German"); },
         "firstWeek day 7 mission 2", "text.German", "missing"},
        {"an empty text", [](json& d) { Mission(d, 3, 4)["text"]["Chinese"] = ""; }, "firstWeek day 4 mission 4",
         "text.Chinese", "empty"},
        {"a misspelt field", [](json& d) { Mission(d, 0, 1)["gould"] = 5; }, "firstWeek day 1 mission 1", "gould", ""},
        {"six days", [](json& d) { d["firstWeek"].erase(6); }, "the file", "firstWeek", "exactly 7 days"},
        {"days out of order", [](json& d) { std::swap(d["firstWeek"][1], d["firstWeek"][2]); }, "firstWeek[1]",
         "day", "out of order"},
        {"five missions in a day", [](json& d) { d["firstWeek"][3]["missions"].erase(0); }, "firstWeek[3]",
         "missions", "exactly 6"},
        {"an empty pool", [](json& d) { d["weekPools"][4]["missions"] = json::array(); }, "weekPools[4]", "missions",
         "at least one"},
        {"a first week short of the prize", [](json& d) {
             // Seven days of six missions at 10 points make 420 in all, which the loader must find
             // too little for the prize.
             for (json& day : d["firstWeek"])
                 for (json& m : day["missions"]) m["score"] = 10;
         }, "the file", "firstWeek", "short of the prize"},
        {"later weeks short of the prize", [](json& d) {
             // Lowers each mission in each pool, so the total stays small whichever of them a week
             // draws.
             for (json& pool : d["weekPools"])
                 for (json& m : pool["missions"]) m["score"] = 5;
         }, "the file", "weekPools", "short of the prize"},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh document for each case, so faults do not pile up and hide one another.
        json doc = Shipped();
        c.damage(doc);
        try {
            // The document goes back to text so that it passes through the loader's own parsing
            // and checks. The name given here is the one the error must report as its file.
            MissionTables::LoadText(doc.dump(), "broken.json");
            // ADD_FAILURE and not FAIL, which would return from the test and leave the remaining
            // cases untried.
            ADD_FAILURE() << "loaded without complaint";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "broken.json");
            // Entry and field are compared whole, so a fault reported against a neighbouring
            // mission fails even when the problem text is right.
            EXPECT_EQ(e.entry(), c.entry) << e.what();
            EXPECT_EQ(e.field(), c.field) << e.what();
            EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
        }
    }
}

// A json object holds a key once, so this fault cannot be made by editing the document as the
// cases above do. It is spliced into the text instead.
TEST(MissionTables, AKeyWrittenTwiceIsRefused) {
    std::string text = Shipped().dump();
    // The first mission's gold written twice.
    const std::string gold = "\"gold\":";
    // dump() without an indent writes no spaces, so the key and its colon stand together as
    // searched for. The first match is in the first week, since the library writes object keys in
    // sorted order and "firstWeek" comes before "weekPools".
    size_t at = text.find(gold);
    ASSERT_NE(at, std::string::npos);
    // Inserting before the existing key gives "gold":1,"gold":N, which is still well-formed JSON.
    // Only a check for repeated keys can refuse it.
    text.insert(at, "\"gold\":1,");
    try {
        MissionTables::LoadText(text, "twice.json");
        ADD_FAILURE() << "loaded without complaint";
    } catch (const ContentError& e) {
        EXPECT_NE(e.problem().find("\"gold\" appears twice"), std::string::npos) << e.what();
    }
}

} // namespace
