// Recording a match with the real binary and replaying it: the replay must reach the same end (the
// same dump) through the same states (the same hash of every body's pose at every fixed step), must
// leave the player's saved progress alone, and bad record files must be refused.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/prefs/Prefs.h"
#include "game/state/GamePlayVariable.h"

#include "e2e/QuiverProcess.h"

namespace fs = std::filesystem;

namespace {

using RunResult = quiver_process::Result;
const auto Quiver = quiver_process::Run;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class RecordReplay : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/quiver-replay-XXXXXX";
        dir = mkdtemp(tmpl);
        data = dir / "data";
        // A player past the first-play tutorial, from a first launch's defaults.
        RunResult first = Quiver("--headless --frames 2 --data-dir " + data.string());
        ASSERT_EQ(first.exitCode, 0) << first.output;
        engine::Prefs p;
        ASSERT_TRUE(p.Open(data));
        p.SetInt(game::GamePlayVariable::isPlayTutorial, 1);
        p.Commit();
        p.Close();
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    // Records a run of `script` (which ends with "dump a.json"), replays it with a script that dumps
    // b.json, and checks that both ends and both traces are the same.
    void RecordAndReplay(const std::string& launch, const std::string& script) {
        fs::path s = Write("s.txt", script + "dump " + (dir / "a.json").string() + "\n");
        RunResult rec =
            Quiver("--headless " + launch + " --data-dir " + data.string() + " --script " + s.string() +
                   " --record " + (dir / "r.json").string() + " --trace-hash " + (dir / "ta.txt").string());
        ASSERT_EQ(rec.exitCode, 0) << rec.output;
        savedAfterRecording = Read(data / "prefs.sqlite3");
        fs::path d = Write("d.txt", "dump " + (dir / "b.json").string() + "\n");
        RunResult rep = Quiver("--headless --replay " + (dir / "r.json").string() + " --script " +
                               d.string() + " --trace-hash " + (dir / "tb.txt").string());
        ASSERT_EQ(rep.exitCode, 0) << rep.output;
        a = nlohmann::json::parse(Read(dir / "a.json"));
        nlohmann::json b = nlohmann::json::parse(Read(dir / "b.json"));
        EXPECT_EQ(a, b) << "the replay ended elsewhere";
        std::string ta = Read(dir / "ta.txt"), tb = Read(dir / "tb.txt");
        EXPECT_EQ(ta, tb) << "the replay went another way";
        // The trace saw the match move: many steps, bodies in them, and poses that changed.
        std::istringstream lines(ta);
        std::string line;
        std::set<std::string> hashes;
        int steps = 0, withBodies = 0;
        while (std::getline(lines, line)) {
            std::istringstream w(line);
            std::string step, frame, bodies, hash;
            w >> step >> frame >> bodies >> hash;
            ++steps;
            withBodies += bodies != "0";
            hashes.insert(hash);
        }
        EXPECT_GT(steps, 500);
        EXPECT_GT(withBodies, 200);
        EXPECT_GT(hashes.size(), 100u);
        EXPECT_EQ(a["trace"]["fixedSteps"], steps);
        // The replay played in memory: the player's saved progress is as the recording left it.
        EXPECT_EQ(Read(data / "prefs.sqlite3"), savedAfterRecording);
    }

    fs::path dir, data;
    nlohmann::json a;
    std::string savedAfterRecording;
};

TEST_F(RecordReplay, ACampaignLevelPlayedByTheComputerReplaysToTheSameEnd) {
    RecordAndReplay("--seed 11 --today 2026-12-22 --start campaign",
                    "frames 30\nautoplay on\nwait 150\nexpect UIManager.endWinModeCampainPanel true\n");
    EXPECT_EQ(a["prefs"]["Level"], 2) << "the level was won";

    // The trace tells another start apart: the same record with another seed goes another way.
    nlohmann::json r = nlohmann::json::parse(Read(dir / "r.json"));
    EXPECT_EQ(r["seed"], 11);
    EXPECT_EQ(r["today"], "2026-12-22");
    EXPECT_EQ(r["options"]["start"], "campaign");
    r["seed"] = 12;
    fs::path other = Write("other.json", r.dump());
    RunResult rep =
        Quiver("--headless --replay " + other.string() + " --trace-hash " + (dir / "tc.txt").string());
    ASSERT_EQ(rep.exitCode, 0) << rep.output;
    EXPECT_NE(Read(dir / "tc.txt"), Read(dir / "ta.txt"));
}

