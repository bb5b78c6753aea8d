// What each flow asks of the native part, through the real binary: the requests a campaign level,
// a two-player match and a visit to the settings make, in order, against the list the bridge's
// callers name (start, end, replay, home; interstitials and banners; videos and pages).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e/QuiverProcess.h"
#include "engine/prefs/Prefs.h"
#include "game/state/GamePlayVariable.h"

namespace fs = std::filesystem;
using GPV = game::GamePlayVariable;

namespace {

class NativeRequests : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/quiver-requests-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override { fs::remove_all(dir); }

    void Player(int level) {
        fs::remove_all(dir / "data");
        auto first = quiver_process::Run("--headless --frames 2 --data-dir '" + (dir / "data").string() + "'");
        ASSERT_EQ(first.exitCode, 0) << first.output;
        engine::Prefs p;
        ASSERT_TRUE(p.Open(dir / "data"));
        p.SetInt(GPV::isPlayTutorial, 1);
        // Today's login gift already opened: its requests are not this test's.
        p.SetInt(GPV::isFirstGetGift, 1);
        p.SetString(GPV::lastOpenDay, "2026-12-22");
        p.SetInt(GPV::language, 0);
        p.SetInt(GPV::level, level);
        std::vector<int32_t> all; // every mission outfit won: no announcement over the panels
        for (int id = 1; id <= 18; ++id) all.push_back(id);
        p.SetIntList(GPV::outfitUnlocked, all);
        p.Commit();
        p.Close();
    }
    // The requests made after the main panel was up, once `lines` have run.
    std::vector<std::string> Requests(const std::string& lines) {
        fs::path script = dir / "s.txt", before = dir / "before.json", after = dir / "after.json";
        std::ofstream(script) << "frames 30\ndump \"" << before.string() << "\"\n"
                              << lines << "frames 3\ndump \"" << after.string() << "\"\n";
        auto r = quiver_process::Run("--headless --seed 11 --today 2026-12-22 --ads=instant --data-dir '" +
                                     (dir / "data").string() + "' --script '" + script.string() + "'");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        std::ifstream a(before), b(after);
        nlohmann::json j0 = nlohmann::json::parse(a, nullptr, false), j1 = nlohmann::json::parse(b, nullptr, false);
        if (j0.is_discarded() || j1.is_discarded()) return {"(no dump)"};
        std::vector<std::string> all = j1["native"]["requests"], skip = j0["native"]["requests"];
        return {all.begin() + static_cast<std::ptrdiff_t>(skip.size()), all.end()};
    }

    fs::path dir;
};

constexpr const char* kWinLevelOne = "tap UIManager/mainPanel/modeCampainBtn\nautoplay on\nwait 300\n"
                                     "expect MatchPanels.shown.win true\nautoplay off\nwait 3\n";
constexpr const char* kLoseLevel60 = "tap UIManager/mainPanel/modeCampainBtn\nrevive no\nframes 2\n"
                                     "expect MatchPanels.shown.lose true\n";
constexpr const char* kTwoPlayerEnd = "tap UIManager/mainPanel/mode2PlayerBtn\nwait 62\n"
                                      "expect UIManager.endgamePvPPanel true\n";

