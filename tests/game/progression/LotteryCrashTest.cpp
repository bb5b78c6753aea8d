// The lottery's price and prize on the real SQLite file: a game process killed at any moment from
// before the press to after the reveal leaves either the gold and pieces it had, or the gold less
// the price and one more piece of a bow of the page. Never the gold spent without the piece.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Prefs.h"
#include "game/Game.h"
#include "game/frontend/UIManager.h"
#include "game/progression/BowStorePanel.h"
#include "game/progression/StoreTuning.h"
#include "game/progression/SuperScrollUI.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/LoadingManager.h"

using namespace game;
using GPV = GamePlayVariable;
namespace fs = std::filesystem;

namespace {

constexpr engine::Ticks kFrame = engine::kTicksPerSecond / 60;
constexpr int kGold = 1000;
const std::vector<int> kPieces = {0, 32, 33};

// What the child does before it kills itself: `frames` frames after the press (-1: no press at
// all), the last one committed or not.
struct Moment {
    int frames;
    bool committed;
};

[[noreturn]] void Child(const fs::path& dir, Moment m) {
    engine::Prefs store;
    if (!store.Open(dir)) ::_exit(3);
    engine::PlayerPrefs::Install(&store);
    engine::Clock::SetToday(engine::Date{2026, 12, 22});
    engine::Screen::ApplyWindowSize(1280, 720);
    engine::Random::Seed(11);
    auto world = std::make_unique<engine::World>();
    engine::World::SetCurrent(world.get());
    InstallGame(*world);
    world->LoadScene(kLoadingScene);
    // Each frame commits, as the game's loop does.
    auto frame = [&] {
        world->Frame(kFrame);
        store.Commit();
    };
    for (int f = 0; f < 600 && !(world->activeSceneName() == "game" && UIManager::instance); ++f) frame();
    if (!UIManager::instance) ::_exit(4);
    frame();
    UIManager::instance->PressedBowStoreBtnMainPanel();
    frame();
    if (m.frames >= 0) {
        BowStorePanel& bows = *UIManager::instance->bowStore;
        bows.scroll->PressedUnlockBowBtn();
        if (!bows.scroll->Busy()) ::_exit(5);
        for (int f = 0; f < m.frames; ++f) frame();
        if (m.committed) store.Commit();
    }
    ::raise(SIGKILL);
    ::_exit(6);
}

TEST(LotteryCrash, AKillAtAnyMomentLeavesThePriceAndThePrizeTogetherOrNeither) {
    const int price = StoreTuning::Bows().pagePrices[0];
    // From before the press to well after the reveal (about 2.5 s, 150 frames, of highlight).
    const Moment moments[] = {{-1, true}, {0, false}, {0, true},  {1, false},   {1, true},   {5, true},
                              {20, false}, {45, true}, {90, false}, {130, true}, {150, false}, {170, true},
                              {200, false}, {260, true}};
    struct Run {
        fs::path dir;
        pid_t pid;
        Moment m;
    };
    std::vector<Run> runs;
    for (const Moment& m : moments) {
        char tmpl[] = "/tmp/quiver-lottery-XXXXXX";
        fs::path dir = mkdtemp(tmpl);
        {
            engine::Prefs seed;
            ASSERT_TRUE(seed.Open(dir));
            engine::PlayerPrefs::Install(&seed);
            LoadingManager::WriteFirstRunDefaults();
            engine::PlayerPrefs::SetInt(GPV::isPlayTutorial, 1);
            engine::PlayerPrefs::SetInt(GPV::gold, kGold);
            engine::PlayerPrefs::SetIntList(GPV::bowUnlocked, kPieces);
            seed.Commit();
            engine::PlayerPrefs::Install(nullptr);
        }
        pid_t pid = ::fork();
        if (pid == 0) Child(dir, m);
        runs.push_back({dir, pid, m});
    }
    int spent = 0;
    for (const Run& r : runs) {
        SCOPED_TRACE(std::to_string(r.m.frames) + (r.m.committed ? " frames, committed" : " frames, not committed"));
        int status = 0;
        ASSERT_EQ(r.pid, ::waitpid(r.pid, &status, 0));
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child exited " << WEXITSTATUS(status);
        engine::Prefs after;
        after.OpenReadOnly(r.dir);
        int gold = after.GetInt(GPV::gold, -1);
        std::vector<int> pieces = after.GetIntList(GPV::bowUnlocked);
        if (gold == kGold) {
            EXPECT_EQ(pieces, kPieces) << "no price, no prize";
        } else {
            ++spent;
            EXPECT_EQ(gold, kGold - price);
            ASSERT_EQ(pieces.size(), kPieces.size() + 1) << "the price paid the prize";
            EXPECT_TRUE(std::equal(kPieces.begin(), kPieces.end(), pieces.begin()));
            EXPECT_GE(pieces.back(), 0);
            EXPECT_LT(pieces.back(), 6) << "a bow of the first page";
        }
        // Killed before the press's frame was committed, nothing was spent; after it, all of it.
        EXPECT_EQ(gold != kGold, r.m.frames > 0 || (r.m.frames == 0 && r.m.committed));
        std::error_code ec;
        fs::remove_all(r.dir, ec);
    }
    EXPECT_GT(spent, 0);
}

} // namespace