TEST_F(RecordReplay, AnExchangeOfTwoFingersDrawingOnEachHalfReplaysToTheSameEnd) {
    // No seed or date given: the record keeps the ones the run used.
    RecordAndReplay("--start campaign", "frames 90\n"
                                        "touch down 420 380 1\n"
                                        "touch move 380 400 1\n"
                                        "touch down 900 330 2\n" // the other half, the first still held
                                        "touch move 300 430 1\n"
                                        "touch move 860 360 2\n"
                                        "touch up 300 430 1\n"
                                        "touch move 820 390 2\n"
                                        "touch up 820 390 2\n"
                                        "frames 60\n"
                                        "drag 400 360 180 470 0.4 1\n"
                                        "drag 950 320 700 420 0.3 2\n"
                                        "frames 60\n"
                                        "drag 380 350 150 500 0.5 1\n"
                                        "wait 6\n");
    EXPECT_GE(a["GameController"]["countArrow"].get<int>(), 2) << "the fingers shot";
    nlohmann::json r = nlohmann::json::parse(Read(dir / "r.json"));
    EXPECT_TRUE(r["seed"].is_number_unsigned());
    EXPECT_TRUE(r["today"].is_string());
    int touches = 0;
    for (const auto& e : r["events"]) touches += e[1] == "script" && (e[2] == "touch" || e[2] == "drag");
    EXPECT_EQ(touches, 11);
}

// How many events of `kind` the record holds (for "script", those of `verb`).
int Count(const nlohmann::json& record, const std::string& kind, const std::string& verb = "") {
    int n = 0;
    for (const auto& e : record["events"]) n += e[1] == kind && (verb.empty() || e[2] == verb);
    return n;
}

TEST_F(RecordReplay, ATwoPlayerMatchOfFingersOnBothHalvesAndBothPlayersKeysReplaysToTheSameEnd) {
    std::ostringstream s;
    s << "frames 30\ntap UIManager/mainPanel/mode2PlayerBtn\nframes 10\n"
         // Both fingers down at once, one on each half, let go in the other order.
         "touch down 420 330 1\ntouch move 330 400 1\ntouch down 860 330 2\ntouch move 950 400 2\n"
         "touch move 250 430 1\ntouch up 950 400 2\ntouch up 250 430 1\nwait 1.5\n";
    for (int i = 0; i < 6; ++i) {
        float e = static_cast<float>(10 + i * 6) * 3.14159265f / 180;
        long dx = std::lround(230 * std::cos(e)), dy = std::lround(230 * std::sin(e));
        s << "drag 400 300 " << 400 - dx << " " << 300 + dy << " 0.3 1\n"
          << "drag 880 300 " << 880 + dx << " " << 300 + dy
          << " 0.3 2\nwait 1\n"
          // Each player's keys: aim up a little, draw, let go.
          << "key down W\nwait " << 0.05 * i << "\nkey up W\nkey down LeftShift\nwait 0.7\nkey up LeftShift\n"
          << "key down Up\nwait " << 0.08 * i << "\nkey up Up\nkey down RightShift\nwait 0.6\n"
          << "key up RightShift\nwait 1\n";
    }
    // One key still held when the clock runs out.
    s << "key down S\nwait 40\nexpect UIManager.endgamePvPPanel true\nexpect GameController.stateGame 2\n";
    // A seed whose shots land (the draws made at start-up, such as the Christmas boxes' gold, move
    // which one that is).
    RecordAndReplay("--seed 9 --today 2026-12-22", s.str());
    const nlohmann::json& m = a["Mode2Player"];
    EXPECT_EQ(m["clockTxt"], "00 00");
    EXPECT_EQ(m["isPlayMode2Player"], false);
    // The fingers had 14 shots at most: the keys shot too.
    EXPECT_GT(a["GameController"]["countArrow"].get<int>(), 14);
    EXPECT_GE(m["score1"].get<int>() + m["score2"].get<int>(), 1) << "someone was hit";
    EXPECT_EQ(a["prefs"]["PlayMode2PlayerNTime"], 1);

    // The keys are kept as what reached the game, once each, and the lines that pressed them not at all.
    nlohmann::json r = nlohmann::json::parse(Read(dir / "r.json"));
    EXPECT_EQ(Count(r, "script", "key"), 0);
    EXPECT_EQ(Count(r, "keydown"), 4 * 6 + 1);
    EXPECT_EQ(Count(r, "keyup"), 4 * 6);
    EXPECT_EQ(Count(r, "script", "touch"), 7);
    EXPECT_EQ(Count(r, "script", "drag"), 12);
}

