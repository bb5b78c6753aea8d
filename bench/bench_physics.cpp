// A busy stage for the physics step: two fighters of twelve held, jointed parts, twenty hand-moved
// sweeping arrows, ground and walls.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

// Moves its object by hand each fixed step instead of leaving that to the physics body. The caller
// must set start and velocity before the first FixedUpdate, since both are read there.
struct Flight : Component {
    Vec2 velocity;
    Vec2 start;
    void FixedUpdate() override {
        Vec3 p = transform()->position();
        // The position advances with the velocity from before this step's gravity; at 22 units a
        // second an arrow covers 0.44 a step.
        Vec2 next{p.x + velocity.x * 0.02f, p.y + velocity.y * 0.02f};
        velocity.y -= 9.0f * 0.02f;
        // Loop over the stage so that arrows keep crossing the fighters.
        if (std::fabs(next.x) > 14 || next.y < -6) {
            // An arrow from x = -12 is at 13.96 after 59 steps and would reach 14.4 on the 60th,
            // so it goes back to its start then. The new velocity equals the launch velocity,
            // which makes every lap 60 steps long.
            next = start;
            velocity = {start.x < 0 ? 22.0f : -22.0f, 6};
        }
        transform()->SetPosition(next);
        transform()->SetRotation(std::atan2(velocity.y, velocity.x) * kRad2Deg);
    }
};

// Shared by all arrows and zeroed after the warm-up, so that it counts measured steps alone.
int g_hits = 0;

struct TriggerSink : Component {
    void OnTriggerEnter2D(Collider2D*) override { ++g_hits; }
};

void BuildFighter(World& w, float x) {
    GameObject* root = w.CreateObject("fighter");
    root->transform()->SetPosition(Vec2{x, -2});
    Rigidbody2D* prev = nullptr;
    for (int i = 0; i < 12; ++i) {
        GameObject* part = w.CreateObject(i == 0 ? "Head" : "Torso", root->transform());
        part->tag = "Enemy";
        part->transform()->SetLocalPosition(
            Vec2{0.2f * static_cast<float>(i % 3), 0.4f * static_cast<float>(i)});
        auto* rb = part->AddComponent<Rigidbody2D>();
        rb->SetConstraints(RigidbodyConstraints2D::FreezeAll);
        part->AddComponent<CapsuleCollider2D>()->SetSize({0.15f, 0.6f});
        // Part 0 has no predecessor, so twelve parts make a chain of eleven joints.
        if (prev) part->AddComponent<HingeJoint2D>()->SetConnectedBody(prev);
        prev = rb;
    }
}

void BM_PhysicsBusyStage(benchmark::State& state) {
    World world;
    Physics& physics = world.Service<Physics>();
    GameObject* ground = world.CreateObject("Ground");
    ground->transform()->SetPosition(Vec2{0, -4});
    ground->AddComponent<BoxCollider2D>()->SetSize({40, 1});
    for (float x : {-16.5f, 16.5f}) {
        GameObject* wall = world.CreateObject("wall");
        wall->transform()->SetPosition(Vec2{x, 0});
        wall->AddComponent<BoxCollider2D>()->SetSize({1, 20});
    }
    BuildFighter(world, -8);
    BuildFighter(world, 8);
    for (int i = 0; i < 20; ++i) {
        GameObject* a = world.CreateObject("arrow");
        a->tag = "Arrow";
        // Even arrows start on the left, odd ones on the right. Arrows i and i + 10 share a start
        // point and differ just in their head start.
        float side = i % 2 ? 1.0f : -1.0f;
        Vec2 start{side * 12, static_cast<float>(i % 5) * 0.5f - 1};
        a->transform()->SetPosition(start);
        auto* rb = a->AddComponent<Rigidbody2D>();
        // Flight applies its own gravity, so the body must add none.
        rb->SetGravityScale(0);
        rb->SetSleepMode(RigidbodySleepMode2D::NeverSleep);
        rb->continuousSweep = true;
        rb->sweepTip = {0.5f, 0};
        auto* box = a->AddComponent<BoxCollider2D>();
        box->SetSize({1, 0.05f});
        box->SetTrigger(true);
        auto* f = a->AddComponent<Flight>();
        f->start = start;
        // The head start below is 3 * i steps, at most 57, which stays inside one 60-step lap and
        // spreads the arrows evenly over it.
        f->velocity = {-side * 22, 6};
        // Spread them along their paths.
        for (int k = 0; k < i * 3; ++k) f->FixedUpdate();
        a->AddComponent<TriggerSink>();
    }
    // Sixty steps carry every arrow through one whole lap before counting begins.
    for (int i = 0; i < 60; ++i) world.Frame(Time::fixedStepTicks);
    g_hits = 0;
    int64_t steps = 0;
    for (auto _ : state) {
        world.Frame(Time::fixedStepTicks); // exactly one fixed step
        ++steps;
    }
    state.counters["bodies"] = physics.bodyCount();
    state.counters["enters/step"] = steps ? static_cast<double>(g_hits) / static_cast<double>(steps) : 0.0;
}
BENCHMARK(BM_PhysicsBusyStage);

} // namespace
