#pragma once
// A small combat stage for the combat tests: a world with physics, the main
// camera at the stage's size, the match singleton (pool and effects), the live
// game state, a ground, and stand-in fighters that record what arrows do to
// them. Fighters here are simple rigs with the objects the bow and the arrows
// read; the real figure is tested with its own builder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/draw/Camera.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/combat/Arrow.h"
#include "game/combat/BowScript.h"
#include "game/combat/CombatMarkers.h"
#include "game/combat/StickMan.h"
#include "game/content/BowCatalogue.h"
#include "game/content/FighterTemplate.h"
#include "game/match/Manager.h"
#include "game/presentation/GoldChange.h"
#include "game/state/GameController.h"

namespace combat_test {

using namespace engine;
using namespace game;

inline constexpr Ticks kFrame = kTicksPerSecond / 60;

// Counts physics steps so tests can walk the stage step by step.
struct StepCounter : Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

// A fighter that records the arrows' calls instead of acting on them. Fire and
// ice stay the real fighter's (they are not virtual).
class FakeFighter : public StickMan {
  public:
    struct Hit {
        float damage;
        std::string part;
        bool bodyEffect, headEffect;
    };
    std::vector<Hit> hits;
    std::vector<float> bombs;

    void GetHit(float damage, const std::string& part, ParticleSystem* effectBody, ParticleSystem* effectHead,
                float) override {
        hits.push_back({damage, part, effectBody != nullptr, effectHead != nullptr});
    }
    void GetBomb(float damage) override { bombs.push_back(damage); }
    Sequence DestroyGameObject() override { co_return; }
};

struct CombatStage {
    World world;
    Physics& physics;
    GameController state; // the live game state; never attached, so it loads nothing
    Manager* manager = nullptr;
    StepCounter* clock = nullptr;
    GameObject* ground = nullptr;