TEST_F(RecordReplay, ATwoPlayerMatchOfControllersReplaysToTheSameEnd) {
    RecordAndReplay("--seed 9 --today 2026-12-22",
                    "frames 30\ntap UIManager/mainPanel/mode2PlayerBtn\nframes 10\n"
                    "gamepad attach\ngamepad attach\nframes 2\n"
                    // Player 2 aims with the stick and pulls the trigger half way, then all the way.
                    "gamepad 1 leftx -0.7\ngamepad 1 lefty -0.4\ngamepad 1 righttrigger 0.6\nwait 0.8\n"
                    "gamepad 1 righttrigger 0\nwait 1.5\n"
                    "gamepad 0 lefty -0.5\ngamepad 0 leftx 0.8\ngamepad 0 righttrigger 1\nwait 0.6\n"
                    "gamepad 0 righttrigger 0\nwait 1.5\n"
                    "gamepad 1 lefty -0.9\ngamepad 1 righttrigger 1\nwait 0.9\ngamepad 1 righttrigger 0.1\n"
                    "wait 1.5\n"
                    // Player 1's controller leaves with its trigger held.
                    "gamepad 0 righttrigger 1\nwait 0.4\ngamepad detach 0\nwait 1\n"
                    "gamepad 1 righttrigger 1\nwait 0.5\ngamepad 1 righttrigger 0\nwait 8\n");
    EXPECT_GE(a["GameController"]["countArrow"].get<int>(), 4) << "the controllers shot";
    nlohmann::json r = nlohmann::json::parse(Read(dir / "r.json"));
    EXPECT_EQ(Count(r, "script", "gamepad"), 0);
    EXPECT_EQ(Count(r, "connect"), 2);
    EXPECT_EQ(Count(r, "disconnect"), 1);
    EXPECT_GE(Count(r, "axis"), 12);
}

TEST_F(RecordReplay, AReplayThatGoesAnotherWayStopsAndSaysWhere) {
    fs::path s = Write("s.txt", "tap UIManager/mainPanel/modeCampainBtn\nframes 30\n");
    RunResult rec = Quiver("--headless --seed 3 --today 2026-12-22 --data-dir " + data.string() +
                           " --script " + s.string() + " --record " + (dir / "r.json").string());
    ASSERT_EQ(rec.exitCode, 0) << rec.output;
    nlohmann::json r = nlohmann::json::parse(Read(dir / "r.json"));
    ASSERT_EQ(r["events"].size(), 1u);
    EXPECT_GT(r["events"][0][0].get<int>(), 0)
        << "the tap was noted when it landed, not when it began waiting";
    // The button pressed before the game scene is up.
    r["events"][0][0] = 0;
    fs::path early = Write("early.json", r.dump());
    RunResult rep = Quiver("--headless --replay " + early.string());
    EXPECT_EQ(rep.exitCode, 1);
    EXPECT_NE(
        rep.output.find("replay " + early.string() +
                        ": frame 0: tap UIManager/mainPanel/modeCampainBtn: no such object (the match went "
                        "otherwise than when it was recorded)"),
        std::string::npos)
        << rep.output;
}

