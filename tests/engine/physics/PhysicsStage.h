#pragma once
// A small physics stage for the tests: a world with its physics, a step counter and builders
// for hand-moved arrows, scenery and held parts.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace physics_test {

using namespace engine;

constexpr Ticks kFrame = kTicksPerSecond / 60;
constexpr float kDt = 0.02f;

struct StepCounter : Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

// Moves its object by hand every fixed step, the way the game's arrows fly.
struct HandMover : Component {
    Vec2 velocity;
    void FixedUpdate() override {
        Vec3 p = transform()->position();
        transform()->SetPosition({p.x + velocity.x * kDt, p.y + velocity.y * kDt, p.z});
    }
};

struct TriggerLog : Component {
    std::vector<std::string> enters, exits;
    std::function<void(Collider2D*)> onEnter;
    void OnTriggerEnter2D(Collider2D* other) override {
        enters.push_back(other->gameObject()->name);
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit2D(Collider2D* other) override { exits.push_back(other->gameObject()->name); }
};

using Names = std::vector<std::string>;

// A small stage: a world with its physics, a step counter and builders for the usual pieces.
struct Stage {
    World world;
    Physics& physics;
    StepCounter* clock;

    Stage() : physics(world.Service<Physics>()) {
        clock = world.CreateObject("clock")->AddComponent<StepCounter>();
    }
    void Steps(int n) {
        int target = clock->steps + n;
        while (clock->steps < target) world.Frame(kFrame);
    }

    // A hand-moved trigger arrow, 0.5 long along its x axis, tip at +0.25.
    GameObject* Arrow(const char* name, Vec2 pos, Vec2 velocity, bool sweep = true, float rotation = 0) {
        GameObject* o = world.CreateObject(name);
        o->tag = "Arrow";
        o->transform()->SetPosition(pos);
        o->transform()->SetRotation(rotation);
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetSleepMode(RigidbodySleepMode2D::NeverSleep);
        rb->continuousSweep = sweep;
        rb->sweepTip = {0.25f, 0};
        auto* box = o->AddComponent<BoxCollider2D>();
        box->SetSize({0.5f, 0.06f});
        box->SetTrigger(true);
        o->AddComponent<HandMover>()->velocity = velocity;
        o->AddComponent<TriggerLog>();
        return o;
    }

    GameObject* Box(const char* name, Vec2 pos, Vec2 size, Transform* parent = nullptr) {
        GameObject* o = world.CreateObject(name, parent);
        o->transform()->SetPosition(pos);
        o->AddComponent<BoxCollider2D>()->SetSize(size);
        o->AddComponent<TriggerLog>();
        return o;
    }

    // A body part held still the way a living fighter's parts are.
    GameObject* Limb(const char* name, Vec2 pos, Vec2 size, Transform* parent = nullptr) {
        GameObject* o = Box(name, pos, size, parent);
        o->tag = "Enemy";
        o->AddComponent<Rigidbody2D>()->SetConstraints(RigidbodyConstraints2D::FreezeAll);
        return o;
    }
};

inline TriggerLog* Log(GameObject* o) { return o->GetComponent<TriggerLog>(); }
inline Rigidbody2D* Body(GameObject* o) { return o->GetComponent<Rigidbody2D>(); }

} // namespace physics_test
