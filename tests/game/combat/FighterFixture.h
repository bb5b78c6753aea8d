#pragma once
// The real fighter on the combat stage: built by its builder, with saved state in memory, the
// in-match interface and the camera shake, and a kind that records its kill handling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Prefs.h"
#include "game/combat/CombatFixture.h"
#include "game/combat/FighterBuilder.h"
#include "game/combat/HeathBar.h"
#include "game/combat/ShakeCamera.h"
#include "game/combat/StickManAnimation.h"
#include "game/presentation/MatchHud.h"

namespace fighter_test {

using namespace engine;
using namespace game;

// The least kind: records the kill handling, removes nothing.
class TestFighter : public StickMan {
  public:
    std::vector<std::string> bonuses;
    void Update() override { StickManUpdate(); }
    void CaculateBonus(const std::string& part) override { bonuses.push_back(part); }
    Sequence DestroyGameObject() override { co_return; }
};

class FighterStage : public ::testing::Test {
  protected:
    void SetUp() override {
        store.OpenInMemory();
        PlayerPrefs::Install(&store);
        Random::ClearForced();
        stage = std::make_unique<combat_test::CombatStage>(mode);
        hud = stage->world.CreateObject("hud")->AddComponent<MatchHud>();
        GameObject* cam = stage->world.Find("Main Camera");
        shake = cam->AddComponent<ShakeCamera>();
    }
    void TearDown() override {
        stage.reset();
        Random::ClearForced();
        PlayerPrefs::Install(nullptr);
    }

    const FighterTemplate& Template(const char* name) { return *CombatData::Get().Find(name); }

    TestFighter* Fighter(const char* templ = "enemy", bool isPlayer = false,
                         DirectionFire dir = DirectionFire::Left) {
        auto* f = BuildFighter<TestFighter>(Template(templ), stage->manager->characterTF,
                                            {.isPlayer = isPlayer, .dirFire = dir});
        return f;
    }

    World& world() { return stage->world; }
    void Steps(int n) { stage->Steps(n); }
    void Frames(int n) { stage->Frames(n); }

    Mode mode = Mode::Endless;
    Prefs store;
    std::unique_ptr<combat_test::CombatStage> stage;
    MatchHud* hud = nullptr;
    ShakeCamera* shake = nullptr;
};

} // namespace fighter_test