    explicit CombatStage(Mode mode = Mode::Endless) : physics(world.Service<Physics>()) {
        Screen::width = 1280;
        Screen::height = 720;
        GameObject* cam = world.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>()->orthographicSize = 9;
        GameController::instance = &state;
        state.modePlay = mode;
        state.width = 16;
        state.height = 9;
        state.isSpawnSuperHintFire = 0;
        manager = world.CreateObject("Manager")->AddComponent<Manager>();
        // Gold changes only through the gold change, on the stage as in the game.
        world.CreateObject("GoldChange")->AddComponent<GoldChange>();
        clock = world.CreateObject("clock")->AddComponent<StepCounter>();
        ground = world.CreateObject("Ground");
        ground->tag = "Ground";
        ground->transform()->SetPosition({0, -8, 0});
        ground->AddComponent<BoxCollider2D>()->SetSize({60, 2});
    }
    ~CombatStage() {
        if (GameController::instance == &state) GameController::instance = nullptr;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    // Frames until exactly n more physics steps have run (a frame holds at most one here).
    void Steps(int n) {
        int target = clock->steps + n;
        while (clock->steps < target) world.Frame(kFrame);
    }

    // A stand-in fighter at `hip`, facing `dir`: torso, head, a thin forearm and
    // the rig objects the bow poses. Body parts are held still, tagged and on
    // the fighters' layer, as the real ones are.
    FakeFighter* Fighter(Vec2 hip, DirectionFire dir, bool isPlayer, int id = 0) {
        const FighterRig& rig = CombatData::Get().rig;
        const char* tag = isPlayer ? "Player" : "Enemy";
        GameObject* root = world.CreateObject(isPlayer ? "player" : "enemy");
        root->transform()->SetPosition({hip.x, hip.y, 0});
        if (dir == DirectionFire::Left) root->transform()->SetLocalScale({-1, 1, 1});
        GameObject* body = world.CreateObject("body", root->transform());
        auto part = [&](const char* name, Vec2 at) {
            GameObject* o = world.CreateObject(name, body->transform());
            o->tag = tag;
            o->layer = CombatData::Get().tuning.fighterLayer;
            o->transform()->SetLocalPosition({at.x, at.y, 0});
            o->AddComponent<Rigidbody2D>()->SetConstraints(RigidbodyConstraints2D::FreezeAll);
            return o;
        };
        GameObject* torso = part("Torso", {0, rig.torsoLength * 0.5f});
        torso->AddComponent<BoxCollider2D>()->SetSize({rig.torsoWidth, rig.torsoLength});
        GameObject* head = part("Head", {0, rig.shoulderY + rig.neck + rig.headRadius});
        head->AddComponent<CircleCollider2D>()->SetRadius(rig.headRadius);
        GameObject* arm = part("R_ArmLower", {0.9f, -1.0f});
        arm->AddComponent<BoxCollider2D>()->SetSize({0.1f, 1.0f});
        auto rigPoint = [&](const char* name, Vec2 at) {
            GameObject* o = world.CreateObject(name, body->transform());
            o->transform()->SetLocalPosition({at.x, at.y, 0});
            return o->transform();
        };
        Vec2 shoulder{0, rig.shoulderY};
        auto* f = root->AddComponent<FakeFighter>();
        f->isPlayer = isPlayer;
        f->ID = id;
        f->dirFire = dir;
        f->headParent = head->transform();
        f->armToBowParent = rigPoint("armToBowParent", shoulder);
        f->armToLineBowLowerParent = rigPoint("armToLineBowLowerParent", shoulder);
        f->armToLineBowUpperParent = rigPoint("armToLineBowUpperParent", {rig.armSegment, rig.shoulderY});
        f->bowParent = rigPoint("bowParent", rig.bowParent);
        f->r0 = rig.armSegment;
        f->bodyPart = {head->GetComponent<Rigidbody2D>(), torso->GetComponent<Rigidbody2D>(),
                       arm->GetComponent<Rigidbody2D>()};
        for (GameObject* p : {torso, head, arm}) p->AddComponent<BodyPart>()->stickMan = f;
        return f;
    }

    // The bow of `t` in the fighter's hands, started as the spawner starts it.
    BowScript* GiveBow(StickMan* s, const BowTemplate& t, float enemyDamage = -1) {
        BowScript* bow = BowScript::Create(t, s->bowParent);
        bow->stickMan = s;
        s->bow = bow;
        if (enemyDamage < 0)
            bow->OnStart();
        else
            bow->OnStart(enemyDamage);
        return bow;
    }

    // A loose arrow of `owner`, launched from `at` with velocity `v`.
    Arrow* Launch(Vec2 at, Vec2 v, OwnArrow owner, int id = 0, float damage = 2) {
        GameObject* o = manager->pool().Spawn(Arrow::kPrefab, {at.x, at.y, 0}, nullptr);
        auto* a = o->GetComponent<Arrow>();
        a->OnPreStart(id);
        a->ownArrow = owner;
        a->horizontalSpeed = v.x;
        a->verticalSpeed = v.y;
        a->transform()->SetRotation(0);
        a->OnStart(damage, 1, 1.5f, 0);
        return a;
    }

    int HintDotCount() const {
        int n = 0;
        for (Transform* c : manager->poolTF->children())
            if (c->gameObject()->CompareTag("HintFire") && c->gameObject()->activeSelf()) ++n;
        return n;
    }
    std::vector<Vec2> HintDots() const {
        std::vector<Vec2> out;
        for (Transform* c : manager->poolTF->children())
            if (c->gameObject()->CompareTag("HintFire")) out.push_back(c->position().xy());
        return out;
    }
};

// A plain single-arrow bow with the catalogue's usual numbers, for tests that
// set the family and effects themselves.
inline BowTemplate PlainBow() {
    BowTemplate t;
    t.id = 0;
    t.nameBow = "Test Bow";
    t.damage = 3;
    t.range = 3;
    t.maxAngle = 60;
    t.ratioPerForce = 6;
    t.maxForce = 5.5f;
    t.arrow.gravity = 25;
    t.arrow.timeReset = 3;
    t.look = {Color::Rgb(0x8b5a2b), Color::Rgb(0xd9b382), Color::Rgb(0xc8a27a)};
    return t;
}

} // namespace combat_test
