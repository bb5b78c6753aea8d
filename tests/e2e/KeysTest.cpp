// The real binary's keys, headless through its script: Escape, Tab and Enter on the panels, the pause
// of a two-player match, a pause kept by a record, and the frame-time counter's --show-fps.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/QuiverProcess.h"

namespace fs = std::filesystem;

namespace {

// Each test has its own directory for the script and the saved data. Runs within one test share
// that data, so a later run starts from what an earlier one saved.
class Keys : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/quiver-keys-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Puts 30 frames ahead of the given lines so that the panels are up before the first tap or
    // key. Failed `expect` lines show in the exit code, which is why the tests check little else;
    // `more` is added to the command line as it stands.
    quiver_process::Result Run(const std::string& lines, const std::string& more = "") {
        fs::path script = dir / "s.txt";
        std::ofstream(script) << "frames 30\n" << lines;
        return quiver_process::Run("--headless --seed 5 --today 2026-12-22 --data-dir " +
                                   (dir / "data").string() + " --script " + script.string() + " " + more);
    }
    fs::path dir;
};

const char* kTap = "key down KEY\nkey up KEY\n";

// Fills in both places of the template: Tap("Tab") gives "key down Tab" and "key up Tab". The
// search starts over after each replacement, so a key name must not itself contain "KEY".
std::string Tap(const std::string& key) {
    std::string s = kTap;
    for (size_t at; (at = s.find("KEY")) != std::string::npos;) s.replace(at, 3, key);
    return s;
}

// The clock proves the pause: it reads 59 after one second of play and still 59 after five more
// seconds paused, then 58 after another 1.5 seconds of play. Two Tabs put the focus on the home
// button and a third moves it to resume, which Return then presses.
TEST_F(Keys, EscapePausesATwoPlayerMatchTabShowsTheRingAndEnterResumes) {
    auto r = Run("tap UIManager/mainPanel/mode2PlayerBtn\nwait 1\n" + Tap("Escape") +
                 "frames 1\nexpect pause.paused true\nexpect pause.keyPanel UIManager/pausePanel\n"
                 "expect ui.UIManager/pausePanel.shown true\n"
                 "wait 5\nexpect Mode2Player.time 59\n" +
                 Tap("Tab") + Tap("Tab") +
                 "expect pause.focus UIManager/pausePanel/card/homeBtn\n"
                 "expect ui.UIManager/pausePanel/card/homeBtn/focusRing.shown true\n" +
                 Tap("Tab") + "expect pause.focus UIManager/pausePanel/card/resumeBtn\n" + Tap("Return") +
                 "frames 1\nexpect pause.paused false\nexpect ui.UIManager/pausePanel.shown false\n"
                 "wait 1.5\nexpect Mode2Player.time 58\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

// Return is pressed here with no Tab before it, so the main panel must act on it without a focused
// button.
TEST_F(Keys, EnterOnTheMainPanelPlaysAndEscapeResumesAScriptedPause) {
    auto r = Run(Tap("Return") +
                 "frames 2\nexpect UIManager.modeCampainPanel true\nexpect GameController.stateGame 1\n"
                 "pause\nframes 1\nexpect pause.paused true\n" +
                 Tap("Escape") + "frames 1\nexpect pause.paused false\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST_F(Keys, APauseFromTheScriptIsKeptInARecordAndReplayedAtItsFrame) {
    const std::string rec = (dir / "match.rec").string();
    auto r = Run("tap UIManager/mainPanel/mode2PlayerBtn\nwait 1\npause\nwait 2\n"
                 "tap UIManager/pausePanel/card/resumeBtn\nwait 1\ndump " +
                     (dir / "recorded.json").string() + "\n",
                 "--record " + rec);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    fs::path check = dir / "after.txt";
    std::ofstream(check) << "expect pause.paused false\ndump " << (dir / "replayed.json").string() << "\n";
    // Seed and date are left out because the record carries its own. The check script looks at the
    // state the replay ends in.
    auto p = quiver_process::Run("--headless --data-dir " + (dir / "data").string() + " --replay " + rec +
                                 " --script " + check.string());
    ASSERT_EQ(p.exitCode, 0) << p.output;
    // Cuts 40 characters starting at the quoted key, which is 24 long, so the value is compared as
    // text. A missing key gives an empty string; the first check below keeps two missing keys from
    // passing as equal.
    auto clock = [&](const char* name) {
        std::ifstream in(dir / name);
        std::string all((std::istreambuf_iterator<char>(in)), {});
        size_t at = all.find("\"timePlayCurMode2Player\"");
        return at == std::string::npos ? std::string() : all.substr(at, 40);
    };
    EXPECT_FALSE(clock("recorded.json").empty());
    EXPECT_EQ(clock("replayed.json"), clock("recorded.json")) << "the replay paused where the match did";
}

TEST_F(Keys, TheFrameTimeCounterIsHiddenUnlessAskedFor) {
    struct Case {
        const char* flags;
        const char* shown;
    } cases[] = {{"", "false"}, {"--show-fps", "true"}};
    for (const Case& c : cases) {
        auto r = Run(std::string("expect ShowFps.shown ") + c.shown + "\n", c.flags);
        EXPECT_EQ(r.exitCode, 0) << c.flags << "\n" << r.output;
    }
    auto help = quiver_process::Run("--help");
    EXPECT_NE(help.output.find("--show-fps"), std::string::npos);
    // The flag is a plain switch, so even a harmless-looking value is refused with exit code 2.
    auto bad = quiver_process::Run("--show-fps=yes --headless --frames 1");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("--show-fps takes no value"), std::string::npos) << bad.output;
}

} // namespace
