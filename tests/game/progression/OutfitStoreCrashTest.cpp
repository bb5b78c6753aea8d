// A process killed at many moments around the outfit store's two charges, on the real SQLite file:
// the gold upgrade (the gold and the level) and the random unlock (its price and the outfit won)
// are each in the file together or not at all.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Prefs.h"
#include "game/Game.h"
#include "game/content/GameContent.h"
#include "game/frontend/UIManager.h"
#include "game/match/Manager.h"
#include "game/match/MatchFixture.h"
#include "game/progression/OutfitStorePanel.h"
#include "game/progression/SuperScrollUI.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/LoadingManager.h"

namespace fs = std::filesystem;
using namespace game;
using engine::PlayerPrefs;
using GPV = GamePlayVariable;

namespace {

constexpr int kGold = 5000;
enum class Charge { Upgrade, Lottery };

// The child: the game on the file in `dir`, each frame committed as the app does; the charge is
// made in step 0 and the process kills itself after step `killAfter` (even steps are frames, odd
// ones their commits).
[[noreturn]] void PlayAndDie(const fs::path& dir, Charge charge, int killAfter) {
    engine::Prefs store;
    if (!store.Open(dir)) ::_exit(3);
    PlayerPrefs::Install(&store);
    engine::Clock::SetToday(engine::Date{2026, 12, 22});
    engine::Screen::ApplyWindowSize(1280, 720);
    engine::Random::Seed(5);
    engine::World world;
    engine::World::SetCurrent(&world);
    InstallGame(world);
    world.LoadScene(kLoadingScene);
    for (int f = 0; f < 600 && !(UIManager::instance && Manager::instance && GameController::instance); ++f) {
        world.Frame(matchtest::kFrame);
        store.Commit();
    }
    if (!UIManager::instance) ::_exit(4);
    world.Frame(matchtest::kFrame);
    store.Commit();
    UIManager& ui = *UIManager::instance;
    ui.PressedOutFitBtnMainPanel();
    if (charge == Charge::Lottery) ui.outfitStore->scroll->ShowPage(1);
    for (int step = 0; step < 1000; ++step) {
        if (step == killAfter) ::raise(SIGKILL);
        if (step % 2 == 1) {
            store.Commit();
            continue;
        }
        world.Frame(matchtest::kFrame);
        if (step == 0) {
            if (charge == Charge::Upgrade)
                ui.PressedUpgradeOutfitStore();
            else
                ui.outfitStore->scroll->PressedUnlockBowBtn();
        }
    }
    ::_exit(5);
}

TEST(OutfitStoreCrash, AKilledProcessLeavesTheChargeAndWhatItBoughtTogetherOrNeither) {
    const int upgradePrice = GameContent::Get().outfits.Get(0).costUpgrade;
    const int lotteryPrice = GameContent::Get().outfits.pagePrices()[1];
    ASSERT_GT(lotteryPrice, 0);
    // Before the charge, in its frame, after its commit, during the count-up and the highlight's
    // hops, after the reveal.
    const int moments[] = {0, 1, 2, 3, 5, 9, 21, 61, 151, 301, 481, 701};
    for (Charge charge : {Charge::Upgrade, Charge::Lottery}) {
        int bought = 0;
        for (int m : moments) {
            SCOPED_TRACE((charge == Charge::Upgrade ? "upgrade, step " : "lottery, step ") + std::to_string(m));
            char tmpl[] = "/tmp/quiver-outfitcrash-XXXXXX";
            fs::path dir = mkdtemp(tmpl);
            {
                engine::Prefs seed;
                ASSERT_TRUE(seed.Open(dir));
                PlayerPrefs::Install(&seed);
                LoadingManager::WriteFirstRunDefaults();
                PlayerPrefs::Install(nullptr);
                seed.SetInt(GPV::isPlayTutorial, 1);
                seed.SetInt(GPV::gold, kGold);
                seed.SetInt(GPV::curOutfit, 0);
                seed.SetIntList(GPV::outfitUnlocked, {1});
                seed.Commit();
            }
            pid_t pid = ::fork();
            if (pid == 0) PlayAndDie(dir, charge, m);
            int status = 0;
            ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child exited " << status;

            engine::Prefs after;
            after.OpenReadOnly(dir);
            const int gold = after.GetInt(GPV::gold, -1);
            std::vector<int> won = after.GetIntList(GPV::outfitUnlocked);
            std::vector<int> levels = after.GetIntList(GPV::outfitLevel);
            const int level = levels.empty() ? 0 : levels[0];
            if (charge == Charge::Upgrade) {
                EXPECT_TRUE((gold == kGold && level == 0) || (gold == kGold - upgradePrice && level == 1))
                    << "gold " << gold << ", level " << level;
                bought += level;
            } else {
                // The prize is one of page 1's outfits (slot ids 7 to 12).
                const bool prize = won.size() == 2 && won[1] >= 7 && won[1] <= 12;
                EXPECT_TRUE((gold == kGold && won == std::vector<int>{1}) || (gold == kGold - lotteryPrice && prize))
                    << "gold " << gold << ", " << won.size() << " outfits";
                bought += prize ? 1 : 0;
            }
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
        // Killed before the first commit: nothing; from it on: both.
        EXPECT_EQ(static_cast<int>(std::size(moments)) - 2, bought);
    }
}

} // namespace
