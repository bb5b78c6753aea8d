// Two-player matches through the real binary and its script: a minute of touches that ends in a
// win, a minute of nobody shooting that ends in a draw, the back button, and the keys and the
// (virtual) controllers that draw the bows.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/prefs/Prefs.h"
#include "game/state/GamePlayVariable.h"

#include "app/InputEvents.h"
#include "e2e/QuiverProcess.h"
#include "engine/automation/Script.h"

namespace fs = std::filesystem;

namespace {

using quiver_process::RunQuiver;

class TwoPlayers : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/quiver-twoplayer-XXXXXX";
        dir = mkdtemp(tmpl);
        // Today's login gift already opened: nothing comes over the end panel. (The first launch's
        // defaults then date it today.)
        engine::Prefs p;
        ASSERT_TRUE(p.Open(dir));
        p.SetInt(game::GamePlayVariable::isFirstGetGift, 1);
        p.Commit();
        p.Close();
    }
    void TearDown() override { fs::remove_all(dir); }
    // Runs `lines` after the main panel is up; the exit code, with the output kept for messages.
    int Run(const std::string& lines, int seed = 5) {
        fs::path script = dir / "s.txt";
        std::ofstream(script) << "frames 30\n" << lines;
        output.clear();
        return RunQuiver("--headless --seed " + std::to_string(seed) + " --today 2026-12-22 --data-dir " +
                             dir.string() + " --script " + script.string(),
                         output);
    }
    nlohmann::json Dump(const char* name) {
        std::ifstream in(dir / name);
        return nlohmann::json::parse(in);
    }
    std::string DumpLine(const char* name) { return "dump " + (dir / name).string() + "\n"; }
    fs::path dir;
    std::string output;
};

TEST_F(TwoPlayers, AMinuteOfTouchesEndsWithPlayerOneWinning) {
    quiver_process::ChineseLocale chinese; // the first launch it reads is a Chinese one
    // Player 1 sweeps its shots from low to high, full draws from the left half; player 2 never
    // shoots. Some of them land, whatever the seed placed where.
    std::ostringstream s;
    s << "tap UIManager/mainPanel/mode2PlayerBtn\nframes 2\n" << DumpLine("start.json");
    for (int rep = 0; rep < 2; ++rep)
        for (int i = 0; i < 14; ++i) {
            float e = static_cast<float>(8 + i * 3) * 3.14159265f / 180;
            s << "drag 400 300 " << std::lround(400 - 230 * std::cos(e)) << " "
              << std::lround(300 + 230 * std::sin(e)) << " 0.3\nwait 1.6\n";
        }
    s << "wait 62\nexpect UIManager.endgamePvPPanel true\nexpect GameController.stateGame 2\n"
      << DumpLine("end.json");
    ASSERT_EQ(Run(s.str()), 0) << output;

    nlohmann::json start = Dump("start.json");
    EXPECT_EQ(start["Mode2Player"]["clockTxt"], "01 00");
    EXPECT_EQ(start["Mode2Player"]["isPlayMode2Player"], true);
    EXPECT_EQ(start["UIManager"]["mode2PlayerPanel"], true);
    EXPECT_EQ(start["UIManager"]["mainPanel"], false);

    nlohmann::json end = Dump("end.json");
    const nlohmann::json& m = end["Mode2Player"];
    int score1 = m["score1"], head1 = m["headShot1"];
    EXPECT_GE(score1, 1);
    EXPECT_EQ(m["score2"], 0);
    EXPECT_EQ(m["headShot2"], 0);
    EXPECT_EQ(m["notice"], "玩家 1 获胜"); // a first launch speaks Chinese
    EXPECT_EQ(m["clockTxt"], "00 00");
    EXPECT_EQ(m["isPlayMode2Player"], false);
    EXPECT_EQ(m["scoreTxtPlayer1"], std::to_string(score1));
    EXPECT_EQ(end["GameController"]["countArrow"], 28);
    const nlohmann::json& ui = end["ui"];
    EXPECT_EQ(ui["UIManager/endgamePvPPanel/card/score1EndPvP"]["text"], std::to_string(score1));
    EXPECT_EQ(ui["UIManager/endgamePvPPanel/card/headShot1EndPvP"]["text"], std::to_string(head1));
    EXPECT_EQ(ui["UIManager/endgamePvPPanel/card/score2EndPvP"]["text"], "0");
    EXPECT_EQ(end["prefs"]["PlayMode2PlayerNTime"], 1);
    EXPECT_TRUE(end["fighters"].empty()) << "the match's fighters are gone";
}

TEST_F(TwoPlayers, AMinuteOfNobodyShootingEndsInADrawAndReplayStartsAfresh) {
    quiver_process::ChineseLocale chinese; // the first launch it reads is a Chinese one
    ASSERT_EQ(Run("tap UIManager/mainPanel/mode2PlayerBtn\nwait 59\nexpect UIManager.endgamePvPPanel false\n"
                  "wait 1.5\nexpect UIManager.endgamePvPPanel true\nexpect Mode2Player.notice 平局\n"
                  "expect Mode2Player.score1 0\nexpect Mode2Player.score2 0\n"
                  "tap UIManager/endgamePvPPanel/card/shareBtn\nexpect prefs.ShareGameNTime 1\n"
                  "tap UIManager/endgamePvPPanel/card/replayBtn\nframes 2\n"
                  "expect UIManager.endgamePvPPanel false\nexpect GameController.stateGame 1\n"
                  "expect Mode2Player.isPlayMode2Player true\nexpect Mode2Player.time 60\n"
                  "tap UIManager/mode2PlayerPanel/backBtn\nexpect prefs.PlayMode2PlayerNTime 2\n"),
              0)
        << output;
}

