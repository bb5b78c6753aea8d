// Missions and access tiers through the real binary: launches on chosen dates (--today) on one
// data directory, the saved keys and what the missions panel shows after each, nothing paid
// twice; each tier's video through the script's `ads` answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "e2e/QuiverProcess.h"
#include "engine/prefs/Prefs.h"
#include "game/state/GamePlayVariable.h"

namespace fs = std::filesystem;
using nlohmann::json;
using GPV = game::GamePlayVariable;

namespace {

using quiver_process::RunQuiver;

class MissionsProcess : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/quiver-missions-XXXXXX";
        dir = mkdtemp(tmpl);
        ASSERT_EQ(RunQuiver("--headless --frames 2 --today 2026-12-20 --data-dir " + dir.string(), output), 0)
            << output;
    }
    void TearDown() override { fs::remove_all(dir); }
    void Save(const char* key, int value) {
        engine::Prefs p;
        ASSERT_TRUE(p.Open(dir));
        p.SetInt(key, value);
        p.Commit();
        p.Close();
    }
    // One launch on `today` running `lines`, then the dump it wrote.
    json Run(const std::string& today, const std::string& lines) {
        fs::path script = dir / "s.txt";
        std::ofstream(script) << lines << "dump " << (dir / "d.json").string() << "\n";
        output.clear();
        EXPECT_EQ(RunQuiver("--headless --seed 5 --today " + today + " --data-dir " + dir.string() + " --script " +
                                script.string(),
                            output),
                  0)
            << output;
        std::ifstream in(dir / "d.json");
        return json::parse(in);
    }
    static std::string Opened() { return "tap UIManager/mainPanel/missionBtn\nframes 5\n"; }
    fs::path dir;
    std::string output;
};

TEST_F(MissionsProcess, LaunchesOnChosenDatesCountMissionDaysAndPayNothingTwice) {
    struct Launch {
        const char* today;
        int dayMission;
        const char* lastDay;
        bool countersKept;
    } launches[] = {
        {"2026-12-30", 1, "2026-12-30", false}, {"2026-12-30", 1, "2026-12-30", true},
        {"2026-12-31", 2, "2026-12-31", false}, {"2027-01-01", 3, "2027-01-01", false}, // the year's end
        {"2026-12-31", 3, "2027-01-01", true},  {"2027-01-01", 3, "2027-01-01", true},  // back a day, forward
        {"2027-01-11", 4, "2027-01-11", false},                                         // ten days later
    };
    int gold = -1;
    for (const Launch& l : launches) {
        SCOPED_TRACE(l.today);
        Save(GPV::countPlayModeCampain, 2);
        // A new mission day after the first opens today's chests over the menu (the tap fails when
        // they are not shown); they are closed to reach the missions.
        const bool chests = !l.countersKept && l.dayMission > 1;
        json d = Run(l.today, (chests ? "tap UIManager/watchAdsBonusPanel/card/backBtn\nframes 3\n" : "") + Opened());
        const json& prefs = d["prefs"];
        EXPECT_EQ(prefs[GPV::dayMission], l.dayMission);
        EXPECT_EQ(prefs[GPV::lastOpenDayMission], l.lastDay);
        EXPECT_EQ(prefs[GPV::countPlayModeCampain], l.countersKept ? 2 : 0);
        if (gold >= 0) {
            EXPECT_EQ(prefs[GPV::gold], gold);
        }
        gold = prefs[GPV::gold];
        // The panel shows today, its day tab highlighted and the days after it dimmed.
        const json& m = d["Missions"];
        EXPECT_TRUE(m["shown"].get<bool>());
        EXPECT_EQ(m["today"], l.dayMission - 1);
        for (int i = 0; i < 7; ++i) EXPECT_EQ(m["notDay"][i].get<bool>(), i >= l.dayMission) << i;
        EXPECT_EQ(m["states"][l.dayMission - 1], json::array({0, 0, 0, 0, 0, 0}));
        for (const json& row : m["rows"]) EXPECT_NE(row["text"].get<std::string>().find("<color=red>("), std::string::npos);
    }
}

// The first day's first mission counts campaign matches: a counter past its target makes it
// claimable, and the claim pays once, also across launches.
TEST_F(MissionsProcess, AClaimPaysItsGoldOnceAcrossLaunches) {
    json d = Run("2026-12-30", Opened());
    const int gold0 = d["prefs"][GPV::gold];
    Save(GPV::countPlayModeCampain, 1000);
    const std::string claim = Opened() + "tap UIManager/missionPanel/card/row0/claimBtn\nwait 3\n";
    d = Run("2026-12-30", claim);
    const int paid = d["prefs"][GPV::gold].get<int>() - gold0;
    EXPECT_GT(paid, 0);
    EXPECT_EQ(d["Missions"]["states"][0][0], 2);
    EXPECT_EQ(d["Missions"]["rows"][0]["claimable"], false);
    EXPECT_EQ(d["GameController"]["gold"], gold0 + paid);
    // The control is covered now: a finger on it at the next launch (its centre at 1280x720) pays
    // nothing.
    d = Run("2026-12-30", Opened() + "touch down 839 230\nframes 2\ntouch up 839 230\nwait 3\n");
    EXPECT_EQ(d["Missions"]["states"][0][0], 2);
    EXPECT_EQ(d["prefs"][GPV::gold], gold0 + paid);
}

TEST_F(MissionsProcess, EachTiersVideoPaysOnSucceedOnlyAndOnce) {
    struct Step {
        const char* answer;
        int typePack;
    } steps[] = {{"close", 0}, {"error", 0}, {"succeed", 1}, {"close", 1}, {"succeed", 2}, {"error", 2}, {"succeed", 3}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.answer);
        json d = Run("2026-12-30", std::string("ads ") + s.answer +
                                       "\ntap UIManager/mainPanel/vipAccessBtn\nframes 5\n"
                                       "tap UIManager/vipAccessPanel/card/getBtn\nframes 10\n");
        EXPECT_EQ(d["AccessTiers"]["typePack"], s.typePack);
        EXPECT_EQ(d["prefs"][GPV::isVipAccess], s.typePack >= 1 ? 1 : 0);
        EXPECT_EQ(d["prefs"].value(GPV::isProAccess, 0), s.typePack >= 2 ? 1 : 0);
        EXPECT_EQ(d["prefs"].value(GPV::isMasterAccess, 0), s.typePack >= 3 ? 1 : 0);
        int pieces = 0;
        for (const json& id : d["prefs"][GPV::bowUnlocked]) pieces += id == 30 ? 1 : 0;
        EXPECT_EQ(pieces, s.typePack == 0 ? 0 : s.typePack == 1 ? 1 : s.typePack == 2 ? 4 : 10);
        EXPECT_EQ(d["AccessTiers"]["mainButton"], s.typePack < 3);
    }
}

// The keys reach both panels: Escape closes each, Enter takes the tier on offer.
TEST_F(MissionsProcess, EscapeClosesAndEnterTakesTheTier) {
    json d = Run("2026-12-30",
                 "tap UIManager/mainPanel/missionBtn\nframes 5\nkey down Escape\nkey up Escape\nframes 3\n"
                 "expect Missions.shown false\nexpect ui.UIManager/mainPanel.shown true\n"
                 "ads succeed\ntap UIManager/mainPanel/vipAccessBtn\nframes 5\n"
                 "key down Return\nkey up Return\nframes 5\nexpect AccessTiers.typePack 1\n"
                 "key down Escape\nkey up Escape\nframes 3\n");
    EXPECT_EQ(d["prefs"][GPV::isVipAccess], 1);
}

} // namespace
