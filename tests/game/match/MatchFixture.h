#pragma once
// Boots the real game scene headless in-process, on an in-memory saved state, for the match tests.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Prefs.h"
#include "game/Game.h"
#include "game/combat/StickMan.h"
#include "game/match/Manager.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/LoadingManager.h"
#include "game/frontend/UIManager.h"

namespace matchtest {

// Seconds relies on this being a sixtieth of a second.
constexpr engine::Ticks kFrame = engine::kTicksPerSecond / 60;

class MatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        store.OpenInMemory();
        engine::PlayerPrefs::Install(&store);
        engine::Clock::SetToday(engine::Date{2026, 12, 22});
        engine::Screen::resolutionRule = nullptr;
        engine::Screen::ApplyWindowSize(1280, 720);
        engine::Random::Seed(7);
        engine::Random::ClearForced();
        game::LoadingManager::WriteFirstRunDefaults();
        engine::PlayerPrefs::SetInt(game::GamePlayVariable::isPlayTutorial, 1);
        // The once-per-install compensation gift already given: it would open over a boot past level 1.
        engine::PlayerPrefs::SetInt(game::GamePlayVariable::isReceiveRecompense, 1);
        // The match tests read the English texts.
        engine::PlayerPrefs::SetInt(game::GamePlayVariable::language, 0);
    }
    void TearDown() override {
        world.reset();
        engine::World::SetCurrent(nullptr);
        engine::Random::ClearForced();
        engine::PlayerPrefs::Install(nullptr);
        engine::Clock::SetToday(std::nullopt);
        engine::Screen::resolutionRule = nullptr;
    }
    // The game scene up and its first frame run; saved values set before this are loaded.
    void Boot() {
        world = std::make_unique<engine::World>();
        engine::World::SetCurrent(world.get());
        game::InstallGame(*world);
        world->LoadScene(game::kLoadingScene);
        for (int f = 1; f < 600; ++f) {
            world->Frame(kFrame);
            if (world->activeSceneName() == "game" && game::GameController::instance &&
                game::Manager::instance && game::UIManager::instance)
                break;
        }
        ASSERT_TRUE(game::Manager::instance);
        world->Frame(kFrame);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Frame(kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    // These accessors dereference the singletons unchecked, so they may be used only after Boot.
    static game::Manager& M() { return *game::Manager::instance; }
    static game::UIManager& UI() { return *game::UIManager::instance; }
    static game::GameController& GC() { return *game::GameController::instance; }

    // Fighters standing under characterTF that match `pred`.
    static int Count(const std::function<bool(const game::StickMan&)>& pred) {
        // Only direct children are looked at, and a dead fighter still hanging there counts unless
        // `pred` rules it out.
        int n = 0;
        for (engine::Transform* c : M().characterTF->children())
            if (auto* s = c->gameObject()->GetComponent<game::StickMan>(); s && pred(*s)) ++n;
        return n;
    }
    static int Enemies() {
        return Count([](const game::StickMan& s) { return !s.isPlayer && !s.isBoss; });
    }
    static int Bosses() {
        return Count([](const game::StickMan& s) { return s.isBoss; });
    }

    // Declared before the world, so it is destroyed after it.
    engine::Prefs store;
    std::unique_ptr<engine::World> world;
};

} // namespace matchtest
