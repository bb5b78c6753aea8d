// Saved progress through the real binary on a prepared prefs.sqlite3: damaged rows and numbers at
#include "e2e/QuiverProcess.h"
// their limits must not cost or wrap the player's progress.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using quiver_process::RunQuiver;

// Runs `sql` on the file and returns the first column of the first row ("" when there is none).
std::string Sql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
            int rc = sqlite3_step(st);
            if (rc == SQLITE_ROW && sqlite3_column_text(st, 0))
                out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            else if (rc != SQLITE_ROW && rc != SQLITE_DONE)
                out = std::string("error: ") + sqlite3_errmsg(db);
        } else {
            out = std::string("error: ") + sqlite3_errmsg(db);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

std::string Value(const fs::path& file, const std::string& key) {
    return Sql(file, "SELECT value FROM prefs WHERE key = '" + key + "'");
}

class SavedProgress : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/quiver-progress-XXXXXX";
        dir = mkdtemp(tmpl);
        file = dir / "prefs.sqlite3";
    }
    void TearDown() override { fs::remove_all(dir); }
    // A store another build or tool left, with `rows` given as SQL values.
    void Prepare(const std::string& rows) {
        ASSERT_EQ("", Sql(file, "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)"));
        ASSERT_EQ("", Sql(file, "INSERT INTO prefs VALUES " + rows));
    }
    fs::path dir, file;
};

TEST_F(SavedProgress, AnIsFirstPlayRowInAnotherFormKeepsTheProgress) {
    for (const char* firstPlay : {"'1'", "1.0", "' 1 '"}) {
        SCOPED_TRACE(firstPlay);
        fs::remove(file);
        Prepare(std::string("('IsFirstPlay', 'int', ") + firstPlay +
                "), ('Level', 'int', 7), ('Gold', 'int', 500), ('BestScore', 'int', 42), "
                "('BowUnlocked', 'intlist', '[0,32,33,5]')");
        std::string out;
        ASSERT_EQ(0, RunQuiver("--headless --frames 120 --today 2026-12-22 --data-dir " + dir.string(), out))
            << out;
        EXPECT_EQ("7", Value(file, "Level"));
        EXPECT_EQ("500", Value(file, "Gold"));
        EXPECT_EQ("42", Value(file, "BestScore"));
        EXPECT_EQ("[0,32,33,5]", Value(file, "BowUnlocked"));
        // Keys the old store lacked are filled in.
        EXPECT_EQ("2026-12-22", Value(file, "LastOpenDay"));
        EXPECT_EQ("-1", Value(file, "CurOutfit"));
    }
}

TEST_F(SavedProgress, AnUnreadableRowIsKeptAsideAndTheRestKept) {
    Prepare("('IsFirstPlay', 'int', 'yes'), ('Level', 'int', 'seven'), ('Gold', 'int', 500), "
            "('BestScore', 'int', 42)");
    std::string out;
    ASSERT_EQ(0, RunQuiver("--headless --frames 120 --today 2026-12-22 --data-dir " + dir.string(), out))
        << out;
    EXPECT_NE(std::string::npos, out.find("\"Level\"")) << out;
    EXPECT_EQ("1", Value(file, "Level"));
    EXPECT_EQ("500", Value(file, "Gold"));
    EXPECT_EQ("42", Value(file, "BestScore"));
    EXPECT_EQ("seven", Sql(file, "SELECT value FROM prefs_unreadable WHERE key = 'Level' AND type = 'int'"));
    EXPECT_EQ("yes", Sql(file, "SELECT value FROM prefs_unreadable WHERE key = 'IsFirstPlay'"));
}

// A launch that ends on a script: `lines` run after the game is up; the binary fails on a failed expect.
void Play(const fs::path& dir, const std::string& lines) {
    fs::path script = dir / "s.txt";
    std::ofstream(script) << lines;
    std::string out;
    ASSERT_EQ(0, RunQuiver("--headless --seed 11 --today 2026-12-22 --start campaign --data-dir " +
                               dir.string() + " --script " + script.string(),
                           out))
        << out;
}

// Past the limit on load (held there at once), or just below it so that a kill's reward crosses it.
TEST_F(SavedProgress, GoldScoresAndCountersAtTheirLimitsStayThere) {
    for (const std::string saved : {"2147483647", "1999999999"}) {
        SCOPED_TRACE(saved);
        fs::remove(file);
        Prepare(
            "('IsFirstPlay', 'int', 1), ('IsPlayTutorial', 'int', 1), ('Level', 'int', 1), ('Gold', 'int', " +
            saved + "), ('MaxGold', 'int', " + saved + "), ('CurScore', 'int', " + saved +
            "), ('BestScore', 'int', " + saved + "), ('EnemyCount', 'int', " + saved +
            "), ('ArrowShootedCount', 'int', " + saved + "), ('PlayModeCampainNTime', 'int', " + saved +
            // Today is already a mission day: the day's counters are not started again.
            "), ('IsFirstMission', 'int', 1), ('LastOpenDayMission', 'string', '2026-12-22')");
        Play(dir, "frames 30\nautoplay on\nwait 150\n"
                  "expect UIManager.endWinModeCampainPanel true\nexpect GameController.level 2\n"
                  "expect GameController.gold 2000000000\n");
        for (const char* key : {"Gold", "MaxGold", "CurScore", "BestScore", "EnemyCount", "ArrowShootedCount",
                                "PlayModeCampainNTime"})
            EXPECT_EQ("2000000000", Value(file, key)) << key;
        EXPECT_EQ("2", Value(file, "Level"));
    }
}

TEST_F(SavedProgress, LevelsOutOfRangeAreHeldWithinIt) {
    struct Case {
        const char* saved;
        const char* played;
    } cases[] = {{"-5", "1"}, {"0", "1"}, {"2147483647", "100000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        fs::remove(file);
        Prepare(std::string("('IsFirstPlay', 'int', 1), ('IsPlayTutorial', 'int', 1), ('Level', 'int', ") +
                c.saved + ")");
        Play(dir, std::string("frames 30\nexpect GameController.level ") + c.played + "\n");
        EXPECT_EQ(c.played, Value(file, "Level"));
    }
}

} // namespace
