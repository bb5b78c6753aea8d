// The animated archers through the real binary, headless: the new-item panel's archer wearing a won
// outfit, then holding a won bow and shooting it, and the win panel's next boss in its outfit, read
// from the dump and pictured by the screenshot verb.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "e2e/QuiverProcess.h"
#include "engine/prefs/Prefs.h"
#include "game/content/GameContent.h"
#include "game/presentation/SkeletonGraphicAnimtion.h"
#include "game/state/GamePlayVariable.h"

namespace fs = std::filesystem;
using GPV = game::GamePlayVariable;

namespace {

// Drives the game binary headless and checks the archer figures on the match panels through the
// JSON it dumps. Setup launches once to create a data directory and then edits its saved keys.
// Each test writes a script, runs it in a second launch on that data, and reads the dumps the
// script left in the same temporary directory. Expected skins come from the game content linked
// into the test, so they are compared with names built by the same SkinName function.
class MenuFigureRun : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/quiver-figures-XXXXXX";
        dir = mkdtemp(tmpl);
        auto first = quiver_process::Run("--headless --frames 2 --data-dir '" + (dir / "data").string() + "'");
        ASSERT_EQ(first.exitCode, 0) << first.output;
        engine::Prefs p;
        ASSERT_TRUE(p.Open(dir / "data"));
        // The prefs are edited only after the first launch has exited, and committed and closed
        // before the next one starts, so the two processes never hold the data together.
        p.SetInt(GPV::isPlayTutorial, 1);
        p.SetInt(GPV::language, 0);
        p.Commit();
        p.Close();
    }
    void TearDown() override { fs::remove_all(dir); }
    int Run(const std::string& script) {
        fs::path file = dir / "script.txt";
        std::ofstream(file) << script;
        // Seed and date are fixed so that a run does not vary with the day or with chance; the
        // output is kept in `out` for the failure messages.
        auto r = quiver_process::Run("--headless --offline --seed 5 --today 2026-12-22 --data-dir '" +
                                     (dir / "data").string() + "' --script '" + file.string() + "'");
        out = r.output;
        return r.exitCode;
    }
    std::string DumpLine(const std::string& name) { return "dump \"" + (dir / name).string() + "\"\n"; }
    // Indexing a non-const document turns a missing key into null, so an absent figure comes back
    // as null.
    nlohmann::json Figure(const std::string& name, const char* panel, const char* field) {
        std::ifstream in(dir / name);
        nlohmann::json d = nlohmann::json::parse(in, nullptr, false);
        return d["MatchPanels"][panel][field];
    }
    fs::path dir;
    std::string out;
};

TEST_F(MenuFigureRun, TheNewItemArcherWearsTheOutfitThenShootsTheBow) {
    const game::GameContent& c = game::GameContent::Get();
    // The outfit's panel is closed before the bow is unlocked, so the second dump shows the bow.
    // The further 1.2 seconds let the archer go from holding it to shooting.
    std::string script = "unlock outfit 9\nframes 30\n" + DumpLine("outfit.json") +
                         "screenshot \"" + (dir / "outfit.png").string() + "\"\n" +
                         "tap UIManager/getNewWeaponPanel/card/noThankBtn\nunlock bow 30\nframes 30\n" +
                         DumpLine("bow.json") + "wait 1.2\n" + DumpLine("shot.json") + "screenshot \"" +
                         (dir / "shot.png").string() + "\"\n";
    ASSERT_EQ(Run(script), 0) << out;

    nlohmann::json outfit = Figure("outfit.json", "newItem", "figure");
    EXPECT_TRUE(outfit["shown"].get<bool>()) << outfit.dump();
    // Outfit 9 in the script is entry 8 of the content list.
    EXPECT_EQ(outfit["skin"], game::SkeletonGraphicAnimtion::SkinName(c.outfits.Get(8).idAnim));
    EXPECT_EQ(outfit["bow"], "bowl/bow0") << "the bow worn now";
    EXPECT_EQ(outfit["playing"], "idle01");

    nlohmann::json bow = Figure("bow.json", "newItem", "figure");
    EXPECT_TRUE(bow["shown"].get<bool>()) << bow.dump();
    EXPECT_EQ(bow["bow"], "bowl/VIP");
    EXPECT_EQ(bow["arrow"], "arrow/VIP");
    EXPECT_EQ(bow["skin"], "empty") << "no outfit worn";
    EXPECT_EQ(Figure("shot.json", "newItem", "figure")["playing"], "attack");
    // The size only shows that a picture was written, not what is in it.
    EXPECT_GT(fs::file_size(dir / "outfit.png"), 1000u);
    EXPECT_GT(fs::file_size(dir / "shot.png"), 1000u);
}

TEST_F(MenuFigureRun, TheWinPanelShowsTheNextBossInItsOutfit) {
    std::string script = "start campaign\nautoplay on\nwait 300\nexpect MatchPanels.shown.win true\n"
                         "autoplay off\nframes 30\n" +
                         DumpLine("win.json");
    ASSERT_EQ(Run(script), 0) << out;
    std::ifstream in(dir / "win.json");
    nlohmann::json d = nlohmann::json::parse(in, nullptr, false);
    const nlohmann::json& win = d["MatchPanels"]["win"];
    const nlohmann::json& boss = win["nextBossFigure"];
    ASSERT_TRUE(boss["shown"].get<bool>()) << win.dump();
    std::string skin;
    // The panel gives the boss by name, so the skin is found through the outfit of that name; it
    // stays empty when none matches, which is checked first.
    for (const game::OutfitTemplate& t : game::GameContent::Get().outfits.all())
        if (t.nameOutfit == win["nextBoss"].get<std::string>()) skin = game::SkeletonGraphicAnimtion::SkinName(t.idAnim);
    EXPECT_FALSE(skin.empty()) << win.dump();
    EXPECT_EQ(boss["skin"], skin);
    EXPECT_NE(boss["bow"], "");
}

} // namespace
