// A chest paid through the real bridge on a real SQLite file, the process killed at every moment
// around it: after the kill the file holds the whole chest (bow piece, items, gold, the chest
// marked taken, the video counted) or none of it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Prefs.h"
#include "game/Game.h"
#include "game/frontend/UIManager.h"
#include "game/match/Manager.h"
#include "game/progression/WatchAdsBonusPanel.h"
#include "game/services/DesktopNative.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/LoadingManager.h"

using namespace game;
using engine::PlayerPrefs;
using GPV = GamePlayVariable;

namespace {

constexpr engine::Ticks kFrame = engine::kTicksPerSecond / 60;

// One frame of the app's loop: the frame, then its one commit.
void Frame(engine::World& w, engine::Prefs& store) {
    w.Frame(kFrame);
    if (store.HasPendingChanges()) store.Commit();
}

// In the child: the game on the file, the chest requested, then `frames` frames and a kill, either
// before the last frame's commit or after it.
[[noreturn]] void PlayAndDie(const std::filesystem::path& dir, int frames, bool beforeCommit) {
    engine::Prefs store;
    if (!store.Open(dir)) ::_exit(3);
    PlayerPrefs::Install(&store);
    engine::Clock::SetToday(engine::Date{2026, 12, 22});
    engine::Screen::ApplyWindowSize(1280, 720);
    engine::Random::Seed(7);
    DesktopNative::config.ads = AdsMode::Instant;
    engine::World w;
    engine::World::SetCurrent(&w);
    InstallGame(w);
    w.LoadScene(kLoadingScene);
    for (int f = 0; f < 600 && !(UIManager::instance && UIManager::instance->startedUp); ++f) Frame(w, store);
    if (!UIManager::instance) ::_exit(4);
    UIManager::instance->PressedWatchAdsBonusMainPanel();
    UIManager::instance->PressedWatchAdsBonusBtn();
    for (int f = 1; f <= frames; ++f) {
        if (f == frames && beforeCommit) {
            w.Frame(kFrame);
            ::raise(SIGKILL);
        }
        Frame(w, store);
    }
    ::raise(SIGKILL);
    ::_exit(5);
}

TEST(VideoRewardsKill, AKilledProcessKeepsAWholeChestOrNone) {
    namespace fs = std::filesystem;
    int whole = 0, none = 0;
    for (int frames = 0; frames <= 4; ++frames)
        for (bool beforeCommit : {true, false}) {
            if (frames == 0 && beforeCommit) continue;
            SCOPED_TRACE(testing::Message() << frames << " frames, killed " << (beforeCommit ? "before" : "after")
                                            << " the last commit");
            char tmpl[] = "/tmp/quiver-chest-XXXXXX";
            fs::path dir = mkdtemp(tmpl);
            {
                engine::Prefs store;
                ASSERT_TRUE(store.Open(dir));
                PlayerPrefs::Install(&store);
                LoadingManager::WriteFirstRunDefaults();
                PlayerPrefs::SetInt(GPV::isPlayTutorial, 1);
                PlayerPrefs::SetIntList(GPV::idBowBonusWatAdsBonusPanel, {4, 9, 12, 15, 20});
                // Today's chests already drawn: the launch is on the same mission day.
                PlayerPrefs::SetInt(GPV::isFirstMission, 1);
                PlayerPrefs::SetInt(GPV::dayMission, 1);
                PlayerPrefs::SetString(GPV::lastOpenDayMission, "2026-12-22");
                store.Commit();
                PlayerPrefs::Install(nullptr);
            }
            pid_t pid = ::fork();
            if (pid == 0) PlayAndDie(dir, frames, beforeCommit);
            int status = 0;
            ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child exited " << status;

            engine::Prefs after;
            after.OpenReadOnly(dir);
            const bool taken = after.GetInt(GPV::countWatchAdsBonus, 0) == 1;
            std::vector<int> bows = after.GetIntList(GPV::bowUnlocked);
            const std::vector<int> paid{0, 32, 33, 4}, unpaid{0, 32, 33};
            EXPECT_EQ(bows, taken ? paid : unpaid);
            EXPECT_EQ(after.GetInt(GPV::heal, 0), taken ? 2 : 1);
            EXPECT_EQ(after.GetInt(GPV::gold, 0), taken ? 35 : 0);
            EXPECT_EQ(after.GetInt(GPV::countWatchAds, 0), taken ? 1 : 0);
            ++(taken ? whole : none);
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    // The moments cover both sides of the chest's frame.
    EXPECT_GT(whole, 0);
    EXPECT_GT(none, 0);
}

} // namespace
