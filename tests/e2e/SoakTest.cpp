// Soak: the AutoPlayer plays campaign level after level in-process on a real data file, taking the
// revive offer and going on from each result panel, and every match's end is checked: gold never
// negative, every saved row readable, pools and the world bounded, nothing of the match left on
// the stage, resident memory flat. ./test plays a few levels; scripts/soak sets
// QUIVER_SOAK_LEVELS for a long run and reads the summary line this test prints.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/Pool.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Prefs.h"
#include "game/Game.h"
#include "game/combat/Arrow.h"
#include "game/combat/CombatEffects.h"
#include "game/combat/HeathBar.h"
#include "game/combat/StickMan.h"
#include "game/match/Manager.h"
#include "game/match/ReviveController.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/LoadingManager.h"
#include "game/presentation/CoinEffect.h"
#include "game/frontend/UIManager.h"

namespace fs = std::filesystem;
using namespace engine;
using game::GamePlayVariable;

namespace {

// One step of game time, so the frame counts below divide by 60 to give seconds: 60 * 60 * 15 is
// 54,000 steps, or 15 minutes, and 60 * 5 is 300 steps, or 5 seconds.
constexpr Ticks kFrame = kTicksPerSecond / 60;
// A match that has not ended after this much game time is stuck.
constexpr int kMaxMatchFrames = 60 * 60 * 15;
// After the result panel: stuck arrows go back after 3 s, effects burn out within about as long.
constexpr int kSettleFrames = 60 * 5;
// What the stage may grow by from the end of the first match to the end of any later one (later
// levels bring more enemies, so pools and the world grow a little before they level off).
constexpr size_t kObjectGrowth = 600;
constexpr int kPoolBound = 400; // arrows, bars or coins made by the pool in the whole run
constexpr size_t kSequenceBound = 64;
// In kB, so 32 MB: the growth allowed between the end of the first match and the end of the last
// one.
constexpr long kRssGrowthKb = 32 * 1024;
#if defined(__SANITIZE_ADDRESS__)
// Under the sanitizer the memory figures are still measured and printed, but the growth limit is
// not asserted.
constexpr bool kRssMeansLeaks = false; // freed memory waits in AddressSanitizer's quarantine
#else
constexpr bool kRssMeansLeaks = true;
#endif

// atoi returns 0 for text that does not start with a number, so an unset variable, "abc", "0" and
// "-4" all give the default of 3, while "12" gives 12.
int LevelsFromEnv() {
    const char* v = std::getenv("QUIVER_SOAK_LEVELS");
    int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 3;
}

// The second field of statm counts resident pages, which the page size turns into kB: with
// 4096-byte pages, 5000 pages are 20,000 kB. If the file cannot be read the result is 0.
long ResidentKb() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Every row of the file as another program sees it: a known type whose value reads back.
std::vector<std::string> BadRows(const fs::path& file) {
    std::vector<std::string> bad;
    sqlite3* db = nullptr;
    // A second, read-only connection sees only what has been committed, so the caller must have
    // committed its pending changes before calling this.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails, and that handle still has to be
        // closed.
        sqlite3_close(db);
        return {"cannot open " + file.string()};
    }
    sqlite3_stmt* st = nullptr;
    // typeof reports how SQLite really stores the value, which is compared with the type the row
    // claims. If preparing fails, st stays null: the loop is skipped, the error becomes the one
    // bad row, and finalizing null does nothing.
    sqlite3_prepare_v2(db, "SELECT key, type, typeof(value), value FROM prefs", -1, &st, nullptr);
    if (!st) bad.push_back(std::string("cannot read the prefs table: ") + sqlite3_errmsg(db));
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        auto text = [&](int c) {
            // The pointer is null for an SQL NULL, which std::string cannot be built from, so it
            // becomes an empty string.
            const unsigned char* t = sqlite3_column_text(st, c);
            return std::string(t ? reinterpret_cast<const char*>(t) : "");
        };
        std::string key = text(0), type = text(1), stored = text(2), value = text(3);
        // A float row may also be stored as an integer, so a whole number such as 2 passes. A type
        // name outside these four makes the row bad whatever it holds.
        bool ok = (type == "int" && stored == "integer") ||
                  (type == "float" && (stored == "real" || stored == "integer")) ||
                  (type == "string" && stored == "text") ||
                  (type == "intlist" && stored == "text" && DecodeIntList(value).has_value());
        if (!ok) bad.push_back(key + " (" + type + ", " + stored + "): " + value);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return bad;
}

// What of a match is still on the stage: live fighters, arrows in play, shown pooled objects
// (hint dots, bars, texts, coins) and effects still burning outside the pool.
struct LeftOver {
    int fighters = 0, arrows = 0, pooledShown = 0, effects = 0;
    std::string names;
    bool empty() const { return fighters + arrows + pooledShown + effects == 0; }
};

