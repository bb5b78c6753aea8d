/*
 * Follows objects through a Pool: built by the prefab's function, handed out by Spawn, hidden by
 * Recycle and handed out again. The counter in BuildDot tells a reused object from a new one.
 */
#include <gtest/gtest.h>

#include "engine/core/Pool.h"

using namespace engine;

namespace {
// Shared by the tests of this file, so a test that reads it must zero it first.
int built = 0;
GameObject* BuildDot(World& w, Transform* parent) {
    ++built;
    return w.CreateObject("dot", parent);
}
const Prefab kDot{"dot", &BuildDot};
} // namespace

TEST(Pool, RecycledObjectsAreHiddenAndReused) {
    World world;
    built = 0;
    Pool pool(world);
    pool.Prewarm(kDot, 3);
    EXPECT_EQ(built, 3);
    GameObject* a = pool.Spawn(kDot, {1, 2, 0});
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->transform()->position().x, 1);
    pool.Recycle(a);
    EXPECT_FALSE(a->activeInHierarchy());
    EXPECT_FALSE(a->isDestroyed());
    // Three were prewarmed, one went out and came back.
    EXPECT_EQ(pool.FreeCount(kDot), 3);
    for (int i = 0; i < 3; ++i) pool.Spawn(kDot, {});
    EXPECT_EQ(built, 3); // nothing new while the free list lasts
    pool.Spawn(kDot, {});
    EXPECT_EQ(built, 4);
    EXPECT_EQ(pool.LiveCount(kDot), 4);
    pool.RecycleAll(kDot);
    EXPECT_EQ(pool.FreeCount(kDot), 4);
}

TEST(Pool, RecyclingAForeignObjectDestroysIt) {
    World world;
    Pool pool(world);
    GameObject* stray = world.CreateObject("stray");
    Ref<GameObject> ref = stray;
    pool.Recycle(stray);
    // A whole frame runs before the check, as destruction may wait for the end of the frame.
    world.Frame(kTicksPerSecond / 60);
    EXPECT_FALSE(ref);
}
