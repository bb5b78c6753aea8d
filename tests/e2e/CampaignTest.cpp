// Whole campaign matches from a fresh data directory: one played by the AutoPlayer through the real
// binary and its script, one lost by a player who never shoots, driven in-process so the test can
// wait for the revive offer and the end of the match.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "e2e/QuiverProcess.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Prefs.h"
#include "game/Game.h"
#include "game/match/Manager.h"
#include "game/match/ReviveController.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/LoadingManager.h"
#include "game/frontend/UIManager.h"

namespace fs = std::filesystem;

namespace {

using quiver_process::RunQuiver;

// Reads the saved rows straight from the database instead of through Prefs, so the tests see what
// really reached the disk.
std::map<std::string, std::string> ReadPrefs(const fs::path& file) {
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    // Read-only mode does not create a missing file, so a store that was never written gives an
    // empty map.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return rows;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr);
    // The statement stays null if it cannot be prepared, as when the table is missing; the loop is
    // then skipped, and finalizing null does nothing.
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        auto text = [&](int c) {
            // SQLite returns null for a NULL column, which std::string cannot take. The text is
            // copied because the next step invalidates it.
            const unsigned char* t = sqlite3_column_text(st, c);
            return std::string(t ? reinterpret_cast<const char*>(t) : "");
        };
        rows[text(0)] = text(1);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// Callers pass -1 where 0 is a meaningful result, so that a missing row cannot pass for it.
int IntOf(const std::map<std::string, std::string>& rows, const char* key, int def = 0) {
    auto it = rows.find(key);
    return it == rows.end() ? def : std::stoi(it->second);
}

class Campaign : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/quiver-campaign-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(Campaign, TheAutoPlayerWinsLevelOneFromAFreshDataDirectory) {
    // A first launch writes the defaults; the tutorial is then marked as played.
    std::string out;
    ASSERT_EQ(RunQuiver("--headless --frames 2 --data-dir " + dir.string(), out), 0) << out;
    {
        engine::Prefs p;
        ASSERT_TRUE(p.Open(dir));
        p.SetInt(game::GamePlayVariable::isPlayTutorial, 1);
        p.Commit();
        p.Close();
    }
    fs::path script = dir / "s.txt";
    fs::path dump = dir / "state.json";
    // The match is started from the command line, so the script only waits for it to be running.
    // 150 seconds is the time the AutoPlayer has to win.
    std::ofstream(script) << "frames 30\nexpect GameController.stateGame 1\nautoplay on\nwait 150\n"
                             "expect UIManager.endWinModeCampainPanel true\nexpect prefs.Level 2\ndump "
                          << dump.string() << "\n";
    out.clear();
    ASSERT_EQ(RunQuiver("--headless --seed 11 --today 2026-12-22 --start campaign --data-dir " +
                            dir.string() + " --script " + script.string(),
                        out),
              0)
        << out;

    auto rows = ReadPrefs(dir / "prefs.sqlite3");
    EXPECT_EQ(IntOf(rows, "Level"), 2);
    std::ifstream in(dump);
    nlohmann::json j = nlohmann::json::parse(in);
    int shown = j["UIManager"]["shownScore"];
    EXPECT_GT(shown, 0);
    EXPECT_EQ(IntOf(rows, "CurScore", -1), shown);
    // Every coin arrived: enemy kills pay 1 (2 for a head), the boss 3 or 4 (9 to 12 for a head), and
    // a Christmas gift the arrows broke 1 a coin.
    int gold = IntOf(rows, "Gold"), kills = IntOf(rows, "EnemyCount"), heads = IntOf(rows, "HeadshotCount");
    // Nothing is spent in this run, so the gold held must equal the most ever held.
    EXPECT_EQ(gold, IntOf(rows, "MaxGold"));
    // Gift coins depend on which gifts the arrows hit, so they are taken out before the kills are
    // reckoned.
    gold -= j["NoelDrops"]["coinsReleased"].get<int>();
    EXPECT_GE(kills, 1);
    // With 5 kills, 2 of them heads, the enemies pay 5 + 2 = 7; a total of 10 leaves 3, a boss
    // killed by a body shot.
    bool bodyBoss = gold - kills - heads >= 3 && gold - kills - heads <= 4;
    // Here one of the heads is the boss's own. With 5 kills and 2 heads the enemies pay 5 + 1 = 6,
    // and a total of 15 leaves 9 for the boss.
    bool headBoss = heads >= 1 && gold - kills - (heads - 1) >= 9 && gold - kills - (heads - 1) <= 12;
    EXPECT_TRUE(bodyBoss || headBoss) << "gold " << gold << ", kills " << kills << ", heads " << heads;
}

TEST_F(Campaign, WithoutTheAutoPlayerThePlayerLosesAfterOneRevive) {
    using game::GamePlayVariable;
    engine::Prefs store;
    ASSERT_TRUE(store.Open(dir));
    // PlayerPrefs keeps a pointer to this local store, so it is uninstalled before the store is
    // closed.
    engine::PlayerPrefs::Install(&store);
    engine::Clock::SetToday(engine::Date{2026, 12, 22});
    engine::Screen::resolutionRule = nullptr;
    engine::Screen::ApplyWindowSize(1280, 720);
    engine::Random::Seed(3);
    // The first run's defaults, then a player who has reached a level that can be lost (at level 1
    // the computer never aims at a hurt player).
    game::LoadingManager::WriteFirstRunDefaults();
    engine::PlayerPrefs::SetInt(GamePlayVariable::isPlayTutorial, 1);
    engine::PlayerPrefs::SetInt(GamePlayVariable::level, 40);
    // A score above zero makes the reset on losing visible.
    engine::PlayerPrefs::SetInt(GamePlayVariable::curScore, 75);
    constexpr engine::Ticks kFrame = engine::kTicksPerSecond / 60;
    int offers = 0;
    bool lost = false;
    {
        // The world lives in its own block so that it is destroyed while the store is still
        // installed and open.
        engine::World world;
        engine::World::SetCurrent(&world);
        game::InstallGame(world);
        world.LoadScene(game::kLoadingScene);
        auto frame = [&] {
            world.Frame(kFrame);
            // The test drives the frames itself, so it also has to save what each frame changed.
            if (store.HasPendingChanges()) store.Commit();
        };
        // Waits at most 600 frames, ten seconds of play, for the loading scene to bring up the
        // interface.
        for (int f = 0; f < 600 && !game::UIManager::instance; ++f) frame();
        frame();
        std::string error;
        ASSERT_TRUE(game::StartCampaign(error)) << error;
        bool offered = false;
        // The limit is 36,000 frames, ten minutes of play, so a match that never ends fails the
        // test instead of hanging it.
        for (int f = 0; f < 60 * 600 && !lost; ++f) {
            frame();
            bool showing = game::UIManager::instance->revivePanel->activeSelf();
            // An offer counts only when the panel goes from hidden to shown; a panel that stays up
            // for many frames is still one offer and one press.
            if (showing && !offered) {
                ++offers;
                game::ReviveController::instance->PressedReviveBtn();
            }
            offered = showing;
            lost = game::UIManager::instance->endLoseModeCampainPanel->activeSelf();
        }
        EXPECT_EQ(game::Manager::instance->characterTF->childCount(), 0);
        // One more frame lets changes made at the very end be committed before the world goes.
        frame();
    }
    // The clock, the current world and the installed store are global, so they are reset for the
    // tests that follow in this process.
    engine::World::SetCurrent(nullptr);
    engine::PlayerPrefs::Install(nullptr);
    store.Close();
    engine::Clock::SetToday(std::nullopt);

    EXPECT_TRUE(lost);
    // The second death must end the match with no new offer.
    EXPECT_EQ(offers, 1);
    auto rows = ReadPrefs(dir / "prefs.sqlite3");
    EXPECT_EQ(IntOf(rows, "CurScore", -1), 0);
    EXPECT_EQ(IntOf(rows, "Level"), 40);
    EXPECT_EQ(IntOf(rows, "PlayModeCampainNTime"), 1);
    EXPECT_EQ(IntOf(rows, "WatchAds"), 1);
}

} // namespace
