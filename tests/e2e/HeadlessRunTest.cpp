/*
 * Drives the binary through a shell in headless mode and judges it from outside, by exit code,
 * printed text, the SQLite file it saves and the JSON its script dumps. RunQuiver returns only
 * after the process has ended, so ReadPrefs and Exec open the database when that run no longer
 * uses it. The fixture gives each test an empty directory, and runs within one test share it,
 * which is how a later run meets the saves of an earlier one.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "e2e/QuiverProcess.h"

namespace fs = std::filesystem;

namespace {

// exitCode stays at -1 when the process could not be started or was ended by a signal, so it
// matches none of the codes the tests expect.
struct RunResult {
    int exitCode = -1;
    std::string output; // stdout and stderr together
};

// The shell splits args at spaces, so a path passed in it must hold none. Sending stderr into
// stdout lets the tests search error messages and normal output in one string.
RunResult RunQuiver(const std::string& args) {
    std::string cmd = std::string(QUIVER_BINARY) + " " + args + " 2>&1";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    // The pipe is read to its end first, so the child cannot block on a full pipe while pclose
    // waits for it.
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Maps each key to its type and its value as text. A file that cannot be opened gives an empty
// map, and rows[...] on a missing key then yields a pair of empty strings, so the comparison fails
// without a crash.
std::map<std::string, std::pair<std::string, std::string>> ReadPrefs(const fs::path& file) {
    std::map<std::string, std::pair<std::string, std::string>> rows;
    sqlite3* db = nullptr;
    // Opening read-only does not create a missing file, so looking at the store cannot bring it
    // into being.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return rows;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
    // st is still null when the query could not be prepared, for instance with no prefs table, and
    // the loop is then skipped.
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        auto text = [&](int c) {
            // SQLite hands numbers back as text here, so a stored 500 reads as "500". An SQL NULL
            // comes as a null pointer, which std::string must not be given.
            const unsigned char* t = sqlite3_column_text(st, c);
            return std::string(t ? reinterpret_cast<const char*>(t) : "");
        };
        rows[text(0)] = {text(1), text(2)};
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// A failed ASSERT marks the test as failed but returns only from this helper; the calling test
// goes on.
void Exec(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class HeadlessRun : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/quiver-e2e-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(HeadlessRun, FirstRunWritesDefaultsAndALaterRunKeepsThem) {
    quiver_process::ChineseLocale chinese; // the first run's language comes from the locale
    RunResult r = RunQuiver("--headless --frames 120 --today 2026-12-22 --data-dir " + dir.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    fs::path file = dir / "prefs.sqlite3";
    auto rows = ReadPrefs(file);
    using Row = std::pair<std::string, std::string>;
    EXPECT_EQ(rows["BowUnlocked"], (Row{"intlist", "[0,32,33]"}));
    EXPECT_EQ(rows["LastOpenDay"], (Row{"string", "2026-12-22"}));
    EXPECT_EQ(rows["IsFirstPlay"], (Row{"int", "1"}));
    EXPECT_EQ(rows["CurOutfit"], (Row{"int", "-1"}));
    EXPECT_EQ(rows["Language"], (Row{"int", "3"}));
    EXPECT_EQ(rows["TimeOfGift"], (Row{"int", "5"}));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // The first run has ended, so this edit stands in for progress made in play. If the second run
    // wrote its defaults again, the 500 would be lost.
    Exec(file, "UPDATE prefs SET value = 500 WHERE key = 'Gold'");
    r = RunQuiver("--headless --frames 120 --today 2026-12-23 --data-dir " + dir.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    rows = ReadPrefs(file);
    EXPECT_EQ(rows["Gold"], (Row{"int", "500"}));
    // The second run is told it is the 23rd, yet the stored day stays the 22nd, so a later start
    // alone does not move it.
    EXPECT_EQ(rows["LastOpenDay"].second, "2026-12-22");
}

TEST_F(HeadlessRun, BadArgumentsExitWithTwo) {
    // In turn: an option without its value, a value that is not a number, a date with month 13,
    // and an unknown option.
    for (const char* args : {"--frames", "--frames x", "--today 2026-13-01", "--nonsense"}) {
        RunResult r = RunQuiver(std::string("--headless ") + args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_NE(r.output.find("quiver: "), std::string::npos) << r.output;
    }
    RunResult help = RunQuiver("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--headless"), std::string::npos);
}

TEST_F(HeadlessRun, ScriptDumpsTheLiveStateAndExpectsValues) {
    fs::path script = dir / "s.txt";
    fs::path dump = dir / "state.json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the binary reads the script.
    std::ofstream(script) << "today 2026-12-22\nseed 5\nwait 2\nexpect scene game\nexpect prefs.Gold 0\n"
                             "expect GameController.bow1.0 0\ndump "
                          << dump.string() << "\n";
    RunResult r = RunQuiver("--headless --data-dir " + dir.string() + " --script " + script.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(dump);
    nlohmann::json j = nlohmann::json::parse(in);
    EXPECT_EQ(j["scene"], "game");
    EXPECT_EQ(j["prefs"]["BowUnlocked"], nlohmann::json::parse("[0,32,33]"));
    EXPECT_EQ(j["GameController"]["level"], 1);
    EXPECT_EQ(j["GameController"]["currentOutfit"], -1);
    // These fields are checked for presence only, since their values are not the concern here.
    for (const char* field : {"modePlay", "stateGame", "typePack", "width", "height", "bow1", "bow2Together",
                              "bow2Discrete", "bow3Discrete", "bow3Together", "timePlayCurMode2Player"})
        EXPECT_TRUE(j["GameController"].contains(field)) << field;
}

TEST_F(HeadlessRun, ScriptErrorsNameTheLineAndExitWithOne) {
    fs::path script = dir / "bad.txt";
    std::ofstream(script) << "frames 10\nexpect prefs.Gold 7\nframes 10\n";
    RunResult r = RunQuiver("--headless --data-dir " + dir.string() + " --script " + script.string());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("line 2: expect prefs.Gold: expected 7, got 0"), std::string::npos) << r.output;

    std::ofstream(script) << "frames 10\nleap 3\n";
    r = RunQuiver("--headless --data-dir " + dir.string() + " --script " + script.string());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("line 2: unknown command \"leap\""), std::string::npos) << r.output;
}

} // namespace