TEST_F(RecordReplay, BadRecordFilesAndOptionsExitWithTwo) {
    nlohmann::json good = {{"quiver-record", 1},
                           {"seed", 1},
                           {"today", "2026-12-22"},
                           {"options", nlohmann::json::object()},
                           {"screen", {1280, 720}},
                           {"frameTicks", 50000},
                           {"frames", 10},
                           {"prefs", nlohmann::json::object()},
                           {"events", nlohmann::json::array()}};
    auto with = [&](const char* key, nlohmann::json v) {
        nlohmann::json d = good;
        d[key] = std::move(v);
        return d.dump();
    };
    Write("ok.json", good.dump());
    Write("later.json", with("quiver-record", 9));
    Write("broken.json", good.dump().substr(0, 40));
    // Lines that only watch, or write files, are no part of a record: a shared record must not
    // write where it likes.
    Write("writes.json", with("events", nlohmann::json::parse(R"([[1, "script", "dump", "/tmp/x.json"]])")));
    Write("unknown.json", with("events", nlohmann::json::parse(R"([[1, "script", "leap", "3"]])")));
    Write("unchecked.json", with("events", nlohmann::json::parse(R"([[1, "script", "autoplay", "maybe"]])")));
    // A record keeps keys and controllers as events; as lines they would be fed twice.
    Write("keyline.json", with("events", nlohmann::json::parse(R"([[1, "script", "key", "down", "W"]])")));
    Write("padline.json", with("events", nlohmann::json::parse(R"([[1, "script", "gamepad", "attach"]])")));
    Write("badkey.json", with("events", nlohmann::json::parse(R"([[1, "keydown", "Shift"]])")));
    // A few hundred bytes must not play for hours.
    Write("forever.json", with("frames", 2147483647));
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    std::ofstream(dir / "big.json").close();
    fs::resize_file(dir / "big.json", (64u << 20) + 1);
    struct Case {
        std::string args, says;
    } const cases[] = {
        {"--replay " + (dir / "none.json").string(), "no such file"},
        {"--replay " + dir.string(), "not a regular file"},
        {"--replay " + (dir / "pipe").string(), "not a regular file"},
        {"--replay " + (dir / "broken.json").string(), "not valid JSON"},
        {"--replay " + (dir / "big.json").string(), "larger than 64 MiB"},
        {"--replay " + (dir / "later.json").string(), "version 9; this build plays version 1"},
        {"--replay " + (dir / "writes.json").string(), "event 1 is not a line that changes play: \"dump\""},
        {"--replay " + (dir / "unknown.json").string(), "event 1 is not a line that changes play: \"leap\""},
        {"--replay " + (dir / "unchecked.json").string(), "event 1 (autoplay): autoplay needs on or off"},
        {"--replay " + (dir / "keyline.json").string(),
         "event 1 is a line whose input a record keeps instead: \"key\""},
        {"--replay " + (dir / "padline.json").string(),
         "event 1 is a line whose input a record keeps instead"},
        {"--replay " + (dir / "badkey.json").string(), "event 1 needs a key the game knows"},
        {"--replay " + (dir / "forever.json").string(), "\"frames\" is not a number of frames from 0 to 5184000"},
        {"--replay " + (dir / "ok.json").string() + " --seed 4", "leave out --seed"},
        {"--replay " + (dir / "ok.json").string() + " --start=campaign", "leave out --start"},
        {"--replay " + (dir / "ok.json").string() + " --record " + (dir / "r.json").string(),
         "leave out --record"},
        {"--record " + dir.string(), "not a regular file"},
        {"--record " + (dir / "no/such/r.json").string(), "no such directory"},
        {"--replay", "--replay needs a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        RunResult r = Quiver("--headless --data-dir " + data.string() + " " + c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.output.find("quiver: "), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
    EXPECT_FALSE(fs::exists("/tmp/x.json"));
    // The good one plays its ten frames and ends.
    RunResult ok = Quiver("--headless --replay " + (dir / "ok.json").string());
    EXPECT_EQ(ok.exitCode, 0) << ok.output;
    RunResult help = Quiver("--help");
    EXPECT_NE(help.output.find("--record FILE"), std::string::npos);
    EXPECT_NE(help.output.find("--replay FILE"), std::string::npos);
}

} // namespace
