#pragma once
// The control tests' stage: the combat stage (world, camera, Manager, live state) with real
// fighters of the kinds under test built by the fighter builder, real bows, touches fed through
// engine::Input as the frame loop does, and the saved state in memory.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/draw/Camera.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Prefs.h"
#include "game/combat/CombatFixture.h"
#include "game/combat/CombatMarkers.h"
#include "game/presentation/CoinEffect.h"
#include "game/combat/FighterBuilder.h"
#include "game/combat/StickManAnimation.h"

namespace control_test {

using namespace engine;
using namespace game;

// A coin that only counts the gold it would bring.
class CountingCoin : public InGameCoin {
  public:
    static inline int gold = 0;
    void OnStartInGame(int g) override { gold += g; }
};

inline GameObject* BuildCountingCoin(World& w, Transform* parent) {
    GameObject* o = w.CreateObject("coin", parent);
    o->AddComponent<CountingCoin>();
    return o;
}
inline const Prefab kCountingCoin{"CountingCoin", &BuildCountingCoin};

// A target that stands still and keeps its own counts.
class StandingTarget : public StickMan {
  public:
    int hits = 0;
    void GetHit(float damage, const std::string& part, ParticleSystem* body, ParticleSystem* head,
                float angle) override {
        ++hits;
        StickMan::GetHit(damage, part, body, head, angle);
    }
    Sequence DestroyGameObject() override { co_return; }
};

class ControlStage : public ::testing::Test {
  protected:
    void SetUp() override {
        store.OpenInMemory();
        PlayerPrefs::Install(&store);
        Random::ClearForced();
        Input::Reset();
        CountingCoin::gold = 0;
        stage = std::make_unique<combat_test::CombatStage>(mode);
        bowTemplate = combat_test::PlainBow();
        gc().stateGame = StateGame::RunningGame;
        gc().isPlayTutorial = 1;
        gc().level = 1;
        gc().heal = 0;
    }
    void TearDown() override {
        stage.reset();
        Input::Reset();
        Random::ClearForced();
        PlayerPrefs::Install(nullptr);
    }

    GameController& gc() { return stage->state; }
    Manager& manager() { return *stage->manager; }
    World& world() { return stage->world; }

    // A fighter of `Kind` standing with its feet's root at `at`, with a started bow.
    template <class Kind>
    Kind* Spawn(const char* templ, Vec2 at, DirectionFire dir, bool isPlayer, float enemyDamage = -1) {
        auto* f = BuildFighter<Kind>(*CombatData::Get().Find(templ), stage->manager->characterTF,
                                     {.isPlayer = isPlayer, .dirFire = dir});
        f->transform()->SetPosition({at.x, at.y, 0});
        f->isPlayer = isPlayer;
        f->prefabCoinEffect = &kCountingCoin;
        stage->GiveBow(f, bowTemplate, enemyDamage);
        if (f->stickManAnimation) f->stickManAnimation->OnStart();
        return f;
    }

    // One frame as the loop runs it: touches first.
    void Frame() {
        Input::BeginFrame();
        stage->world.Frame(combat_test::kFrame);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    static Vec2 ScreenOf(Vec2 world) {
        return Camera::main()->WorldToScreenPoint({world.x, world.y, 0}).xy();
    }
    static void Down(int id, Vec2 world) { Input::PressDown(id, ScreenOf(world)); }
    static void MoveTo(int id, Vec2 world) { Input::MoveTo(id, ScreenOf(world)); }
    static void Up(int id, Vec2 world) { Input::Release(id, ScreenOf(world)); }

    Mode mode = Mode::Endless;
    Prefs store;
    std::unique_ptr<combat_test::CombatStage> stage;
    BowTemplate bowTemplate;
};

} // namespace control_test