TEST_F(NativeRequests, EachFlowAsksForWhatItsCallersName) {
    struct Case {
        const char* name;
        int level;
        std::string lines;
        std::vector<std::string> expected;
    } cases[] = {
        // Start: the banner. Win: the match's end hides it, the win panel hides it and asks for an
        // interstitial. Next level: a new start's banner, then the panel's own hideInter, showBanner.
        {"campaign won, next level", 1, std::string(kWinLevelOne) + "tap UIManager/endWinModeCampainPanel/card/nextBtn\n",
         {"showBanner", "hideBanner", "hideBanner", "showInter", "showBanner", "hideInter", "showBanner"}},
        {"campaign won, home", 1, std::string(kWinLevelOne) + "tap UIManager/endWinModeCampainPanel/card/homeBtn\n",
         {"showBanner", "hideBanner", "hideBanner", "showInter", "hideInter", "hideBanner"}},
        {"campaign won, the 70-gold video", 1,
         std::string(kWinLevelOne) + "tap UIManager/endWinModeCampainPanel/card/watchAdsBtn\n",
         {"showBanner", "hideBanner", "hideBanner", "showInter", "showVideo"}},
        // The revive offer hides the banner; refused, the lose panel and then the match's end.
        {"campaign lost, restart", 60, std::string(kLoseLevel60) + "tap UIManager/endLoseModeCampainPanel/card/restartBtn\n",
         {"showBanner", "hideBanner", "hideBanner", "showInter", "hideBanner", "showBanner", "hideInter",
          "showBanner"}},
        {"campaign lost, home", 60, std::string(kLoseLevel60) + "tap UIManager/endLoseModeCampainPanel/card/homeBtn\n",
         {"showBanner", "hideBanner", "hideBanner", "showInter", "hideBanner", "hideInter", "hideBanner"}},
        {"campaign revived by a video", 60, "tap UIManager/mainPanel/modeCampainBtn\nrevive yes\nframes 2\n",
         {"showBanner", "hideBanner", "showVideo"}},
        // Two players: the same shape as the campaign's.
        {"two players, replay", 1, std::string(kTwoPlayerEnd) + "tap UIManager/endgamePvPPanel/card/replayBtn\n",
         {"showBanner", "hideBanner", "hideBanner", "showInter", "showBanner", "hideInter", "showBanner"}},
        {"two players, home", 1, std::string(kTwoPlayerEnd) + "tap UIManager/endgamePvPPanel/card/homeBtn\n",
         {"showBanner", "hideBanner", "hideBanner", "showInter", "hideInter", "hideBanner"}},
        {"two players, back during the match", 1,
         "tap UIManager/mainPanel/mode2PlayerBtn\nwait 2\ntap UIManager/mode2PlayerPanel/backBtn\n",
         {"showBanner", "hideBanner"}},
        // Settings: an interstitial whose CLOSE brings the banner; the privacy link; closing hides both.
        {"settings visited", 1,
         "tap UIManager/mainPanel/settingBtn\nframes 3\ntap UIManager/settingPanel/card/privacyBtn\n"
         "tap UIManager/settingPanel/card/backBtn\n",
         {"showInter", "showBanner", "showPrivacy", "hideInter", "hideBanner"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player(c.level);
        EXPECT_EQ(Requests(c.lines), c.expected);
    }
}

TEST_F(NativeRequests, TheSettingsPagesComeFromTheSettingsThroughTheBridge) {
    // One table of addresses: settings.json, overridden here for two pages by the environment.
    ::setenv("QUIVER_FACEBOOK_PAGE", "https://fb.override.example/quiver", 1);
    ::setenv("QUIVER_TERMS_PAGE", "https://terms.override.example/", 1);
    struct Case {
        const char* button;
        const char* page;
        const char* host;
    } cases[] = {
        {"fbBtn", "facebook", "fb.override.example"},
        {"insBtn", "instagram", "quiver.example"},
        {"termsBtn", "terms", "terms.override.example"},
        {"privacyBtn", "privacy", "quiver.example"},
    };
    std::string lines = "tap UIManager/mainPanel/settingBtn\nframes 2\n";
    for (const Case& c : cases) lines += std::string("tap UIManager/settingPanel/card/") + c.button + "\nframes 2\n";
    for (size_t i = 0; i < std::size(cases); ++i)
        lines += "expect native.opened." + std::to_string(i) + ".page " + cases[i].page + "\nexpect native.opened." +
                 std::to_string(i) + ".host " + cases[i].host + "\n";
    Player(1);
    Requests(lines);
    ::unsetenv("QUIVER_FACEBOOK_PAGE");
    ::unsetenv("QUIVER_TERMS_PAGE");
    // The two social pages paid their 100 gold each through the award panel.
    EXPECT_EQ(quiver_process::SavedValues(dir / "data")["isShareFb"], "1");
    EXPECT_EQ(quiver_process::SavedValues(dir / "data")["isShareIns"], "1");
}

} // namespace
