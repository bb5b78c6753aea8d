// The campaign's interface through the real binary, headless, driven by scripts: a level won by
// killing its boss, the win panel's 70-gold video for every answer, the new-item panel's two
// buttons, and where the result panels' buttons lead.
#include <gtest/gtest.h>
#include <sqlite3.h>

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

// The paths go into a shell command line, where the quotes keep each one a single word.
std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// Each test prepares saved values with Player, plays a script with Run, then reads the named dumps
// and the saved values. Player must come before Run, because it wipes and rebuilds the data
// directory.
class CampaignPanelsRun : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp fills in the X's in place, so the template is a local array.
        char tmpl[] = "/tmp/quiver-panels-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A fresh data directory past the tutorial, in English, at `level`.
    // `allOutfitsWon`: every mission outfit already won, so no announcement comes over the result
    // panels of a high level.
    void Player(int level, int gold = 0, bool allOutfitsWon = false) {
        // Clearing first lets a test call this once per case in a loop; removing a directory that
        // does not exist is not an error.
        fs::remove_all(dir / "data");
        auto first = quiver_process::Run("--headless --frames 2 --data-dir " + Quoted(dir / "data"));
        ASSERT_EQ(first.exitCode, 0) << first.output;
        engine::Prefs p;
        ASSERT_TRUE(p.Open(dir / "data"));
        p.SetInt(GPV::isPlayTutorial, 1);
        // The tests compare titles such as "Level complete!" word for word, so the language is
        // pinned.
        p.SetInt(GPV::language, 0);
        p.SetInt(GPV::level, level);
        p.SetInt(GPV::gold, gold);
        // Today's login gift already opened: nothing comes over the result panels.
        p.SetInt(GPV::isFirstGetGift, 1);
        // This must be the same day that Run passes as --today, or the game would see a new day
        // and its gift could cover the panels.
        p.SetString(GPV::lastOpenDay, "2026-12-22");
        if (allOutfitsWon) {
            std::vector<int32_t> all;
            for (int id = 1; id <= 18; ++id) all.push_back(id);
            p.SetIntList(GPV::outfitUnlocked, all);
        }
        p.Commit();
        p.Close();
    }
    // Returns the binary's exit code and leaves its output in `out`, for the failure message. The
    // seed decides how a match goes: tests that rely on a particular course of play pass their
    // own.
    int Run(const std::string& script, const std::string& options = "", int seed = 11) {
        fs::path file = dir / "script.txt";
        std::ofstream(file) << script;
        auto r = quiver_process::Run("--headless --seed " + std::to_string(seed) +
                                     " --today 2026-12-22 --data-dir " + Quoted(dir / "data") + " --script " +
                                     Quoted(file) + " " + options);
        out = r.output;
        return r.exitCode;
    }
    // The name lets one script write several dumps, such as one before and one after a step.
    std::string DumpLine(const std::string& name) { return "dump \"" + (dir / name).string() + "\"\n"; }
    nlohmann::json Dump(const std::string& name) {
        std::ifstream in(dir / name);
        return nlohmann::json::parse(in, nullptr, false);
    }
    std::map<std::string, std::string> Prefs() { return quiver_process::SavedValues(dir / "data"); }

    // The AutoPlayer wins level 1; the script then waits on the win panel for its coins to land.
    static constexpr const char* kWinLevelOne = "start campaign\nautoplay on\nwait 300\n"
                                                "expect MatchPanels.shown.win true\nautoplay off\nwait 3\n";
    // The tap path of the win panel's video button; the video test puts it in place of the word
    // VIDEO in its scripts.
    static constexpr const char* kVideoBtn = "UIManager/endWinModeCampainPanel/card/watchAdsBtn";

    fs::path dir;
    std::string out;
};

