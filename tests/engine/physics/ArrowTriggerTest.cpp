// Triggers on sweeping bodies (arrows) are physics' own, outside Box2D: they must meet each other,
// be found by queries and keep to their collision groups as Box2D's fixtures did.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "PhysicsStage.h"

using namespace physics_test;

// Sends arrow a past arrow b and compares the whole enter and exit logs, so a second enter for the
// same meeting fails as well as a missing one.
TEST(ArrowTriggers, TwoArrowsMeetUnlessTheyShareAGroup) {
    struct Case {
        const char* what;
        // Equal groups keep two arrows apart only when they are not 0: 1 and 1 do not meet, while
        // 0 and 0, 1 and 2, or 1 and 0 do.
        int groupA, groupB;
        bool fast; // a at 80 units a second past b standing, never overlapping it at a step's end
        bool meet;
    };
    const Case cases[] = {
        {"no groups", 0, 0, false, true},
        {"two sides", 1, 2, false, true},
        {"two sides, only the tip sweep sees it", 1, 2, true, true},
        {"one side", 1, 1, false, false},
        {"one side, fast", 2, 2, true, false},
        {"one grouped, one not", 1, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage s;
        GameObject* a = s.Arrow("a", {-3, 0}, {c.fast ? 80.0f : 10.0f, 0});
        // Facing a, so that its tip leads when it flies.
        GameObject* b = s.Arrow("b", {c.fast ? 0.9f : 3.0f, 0}, {c.fast ? 0.0f : -10.0f, 0}, true, 180);
        // Set before the first step, so the groups already hold when the arrows come together.
        a->GetComponent<BoxCollider2D>()->SetCollisionGroup(c.groupA);
        b->GetComponent<BoxCollider2D>()->SetCollisionGroup(c.groupB);
        s.Steps(40);
        // Makes sure the arrows really passed each other. Otherwise the rows that expect no
        // meeting would succeed for arrows that had not yet come close.
        ASSERT_GT(a->transform()->position().x, b->transform()->position().x + 1); // a is past b
        Names none;
        EXPECT_EQ(Log(a)->enters, c.meet ? Names{"b"} : none);
        EXPECT_EQ(Log(b)->enters, c.meet ? Names{"a"} : none);
        // With a clear of b, each enter must have its exit, and no pair may be left on the books.
        EXPECT_EQ(Log(a)->exits, Log(a)->enters);
        EXPECT_EQ(s.physics.triggerPairCount(), 0);
    }
}

TEST(ArrowTriggers, QueriesFindAFlyingArrowButNotAStuckOne) {
    enum Query { Circle, Point, Ray };
    struct Case {
        const char* what;
        Query query;
        bool stuck;
        bool hitTriggers;
        int mask;
        // Whether the query finds the arrow itself; a ray that stops at the wall counts as not
        // found.
        bool found;
    };
    const int arrowLayer = 12;
    const Case cases[] = {
        {"circle", Circle, false, true, kAllLayers, true},
        {"point", Point, false, true, kAllLayers, true},
        {"ray, before the wall behind it", Ray, false, true, kAllLayers, true},
        {"circle, arrow stuck", Circle, true, true, kAllLayers, false},
        {"ray, arrow stuck: the wall", Ray, true, true, kAllLayers, false},
        {"circle, triggers not asked for", Circle, false, false, kAllLayers, false},
        {"point, its layer left out", Point, false, true, ~LayerBit(arrowLayer), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage s;
        // The wall's near face is at x = 2.9, out of reach of the circle and point queries but
        // within the ray's range of -2 to 8. The ray therefore hits something in both of its rows.
        s.Box("wall", {3, 0}, {0.2f, 4});
        GameObject* arrow = s.Arrow("arrow", {0, 0}, {0, 0});
        arrow->layer = arrowLayer;
        s.Steps(1);
        if (c.stuck) {
            // "Stuck" here means the body is taken out of the simulation; the extra step lets
            // physics take that in before the query.
            Body(arrow)->SetSimulated(false);
            s.Steps(1);
        }
        // Set after the stepping, so it bears on the queries alone.
        s.physics.queriesHitTriggers = c.hitTriggers;
        Collider2D* mine = arrow->GetComponent<Collider2D>();
        Collider2D* got = nullptr;
        switch (c.query) {
        case Circle: {
            std::vector<Collider2D*> out;
            s.physics.OverlapCircleAll({0.1f, 0.1f}, 0.2f, out, c.mask);
            got = std::find(out.begin(), out.end(), mine) != out.end() ? mine : nullptr;
            // The single-result query must agree with the list. The arrow is the only collider
            // near the circle, so the answer is the arrow or null.
            EXPECT_EQ(s.physics.OverlapCircle({0.1f, 0.1f}, 0.2f, c.mask), got);
            break;
        }
        case Point:
            got = s.physics.OverlapPoint({0.2f, 0}, c.mask);
            break;
        case Ray: {
            RaycastHit2D hit = s.physics.Raycast({-2, 0.01f}, {1, 0}, 10, c.mask);
            ASSERT_TRUE(hit);
            // A hit on the wall becomes null here, so that the check after the switch reads the
            // same for all three queries.
            got = hit.collider == mine ? mine : nullptr;
            if (got)
                EXPECT_NEAR(hit.point.x, -0.25f, 1e-4f); // the arrow's back end
            else
                EXPECT_EQ(hit.collider->gameObject()->name, "wall");
            break;
        }
        }
        EXPECT_EQ(got != nullptr, c.found);
    }
}