// Walks every object of the world once. One object can raise several counts: a shown arrow that
// also carries Pooled adds to both arrows and pooledShown, so the counts are for messages and for
// the test against zero, not a number of objects.
LeftOver FindLeftOver(const World& w) {
    LeftOver l;
    auto note = [&](int& n, const GameObject& o) {
        ++n;
        // Stops adding names once the text has reached 400 characters, so a badly littered stage
        // still gives a readable message; the counts go on.
        if (l.names.size() < 400) l.names += " " + o.name;
    };
    for (const auto& up : w.objects()) {
        const GameObject& o = *up;
        // Destroyed objects can still be in the list, and they are not leftovers.
        if (o.isDestroyed()) continue;
        // Fighters are counted before the active check, so a hidden one that was never destroyed
        // is still reported; the other kinds count only while active.
        if (o.GetComponent<game::StickMan>()) note(l.fighters, o);
        if (!o.activeInHierarchy()) continue;
        if (o.GetComponent<game::Arrow>()) note(l.arrows, o);
        if (const auto* p = o.GetComponent<Pooled>(); p && !p->inPool) note(l.pooledShown, o);
        if (o.GetComponent<game::SelfDestructEffect>()) note(l.effects, o);
    }
    return l;
}

// The keys the game declares for its saved state (game/state/GamePlayVariable.h), read from the
// header itself so that the soak holds the file to the one list.
std::set<std::string> DeclaredKeys() {
    std::ifstream in(std::string(QUIVER_SOURCE_DIR) + "/src/game/state/GamePlayVariable.h");
    std::stringstream text;
    text << in.rdbuf();
    std::set<std::string> keys;
    const std::string src = text.str();
    static const std::regex key(R"re(constexpr const char\* \w+ = "([^"]+)")re");
    for (auto it = std::sregex_iterator(src.begin(), src.end(), key); it != std::sregex_iterator(); ++it)
        keys.insert((*it)[1].str());
    return keys;
}

// The counters a match moves, read before and after it.
struct Counters {
    int played, passed, flawless, arrows, headshots, enemies, gold, maxGold;
    static Counters Now() {
        auto get = [](const char* k) { return PlayerPrefs::GetInt(k, 0); };
        return {get(GamePlayVariable::countPlayModeCampain), get(GamePlayVariable::countPassLevel),
                get(GamePlayVariable::countWinAbsolute),     get(GamePlayVariable::arrowShootedCount),
                get(GamePlayVariable::headshotCount),         get(GamePlayVariable::enemyCount),
                get(GamePlayVariable::gold),                  get(GamePlayVariable::maxGold)};
    }
};

// Waiting and handed-out objects together, so 30 free and 10 live make 40. Returning an object
// moves it from one count to the other and leaves the sum alone.
int PoolMade(Pool& p, const Prefab& prefab) { return p.FreeCount(prefab) + p.LiveCount(prefab); }

class Soak : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/quiver-soak-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(Soak, TheAutoPlayerPlaysLevelAfterLevelAndEveryMatchEndsClean) {
    const int levels = LevelsFromEnv();
    Prefs store;
    ASSERT_TRUE(store.Open(dir));
    PlayerPrefs::Install(&store);
    Clock::SetToday(Date{2026, 12, 22});
    Screen::resolutionRule = nullptr;
    Screen::ApplyWindowSize(1280, 720);
    Random::Seed(17);
    Random::ClearForced();
    Input::Reset();
    game::LoadingManager::WriteFirstRunDefaults();
    PlayerPrefs::SetInt(GamePlayVariable::isPlayTutorial, 1);

    const std::set<std::string> declared = DeclaredKeys();
    ASSERT_GT(declared.size(), 50u) << "the saved keys' header was not found under " << QUIVER_SOURCE_DIR;
    int wins = 0, losses = 0, revives = 0, failures = 0;
    long rssFirst = 0, rssLast = 0;
    size_t objectsFirst = 0, objectsMost = 0;
    const int startLevel = PlayerPrefs::GetInt(GamePlayVariable::level, 1);
    auto t0 = std::chrono::steady_clock::now();
    {
        World world;
        World::SetCurrent(&world);
        game::InstallGame(world);
        world.LoadScene(game::kLoadingScene);
        auto frame = [&] {
            Input::BeginFrame();
            world.Frame(kFrame);
            if (store.HasPendingChanges()) store.Commit();
        };
        for (int f = 0; f < 600 && !(game::UIManager::instance && game::Manager::instance); ++f) frame();
        ASSERT_TRUE(game::UIManager::instance && game::Manager::instance) << "the game scene did not come up";
        frame();
        game::UIManager& ui = *game::UIManager::instance;
        game::Manager& manager = *game::Manager::instance;

        for (int match = 1; match <= levels && failures < 5; ++match) {
            const int level = PlayerPrefs::GetInt(GamePlayVariable::level, 1);
            const Counters was = Counters::Now();
            std::string error;
            ASSERT_TRUE(game::StartCampaign(error)) << "match " << match << ": " << error;
            game::EnableAutoPlay(true, 0.5f);
            bool won = false, lost = false, offered = false;
            for (int f = 0; f < kMaxMatchFrames && !won && !lost; ++f) {
                frame();
                const bool showing = ui.revivePanel->activeSelf();
                if (showing && !offered && game::ReviveController::instance) {
                    game::ReviveController::instance->PressedReviveBtn();
                    ++revives;
                }
                offered = showing;
                won = ui.endWinModeCampainPanel->activeSelf();
                lost = ui.endLoseModeCampainPanel->activeSelf();
            }
            ASSERT_TRUE(won || lost) << "match " << match << " at level " << level << " never ended";
            won ? ++wins : ++losses;
            for (int f = 0; f < kSettleFrames; ++f) frame();

            const std::string at = "match " + std::to_string(match) + " (level " + std::to_string(level) +
                                   (won ? ", won)" : ", lost)");
            const int before = failures;
            auto check = [&](bool ok, const std::string& what) {
                EXPECT_TRUE(ok) << at << ": " << what;
                if (!ok) ++failures;
            };
            check(PlayerPrefs::GetInt(GamePlayVariable::gold) >= 0,
                  "gold is " + std::to_string(PlayerPrefs::GetInt(GamePlayVariable::gold)));
            check(PlayerPrefs::GetInt(GamePlayVariable::level) == level + (won ? 1 : 0),
                  "the level moved wrongly");
            // What was played is what was counted (one day: the mission day never turns).
            const Counters now = Counters::Now();
            check(now.played == was.played + 1, "campaign matches counted " + std::to_string(now.played - was.played));
            check(now.passed == was.passed + (won ? 1 : 0), "levels passed counted " + std::to_string(now.passed - was.passed));
            check(now.flawless >= was.flawless && now.flawless - was.flawless <= (won ? 1 : 0), "flawless wins counted wrongly");
            check(now.arrows > was.arrows, "no arrow counted in a whole match");
            check(now.headshots >= was.headshots && now.enemies >= was.enemies, "a kill counter went back");
            check(now.headshots - was.headshots <= now.arrows - was.arrows, "more head hits than arrows shot");
            check(now.maxGold >= was.maxGold && now.maxGold - was.maxGold >= now.gold - was.gold,
                  "gold rose by more than the total earned");
            for (const auto& [key, value] : store.All())
                check(declared.count(key) == 1, "a key the game does not declare was saved: " + key);
            std::vector<std::string> bad = BadRows(store.FilePath());
            check(bad.empty(), "saved rows that do not read back: " + (bad.empty() ? "" : bad.front()));
            for (const auto& [key, value] : store.All())
                if (const auto* list = std::get_if<std::vector<int32_t>>(&value))
                    check(DecodeIntList(EncodeIntList(*list)) == *list,
                          key + " does not survive its encoding");

            LeftOver left = FindLeftOver(world);
            check(manager.characterTF->childCount() == 0, "fighters still under characterTF");
            check(left.empty(), "left on the stage: " + std::to_string(left.fighters) + " fighters, " +
                                    std::to_string(left.arrows) + " arrows, " +
                                    std::to_string(left.pooledShown) + " pooled objects shown, " +
                                    std::to_string(left.effects) + " effects:" + left.names);
            Pool& pool = manager.pool();
            for (const Prefab* p :
                 {&game::Arrow::kPrefab, &game::HeathBar::kPrefab, &game::CoinEffect::kPrefab})
                check(PoolMade(pool, *p) <= kPoolBound,
                      "the pool holds " + std::to_string(PoolMade(pool, *p)) + " of " + p->name);
            check(world.RunningSequenceCount() <= kSequenceBound,
                  std::to_string(world.RunningSequenceCount()) + " sequences still running");

            const size_t objects = world.objects().size();
            if (match == 1) {
                objectsFirst = objects;
                rssFirst = ResidentKb();
            }
            objectsMost = std::max(objectsMost, objects);
            check(objects <= objectsFirst + kObjectGrowth, "the world holds " + std::to_string(objects) +
                                                               " objects, " + std::to_string(objectsFirst) +
                                                               " after the first match");
            rssLast = ResidentKb();
            if (failures != before) std::fprintf(stderr, "soak: %s failed its checks\n", at.c_str());
        }
        game::EnableAutoPlay(false, 0);
        frame();
    }
    World::SetCurrent(nullptr);
    Input::Reset();
    const int endLevel = PlayerPrefs::GetInt(GamePlayVariable::level, 1);
    PlayerPrefs::Install(nullptr);
    store.Close();
    Clock::SetToday(std::nullopt);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    std::printf("soak: %d matches (%d won, %d lost, %d revives), level %d -> %d, %.1f s wall; "
                "objects %zu after the first match, at most %zu; RSS %ld kB after the first match, %ld kB "
                "at the end\n",
                wins + losses, wins, losses, revives, startLevel, endLevel, wall, objectsFirst, objectsMost,
                rssFirst, rssLast);
    EXPECT_EQ(wins + losses, levels);
    EXPECT_GE(wins, 1);
    if (kRssMeansLeaks) {
        EXPECT_LE(rssLast - rssFirst, kRssGrowthKb) << "resident memory grew over the run";
    }
}

} // namespace
