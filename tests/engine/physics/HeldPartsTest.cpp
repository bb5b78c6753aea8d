// Held parts that Box2D is told about only when something comes near, and capsules as one rounded
// shape: what the rest of the game sees must not change.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>

#include "PhysicsStage.h"

using namespace physics_test;

namespace {

// A held capsule limb, `size` wide and tall, round ends along its length.
GameObject* CapsuleLimb(Stage& s, const char* name, Vec2 pos, Vec2 size, Transform* parent = nullptr) {
    GameObject* o = s.world.CreateObject(name, parent);
    o->tag = "Enemy";
    o->transform()->SetPosition(pos);
    auto* cap = o->AddComponent<CapsuleCollider2D>();
    cap->SetSize(size);
    cap->SetDirection(size.x > size.y ? CapsuleDirection2D::Horizontal : CapsuleDirection2D::Vertical);
    o->AddComponent<TriggerLog>();
    o->AddComponent<Rigidbody2D>()->SetConstraints(RigidbodyConstraints2D::FreezeAll);
    return o;
}

// Walks the figure by hand the way a patrol does, a little every step, with nothing near.
void Patrol(Stage& s, GameObject* root, Vec2 by, int steps) {
    Vec2 start = root->transform()->position().xy();
    for (int i = 1; i <= steps; ++i) {
        root->transform()->SetPosition(start + by * (static_cast<float>(i) / static_cast<float>(steps)));
        s.Steps(1);
    }
}

} // namespace

// --- held parts --------------------------------------------------------------------------------

TEST(HeldParts, AfterAWalkArrowsAndQueriesMeetThePartsWhereTheyStand) {
    Stage s;
    GameObject* root = s.world.CreateObject("fighter");
    GameObject* shin = CapsuleLimb(s, "L_LegLower", {0, 0}, {0.1f, 1.5f}, root->transform());
    s.Steps(2);
    Patrol(s, root, {0, 3}, 100); // three units up, 0.03 a step
    ASSERT_NEAR(shin->transform()->position().y, 3.0f, 1e-5f);

    // Queries: the part is at its new place, and nothing is left at the old one.
    EXPECT_EQ(s.physics.OverlapCircle({0, 3}, 0.2f), shin->GetComponent<Collider2D>());
    EXPECT_EQ(s.physics.OverlapCircle({0, 0}, 0.2f), nullptr);
    EXPECT_EQ(s.physics.OverlapPoint({0.02f, 3.5f}), shin->GetComponent<Collider2D>());
    EXPECT_TRUE(s.physics.Raycast({-2, 3.2f}, {1, 0}, 4));
    EXPECT_FALSE(s.physics.Raycast({-2, 0.2f}, {1, 0}, 4));

    // A fast arrow through the old place hits nothing; one through the new place hits the shin.
    GameObject* low = s.Arrow("low", {-6, 0.2f}, {80, 0});
    GameObject* high = s.Arrow("high", {-6, 3.2f}, {80, 0});
    s.Steps(8);
    EXPECT_TRUE(Log(low)->enters.empty());
    EXPECT_EQ(Log(high)->enters, Names{"L_LegLower"});
    EXPECT_EQ(Log(shin)->enters, Names{"high"});
}

TEST(HeldParts, ALetGoPartFallsFromWhereItWasWalkedTo) {
    Stage s;
    s.Box("Ground", {0, -10}, {40, 1});
    GameObject* root = s.world.CreateObject("fighter");
    GameObject* torso = CapsuleLimb(s, "Torso", {0, 5}, {0.3f, 1.5f}, root->transform());
    GameObject* arm = CapsuleLimb(s, "R_ArmUpper", {0.6f, 5.4f}, {0.9f, 0.12f}, torso->transform());
    auto* hinge = arm->AddComponent<HingeJoint2D>();
    hinge->SetConnectedBody(Body(torso));
    hinge->SetAnchor({-0.45f, 0});
    s.Steps(2);
    Patrol(s, root, {4, 0}, 50);

    for (GameObject* o : {torso, arm}) Body(o)->SetConstraints(RigidbodyConstraints2D::None);
    s.Steps(1);
    // One step of falling from the walked-to pose, not a jump back to where Box2D last had it.
    EXPECT_NEAR(torso->transform()->position().x, 4.0f, 0.02f);
    EXPECT_NEAR(torso->transform()->position().y, 5.0f, 0.02f);
    EXPECT_NEAR(arm->transform()->position().x, 4.6f, 0.02f);
    EXPECT_LT(Distance(hinge->worldAnchor(), hinge->worldConnectedAnchor()), 0.02f);
}

// --- capsules as one rounded shape -------------------------------------------------------------

