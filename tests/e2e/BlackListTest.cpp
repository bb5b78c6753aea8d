// The black list through the real binary: the list a launch draws and saves, and its panel reached
// from the main menu with the beaten bosses stamped.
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

// Each run is a process of its own, so state passes between test and game only through files in
// `dir`: saved values in both directions, the script going in and the dump coming out.
class BlackListRun : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/quiver-blacklist-e2e-XXXXXX";
        dir = mkdtemp(tmpl);
        // A short first launch sets up the data directory, so the cases change the saved values of
        // an existing install.
        ASSERT_EQ(RunQuiver("--headless --frames 2 --data-dir " + dir.string(), output), 0) << output;
    }
    void TearDown() override { fs::remove_all(dir); }
    // Returns the exit code, which is not 0 when a script line such as an `expect` fails. Seed and
    // date are fixed so that a newly drawn list is the same on every run.
    int Run(const std::string& lines) {
        fs::path script = dir / "s.txt";
        std::ofstream(script) << lines;
        output.clear();
        return RunQuiver("--headless --seed 5 --today 2026-12-22 --data-dir " + dir.string() + " --script " +
                             script.string(),
                         output);
    }
    // Reads what the script's `dump` line wrote, so it is only of use after a Run that succeeded.
    json Dump() {
        std::ifstream in(dir / "d.json");
        return json::parse(in);
    }
    fs::path dir;
    std::string output;
};

TEST_F(BlackListRun, ALaunchPastItsListDrawsTheNextAndThePanelStampsTheBeaten) {
    struct Case {
        const char* name;
        // Bosses from the list's start up to, but not including, `level` are beaten. Level 25 in
        // 23 to 27 stamps two of five. Level 28 is past 27, so a new list runs from 28 to 32 with
        // no stamps.
        int level, savedStart, savedEnd;
        std::vector<int> saved;
        int start, end;
        std::vector<bool> stamped;
    } const cases[] = {
        {"a list of five half beaten", 25, 23, 27, {20, 21, 22, 23, 24}, 23, 27, {true, true, false, false, false}},
        {"past the saved list", 28, 23, 27, {20, 21, 22, 23, 24}, 28, 32, {false, false, false, false, false}},
        {"a list of four at its last boss", 13, 10, 13, {1, 2, 3, 4}, 10, 13, {true, true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Closed before the game starts, since the new process opens the same directory. The
            // cases share that directory, so each one sets every value it depends on.
            engine::Prefs p;
            ASSERT_TRUE(p.Open(dir));
            p.SetInt(GPV::level, c.level);
            p.SetInt(GPV::startLv, c.savedStart);
            p.SetInt(GPV::endLv, c.savedEnd);
            p.SetIntList(GPV::bowBoss, c.saved);
            p.SetIntList(GPV::outfitBoss, c.saved);
            p.SetInt(GPV::isReceiveRecompense, 1); // the once-per-install gift would cover the menu
            // Every ordinary outfit already won: no announcement of one covers the menu.
            std::vector<int> won;
            for (int slot = 1; slot <= 18; ++slot) won.push_back(slot);
            p.SetIntList(GPV::outfitUnlocked, won);
            p.Commit();
            p.Close();
        }
        ASSERT_EQ(Run("frames 3\n"
                      "tap UIManager/mainPanel/blackListBtn\n"
                      "wait 4\n"
                      "expect BlackList.listShown true\n"
                      "expect ui.UIManager/mainPanel.shown false\n"
                      "dump " + (dir / "d.json").string() + "\n"
                      "tap UIManager/blackListPanel/card/backBtn\n"
                      "frames 2\n"
                      "expect BlackList.listShown false\n"
                      "expect ui.UIManager/mainPanel.shown true\n"),
                  0)
            << output;
        json d = Dump();
        EXPECT_EQ(c.stamped, d["BlackList"]["stamped"].get<std::vector<bool>>());
        auto saved = quiver_process::SavedValues(dir);
        EXPECT_EQ(std::to_string(c.start), saved["StartLv"]);
        EXPECT_EQ(std::to_string(c.end), saved["EndLv"]);
        std::vector<int> bows = d["BlackList"]["bows"].get<std::vector<int>>();
        EXPECT_EQ(static_cast<size_t>(c.end - c.start + 1), bows.size());
        // A redrawn list has no bows known in advance, so only its length is checked.
        if (c.start == c.savedStart) {
            EXPECT_EQ(c.saved, bows) << "a list still being played is kept";
        }
        // The menu's progress is the beaten share of the list: 2/5 = 0.4, then 0/5 = 0, then 3/4 =
        // 0.75. Without the casts, integer division would make all three 0.
        float beaten = static_cast<float>(c.level - c.start) / static_cast<float>(c.end - c.start + 1);
        EXPECT_FLOAT_EQ(beaten, d["UIManager"]["progressBlackListMainPanel"].get<float>());
    }
}

} // namespace
