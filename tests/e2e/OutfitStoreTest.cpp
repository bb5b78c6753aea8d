// The outfit store through the real binary, headless, driven by scripts: an outfit earned by its
// mission is announced on coming home, worn, and on the player in the next match; an outfit
// upgraded with gold brings its health to the next match.
// (A mission completed in the launch's first match is judged at the next home refresh.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "e2e/QuiverProcess.h"
#include "engine/prefs/Prefs.h"
#include "game/state/GamePlayVariable.h"

namespace fs = std::filesystem;
using GPV = game::GamePlayVariable;

namespace {

std::string Quoted(const fs::path& p) {
    std::string q = "'";
    q += p.string();
    q += "'";
    return q;
}

class OutfitStoreRun : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/quiver-e2e-outfits-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A data directory made by a first launch, then given what the case needs.
    template <class Fill>
    void Player(Fill fill) {
        std::string args = "--headless --frames 2 --data-dir ";
        args += Quoted(dir / "data");
        auto first = quiver_process::Run(args);
        ASSERT_EQ(first.exitCode, 0) << first.output;
        engine::Prefs p;
        ASSERT_TRUE(p.Open(dir / "data"));
        p.SetInt(GPV::isPlayTutorial, 1);
        p.SetInt(GPV::language, 0);
        // Today's login gift already opened: nothing comes over the result panels.
        p.SetInt(GPV::isFirstGetGift, 1);
        p.SetString(GPV::lastOpenDay, "2026-12-22");
        fill(p);
        p.Commit();
        p.Close();
    }
    int Run(const std::string& script) {
        fs::path file = dir / "script.txt";
        std::ofstream(file) << script;
        std::string args = "--headless --seed 11 --today 2026-12-22 --data-dir ";
        args += Quoted(dir / "data");
        args += " --script ";
        args += Quoted(file);
        auto r = quiver_process::Run(args);
        out = r.output;
        return r.exitCode;
    }
    std::string DumpLine(const std::string& name) {
        std::string line = "dump \"";
        line += (dir / name).string();
        line += "\"\n";
        return line;
    }
    nlohmann::json Dump(const std::string& name) {
        std::ifstream in(dir / name);
        return nlohmann::json::parse(in, nullptr, false);
    }
    static const nlohmann::json* PlayerFighter(const nlohmann::json& d) {
        for (const nlohmann::json& f : d["fighters"])
            if (f["kind"] == "player") return &f;
        return nullptr;
    }

    fs::path dir;
    std::string out;
};

TEST_F(OutfitStoreRun, AnOutfitEarnedByItsMissionIsAnnouncedAtHomeWornAndOnThePlayerNextMatch) {
    // Forest Ranger (slot 1) asks for 100 arrows: one short when the match begins.
    Player([](engine::Prefs& p) { p.SetInt(GPV::arrowShootedCount, 99); });
    std::string script = "start campaign\nexpect MatchPanels.shown.newItem false\nautoplay on\nwait 300\nexpect MatchPanels.shown.win true\nautoplay off\nwait 3\n";
    script += "expect MatchPanels.shown.newItem false\n"; // never over the win panel
    // Home after the match's end (the login gift's step at the first match of the day) judges it.
    script += "tap UIManager/endWinModeCampainPanel/card/homeBtn\nframes 10\n";
    script += DumpLine("home.json");
    script += "tap UIManager/getNewWeaponPanel/card/equipBtn\nframes 5\nexpect prefs.CurOutfit 0\n";
    script += "tap UIManager/mainPanel/outfitBtn\nframes 10\n";
    script += DumpLine("store.json");
    script += "tap UIManager/outfitPanel/card/backBtn\nframes 10\nexpect MatchPanels.shown.newItem false\n";
    script += "start campaign\nframes 30\n";
    script += DumpLine("match.json");
    ASSERT_EQ(Run(script), 0) << out;
    nlohmann::json home = Dump("home.json");
    EXPECT_TRUE(home["MatchPanels"]["shown"]["newItem"].get<bool>()) << home["MatchPanels"].dump();
    EXPECT_EQ(home["MatchPanels"]["newItem"]["kind"], "outfit");
    EXPECT_EQ(home["MatchPanels"]["newItem"]["name"], "Forest Ranger");
    nlohmann::json store = Dump("store.json");
    EXPECT_TRUE(store["OutfitStore"]["slots"][0]["canUse"].get<bool>()) << "the store already shows it won";
    const nlohmann::json match = Dump("match.json");
    const nlohmann::json* player = PlayerFighter(match);
    ASSERT_TRUE(player);
    EXPECT_EQ((*player)["outfit"], "Forest Ranger");
    auto saved = quiver_process::SavedValues(dir / "data");
    EXPECT_EQ(saved["CurOutfit"], "0");
}

TEST_F(OutfitStoreRun, AnOutfitUpgradedWithGoldBringsItsHealthToTheNextMatch) {
    // Iron Guard (index 2): 4 health more, 1 more a level, a first upgrade of 150.
    Player([](engine::Prefs& p) {
        p.SetInt(GPV::gold, 1000);
        p.SetIntList(GPV::outfitUnlocked, {3});
        p.SetInt(GPV::curOutfit, 2);
    });
    const std::string upgrade = "tap UIManager/outfitPanel/card/shown/upgradeBtn\nframes 20\n";
    // Two upgrades, then the next match.
    std::string script = "tap UIManager/mainPanel/outfitBtn\nframes 10\nexpect OutfitStore.price 150\n";
    script += upgrade;
    script += "expect prefs.Gold 850\nexpect OutfitStore.price 300\n";
    script += upgrade;
    script += "expect prefs.Gold 550\nexpect OutfitStore.price 600\n";
    script += DumpLine("store.json");
    script += "tap UIManager/outfitPanel/card/backBtn\nframes 5\nstart campaign\nframes 30\n";
    script += DumpLine("match.json");
    ASSERT_EQ(Run(script), 0) << out;
    nlohmann::json store = Dump("store.json");
    EXPECT_EQ(store["OutfitStore"]["slots"][2]["level"], "+2");
    EXPECT_FALSE(store["OutfitStore"]["upgradeLive"].get<bool>()) << "550 gold does not pay 600";
    const nlohmann::json match = Dump("match.json");
    const nlohmann::json* player = PlayerFighter(match);
    ASSERT_TRUE(player);
    EXPECT_EQ((*player)["outfit"], "Iron Guard");
    // The player template's 10, the outfit's 4 and 1 for each of the two levels.
    EXPECT_FLOAT_EQ((*player)["hp"].get<float>(), 16.0f);
    auto saved = quiver_process::SavedValues(dir / "data");
    EXPECT_EQ(saved["Gold"], "550");
}

} // namespace
