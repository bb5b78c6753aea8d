// The bow store through the real binary: from a fresh data directory with gold set, the main
// panel's button opens the store, the first page's lottery is played until it has given every bow
// of the page, a won bow is equipped by a tap on its slot, and the next campaign's archer holds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e/QuiverProcess.h"
#include "engine/prefs/Prefs.h"
#include "game/progression/StoreTuning.h"
#include "game/state/GamePlayVariable.h"

namespace fs = std::filesystem;
using nlohmann::json;
using GPV = game::GamePlayVariable;
using quiver_process::RunQuiver;

namespace {

TEST(BowStoreRun, ThePagesLotteryGivesEveryBowAndAWonBowIsCarriedIntoTheCampaign) {
    char tmpl[] = "/tmp/quiver-bowstore-XXXXXX";
    fs::path dir = mkdtemp(tmpl);
    std::string output;
    ASSERT_EQ(RunQuiver("--headless --frames 2 --data-dir " + dir.string(), output), 0) << output;
    constexpr int kDraws = 30;
    {
        engine::Prefs p;
        ASSERT_TRUE(p.Open(dir));
        p.SetInt(GPV::gold, 20000);
        p.SetInt(GPV::isPlayTutorial, 1);
        p.Commit();
    }
    const std::string slot = "UIManager/bowStorePanel/card/scrollBowStore/scroll/Content/bow4";
    std::string lines = "frames 30\ntap UIManager/mainPanel/bowStoreBtn\nframes 10\n";
    lines += "dump " + (dir / "open.json").string() + "\n";
    for (int i = 0; i < kDraws; ++i)
        lines += "tap UIManager/bowStorePanel/card/scrollBowStore/unlock\nwait 3.5\n"
                 "tap UIManager/getNewWeaponPanel/card/noThankBtn\nframes 5\n";
    lines += "dump " + (dir / "won.json").string() + "\n";
    lines += "tap " + slot + "\nframes 5\n";
    lines += "tap UIManager/bowStorePanel/card/backBtn\nframes 5\n";
    lines += "tap UIManager/mainPanel/modeCampainBtn\nwait 2\n";
    lines += "dump " + (dir / "match.json").string() + "\n";
    fs::path script = dir / "s.txt";
    std::ofstream(script) << lines;
    output.clear();
    ASSERT_EQ(RunQuiver("--headless --offline --seed 5 --today 2026-12-22 --data-dir " + dir.string() +
                            " --script " + script.string(),
                        output),
              0)
        << output;

    json open = json::parse(std::ifstream(dir / "open.json"));
    EXPECT_EQ(open["ui"]["UIManager/bowStorePanel"]["shown"], true);
    EXPECT_EQ(open["ui"]["UIManager/mainPanel"]["shown"], false);

    // Every draw paid its price and gave one piece of a bow of the first page.
    json won = json::parse(std::ifstream(dir / "won.json"));
    std::vector<int> pieces = won["prefs"][GPV::bowUnlocked].get<std::vector<int>>();
    int gold = won["prefs"][GPV::gold].get<int>();
    std::vector<int> count(35, 0);
    for (int id : pieces) ++count[static_cast<size_t>(id)];
    int drawn = 0;
    for (int id = 0; id < 6; ++id) {
        EXPECT_GE(count[static_cast<size_t>(id)], id == 0 ? 2 : 1) << "bow " << id << " never won";
        drawn += count[static_cast<size_t>(id)];
    }
    EXPECT_EQ(drawn, kDraws + 1); // bow 0's first-run piece
    for (int id = 6; id < 30; ++id) EXPECT_EQ(count[static_cast<size_t>(id)], 0) << id;
    EXPECT_EQ(gold, 20000 - kDraws * game::StoreTuning::Bows().pagePrices[0]);

    // The tap equipped bow 4; the campaign's archer carries it.
    json match = json::parse(std::ifstream(dir / "match.json"));
    EXPECT_EQ(match["prefs"][GPV::curBow], 4);
    bool found = false;
    for (const json& f : match["fighters"])
        if (f["kind"] == "player") {
            EXPECT_EQ(f["bow"], 4);
            found = true;
        }
    EXPECT_TRUE(found) << match["fighters"].dump();
    fs::remove_all(dir);
}

} // namespace
