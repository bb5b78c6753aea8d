/*
 * Drives the engine's 2D physics through small staged worlds and checks what components,
 * transforms and Box2D hold afterwards. A test builds a fresh Stage, places objects, advances
 * whole fixed steps with Steps, then reads the TriggerLog lists, transforms, query results or
 * counters such as bodyCount. Case tables that change the world build the Stage inside the loop,
 * so one row leaves no bodies or contacts for the next. Expected distances follow from the fixed
 * step: kDt is 0.02 s, so a speed of 10 moves an object 0.2 per step. Some results are read right
 * after a setter and others only after a further step, and that difference is part of what is
 * being tested.
 */
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "PhysicsStage.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

using namespace engine;

using namespace physics_test;

// --- trigger contacts --------------------------------------------------------------------------

TEST(PhysicsTrigger, HandMovedArrowTouchesEveryKindOfTargetOncePerVisit) {
    // The rows differ in how Box2D sees the target: no Rigidbody2D, held dynamic, kinematic,
    // asleep, or a second hand-moved trigger. The ignored layer pair is the negative control,
    // built like the static box so that only the layers can explain its silence.
    enum Kind { StaticBox, HeldLimb, Kinematic, Sleeping, OtherArrow, IgnoredLayer };
    struct Case {
        const char* what;
        Kind kind;
        bool touches;
    };
    const Case cases[] = {
        {"static box", StaticBox, true},     {"held-still dynamic limb", HeldLimb, true},
        {"kinematic body", Kinematic, true}, {"sleeping dynamic body", Sleeping, true},
        {"another arrow", OtherArrow, true}, {"layer pair ignored", IgnoredLayer, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage s;
        GameObject* target = nullptr;
        switch (c.kind) {
        case StaticBox:
        case IgnoredLayer:
            target = s.Box("target", {0, 0}, {0.5f, 2});
            break;
        case HeldLimb:
            target = s.Limb("target", {0, 0}, {0.5f, 2});
            break;
        // The body type changes after the collider is already attached, so the shape has to end up
        // on a kinematic body for the contact to show.
        case Kinematic:
            target = s.Box("target", {0, 0}, {0.5f, 2});
            target->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
            break;
        // Without gravity the target stays at the origin while awake, so the arrow's path still
        // meets it once it has been put to sleep.
        case Sleeping:
            target = s.Box("target", {0, 0}, {0.5f, 2});
            target->AddComponent<Rigidbody2D>()->SetGravityScale(0);
            break;
        // Turned by 90 degrees, the second arrow stands upright across the flight path, 0.06 wide
        // and 0.5 tall. Its own HandMover has zero velocity, so it stays there.
        case OtherArrow:
            target = s.Arrow("target", {0, 0}, {0, 0}, true, 90);
            break;
        }
        GameObject* arrow = s.Arrow("arrow", {-2, 0}, {10, 0});
        // Layers are set after the colliders were added but before the first step, so the contact
        // filter must use the layers current when the step runs.
        if (c.kind == IgnoredLayer) {
            arrow->layer = 10;
            target->layer = 11;
            s.physics.IgnoreLayerCollision(10, 11);
        }
        s.Steps(1);
        // The sleep is requested after one step and checked after another. The arrow is then at x
        // = -1.6 with its tip at -1.35, still clear of the target's edge at -0.25, so the target
        // is asleep before contact and not woken by it beforehand.
        if (c.kind == Sleeping) {
            Body(target)->Sleep();
            s.Steps(1);
            ASSERT_TRUE(Body(target)->IsSleeping());
        }
        // 0.2 per step: overlapping for about five steps, then out the other side.
        s.Steps(30);
        // Whole lists are compared, so a repeated enter during the overlap fails as surely as a
        // missing one. The same names serve for exits, because the arrow ends at x = 4.2 or
        // beyond, well past the target.
        Names expectTarget = c.touches ? Names{"arrow"} : Names{};
        Names expectArrow = c.touches ? Names{"target"} : Names{};
        EXPECT_EQ(Log(arrow)->enters, expectArrow);
        EXPECT_EQ(Log(arrow)->exits, expectArrow);
        EXPECT_EQ(Log(target)->enters, expectTarget);
        EXPECT_EQ(Log(target)->exits, expectTarget);
        // Exits alone do not prove the bookkeeping is empty; a pair left behind here could produce
        // a late exit or suppress the next enter.
        EXPECT_EQ(s.physics.triggerPairCount(), 0);
    }
}

TEST(PhysicsTrigger, FastArrowCannotSkipAThinLimb) {
    for (bool sweep : {true, false}) {
        SCOPED_TRACE(sweep ? "with the tip sweep" : "without it");
        Stage s;
        // 0.1 wide; at 80 units/s the arrow moves 1.6 per step and no step ends overlapping it.
        GameObject* limb = s.Limb("L_ArmLower", {4.2f, 0}, {0.1f, 1.5f});
        GameObject* arrow = s.Arrow("arrow", {0, 0}, {80, 0}, sweep);
        float xAtHit = 0;
        // Records where the arrow stands when the callback runs, which tells the two bounds below
        // which step reported the hit. Here that is x = 4.8, after step 3.
        Log(arrow)->onEnter = [&](Collider2D*) { xAtHit = arrow->transform()->position().x; };
        s.Steps(8);
        if (sweep) {
            EXPECT_EQ(Log(arrow)->enters, Names{"L_ArmLower"});
            EXPECT_EQ(Log(limb)->enters, Names{"arrow"});
            // Reported in the step whose path crossed it.
            EXPECT_GT(xAtHit + 0.25f, 4.15f);
            EXPECT_LT(xAtHit + 0.25f - 1.6f, 4.15f);
            EXPECT_EQ(Log(arrow)->exits, Names{"L_ArmLower"}); // the next step, once past
        } else {
            EXPECT_TRUE(Log(arrow)->enters.empty());
        }
    }
}

// Overlap and sweep can both find the same collider, so a hit from the ray must be dropped when
// the pair is already touching. The round end begins at x = 9, and in the tenth step the tip runs
// from 8.65 to 9.25, entering that circle from within the capsule.
TEST(PhysicsTrigger, SweepSkipsWhatTheArrowAlreadyTouches) {
    Stage s;
    // A long capsule (a box and two round ends) the arrow flies inside of: the overlap reports it
    // once, and the tip ray running into the round end from inside the box adds nothing.
    GameObject* ground = s.world.CreateObject("Ground");
    auto* cap = ground->AddComponent<CapsuleCollider2D>();
    cap->SetSize({20, 1});
    cap->SetDirection(CapsuleDirection2D::Horizontal);
    auto* groundLog = ground->AddComponent<TriggerLog>();
    GameObject* arrow = s.Arrow("arrow", {3, 0}, {30, 0});
    s.Steps(10);
    ASSERT_GT(arrow->transform()->position().x + 0.25f, 9.0f); // the tip is in the round end
    EXPECT_EQ(Log(arrow)->enters, Names{"Ground"});
    // The arrow is still inside the capsule, so an exit would mean that passing from the middle
    // box to the round end was taken for leaving the collider.
    EXPECT_TRUE(Log(arrow)->exits.empty());
    EXPECT_EQ(groundLog->enters, Names{"arrow"});
}

// Box2D does not allow body types or enabled states to change while its world is locked. Callbacks
// must therefore run after the step, and changes made in them through the components reach Box2D
// only once dispatch has finished. The tip passes the torso's edge at x = -0.25 in the second
// step.
TEST(PhysicsTrigger, DispatchRunsAfterTheStepAndDefersChanges) {
    Stage s;
    GameObject* limb = s.Limb("Torso", {0, 3}, {0.5f, 1});
    GameObject* arrow = s.Arrow("arrow", {-1, 3}, {20, 0});
    Rigidbody2D* limbRb = Body(limb);
    Rigidbody2D* arrowRb = Body(arrow);
    // Each starting value is the opposite of what the test expects, so a callback that never ran
    // or failed to fill one in cannot pass by accident.
    bool stepping = true, dispatching = false, boxLocked = true;
    b2BodyType typeInside = b2_dynamicBody;
    bool enabledInside = false;
    int calls = 0;
    Log(arrow)->onEnter = [&](Collider2D* other) {
        ++calls;
        stepping = s.physics.stepping();
        dispatching = s.physics.dispatching();
        boxLocked = s.physics.box2d().IsLocked();
        // What the arrow does when it sticks: free the ragdoll part, stop simulating itself.
        other->attachedRigidbody()->SetConstraints(RigidbodyConstraints2D::None);
        other->attachedRigidbody()->AddForce({0, 5}, ForceMode2D::Impulse);
        arrowRb->SetSimulated(false);
        // HandMover writes the transform whether or not the body is simulated, so its velocity
        // must be cleared for the arrow to stay where it struck.
        arrow->GetComponent<HandMover>()->velocity = {};
        // These read the Box2D body directly, because the component already holds the new settings
        // while the body still has the old ones.
        typeInside = limbRb->body()->GetType();
        enabledInside = arrowRb->body()->IsEnabled();
    };
    s.Steps(10);
    ASSERT_EQ(calls, 1);
    EXPECT_FALSE(stepping);
    EXPECT_TRUE(dispatching);
    EXPECT_FALSE(boxLocked);
    EXPECT_EQ(typeInside, b2_kinematicBody); // still held while callbacks run
    EXPECT_TRUE(enabledInside);
    // Applied right after: the part is free (impulse included) and the arrow out of the simulation.
    EXPECT_EQ(limbRb->body()->GetType(), b2_dynamicBody);
    EXPECT_FALSE(arrowRb->body()->IsEnabled());
    // The impulse of 5 was added while Box2D still held a kinematic body, which ignores impulses.
    // Rising above 3 shows that it was kept and applied after the body became dynamic.
    EXPECT_GT(limb->transform()->position().y, 3.0f);
    // By now the part has been free for about 1.16 s. Starting upward at 5 with gravity of 9.81 it
    // has risen and come back to roughly 0.9 below its start, so gravity is acting on it too.
    s.Steps(50);
    EXPECT_LT(limb->transform()->position().y, 3.0f);
}

// Two enter events are due from the same step and the first callback destroys the collider that
// the second one names. The second must be dropped, and no exit may follow for an object that is
// gone. The arrows fly at y = 0.1 and -0.1 and are 0.06 high, so they do not touch one another.
TEST(PhysicsTrigger, CallbackThatDestroysAnObjectIsSafe) {
    Stage s;
    GameObject* limb = s.Limb("Head", {0, 0}, {0.5f, 0.5f});
    GameObject* a = s.Arrow("a", {-1, 0.1f}, {20, 0});
    GameObject* b = s.Arrow("b", {-1, -0.1f}, {20, 0});
    // A Ref turns null once its object has been destroyed, which the raw pointer cannot show. The
    // callback compares against it, so only the head is ever destroyed.
    Ref<GameObject> limbRef = limb;
    // Both arrows reach the head in the same step; whichever is told first removes it.
    auto destroy = [&](Collider2D* other) {
        if (other->gameObject() == limbRef.get()) s.world.Destroy(other->gameObject());
    };
    Log(a)->onEnter = destroy;
    Log(b)->onEnter = destroy;
    // Read before any step has run, so the bodies of the head and both arrows must already be
    // counted at this point.
    int bodiesBefore = s.physics.bodyCount();
    s.Steps(10);
    EXPECT_FALSE(limbRef);
    // The sum is checked instead of one particular log, because the order in which the two arrows
    // are told is not fixed by this test.
    EXPECT_EQ(Log(a)->enters.size() + Log(b)->enters.size(), 1u);
    EXPECT_TRUE(Log(a)->exits.empty());
    EXPECT_TRUE(Log(b)->exits.empty());
    EXPECT_EQ(s.physics.bodyCount(), bodiesBefore - 1);
    EXPECT_EQ(s.physics.triggerPairCount(), 0);
}

// Pooling in miniature: hide, move, show. Hiding must end the contact for the other side, and
// showing must restart the tip sweep from the new position. A remembered tip at x = -2.75 would
// otherwise be joined to 3.25 by a ray straight through the wall at 0.
TEST(PhysicsTrigger, HiddenArrowLeavesContactsAndComesBackWithoutAStaleSweep) {
    Stage s;
    GameObject* wall = s.Box("wall", {0, 0}, {0.2f, 4});
    GameObject* ground = s.Box("Ground", {-3, 0}, {1, 1});
    GameObject* arrow = s.Arrow("arrow", {-3, 0}, {0, 0});
    s.Steps(2);
    ASSERT_EQ(Log(ground)->enters, Names{"arrow"});
    // Counted after the arrow has settled on the ground, so the later difference of one is the
    // arrow's own shape and nothing else.
    int fixtures = s.physics.fixtureCount();

    arrow->SetActive(false); // back to the pool
    s.Steps(1);
    EXPECT_EQ(Log(ground)->exits, Names{"arrow"});
    EXPECT_TRUE(Log(arrow)->exits.empty()); // a hidden object hears nothing
    // Out of the simulation: no body in Box2D at all while it waits in the pool.
    EXPECT_TRUE(Body(arrow)->body() == nullptr || !Body(arrow)->body()->IsEnabled());
    EXPECT_EQ(s.physics.fixtureCount(), fixtures - 1);

    // Taken out again on the far side of the wall: it must not "cross" the wall on the way.
    arrow->transform()->SetPosition(Vec2{3, 0});
    arrow->SetActive(true);
    s.Steps(3);
    EXPECT_TRUE(Log(wall)->enters.empty());
    EXPECT_TRUE(Log(arrow)->exits.empty());
    // The log keeps the entry from before hiding. A second name here would mean that showing the
    // arrow had replayed its old contact or swept across the scenery.
    EXPECT_EQ(Log(arrow)->enters, Names{"Ground"}); // only the first visit
}

// A trigger on a child must be told to two listeners, the collider's own object and the object
// that owns the body, while the other side is given the child's collider, not the body's object.
TEST(PhysicsTrigger, ChildCollidersReportToTheirBodysObjectToo) {
    Stage s;
    // A fighter-like part: the body on the parent, the trigger on a child "Head".
    GameObject* part = s.world.CreateObject("part");
    part->transform()->SetPosition(Vec2{0, 0});
    part->AddComponent<Rigidbody2D>()->SetConstraints(RigidbodyConstraints2D::FreezeAll);
    auto* partLog = part->AddComponent<TriggerLog>();
    GameObject* head = s.Box("Head", {0, 1}, {0.5f, 0.5f}, part->transform());
    head->GetComponent<BoxCollider2D>()->SetTrigger(true);
    GameObject* rock = s.Box("rock", {-1, 1}, {0.3f, 0.3f});
    // The first step runs with head and rock apart, 0.6 between their edges, so the enter logged
    // later can only come from moving the parent.
    s.Steps(1);
    EXPECT_EQ(head->GetComponent<BoxCollider2D>()->attachedRigidbody(), Body(part));

    // Moving the parent by hand carries the child's shape: it slides onto the rock.
    part->transform()->SetPosition(Vec2{-1, 0});
    s.Steps(1);
    EXPECT_EQ(Log(head)->enters, Names{"rock"});
    EXPECT_EQ(partLog->enters, Names{"rock"});
    EXPECT_EQ(Log(rock)->enters, Names{"Head"});
}

// --- ragdoll -----------------------------------------------------------------------------------

TEST(PhysicsRagdoll, HeldStillPartsFollowTheirTransformsThenFallJointed) {
    // Follows a fighter from standing to falling. Held parts take their pose from the transform
    // hierarchy. Once freed the direction reverses and the bodies write the transforms, which
    // matters here because the arm is a child of the torso and would move twice if its parent were
    // written last.
    Stage s;
    GameObject* root = s.world.CreateObject("fighter");
    root->transform()->SetPosition(Vec2{0, 5});
    GameObject* torso = s.Limb("Torso", {0, 5}, {0.4f, 1.2f}, root->transform());
    GameObject* arm = s.Limb("R_ArmUpper", {0.5f, 5.4f}, {0.8f, 0.2f}, torso->transform());
    auto* hinge = arm->AddComponent<HingeJoint2D>();
    hinge->SetConnectedBody(Body(torso));
    // In the arm's local space, so the shoulder lies at x = 0.5 - 0.4 = 0.1 and y = 5.4, inside
    // the torso's box.
    hinge->SetAnchor({-0.4f, 0}); // the shoulder, at the arm's inner end
    hinge->SetUseLimits(true);
    hinge->SetLimits({-90, 90});

    s.Steps(25);
    // Compared exactly: a held part must not drift at all, even by rounding, since 25 steps of
    // slight error would show as sagging.
    EXPECT_EQ(torso->transform()->position().y, 5.0f); // gravity does not move a held part
    ASSERT_TRUE(hinge->isBuilt());
    EXPECT_EQ(s.physics.jointCount(), 1);

    // The living fighter's own motion moves its parts, bodies included.
    root->transform()->SetPosition(Vec2{1, 5});
    s.Steps(1);
    // Only the root was moved, by 1, so the arm goes from 0.5 to 1.5 and the torso from 0 to 1.
    // Reading the bodies shows that the shift reached Box2D through two levels of parents.
    EXPECT_NEAR(Body(arm)->position().x, 1.5f, 1e-5f);
    EXPECT_NEAR(Body(torso)->position().x, 1.0f, 1e-5f);

    // Death: the constraints go and the parts fall, still jointed at the shoulder.
    for (GameObject* o : {torso, arm}) Body(o)->SetConstraints(RigidbodyConstraints2D::None);
    // Pushed straight after the constraints are lifted, with no step between, so the impulse must
    // not be lost while the part changes from held to free.
    Body(torso)->AddForce({3, 0}, ForceMode2D::Impulse);
    s.Steps(25); // half a second
    float y = torso->transform()->position().y;
    // Free fall over 0.5 s would be about 1.23. The factor 0.6 asks for only 0.74, leaving room
    // for the pull of the swinging arm.
    EXPECT_LT(y, 5.0f - 0.5f * 9.81f * 0.25f * 0.6f);
    EXPECT_GT(torso->transform()->position().x, 1.2f);
    // Both anchors are the same shoulder seen from the two bodies, so their distance is how far
    // the joint has been pulled apart. The solver is iterative, hence a small tolerance here and
    // half a degree on the limits.
    EXPECT_LT(Distance(hinge->worldAnchor(), hinge->worldConnectedAnchor()), 0.02f);
    EXPECT_GE(hinge->jointAngle(), -90.5f);
    EXPECT_LE(hinge->jointAngle(), 90.5f);
    // Transforms report the bodies' poses, child written after its parent.
    for (GameObject* o : {torso, arm}) {
        SCOPED_TRACE(o->name);
        EXPECT_NEAR(o->transform()->position().x, Body(o)->position().x, 1e-4f);
        EXPECT_NEAR(o->transform()->position().y, Body(o)->position().y, 1e-4f);
        EXPECT_NEAR(WrapDegrees(o->transform()->rotation() - Body(o)->rotation()), 0.0f, 1e-3f);
    }
}

// --- bodies ------------------------------------------------------------------------------------

TEST(PhysicsBody, GravityIsConfigurableAndScaled) {
    // The rows cover the usual gravity, a stronger one, a scale of zero and a sideways pull with
    // scale 2, so an axis mixed up or a scale applied twice would be caught.
    struct Case {
        Vec2 gravity;
        float scale;
    };
    for (Case c : {Case{{0, -9.81f}, 1}, Case{{0, -30}, 1}, Case{{0, -9.81f}, 0}, Case{{2, 0}, 2}}) {
        SCOPED_TRACE(testing::Message()
                     << "g=(" << c.gravity.x << "," << c.gravity.y << ") scale " << c.scale);
        Stage s;
        s.physics.SetGravity(c.gravity);
        GameObject* ball = s.world.CreateObject("ball");
        ball->AddComponent<CircleCollider2D>();
        ball->AddComponent<Rigidbody2D>()->SetGravityScale(c.scale);
        s.Steps(10);
        // Box2D integrates velocity first: after n steps the drop is g·dt²·n(n+1)/2.
        float k = c.scale * kDt * kDt * 10 * 11 / 2;
        // With 10 steps, k is 0.022 for scale 1, so a gravity of -9.81 gives a drop of 0.2158. The
        // textbook half g t squared gives 0.1962, far outside the tolerance, so the order of
        // integration is checked as well.
        EXPECT_NEAR(ball->transform()->position().x, c.gravity.x * k, 1e-4f);
        EXPECT_NEAR(ball->transform()->position().y, c.gravity.y * k, 1e-4f);
    }
}

// Gravity is off and the objects stand 3 apart, so a velocity read below comes only from the call
// made on that body.
TEST(PhysicsBody, ForcesImpulsesAndVelocities) {
    Stage s;
    s.physics.SetGravity({0, 0});
    auto make = [&](const char* name, float y) {
        GameObject* o = s.world.CreateObject(name);
        o->transform()->SetPosition(Vec2{0, y});
        o->AddComponent<BoxCollider2D>();
        return o->AddComponent<Rigidbody2D>();
    };
    Rigidbody2D* impulse = make("impulse", 0);
    Rigidbody2D* heavy = make("heavy", 3);
    Rigidbody2D* force = make("force", 6);
    Rigidbody2D* spin = make("spin", 9);
    heavy->SetMass(2);
    // Angular drag would slow the spin a little in the step, and the turn of 90 x 0.02 = 1.8
    // degrees would no longer come out.
    spin->SetAngularDrag(0);
    s.Steps(1);
    EXPECT_FLOAT_EQ(impulse->mass(), 1.0f); // mass 1 unless told otherwise, whatever the size

    impulse->AddForce({3, 0}, ForceMode2D::Impulse);
    heavy->AddForce({3, 0}, ForceMode2D::Impulse);
    force->AddForce({50, 0}); // for one step
    spin->SetAngularVelocity(90);
    EXPECT_NEAR(impulse->velocity().x, 3.0f, 1e-6f); // an impulse changes velocity at once
    EXPECT_NEAR(heavy->velocity().x, 1.5f, 1e-6f);
    EXPECT_NEAR(spin->angularVelocity(), 90.0f, 1e-4f);
    s.Steps(1);
    // Mass 1 under a force of 50 for 0.02 s gains a speed of 1. Reading the same value again after
    // the next step proves that the force was cleared.
    EXPECT_NEAR(force->velocity().x, 1.0f, 1e-5f);
    EXPECT_NEAR(spin->transform()->rotation(), 1.8f, 1e-3f);
    s.Steps(1);
    EXPECT_NEAR(force->velocity().x, 1.0f, 1e-5f); // the force lasted one step only
    EXPECT_NEAR(impulse->transform()->position().x, 3.0f * 2 * kDt, 1e-5f);

    impulse->SetVelocity({0, -2});
    EXPECT_EQ(impulse->velocity(), Vec2(0, -2));
}

// All three bodies receive the same sideways impulse and twist, and only the frozen parts of the
// motion may be missing. Frozen values are compared exactly, since a correction after the step
// that left a residue would let them creep.
TEST(PhysicsBody, ConstraintsFreezeWhatTheyName) {
    Stage s;
    auto make = [&](const char* name, float x, int constraints) {
        GameObject* o = s.world.CreateObject(name);
        o->transform()->SetPosition(Vec2{x, 0});
        o->AddComponent<BoxCollider2D>();
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->SetConstraints(constraints);
        return rb;
    };
    Rigidbody2D* noRot = make("noRot", 0, RigidbodyConstraints2D::FreezeRotation);
    Rigidbody2D* noX = make("noX", 3, RigidbodyConstraints2D::FreezePositionX);
    Rigidbody2D* all = make("all", 6, RigidbodyConstraints2D::FreezeAll);
    s.Steps(1);
    for (Rigidbody2D* rb : {noRot, noX, all}) {
        rb->AddForce({4, 0}, ForceMode2D::Impulse);
        rb->AddTorque(5, ForceMode2D::Impulse);
    }
    s.Steps(10);
    EXPECT_EQ(noRot->transform()->rotation(), 0.0f);
    // An impulse of 4 on mass 1 covers 0.8 in ten steps, so the bound of 0.5 still holds with some
    // loss to drag.
    EXPECT_GT(noRot->transform()->position().x, 0.5f);
    EXPECT_EQ(noX->transform()->position().x, 3.0f);
    EXPECT_LT(noX->transform()->position().y, -0.05f);
    EXPECT_NE(noX->transform()->rotation(), 0.0f);
    EXPECT_EQ(all->transform()->position(), Vec3(6, 0, 0));
    EXPECT_EQ(all->transform()->rotation(), 0.0f);
    EXPECT_EQ(all->velocity(), Vec2(0, 0));
    // Box2D holds a fully frozen body as kinematic, yet the component must go on reporting the
    // type that was set, so that lifting the constraints returns it to dynamic.
    EXPECT_EQ(all->bodyType(), RigidbodyType2D::Dynamic);
}

// A simulated pose is in world space while a transform stores local values, so writing it back
// must undo the parent's turn, mirroring and uneven scale. An error there would draw the child
// away from its body.
TEST(PhysicsBody, DynamicChildWritesBackUnderRotatedAndMirroredParents) {
    struct Case {
        const char* what;
        float rotation;
        Vec3 scale;
    };
    for (Case c : {Case{"rotated", 30, {1, 1, 1}}, Case{"mirrored", 0, {-1, 1, 1}},
                   Case{"scaled and rotated", -50, {2, 0.5f, 1}}}) {
        SCOPED_TRACE(c.what);
        Stage s;
        GameObject* parent = s.world.CreateObject("parent");
        parent->transform()->SetPosition(Vec2{1, 2});
        parent->transform()->SetLocalRotation(c.rotation);
        parent->transform()->SetLocalScale(c.scale);
        GameObject* child = s.world.CreateObject("child", parent->transform());
        child->transform()->SetLocalPosition(Vec2{1, 0});
        child->transform()->SetLocalRotation(20);
        child->AddComponent<BoxCollider2D>()->SetSize({1, 0.2f});
        auto* rb = child->AddComponent<Rigidbody2D>();
        float startY = child->transform()->position().y;
        s.Steps(1);
        // The spin makes the angle change during the fall. Without it a write-back that ignored
        // rotation could pass, as the body would keep its starting angle.
        rb->SetAngularVelocity(200);
        s.Steps(20);
        Vec2 bodyPos = rb->position();
        EXPECT_LT(bodyPos.y, startY - 0.5f);
        EXPECT_NEAR(child->transform()->position().x, bodyPos.x, 1e-4f);
        EXPECT_NEAR(child->transform()->position().y, bodyPos.y, 1e-4f);
        // The drawn x axis of the child points where the body's does.
        const Affine& m = child->transform()->LocalToWorld();
        // The angle is taken from the world matrix, not from the transform's rotation value,
        // because the matrix also carries the mirroring and stretching of the parent.
        float drawn = std::atan2(m.b, m.a) * kRad2Deg;
        EXPECT_NEAR(WrapDegrees(drawn - rb->rotation()), 0.0f, 1e-2f);
        // And the box drawn there is the box physics holds.
        Vec2 end = child->transform()->TransformPoint(Vec2{0.45f, 0}).xy();
        EXPECT_EQ(s.physics.OverlapPoint(end), child->GetComponent<BoxCollider2D>());
    }
}

// --- shapes ------------------------------------------------------------------------------------

TEST(PhysicsShape, SizesFollowTheLossyScaleAndMirroring) {
    // No step runs in this test, so bounds and point queries must reflect the scales and setters
    // straight away. Expected values are in world units: the box of 1 x 0.5 at offset 1 under
    // scale (2, 3) becomes 2 x 1.5 centred at x = 2.
    struct Case {
        const char* what;
        Vec3 parentScale;
        float rotation;
        int kind; // 0 box 1x0.5 offset (1,0); 1 circle r 0.5; 2 vertical capsule 0.5x2
        Vec2 center, size;
    };
    const Case cases[] = {
        {"box scaled", {2, 3, 1}, 0, 0, {2, 0}, {2, 1.5f}},
        {"box mirrored", {-1, 1, 1}, 0, 0, {-1, 0}, {1, 0.5f}},
        {"box mirrored both ways", {-2, -2, 1}, 0, 0, {-2, 0}, {2, 1}},
        {"circle takes the larger axis", {1, 3, 1}, 0, 1, {0, 0}, {3, 3}},
        {"capsule turned on its side", {1, 1, 1}, 90, 2, {0, 0}, {2, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage s;
        GameObject* parent = s.world.CreateObject("parent");
        parent->transform()->SetLocalScale(c.parentScale);
        parent->transform()->SetLocalRotation(c.rotation);
        GameObject* o = s.world.CreateObject("shape", parent->transform());
        Collider2D* col = nullptr;
        if (c.kind == 0) {
            auto* box = o->AddComponent<BoxCollider2D>();
            box->SetSize({1, 0.5f});
            box->SetOffset({1, 0});
            col = box;
        } else if (c.kind == 1) {
            col = o->AddComponent<CircleCollider2D>();
        } else {
            auto* cap = o->AddComponent<CapsuleCollider2D>();
            cap->SetSize({0.5f, 2});
            col = cap;
        }
        Bounds2D b = col->bounds();
        EXPECT_NEAR(b.center().x, c.center.x, 1e-4f);
        EXPECT_NEAR(b.center().y, c.center.y, 1e-4f);
        EXPECT_NEAR(b.size().x, c.size.x, 1e-4f);
        EXPECT_NEAR(b.size().y, c.size.y, 1e-4f);
        // Box2D holds the same shape: just inside each edge is found, just outside is not.
        float ex = c.size.x * 0.5f, ey = c.size.y * 0.5f;
        // Probes go to the middle of the four edges, where box, circle and capsule all reach their
        // bounds; at the corners the round shapes would rightly be missed.
        for (Vec2 d : {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0, -1}}) {
            Vec2 edge = c.center + Vec2{d.x * ex, d.y * ey};
            EXPECT_EQ(s.physics.OverlapPoint(edge - d * 0.03f), col) << d.x << "," << d.y;
            EXPECT_EQ(s.physics.OverlapPoint(edge + d * 0.03f), nullptr) << d.x << "," << d.y;
        }
    }
}

// A body's own collider under a parent: a turn reshapes it only under a parent that stretches x and
// y differently; a new scale anywhere in the chain always does.
TEST(PhysicsShape, ABodysShapeFollowsTurnsAndScalesOfItsChain) {
    // The box is 1 x 0.5 before scaling. Under a parent stretched to (2, 1) and after a quarter
    // turn, its length lies along y and stays 1 while its height lies along x and doubles to 1.
    // Under a uniform scale of 2 the same turn merely swaps 2 x 1 into 1 x 2.
    struct Case {
        const char* what;
        Vec3 parentScale;
        float turn;         // the object's own turn, degrees, after the first steps
        Vec3 newParentScale; // then the parent's scale (unchanged when equal)
        Vec3 ownScale;
        Vec2 size;          // the world box Box2D should hold, centred at (5, 5)
    };
    const Case cases[] = {
        {"uniform parent, turned", {2, 2, 1}, 90, {2, 2, 1}, {1, 1, 1}, {1, 2}},
        {"stretched parent, turned", {2, 1, 1}, 90, {2, 1, 1}, {1, 1, 1}, {1, 1}},
        {"mirrored parent, turned", {-1, 1, 1}, 90, {-1, 1, 1}, {1, 1, 1}, {0.5f, 1}},
        {"parent scaled later", {1, 1, 1}, 0, {1, 3, 1}, {1, 1, 1}, {1, 1.5f}},
        {"own scale", {1, 1, 1}, 0, {1, 1, 1}, {3, 1, 1}, {3, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage s;
        GameObject* parent = s.world.CreateObject("parent");
        parent->transform()->SetLocalScale(c.parentScale);
        GameObject* o = s.world.CreateObject("body", parent->transform());
        o->transform()->SetPosition(Vec2{5, 5});
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->SetBodyType(RigidbodyType2D::Kinematic);
        auto* box = o->AddComponent<BoxCollider2D>();
        box->SetSize({1, 0.5f});
        // These steps build the shape from the first pose, so the changes below must reshape an
        // existing fixture and not just be picked up at creation.
        s.Steps(2);
        o->transform()->SetLocalRotation(c.turn);
        parent->transform()->SetLocalScale(c.newParentScale);
        o->transform()->SetLocalScale(c.ownScale);
        // Scaling the parent also scales the child's offset from it, so the position is set again
        // to bring the probes back around (5, 5).
        o->transform()->SetPosition(Vec2{5, 5});
        s.Steps(2);
        float ex = c.size.x * 0.5f, ey = c.size.y * 0.5f;
        for (Vec2 d : {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0, -1}}) {
            Vec2 edge = Vec2{5, 5} + Vec2{d.x * ex, d.y * ey};
            EXPECT_EQ(s.physics.OverlapPoint(edge - d * 0.03f), box) << d.x << "," << d.y;
            EXPECT_EQ(s.physics.OverlapPoint(edge + d * 0.03f), nullptr) << d.x << "," << d.y;
        }
    }
}

// Scenery without a Rigidbody2D still has to follow its transform. The arrow stands still
// throughout, so the enter and the exit come from the barrier alone: first its move over the
// arrow, then its shrinking to y 0.4 to 0.6, above the arrow at y = 0.
TEST(PhysicsShape, StaticSceneryMovedByHandMovesItsShape) {
    Stage s;
    GameObject* barrier = s.Box("barrier", {0, 0}, {0.5f, 3});
    GameObject* arrow = s.Arrow("arrow", {-3, 0}, {0, 0});
    s.Steps(2);
    EXPECT_NE(s.physics.OverlapPoint({0, 0}), nullptr);
    barrier->transform()->SetPosition(Vec2{-3, 0.5f});
    s.Steps(1);
    EXPECT_EQ(s.physics.OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(Log(arrow)->enters, Names{"barrier"});
    // Changing the size takes effect at the next step too.
    barrier->GetComponent<BoxCollider2D>()->SetSize({0.5f, 0.2f});
    s.Steps(1);
    EXPECT_EQ(Log(arrow)->exits, Names{"barrier"});
}

// --- queries -----------------------------------------------------------------------------------

TEST(PhysicsQuery, OverlapCircleFindsWhatItShouldByLayer) {
    // The objects are laid out so that each has one reason to be found or left out: layer, trigger
    // flag, inactive object, unsimulated body, distance, or lying only in the corner of the
    // bounding box. That corner's nearest point is about 3.96 from the centre, against a radius of
    // 3.
    Stage s;
    auto place = [&](const char* name, Vec2 pos, int layer) {
        GameObject* o = s.world.CreateObject(name);
        o->transform()->SetPosition(pos);
        o->layer = layer;
        return o;
    };
    place("near", {1, 0}, 8)->AddComponent<CircleCollider2D>();
    place("above", {0, 2.5f}, 9)->AddComponent<BoxCollider2D>()->SetSize({1, 1});
    // Inside the circle's bounding box but not the circle.
    place("corner", {2.9f, 2.9f}, 8)->AddComponent<BoxCollider2D>()->SetSize({0.2f, 0.2f});
    place("trigger", {-1, 0}, 8)->AddComponent<CircleCollider2D>()->SetTrigger(true);
    GameObject* hidden = place("hidden", {0, -1}, 8);
    hidden->AddComponent<CircleCollider2D>();
    hidden->SetActive(false);
    GameObject* stuck = place("stuck", {0, 1}, 8);
    stuck->AddComponent<BoxCollider2D>();
    stuck->AddComponent<Rigidbody2D>()->SetSimulated(false);
    place("far", {8, 0}, 8)->AddComponent<CircleCollider2D>();

    struct Case {
        int mask;
        bool triggers;
        Names found;
    };
    const Case cases[] = {
        {kAllLayers, true, {"above", "near", "trigger"}},
        {LayerBit(8), true, {"near", "trigger"}},
        {LayerBit(9), true, {"above"}},
        {LayerBit(8) | LayerBit(9), false, {"above", "near"}},
        {LayerBit(3), true, {}},
    };
    // Shared by all the cases, so a query that appended instead of replacing would leave names
    // from the previous row and fail the comparison.
    std::vector<Collider2D*> out;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mask " << c.mask << (c.triggers ? " with" : " without") << " triggers");
        s.physics.queriesHitTriggers = c.triggers;
        s.physics.OverlapCircleAll({0, 0}, 3, out, c.mask);
        Names names;
        for (Collider2D* col : out) names.push_back(col->gameObject()->name);
        // Sorted because the order of the hits is not part of the contract. For the same reason
        // the single-result query below may return any one of the expected names.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.found);
        Collider2D* first = s.physics.OverlapCircle({0, 0}, 3, c.mask);
        if (c.found.empty()) {
            EXPECT_EQ(first, nullptr);
        } else {
            ASSERT_NE(first, nullptr);
            EXPECT_NE(std::find(c.found.begin(), c.found.end(), first->gameObject()->name), c.found.end());
        }
    }
}

// The walls stand in a row along the ray with faces at x = 0.9, 1.9 and 3.9, so turning off
// triggers or narrowing the mask moves the answer to the next one behind.
TEST(PhysicsQuery, RaycastReturnsTheNearestHitOnTheMask) {
    Stage s;
    auto wall = [&](const char* name, float x, int layer, bool trigger) {
        GameObject* o = s.Box(name, {x, 0}, {0.2f, 2});
        o->layer = layer;
        o->GetComponent<BoxCollider2D>()->SetTrigger(trigger);
    };
    wall("trigger", 1, 8, true);
    wall("near", 2, 8, false);
    wall("far", 4, 9, false);
    RaycastHit2D hit = s.physics.Raycast({-2, 0}, {1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject()->name, "trigger");
    // From x = -2 to the face at 0.9 is 2.9. The normal points back against the ray.
    EXPECT_NEAR(hit.point.x, 0.9f, 1e-4f);
    EXPECT_NEAR(hit.distance, 2.9f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    s.physics.queriesHitTriggers = false;
    EXPECT_EQ(s.physics.Raycast({-2, 0}, {1, 0}, 10).collider->gameObject()->name, "near");
    EXPECT_EQ(s.physics.Raycast({-2, 0}, {1, 0}, 10, LayerBit(9)).collider->gameObject()->name, "far");
    // The far wall's face is 5.9 away, beyond the length of 3.
    EXPECT_FALSE(s.physics.Raycast({-2, 0}, {1, 0}, 3, LayerBit(9))); // too short
    EXPECT_FALSE(s.physics.Raycast({-2, 0}, {-1, 0}, 10));            // wrong way
    EXPECT_FALSE(s.physics.Linecast({2, 0}, {3, 0}, LayerBit(8)));    // starts inside: not a hit
}

// --- lifetimes ---------------------------------------------------------------------------------

TEST(PhysicsLifecycle, DestroyedObjectsLeaveNoBodies) {
    // Counters are followed down to zero as objects, then single components, are destroyed. The
    // head has no Rigidbody2D of its own, so its circle sits on the torso's body: five fixtures
    // but four bodies.
    Stage s;
    s.Box("Ground", {0, -3}, {20, 1});
    GameObject* root = s.world.CreateObject("fighter");
    GameObject* torso = s.Limb("Torso", {0, 0}, {0.4f, 1.2f}, root->transform());
    GameObject* head = s.world.CreateObject("Head", torso->transform());
    head->transform()->SetLocalPosition(Vec2{0, 0.9f});
    head->AddComponent<CircleCollider2D>()->SetRadius(0.3f); // joins the torso's body
    GameObject* arm = s.Limb("R_ArmUpper", {0.5f, 0.4f}, {0.8f, 0.2f}, torso->transform());
    arm->AddComponent<HingeJoint2D>()->SetConnectedBody(Body(torso));
    GameObject* arrow = s.Arrow("arrow", {-3, 0}, {10, 0});
    s.Steps(5);
    EXPECT_EQ(s.physics.bodyCount(), 4); // ground, torso, arm, arrow
    EXPECT_EQ(s.physics.fixtureCount(), 5);
    EXPECT_EQ(s.physics.jointCount(), 1);

    // Destroying the root takes torso, head and arm with it, and the hinge must go along with the
    // two bodies it joins. Ground and arrow remain.
    s.world.Destroy(root);
    s.Steps(5);
    EXPECT_EQ(s.physics.bodyCount(), 2);
    EXPECT_EQ(s.physics.jointCount(), 0);
    EXPECT_TRUE(Log(arrow)->enters.empty() || Log(arrow)->enters == Names{"Torso"});

    // Removing only the body leaves the collider as static scenery; removing the collider, nothing.
    s.world.Destroy(Body(arrow));
    s.Steps(1);
    // The count stays at 2 because the arrow's box, now without a Rigidbody2D, is held by a static
    // body in place of the removed one.
    EXPECT_EQ(s.physics.bodyCount(), 2);
    EXPECT_EQ(arrow->GetComponent<BoxCollider2D>()->attachedRigidbody(), nullptr);
    s.world.Destroy(arrow->GetComponent<BoxCollider2D>());
    s.Steps(1);
    EXPECT_EQ(s.physics.bodyCount(), 1);

    // The clock is spared because Steps counts through it; with it destroyed, the next call would
    // read a dead component and have nothing to advance its count.
    for (GameObject* r : s.world.Roots())
        if (r != s.clock->gameObject()) s.world.Destroy(r);
    s.Steps(1);
    EXPECT_EQ(s.physics.bodyCount(), 0);
    EXPECT_EQ(s.physics.fixtureCount(), 0);
}

// Components added to an inactive object must not create bodies, yet their settings have to be
// kept for the moment it is shown.
TEST(PhysicsLifecycle, BuiltInAnInactiveTreeJoinsWhenShown) {
    Stage s;
    // Pooled objects are prepared hidden and shown later.
    GameObject* coin = s.world.CreateObject("coin");
    coin->SetActive(false);
    coin->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
    auto* rb = coin->AddComponent<Rigidbody2D>();
    s.Steps(2);
    EXPECT_EQ(s.physics.bodyCount(), 0);
    coin->transform()->SetPosition(Vec2{0, 4});
    coin->SetActive(true);
    // Set before any step has run since showing, so the body must already accept a velocity. At 2
    // units per second, ten steps carry it about 0.4.
    rb->SetVelocity({2, 0}); // what a spawner does right after taking it from the pool
    s.Steps(10);
    EXPECT_EQ(s.physics.bodyCount(), 1);
    EXPECT_GT(coin->transform()->position().x, 0.3f);
    EXPECT_LT(coin->transform()->position().y, 4.0f);

    // Hidden mid-flight and shown again, it starts at rest where it is put.
    coin->SetActive(false);
    coin->transform()->SetPosition(Vec2{-5, 0});
    s.Steps(1);
    coin->SetActive(true);
    // Both are read before the next step. The speed from the first flight must not survive the
    // pool, and the body must take the position that was set while it was hidden.
    EXPECT_EQ(rb->velocity(), Vec2(0, 0));
    EXPECT_EQ(rb->position(), Vec2(-5, 0));
}

// When the connected body goes, the joint must be dropped. It must not fall back to holding the
// hand at a fixed point in the world.
TEST(PhysicsLifecycle, JointWhoseConnectedBodyIsDestroyedBreaksInsteadOfPinning) {
    Stage s;
    GameObject* bow = s.Box("bow", {0, 0}, {0.2f, 1});
    bow->AddComponent<Rigidbody2D>()->SetConstraints(RigidbodyConstraints2D::FreezeAll);
    GameObject* hand = s.Box("hand", {0.5f, 0}, {0.8f, 0.2f});
    hand->AddComponent<Rigidbody2D>();
    auto* hinge = hand->AddComponent<HingeJoint2D>();
    hinge->SetConnectedBody(Body(bow));
    // Puts the pivot at x = 0.5 - 0.4 = 0.1, the bow's right edge. The hand's centre swings on a
    // radius of 0.4, so while the joint holds it cannot sink much below -0.4, which the bound of
    // -0.5 allows for.
    hinge->SetAnchor({-0.4f, 0});
    s.Steps(10);
    ASSERT_TRUE(hinge->isBuilt());
    float hung = hand->transform()->position().y;
    EXPECT_GT(hung, -0.5f); // hanging from the held bow

    s.world.Destroy(bow);
    // Free fall over 25 steps is about 1.28 even from rest, so a drop of more than 1 is out of
    // reach for a hand still swinging on its pivot.
    s.Steps(25);
    EXPECT_FALSE(hinge->isBuilt());
    EXPECT_EQ(s.physics.jointCount(), 0);
    EXPECT_LT(hand->transform()->position().y, hung - 1.0f); // falls freely

    // A new body to hold on to mends it.
    GameObject* peg = s.Box("peg", {0, 5}, {0.2f, 0.2f});
    peg->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
    // Connecting again must rebuild the joint on the same component, so the break caused by the
    // destroyed bow is not permanent.
    hinge->SetConnectedBody(Body(peg));
    s.Steps(1);
    EXPECT_TRUE(hinge->isBuilt());
}
