// A body's pose written back after a step moves it in the plane only: its depth (what draws in
// front) stays, whatever its parents are.
#include <gtest/gtest.h>

#include "PhysicsStage.h"

using namespace physics_test;

TEST(WriteBackDepth, WorldZReadAloneIsThePositionsZ) {
    struct Case {
        const char* name;
        // Without parent turns or scales the depths add up: about 0.1, 0.8 and 0.5 from top to
        // leaf at first, and 0.2, 0.9 and 0.6 once top has moved.
        bool moveTopFirst; // leaves the whole chain's matrices out of date
    };
    for (Case c : {Case{"chain read before", false}, Case{"top moved, nothing read since", true}}) {
        SCOPED_TRACE(c.name);
        World world;
        Transform* top = world.CreateObject("top")->transform();
        top->SetLocalPosition({1, 2, 0.1f});
        Transform* mid = world.CreateObject("mid", top)->transform();
        mid->SetLocalPosition({0, 1, 0.7f});
        Transform* leaf = world.CreateObject("leaf", mid)->transform();
        leaf->SetLocalPosition({1, 0, -0.3f});
        // The result is dropped on purpose: this read brings the leaf's pose up to date, so the
        // move on the next line is what makes it stale.
        leaf->position();
        if (c.moveTopFirst) top->SetLocalPosition({5, 2, 0.2f});
        // All three depths are taken before any position() below, since reading a position first
        // could refresh the chain and hide a stale worldZ().
        float alone[3] = {top->worldZ(), mid->worldZ(), leaf->worldZ()};
        EXPECT_EQ(alone[0], top->position().z);
        EXPECT_EQ(alone[1], mid->position().z);
        EXPECT_EQ(alone[2], leaf->position().z);
    }
}

TEST(WriteBackDepth, AFallingBodyKeepsItsDepth) {
    struct Case {
        const char* name;
        bool parented;
        float parentTurn;
        Vec2 parentScale;
    };
    for (Case c : {Case{"on its own", false, 0, {1, 1}}, Case{"under a parent", true, 0, {1, 1}},
                   Case{"under a turned, mirrored parent", true, 30, {-2, 2}}}) {
        SCOPED_TRACE(c.name);
        Stage s;
        Transform* parent = nullptr;
        if (c.parented) {
            parent = s.world.CreateObject("holder")->transform();
            parent->SetLocalPosition({0.5f, 1, 0.5f});
            parent->SetLocalRotation(c.parentTurn);
            // The z scale stays 1, so mirroring acts in the plane only and a parented ball starts
            // at depth 0.5 + 0.25 = 0.75, which a float holds exactly.
            parent->SetLocalScale({c.parentScale.x, c.parentScale.y, 1});
        }
        GameObject* ball = s.world.CreateObject("ball", parent);
        ball->transform()->SetLocalPosition({0.25f, 0, 0.25f});
        ball->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
        ball->AddComponent<Rigidbody2D>();
        Vec3 start = ball->transform()->position();
        s.Steps(10);
        Vec3 now = ball->transform()->position();
        EXPECT_LT(now.y, start.y - 0.01f); // it fell, so its pose was written back
        // Compared without tolerance, so even a rounding error picked up on the way through the
        // parent's turn and scale fails.
        EXPECT_EQ(now.z, start.z);
    }
}