TEST(RoundedCapsule, RaysAndPointsSeeTheRoundEnds) {
    // A vertical capsule 0.5 wide and 2 tall at the origin: round ends of radius 0.25 centred at
    // y = ±0.75. A square end would be met at x = -0.25 for every ray below y = 1.
    struct Case {
        const char* what;
        float y;
        bool hits;
        float x; // where the ray from the left meets it
    };
    const Case cases[] = {
        {"the straight side", 0.5f, true, -0.25f},
        {"the round end", 0.9f, true, -std::sqrt(0.25f * 0.25f - 0.15f * 0.15f)},
        {"past a square end's corner", 0.99f, true, -std::sqrt(0.25f * 0.25f - 0.24f * 0.24f)},
        {"beside the round end", 1.02f, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage s;
        GameObject* o = s.world.CreateObject("Capsule");
        o->AddComponent<CapsuleCollider2D>()->SetSize({0.5f, 2});
        RaycastHit2D hit = s.physics.Raycast({-2, c.y}, {1, 0}, 4);
        ASSERT_EQ(static_cast<bool>(hit), c.hits);
        if (!c.hits) continue;
        EXPECT_NEAR(hit.point.x, c.x, 2e-3f);
        EXPECT_NEAR(hit.distance, c.x + 2, 2e-3f);
        EXPECT_LT(hit.normal.x, 0);
        // Just inside and just outside the outline where the ray met it.
        EXPECT_TRUE(s.physics.OverlapPoint({c.x + 0.005f, c.y}));
        EXPECT_FALSE(s.physics.OverlapPoint({c.x - 0.005f, c.y}));
        EXPECT_TRUE(o->GetComponent<Collider2D>()->OverlapPoint({c.x + 0.005f, c.y}));
        EXPECT_FALSE(o->GetComponent<Collider2D>()->OverlapPoint({c.x - 0.005f, c.y}));
        // Rays that start inside the shape do not hit it.
        EXPECT_FALSE(s.physics.Raycast({c.x + 0.01f, c.y}, {1, 0}, 4));
    }
}

TEST(RoundedCapsule, WeighsAndTurnsAsABoxWithTwoRoundEnds) {
    Stage s;
    GameObject* o = s.world.CreateObject("limb");
    o->transform()->SetPosition(Vec2{0, 20});
    o->transform()->SetRotation(30);
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->SetUseAutoMass(true);
    auto* cap = o->AddComponent<CapsuleCollider2D>();
    cap->SetSize({1.4f, 0.3f});
    cap->SetDirection(CapsuleDirection2D::Horizontal);
    cap->SetOffset({0.5f, 0});
    cap->SetDensity(2);
    s.Steps(1);

    // The same limb as Box2D weighs a box of the straight part and a circle on each end.
    b2World raw(b2Vec2(0, 0));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* ref = raw.CreateBody(&def);
    b2FixtureDef fd;
    fd.density = 2;
    b2PolygonShape box;
    box.SetAsBox(0.55f, 0.15f, b2Vec2(0.5f, 0), 0);
    fd.shape = &box;
    ref->CreateFixture(&fd);
    for (float x : {-0.05f, 1.05f}) {
        b2CircleShape end;
        end.m_radius = 0.15f;
        end.m_p.Set(x, 0);
        fd.shape = &end;
        ref->CreateFixture(&fd);
    }
    b2MassData want, got;
    ref->GetMassData(&want);
    rb->body()->GetMassData(&got);
    EXPECT_EQ(o->GetComponent<Collider2D>()->fixtureCount(), 1);
    EXPECT_NEAR(got.mass, want.mass, want.mass * 1e-3f);
    EXPECT_NEAR(got.center.x, want.center.x, 1e-3f);
    EXPECT_NEAR(got.center.y, want.center.y, 1e-3f);
    EXPECT_NEAR(got.I, want.I, want.I * 2e-3f);
}

TEST(RoundedCapsule, ADroppedLimbRestsOnItsRoundSide) {
    Stage s;
    s.Box("Ground", {0, -0.5f}, {20, 1}); // top at y = 0
    GameObject* o = s.world.CreateObject("limb");
    o->transform()->SetPosition(Vec2{0, 2});
    o->AddComponent<Rigidbody2D>();
    auto* cap = o->AddComponent<CapsuleCollider2D>();
    cap->SetSize({1.2f, 0.2f});
    cap->SetDirection(CapsuleDirection2D::Horizontal);
    s.Steps(150);
    // Lying on the ground on its radius of 0.1, not sunk to its thin core.
    EXPECT_NEAR(o->transform()->position().y, 0.1f, 0.012f);
    EXPECT_NEAR(std::fabs(WrapDegrees(o->transform()->rotation())), 0.0f, 2.0f);
}

TEST(HeldParts, AShapeMovedOnABodyOutOfTheSimulationIsWhereItWasMovedToWhenItComesBack) {
    // A bow: its body sits out of the simulation while the shaft turns on it, then drops.
    Stage s;
    GameObject* bow = s.world.CreateObject("Bow");
    auto* rb = bow->AddComponent<Rigidbody2D>();
    rb->SetSimulated(false);
    GameObject* shaft = s.Box("BowShaft", {1, 0}, {0.2f, 1.0f}, bow->transform());
    s.Steps(2);
    for (int i = 1; i <= 20; ++i) {
        shaft->transform()->SetLocalPosition(Vec2{1.0f + 0.1f * static_cast<float>(i), 0});
        s.Steps(1);
    }
    rb->SetSimulated(true);
    rb->SetGravityScale(0);
    s.Steps(1);
    RaycastHit2D hit = s.physics.Raycast({0, 0.2f}, {1, 0}, 6);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject(), shaft);
    EXPECT_NEAR(hit.point.x, 2.9f, 1e-3f);
}

TEST(Box2DTimers, StepsTakeNoTimeReadings) {
    // Box2D's own timer is replaced by one that reads nothing, so its profile stays at zero.
    Stage s;
    s.Box("Ground", {0, -1}, {10, 1});
    GameObject* o = s.world.CreateObject("crate");
    o->AddComponent<Rigidbody2D>();
    o->AddComponent<BoxCollider2D>();
    s.Steps(20);
    const b2Profile& p = s.physics.box2d().GetProfile();
    EXPECT_EQ(p.step, 0.0f);
    EXPECT_EQ(p.solve, 0.0f);
    EXPECT_EQ(p.collide, 0.0f);
    b2Timer t;
    EXPECT_EQ(t.GetMilliseconds(), 0.0f);
}
