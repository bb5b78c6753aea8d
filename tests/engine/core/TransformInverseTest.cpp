// A transform keeps its world matrix's inverse between changes: after any change anywhere in its
// chain it must answer as a freshly worked-out inverse would, to the bit.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/World.h"

using namespace engine;

// Every case builds the same chain anew, top over mid over leaf with other standing apart, reads
// the inverse once, makes one change and then compares the leaf's answers with an inverse taken
// from LocalToWorld on the spot.
TEST(TransformInverse, FollowsEveryChangeInTheChain) {
    struct Case {
        const char* name;
        // Gets all four transforms, so a case can change the leaf itself, something above it or
        // the parent link.
        std::function<void(Transform* top, Transform* mid, Transform* leaf, Transform* other)> change;
    };
    // The first case changes nothing and so tests the kept inverse itself; the others must each
    // make it out of date, even where the leaf's own local values stay as they were, as when only
    // top moves.
    const Case cases[] = {
        {"nothing", [](Transform*, Transform*, Transform*, Transform*) {}},
        {"own move", [](Transform*, Transform*, Transform* l, Transform*) { l->SetLocalPosition({3, -1, 0}); }},
        {"own turn", [](Transform*, Transform*, Transform* l, Transform*) { l->SetLocalRotation(75); }},
        {"turn handed over", [](Transform*, Transform*, Transform* l, Transform*) { l->SetLocalRotation(90, 0, 1); }},
        {"own scale", [](Transform*, Transform*, Transform* l, Transform*) { l->SetLocalScale({-2, 0.5f, 1}); }},
        {"top moved", [](Transform* t, Transform*, Transform*, Transform*) { t->SetLocalPosition({-4, 2, 0}); }},
        {"middle turned", [](Transform*, Transform* m, Transform*, Transform*) { m->SetLocalRotation(-140); }},
        {"world pose set", [](Transform*, Transform*, Transform* l, Transform*) { l->SetPosition({7, 7, 0}); }},
        {"moved to another parent", [](Transform*, Transform*, Transform* l, Transform* o) { l->SetParent(o, false); }},
        {"to no parent, keeping its pose", [](Transform*, Transform*, Transform* l, Transform*) { l->SetParent(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Transform* top = world.CreateObject("top")->transform();
        top->SetLocalPosition({1, 2, 0});
        top->SetLocalRotation(20);
        Transform* mid = world.CreateObject("mid", top)->transform();
        mid->SetLocalPosition({0, 1.5f, 0});
        mid->SetLocalScale({1.5f, 1.5f, 1});
        Transform* leaf = world.CreateObject("leaf", mid)->transform();
        leaf->SetLocalPosition({0.5f, 0, 0});
        leaf->SetLocalRotation(33);
        Transform* other = world.CreateObject("other")->transform();
        other->SetLocalPosition({-3, 0.25f, 0});
        other->SetLocalRotation(-60);
        const Vec3 probe{2.5f, -1.25f, 0};
        // Without this read before the change there would be no earlier inverse to go stale, and
        // the cases would prove nothing.
        leaf->InverseTransformPoint(probe); // keeps the inverse
        c.change(top, mid, leaf, other);
        Vec3 got = leaf->InverseTransformPoint(probe);
        Vec2 want = leaf->LocalToWorld().Inverse().Apply(probe.xy());
        // Exact equality, not a tolerance: a slightly outdated inverse must not pass as rounding.
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
        // A single point could agree by chance, so entries of the matrix are compared too.
        Affine kept = leaf->WorldToLocal(), fresh = leaf->LocalToWorld().Inverse();
        EXPECT_EQ(kept.a, fresh.a);
        EXPECT_EQ(kept.d, fresh.d);
        EXPECT_EQ(kept.tx, fresh.tx);
        EXPECT_EQ(kept.ty, fresh.ty);
    }
}