TEST_F(CampaignPanelsRun, KillingTheBossWinsTheLevelAndOpensTheWinPanel) {
    Player(1);
    // A look every two seconds: the boss's banner and bar come before the win panel.
    std::string script = "start campaign\nautoplay on\n";
    // Sixty looks two seconds apart cover 120 seconds of play. Each has its own file because the
    // whole script finishes before the first dump is read.
    for (int i = 0; i < 60; ++i) script += "wait 2\n" + DumpLine("look" + std::to_string(i) + ".json");
    ASSERT_EQ(Run(script), 0) << out;

    // -1 stands for not seen yet; otherwise these hold the index of the first look that showed the
    // panel.
    int bossSeen = -1, winSeen = -1;
    std::string bossName;
    // The loop stops at the first look with the win panel, so the win checks run once.
    for (int i = 0; i < 60 && winSeen < 0; ++i) {
        nlohmann::json d = Dump("look" + std::to_string(i) + ".json");
        const nlohmann::json& shown = d["MatchPanels"]["shown"];
        // Only the first look with the boss's bar is checked; later ones could catch the boss in
        // another state.
        if (bossSeen < 0 && shown["bossHealthBar"].get<bool>()) {
            bossSeen = i;
            bossName = d["MatchPanels"]["hud"]["bossName"];
            EXPECT_TRUE(shown["bossBanner"].get<bool>());
            EXPECT_TRUE(shown["hud"].get<bool>());
            EXPECT_FALSE(shown["bossTitle"].get<bool>()) << "the title part goes once the boss has landed";
            int bosses = 0;
            for (const nlohmann::json& f : d["fighters"]) bosses += f["kind"] == "boss" ? 1 : 0;
            EXPECT_EQ(bosses, 1) << d["fighters"].dump();
        }
        if (shown["win"].get<bool>()) {
            winSeen = i;
            EXPECT_FALSE(shown["bossBanner"].get<bool>());
            EXPECT_FALSE(shown["bossHealthBar"].get<bool>());
            // The killing blow leaves the boss's bar empty, never below.
            EXPECT_FLOAT_EQ(d["MatchPanels"]["hud"]["bossHealth"].get<float>(), 0.0f);
            EXPECT_FALSE(shown["lose"].get<bool>());
            EXPECT_TRUE(shown["hud"].get<bool>()) << "the campaign display stays beneath the win panel";
            const nlohmann::json& win = d["MatchPanels"]["win"];
            EXPECT_EQ(win["title"], "Level complete!");
            EXPECT_EQ(win["level"], "Level 1");
            // The panel must repeat the score the match display reached, not count its own.
            EXPECT_EQ(win["score"], d["MatchPanels"]["hud"]["score"]);
            EXPECT_TRUE(win["video"].get<bool>());
            EXPECT_FALSE(win["nextBoss"].get<std::string>().empty());
            EXPECT_EQ(d["GameController"]["stateGame"], 2);
            // The level has already moved on to 2 while the panel still names level 1, the one
            // just won.
            EXPECT_EQ(d["GameController"]["level"], 2);
        }
    }
    ASSERT_GE(bossSeen, 0) << "no boss came";
    // Strictly greater, so a boss first seen in the same look as the win fails. It also catches a
    // missing win, since -1 is never above a valid index.
    ASSERT_GT(winSeen, bossSeen) << "no win after the boss";
    EXPECT_FALSE(bossName.empty());
    EXPECT_NE(bossName, "Boss") << "the boss is named after its outfit";
    // The new level must be saved too, not just held in memory.
    EXPECT_EQ(Prefs()["Level"], "2");
}

