// The native bridge through the real binary, headless, driven by scripts: the revive offer with a
// video watched to the end or closed early, a shared picture of the screen, and pages refused.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "e2e/QuiverProcess.h"
#include "engine/automation/Script.h"
#include "engine/prefs/Prefs.h"
#include "game/Game.h"
#include "game/state/GamePlayVariable.h"

namespace fs = std::filesystem;

namespace {

// Runs the binary through popen's shell, so `env` can hold NAME=value pairs that apply to this one
// command, and stderr is folded into the same pipe. Output is appended, not replaced, so a caller
// that reuses its string clears it first. A pipe that cannot open or a shell that does not exit
// normally gives -1, which no caller can mistake for success.
int RunQuiver(const std::string& env, const std::string& args, std::string& output) {
    std::string cmd = env + " " + std::string(QUIVER_BINARY) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Single quotes keep the shell from splitting or expanding the path. The path itself must not hold
// a single quote.
std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// Each test gets its own temporary directory, with the player's data, the script and the state
// dump inside it, so tests share nothing on disk.
class Bridge : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/quiver-bridge-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A player past the tutorial at a level where the computer shoots back, so standing still dies.
    void PlayerAtLevel(int level) {
        // The defaults must exist before the values below are set, or the first launch would
        // happen inside the test's own run. The ASSERT macros return from the enclosing function,
        // which is why this helper is void.
        std::string first; // the first launch writes its defaults
        ASSERT_EQ(RunQuiver("", "--headless --frames 2 --data-dir " + Quoted(dir / "data"), first), 0)
            << first;
        engine::Prefs p;
        ASSERT_TRUE(p.Open(dir / "data"));
        p.SetInt(game::GamePlayVariable::isPlayTutorial, 1);
        p.SetInt(game::GamePlayVariable::level, level);
        p.Commit();
        // The store is committed and closed before the binary opens the same directory.
        p.Close();
    }
    // Runs `script` headless with the given extra options and environment; the exit code.
    int Run(const std::string& script, const std::string& options = "", const std::string& env = "") {
        fs::path file = dir / "script.txt";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the binary reads it.
        std::ofstream(file) << script;
        // RunQuiver appends, so without this a second run in the same test would also show the
        // first one's output.
        out.clear();
        // The fixed seed and day make a run repeatable; `options` comes last on the command line.
        return RunQuiver(env,
                         "--headless --seed 5 --today 2026-12-22 --data-dir " + Quoted(dir / "data") +
                             " --script " + Quoted(file) + " " + options,
                         out);
    }
    // Reads what the latest run's DumpLine wrote. Parsing is told not to throw, so a missing or
    // broken file gives a discarded value.
    nlohmann::json Dump() {
        std::ifstream in(dir / "state.json");
        return nlohmann::json::parse(in, nullptr, false);
    }
    // Double quotes here are for the script's own parser, not the shell. The closing newline lets
    // it be joined to other script lines.
    std::string DumpLine() { return "dump \"" + (dir / "state.json").string() + "\"\n"; }
    std::map<std::string, std::string> Prefs() { return quiver_process::SavedValues(dir / "data"); }

    fs::path dir;
    std::string out;
};

// The result points into `dump`, so the caller must keep that object alive while using it. Null
// means that no fighter is the player.
const nlohmann::json* Player(const nlohmann::json& dump) {
    for (const nlohmann::json& f : dump["fighters"])
        if (f["kind"] == "player") return &f;
    return nullptr;
}

TEST_F(Bridge, ACompletedVideoRevivesThePlayer) {
    struct Case {
        const char* name;
        const char* options;
        const char* watch; // script lines from the revive to the end of the video
    } cases[] = {
        {"instant", "", "ads succeed\nstart campaign\nrevive yes\nframes 1\n"},
        {"stand-in video", "--ads=video",
         "start campaign\nrevive yes\nframes 2\nexpect native.videoShowing true\n"
         "expect ReviveController.isCountDown false\nexpect ReviveController.shown true\nwait 5.2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerAtLevel(60);
        // These checks follow either case's own lines: the offer is gone, the answers came in this
        // exact order, and the match is running again (state 1).
        std::string script = std::string(c.watch) +
                             "expect ReviveController.shown false\n"
                             "expect native.lastRequest showVideo\n"
                             "expect native.lastAnswers \"SHOW SUCC CLOSE\"\n"
                             "expect Manager.isEndGame false\n"
                             "expect GameController.stateGame 1\n" +
                             DumpLine();
        ASSERT_EQ(Run(script, c.options), 0) << out;
        nlohmann::json d = Dump();
        const nlohmann::json* p = Player(d);
        ASSERT_TRUE(p) << d["fighters"].dump();
        EXPECT_FALSE((*p)["isDie"].get<bool>());
        EXPECT_TRUE((*p)["isShield"].get<bool>());
        // A revive restores full health, not a part of it.
        EXPECT_EQ((*p)["curHp"], (*p)["hp"]);
        EXPECT_EQ(Prefs()["WatchAds"], "1");
        // The next case needs a first launch of its own; a kept WatchAds count would no longer be
        // 1 after its video.
        fs::remove_all(dir / "data");
    }
}

// An answer list without SUCC must not revive. The offer remains with its refusal button showing,
// and only that refusal ends the match (state 2).
TEST_F(Bridge, AVideoClosedEarlyLeavesTheOfferPausedAndTheRefusalLosesTheMatch) {
    struct Case {
        const char* name;
        const char* options;
        const char* watch;
    } cases[] = {
        {"closed at once", "", "ads close\nstart campaign\nrevive yes\nframes 1\n"},
        {"stand-in closed by its button", "--ads=video",
         "start campaign\nrevive yes\nwait 1\ntap SponsoredVideo/closeBtn\nframes 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerAtLevel(60);
        std::string script = std::string(c.watch) + "expect native.lastAnswers \"SHOW CLOSE\"\n"
                                                    "expect native.videoShowing false\n"
                                                    "expect ReviveController.isCountDown false\n"
                                                    "expect ReviveController.noThankBtn true\n"
                                                    "wait 20\n" // paused: the offer does not run out
                                                    "expect ReviveController.shown true\n"
                                                    "revive no\n"
                                                    "frames 1\n"
                                                    "expect UIManager.endLoseModeCampainPanel true\n"
                                                    "expect GameController.stateGame 2\n";
        ASSERT_EQ(Run(script, c.options), 0) << out;
        auto prefs = Prefs();
        // The key may be absent when no video was ever paid, so absence counts as 0. CurScore
        // below has no such fallback: a missing row would read as empty and fail.
        EXPECT_EQ(prefs.count("WatchAds") ? prefs["WatchAds"] : "0", "0");
        EXPECT_EQ(prefs["CurScore"], "0");
        fs::remove_all(dir / "data");
    }
}

TEST_F(Bridge, AShareWritesAValidPictureOfTheScreenToTheCacheDirectory) {
    fs::path cache = dir / "cache";
    // Pointing the cache at the test's directory keeps the picture out of the user's real cache.
    std::string env = "XDG_CACHE_HOME=" + Quoted(cache);
    std::string script = "start campaign\nframes 20\nshare\nframes 1\nexpect native.lastShare.ok true\n"
                         "expect native.shares 1\n" +
                         DumpLine();
    ASSERT_EQ(Run(script, "", env), 0) << out;
    fs::path file = cache / "quiver" / "shared img.png";
    nlohmann::json d = Dump();
    EXPECT_EQ(d["native"]["lastShare"]["path"], file.string());
    EXPECT_NE(d["native"]["toast"].get<std::string>().find(file.string()), std::string::npos)
        << d["native"]["toast"];

    // Decoding the file, not just finding it, shows that the picture is whole.
    SDL_Surface* s = IMG_Load(file.c_str());
    ASSERT_TRUE(s) << IMG_GetError();
    EXPECT_EQ(s->w, 1280);
    EXPECT_EQ(s->h, 720);
    // The loaded surface may have any pixel layout. RGB24 fixes it at three bytes in red, green,
    // blue order, which `at` relies on.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(s);
    ASSERT_TRUE(rgb);
    // A drawn match, not a blank: the sky at the top differs from the ground at the bottom.
    auto at = [&](int x, int y) {
        // Rows are stepped by pitch, since a row may be padded beyond width * 3 bytes. Pixel (640,
        // 150) starts at 150 * pitch + 1920.
        const auto* p = static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch + x * 3;
        return (int{p[0]} << 16) | (int{p[1]} << 8) | p[2];
    };
    EXPECT_NE(at(640, 150), at(640, 700));
    SDL_FreeSurface(rgb);
    // Exactly one entry means that no temporary file was left beside the picture.
    EXPECT_EQ(std::distance(fs::directory_iterator(cache / "quiver"), fs::directory_iterator()), 1);
}

TEST_F(Bridge, AShareThatCannotWriteSaysSoAndLosesNothing) {
    fs::path cache = dir / "cache";
    fs::create_directories(cache);
    // A plain file takes the name the cache directory needs, so the directory cannot be made and
    // the save must fail.
    std::ofstream(cache / "quiver") << "the player's own file";
    std::string script =
        "share\nframes 1\nexpect native.lastShare.ok false\nexpect native.shares 1\n" + DumpLine();
    ASSERT_EQ(Run(script, "", "XDG_CACHE_HOME=" + Quoted(cache)), 0) << out;
    std::string toast = Dump()["native"]["toast"];
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the reason after it may vary.
    EXPECT_EQ(toast.rfind("Could not save the picture: ", 0), 0u) << toast;
    std::ifstream in(cache / "quiver");
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "the player's own file");
}

TEST_F(Bridge, PagesOtherThanHttpAreRefusedAndAddressesNeverLoggedInFull) {
    // Three pages are overridden: a non-web scheme, a valid address with a query, and one holding
    // a backslash. Instagram is left alone to show its built-in host. The single quotes pass the
    // backslash through the shell unchanged.
    std::string env = "QUIVER_FACEBOOK_PAGE='file:///etc/passwd' "
                      "QUIVER_PRIVACY_PAGE='https://priv.example.org/p?token=zz' "
                      "QUIVER_STORE_PAGE='https://evil.example\\@me:pw@good.example/'";
    // Opened pages are recorded in the order asked, refused ones included, so index 3 is the
    // store. An accepted page reports "headless" as its result in this mode.
    std::string script =
        "page facebook\npage privacy\npage instagram\npage store\n"
        "expect native.opened.0.page facebook\nexpect native.opened.0.result refused\n"
        "expect native.opened.1.host priv.example.org\nexpect native.opened.1.result headless\n"
        "expect native.opened.2.host quiver.example\n"
        "expect native.opened.3.result refused\n" +
        DumpLine();
    ASSERT_EQ(Run(script, "--verbose", env), 0) << out;
    EXPECT_NE(out.find("page facebook refused: not an http or https address"), std::string::npos) << out;
    EXPECT_NE(out.find("page store refused: the address holds a backslash"), std::string::npos) << out;
    EXPECT_NE(out.find("priv.example.org"), std::string::npos) << out;
    // The verbose log and the state dump are searched together, as an address could leak through
    // either.
    std::string everything = out + Dump().dump();
    for (const char* secret : {"passwd", "token", "pw@", "/p?", "good.example", "evil.example"})
        EXPECT_EQ(everything.find(secret), std::string::npos) << secret;
}

TEST(BridgeCommandLine, TheAdsOptionAndTheServiceVerbsCheckTheirWords) {
    EXPECT_EQ(app::ParseCommandLine({"--ads=decline"}).options.ads, "decline");
    EXPECT_EQ(app::ParseCommandLine({"--ads", "video"}).error, "");
    EXPECT_NE(app::ParseCommandLine({"--ads=sometimes"}).error.find("--ads"), std::string::npos);
    EXPECT_NE(app::HelpText().find("--ads"), std::string::npos);
    // Page names match in any letter case, but stray or missing words are refused. "video" is
    // valid for the --ads option and not for the script's ads verb.
    struct Case {
        const char* line;
        bool ok;
    } cases[] = {{"ads succeed", true},   {"ads close", true},    {"ads error", true},
                 {"ads video", false},    {"ads", false},         {"share", true},
                 {"share now", false},    {"page store", true},   {"page moreGames", true},
                 {"page FACEBOOK", true}, {"page telnet", false}, {"page", false}};
    for (const Case& c : cases) {
        // A new script for each line keeps one line's error out of the next. The verbs must be
        // added before loading, because loading is what checks them.
        engine::Script s;
        game::AddScriptVerbs(s);
        EXPECT_EQ(s.LoadText(c.line), c.ok) << c.line << ": " << s.error();
    }
}

} // namespace
