// World poses below a moved parent: whatever was or was not read in between, a read sees where the
// parent stands now, and the version tells that it moved.
#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace {

using namespace engine;

struct Chain {
    World world;
    Transform* root = world.CreateObject("root")->transform();
    Transform* child = world.CreateObject("child", root)->transform();
    Transform* grandchild = world.CreateObject("grandchild", child)->transform();
    Chain() {
        child->SetLocalPosition({1, 0, 0});
        grandchild->SetLocalPosition({0, 1, 0});
    }
};

TEST(TransformPoses, ADescendantReadLateSeesItsAncestorsLatestMove) {
    // Which of the three are read after each of two moves of the root (bit 0 root, 1 child, 2
    // grandchild): an arrow's parts are never read headless, its root at every step.
    for (int first = 0; first < 8; ++first) {
        for (int second = 0; second < 8; ++second) {
            SCOPED_TRACE(testing::Message() << "read after move 1: " << first
                                            << ", after move 2: " << second);
            Chain c;
            uint32_t seen = 0; // the grandchild's version when it was last read
            auto read = [&](int which) {
                if (which & 1) (void)c.root->position();
                if (which & 2) (void)c.child->position();
                if (which & 4) {
                    (void)c.grandchild->position();
                    seen = c.grandchild->version();
                }
            };
            read(4);
            c.root->SetPosition({10, 0, 0});
            read(first);
            c.root->SetPosition({20, 5, 0});
            read(second);
            c.root->SetPosition({30, 7, 0});
            EXPECT_NE(c.grandchild->version(), seen) << "moved since it was last read";
            EXPECT_FLOAT_EQ(c.child->position().x, 31);
            EXPECT_FLOAT_EQ(c.grandchild->position().x, 31);
            EXPECT_FLOAT_EQ(c.grandchild->position().y, 8);
        }
    }
}

TEST(TransformPoses, AChildTakenOnByAParentWhoseOthersWereNeverReadFollowsIt) {
    Chain c;
    (void)c.root->position();
    c.root->SetPosition({5, 0, 0}); // the child and grandchild stay unread
    (void)c.root->position();
    Transform* late = c.world.CreateObject("late")->transform();
    late->SetLocalPosition({0, 2, 0});
    (void)late->position();
    late->SetParent(c.root, false);
    (void)late->position();
    c.root->SetPosition({9, 0, 0});
    EXPECT_FLOAT_EQ(late->position().x, 9);
    EXPECT_FLOAT_EQ(late->position().y, 2);
    EXPECT_FLOAT_EQ(c.grandchild->position().x, 10);
}

} // namespace