TEST_F(CampaignPanelsRun, TheWinPanelsVideoPays70GoldOnlyForAVideoWatchedToTheEnd) {
    struct Case {
        const char* name;
        const char* options;
        const char* watch; // from the press of the video button to its last answer
        int paid;
        const char* answers;
    } cases[] = {
        {"succeeds", "", "ads succeed\ntap VIDEO\nframes 2\n", 70, "SHOW SUCC CLOSE"},
        {"closed", "", "ads close\ntap VIDEO\nframes 2\n", 0, "SHOW CLOSE"},
        {"fails", "", "ads error\ntap VIDEO\nframes 2\n", 0, "ERROR"},
        {"stand-in watched", "--ads=video", "tap VIDEO\nwait 5.3\n", 70, "SHOW SUCC CLOSE"},
        {"stand-in closed early", "--ads=video", "tap VIDEO\nwait 1\ntap SponsoredVideo/closeBtn\nframes 2\n",
         0, "SHOW CLOSE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player(1);
        std::string watch = c.watch;
        // Swaps each VIDEO, five letters, for the button's path. The search respects case, so
        // "SponsoredVideo" is untouched, and the loop ends because the path does not contain the
        // capital word.
        for (size_t at; (at = watch.find("VIDEO")) != std::string::npos;) watch.replace(at, 5, kVideoBtn);
        // A paid video opens the gold award panel, which credits the 70 when it has opened.
        std::string script = std::string(kWinLevelOne) + DumpLine("before.json") + watch +
                             "expect native.lastAnswers \"" + c.answers + "\"\n" +
                             "expect UIManager.EffectGoldGiftPanel " + (c.paid ? "true" : "false") +
                             "\nwait 2\nexpect UIManager.EffectGoldGiftPanel false\n" + DumpLine("after.json");
        ASSERT_EQ(Run(script, c.options), 0) << out;
        // The first dump is taken after the level's own coins have landed, so the difference holds
        // the video's gold alone.
        nlohmann::json before = Dump("before.json"), after = Dump("after.json");
        int goldBefore = before["GameController"]["gold"], goldAfter = after["GameController"]["gold"];
        EXPECT_EQ(goldAfter - goldBefore, c.paid);
        // The saved gold must agree with the gold in memory.
        EXPECT_EQ(std::stoi(Prefs()["Gold"]), goldAfter);
        EXPECT_EQ(Prefs().count("WatchAds") ? Prefs()["WatchAds"] : "0", c.paid ? "1" : "0");
        const nlohmann::json& win = after["MatchPanels"]["win"];
        // The button goes only when the video paid, so a player who closed it early can try again.
        EXPECT_EQ(win["video"].get<bool>(), c.paid == 0)
            << "a video that paid leaves; one that did not stays";
        EXPECT_EQ(win["paid"].get<bool>(), c.paid != 0);
        EXPECT_TRUE(after["MatchPanels"]["shown"]["win"].get<bool>());
    }
}

TEST_F(CampaignPanelsRun, TheNewItemPanelWearsTheItemOnlyWhenAskedAndKeepsItEitherWay) {
    // A won bow is added to the end of the list: a fresh player's [0,32,33] becomes [0,32,33,12].
    // Outfits are listed from 1 but worn from 0, so outfit 4 in the list is worn as 3, and -1
    // means none is worn.
    struct Case {
        const char* unlock;
        const char* button;
        const char* title;
        const char* curBow;
        const char* curOutfit;
        const char* bowList;
        const char* outfitList;
    } cases[] = {
        {"unlock bow 12", "equipBtn", "New bow!", "12", "-1", "[0,32,33,12]", ""},
        {"unlock bow 12", "noThankBtn", "New bow!", "0", "-1", "[0,32,33,12]", ""},
        {"unlock outfit 4", "equipBtn", "New outfit!", "0", "3", "[0,32,33]", "[4]"},
        {"unlock outfit 4", "noThankBtn", "New outfit!", "0", "-1", "[0,32,33]", "[4]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.unlock) + " " + c.button);
        // Each case needs a fresh player, or an item won in the previous case would already be in
        // the lists.
        Player(1);
        std::string script = std::string("frames 5\n") + c.unlock +
                             "\nframes 2\nexpect MatchPanels.shown.newItem true\n"
                             "expect MatchPanels.newItem.title \"" +
                             c.title + "\"\n" + DumpLine("shown.json") +
                             "tap UIManager/getNewWeaponPanel/card/" + c.button +
                             "\nframes 2\nexpect MatchPanels.shown.newItem false\n"
                             "expect ui.UIManager/mainPanel.shown true\n"
                             "expect GameController.currentBow " +
                             c.curBow + "\nexpect GameController.currentOutfit " + c.curOutfit + "\n";
        ASSERT_EQ(Run(script), 0) << out;
        EXPECT_FALSE(Dump("shown.json")["MatchPanels"]["newItem"]["name"].get<std::string>().empty());
        auto prefs = Prefs();
        // A value never changed may have no row, so absence is read as the default: bow 0, and no
        // outfit.
        EXPECT_EQ(prefs.count("CurBow") ? prefs["CurBow"] : "0", c.curBow);
        EXPECT_EQ(prefs.count("CurOutfit") ? prefs["CurOutfit"] : "-1", c.curOutfit);
        // The item is in the list after either button; refusing it affects only what is worn.
        EXPECT_EQ(prefs["BowUnlocked"], c.bowList);
        EXPECT_EQ(prefs.count("OutfitUnlocked") ? prefs["OutfitUnlocked"] : "", c.outfitList);
    }
}

TEST_F(CampaignPanelsRun, TheShareButtonsShareOrOpenThePageAndAreCounted) {
    // The picture goes to a cache of the test's own.
    const char* oldCache = std::getenv("XDG_CACHE_HOME");
    // The text is copied because setenv may invalidate the pointer that getenv returned. Run takes
    // no environment of its own, so the variable is set in this process for the binary to inherit.
    std::string keep = oldCache ? oldCache : "";
    ::setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
    // `reach` brings the game to the panel, `button` is then tapped, and `expects` tells a shared
    // picture from an opened page. The win panel opens a page and makes no picture.
    struct Case {
        const char* name;
        int level;
        const char* reach;
        const char* button;
        const char* expects;
    } cases[] = {
        {"lose: a picture of the screen", 60, "start campaign\nrevive no\nframes 2\n",
         "UIManager/endLoseModeCampainPanel/card/shareBtn",
         "expect native.shares 1\nexpect native.lastShare.ok true\nexpect MatchPanels.shown.lose true\n"},
        {"win: the page", 1, kWinLevelOne, "UIManager/endWinModeCampainPanel/card/shareBtn",
         "expect native.opened.0.page instagram\nexpect native.shares 0\nexpect MatchPanels.shown.win "
         "true\n"},
        {"two players: a picture of the screen", 1, "tap UIManager/mainPanel/mode2PlayerBtn\nwait 62\n",
         "UIManager/endgamePvPPanel/card/shareBtn",
         "expect native.shares 1\nexpect native.lastShare.ok true\nexpect UIManager.endgamePvPPanel true\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player(c.level, 0, true);
        std::string script = std::string(c.reach) + "tap " + c.button + "\nframes 2\n" + c.expects;
        // EXPECT rather than ASSERT: a failed case must not leave the test before the old cache
        // variable is put back below.
        EXPECT_EQ(Run(script, "", 5), 0) << out;
        // Each case starts from a fresh player, so one press gives 1, whether it shared a picture
        // or opened a page.
        EXPECT_EQ(Prefs()["ShareGameNTime"], "1");
    }
    // The picture cases write to the same cache, which Player does not clear, so the file is still
    // there after the loop.
    EXPECT_TRUE(fs::exists(dir / "cache" / "quiver" / "shared img.png"));
    // The pointer is only tested for null here, to tell a variable that was unset from one that
    // was empty; its text comes from `keep`.
    if (oldCache)
        ::setenv("XDG_CACHE_HOME", keep.c_str(), 1);
    else
        ::unsetenv("XDG_CACHE_HOME");
}

TEST_F(CampaignPanelsRun, TheResultPanelsButtonsLeadBackToPlayOrHome) {
    // In the expected states, 0 is the main panel, 1 a running match and 2 a finished one. Replay
    // after a loss stays on level 60, while next after a win goes from level 1 to level 2.
    struct Case {
        const char* name;
        int level;
        const char* reach; // to the result panel
        const char* button;
        const char* expects;
    } cases[] = {
        {"lose, replay", 60, "start campaign\nrevive no\nframes 2\nexpect MatchPanels.shown.lose true\n",
         "UIManager/endLoseModeCampainPanel/card/restartBtn",
         "expect GameController.stateGame 1\nexpect MatchPanels.shown.hud true\nexpect "
         "MatchPanels.shown.lose "
         "false\nexpect Manager.isEndGame false\nexpect MatchPanels.hud.level \"Level 60\"\n"
         "expect prefs.Level 60\n"},
        {"lose, home", 60, "start campaign\nrevive no\nframes 2\n",
         "UIManager/endLoseModeCampainPanel/card/homeBtn",
         "expect GameController.stateGame 0\nexpect ui.UIManager/mainPanel.shown true\n"
         "expect MatchPanels.shown.hud false\nexpect MatchPanels.shown.lose false\n"},
        {"win, next level", 1, kWinLevelOne, "UIManager/endWinModeCampainPanel/card/nextBtn",
         "expect GameController.stateGame 1\nexpect MatchPanels.shown.win false\nexpect "
         "MatchPanels.shown.hud "
         "true\nexpect MatchPanels.hud.level \"Level 2\"\nexpect Manager.isEndGame false\n"
         "expect MatchPanels.shown.bossBanner false\n"},
        {"win, home", 1, kWinLevelOne, "UIManager/endWinModeCampainPanel/card/homeBtn",
         "expect GameController.stateGame 0\nexpect ui.UIManager/mainPanel.shown true\n"
         "expect MatchPanels.shown.win false\nexpect MatchPanels.shown.hud false\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The outfits are marked as won because an announcement over the result panel at level 60
        // would be in the way of the tap.
        Player(c.level, 0, true);
        std::string script = std::string(c.reach) + "tap " + c.button + "\nframes 2\n" + c.expects;
        ASSERT_EQ(Run(script, "", 5), 0) << out;
    }
}

} // namespace