TEST_F(TwoPlayers, TheBackButtonReturnsToTheMainPanelWithoutAResult) {
    // The 20 seconds played and the 45 waited afterwards make 65, more than a match lasts, so a
    // clock left running would have shown its result by then.
    ASSERT_EQ(Run("tap UIManager/mainPanel/mode2PlayerBtn\nwait 20\n"
                  "tap UIManager/mode2PlayerPanel/backBtn\nframes 2\n"
                  "expect UIManager.mainPanel true\nexpect UIManager.mode2PlayerPanel false\n"
                  "expect UIManager.endgamePvPPanel false\nexpect GameController.stateGame 0\n"
                  "expect fighters []\nexpect prefs.PlayMode2PlayerNTime 1\n"
                  // The clock went with its panel: a minute later there is still no result.
                  "wait 45\nexpect UIManager.endgamePvPPanel false\nexpect UIManager.mainPanel true\n" +
                  DumpLine("end.json")),
              0)
        << output;
    nlohmann::json end = Dump("end.json");
    // Dumped 45 seconds after the match was left, so a value still near 20 shows that the time
    // stopped counting at the back button. The tolerance covers the few frames around the tap.
    float stopped = end["Mode2Player"]["timePlayCurMode2Player"];
    EXPECT_NEAR(stopped, 20, 0.2f);
    EXPECT_EQ(end["Mode2Player"]["isPlayMode2Player"], false);
}

TEST_F(TwoPlayers, KeysAndControllersDrawAndReleaseTheBows) {
    // The arrow count stays at 0 while the key is held and rises on release, so each step holds,
    // releases, gives the game two frames and then checks for exactly one more arrow. Up is let go
    // before RightShift is pressed, and the count then goes up by one for both keys together.
    ASSERT_EQ(
        Run("tap UIManager/mainPanel/mode2PlayerBtn\nframes 10\n"
            "key down LeftShift\nwait 0.6\nexpect GameController.countArrow 0\nkey up LeftShift\nframes 2\n"
            "expect GameController.countArrow 1\n"
            "key down Up\nwait 0.3\nkey up Up\nkey down RightShift\nwait 0.8\nkey up RightShift\nframes 2\n"
            "expect GameController.countArrow 2\n"
            // Two controllers: the second one is player 2's.
            "gamepad attach\ngamepad attach\nframes 2\nwait 0.3\n"
            "gamepad 1 lefty -0.6\ngamepad 1 leftx -0.6\ngamepad 1 righttrigger 1\nwait 0.7\n"
            "gamepad 1 righttrigger 0\nframes 2\nexpect GameController.countArrow 3\n"
            "gamepad 0 righttrigger 0.9\nwait 0.5\ngamepad 0 righttrigger 0\nframes 2\n"
            "expect GameController.countArrow 4\ngamepad detach 1\ngamepad detach 0\nframes 2\n"),
        0)
        << output;
    // A key that is already down, or not down, is a script error naming the line.
    EXPECT_NE(Run("key down W\nkey down W\n"), 0);
    EXPECT_NE(output.find("line 3: key down W: it is already down"), std::string::npos) << output;
    // Every Run starts a new process, so the W held down in the previous script is up again here.
    EXPECT_NE(Run("key up W\n"), 0);
    EXPECT_NE(output.find("line 2: key up W: it is not down"), std::string::npos) << output;
    // Slot 0 is a valid number, so this line passes the check at loading and fails only when it
    // runs, because nothing has been attached in this process.
    EXPECT_NE(Run("gamepad 0 lefty 0.5\n"), 0);
    EXPECT_NE(output.find("no controller in that slot"), std::string::npos) << output;
}

TEST(TwoPlayerVerbs, KeyAndGamepadLinesAreCheckedWhenTheScriptIsLoaded) {
    // Some near misses mark the limits: key names ignore case, but plain Shift names no key;
    // attach takes no slot while detach needs one; an axis value of 2 and slot 4 are out of range.
    struct Case {
        const char* line;
        bool ok;
    } cases[] = {{"key down LeftShift", true},
                 {"key up rightshift", true},
                 {"key press W", false},
                 {"key down Shift", false},
                 {"key down", false},
                 {"gamepad attach", true},
                 {"gamepad attach 2", false},
                 {"gamepad detach 1", true},
                 {"gamepad detach", false},
                 {"gamepad 0 lefty -0.5", true},
                 {"gamepad 1 righttrigger 1", true},
                 {"gamepad 0 lefty 2", false},
                 {"gamepad 4 lefty 0", false},
                 {"gamepad 0 stick 0", false},
                 {"gamepad 0 lefty", false}};
    for (const Case& c : cases) {
        // A new Script for each case keeps the lines and error of one from affecting the next.
        // LoadText only loads the line and does not run it, so detaching slot 1 is accepted
        // although nothing is attached.
        engine::Script s;
        app::AddInputVerbs(s);
        EXPECT_EQ(s.LoadText(c.line), c.ok) << c.line << ": " << s.error();
    }
}

} // namespace
