// The figure the builder makes: the objects the other parts look for, its size, its joints, its
// facing, and real arrows landing on its parts.
#include <cmath>

#include "engine/physics/Joint2D.h"
#include "game/combat/CombatMarkers.h"
#include "game/combat/FighterFixture.h"

namespace fighter_test {
namespace {

class FighterBuild : public FighterStage {};

// The order matters: the rig test matches names to bodyPart by index, and other tests index
// bodyPart with BodyPart_StickMan values.
const char* const kPartNames[] = {"Head",       "Torso",      "R_ArmLower", "R_ArmUpper",
                                  "L_ArmLower", "L_ArmUpper", "R_LegUpper", "R_LegLower",
                                  "R_Foot",     "L_LegUpper", "L_LegLower", "L_Foot"};

// The world box around every body-part collider.
Bounds2D FigureBounds(const StickMan* f) {
    // Starts inside out, so the first collider sets all four sides. The loop above the merge
    // counts on GetComponents adding to the list; if it cleared the list, the box would cover only
    // the last part.
    Bounds2D b{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    std::vector<Collider2D*> cols;
    for (Rigidbody2D* rb : f->bodyPart) rb->gameObject()->GetComponents(cols);
    for (Collider2D* c : cols) {
        Bounds2D o = c->bounds();
        b.min = {std::min(b.min.x, o.min.x), std::min(b.min.y, o.min.y)};
        b.max = {std::max(b.max.x, o.max.x), std::max(b.max.y, o.max.y)};
    }
    return b;
}

// Pins down the names, tags, layers and child order that other code uses to find its way around
// the figure, so moving or renaming an object in the builder shows up here.
TEST_F(FighterBuild, TheRigHasThePartsAndObjectsOthersLookFor) {
    const FighterTemplate& t = Template("enemy");
    TestFighter* f = Fighter("enemy", false, DirectionFire::Left);
    const CombatData& d = CombatData::Get();
    GameObject* root = f->gameObject();
    EXPECT_EQ(root->tag, "Enemy");
    EXPECT_EQ(root->transform()->GetChild(0)->gameObject()->name, "Body");
    // The body root must stay the first child, with Stand second, because both are checked by
    // index.
    EXPECT_EQ(f->bodyRoot(), root->transform()->GetChild(0));
    EXPECT_EQ(root->transform()->GetChild(1)->gameObject()->name, "Stand");
    ASSERT_EQ(f->bodyPart.size(), 12u);
    for (size_t i = 0; i < 12; ++i) {
        GameObject* o = f->bodyPart[i]->gameObject();
        EXPECT_EQ(o->name, kPartNames[i]);
        EXPECT_EQ(o->tag, "Enemy") << o->name;
        EXPECT_EQ(o->layer, d.tuning.fighterLayer) << o->name;
        ASSERT_TRUE(o->GetComponent<BodyPart>()) << o->name;
        EXPECT_EQ(o->GetComponent<BodyPart>()->stickMan, f) << o->name;
        ASSERT_TRUE(o->GetComponent<Collider2D>()) << o->name;
        EXPECT_FALSE(o->GetComponent<Collider2D>()->isTrigger()) << o->name; // it must land as a ragdoll
        // Every part is fully frozen on a living fighter, so physics does not move the figure
        // while the animation poses it.
        EXPECT_EQ(f->bodyPart[i]->constraints(), RigidbodyConstraints2D::FreezeAll) << o->name;
    }
    // The arrow's fall from a dying fighter reads bodies under the bow arm's children.
    Transform* arm = f->armToBowParent;
    ASSERT_EQ(arm->childCount(), 2);
    EXPECT_TRUE(arm->GetChild(0)->GetChild(0)->gameObject()->GetComponent<Rigidbody2D>());
    EXPECT_TRUE(arm->GetChild(1)->GetChild(0)->gameObject()->GetComponent<Rigidbody2D>());
    for (Transform* p :
         {f->headParent, f->armToLineBowUpperParent, f->armToLineBowLowerParent, f->armToBowUpperParent,
          f->armToBowLowerParent, f->bowParent, f->effectSmallFireParent, f->effectDeadFireParent})
        EXPECT_TRUE(p);
    EXPECT_NEAR(f->r0, d.rig.armSegment, 1e-4f);
    EXPECT_FLOAT_EQ(f->hp, t.hp);
    EXPECT_FLOAT_EQ(f->curHp, t.hp);
    EXPECT_EQ(f->stickManAnimation, root->GetComponent<StickManAnimation>());
    EXPECT_TRUE(f->audioSource);
    // The effect objects exist from the start but are switched off until something activates them.
    for (GameObject* e : {f->effectFreeze, f->effectShield, f->effectHeal->gameObject()})
        EXPECT_FALSE(e->activeSelf());
    ASSERT_TRUE(f->effectShield->GetComponent<Shield>());
    EXPECT_EQ(f->effectShield->GetComponent<Shield>()->stickMan, f);
    EXPECT_EQ(f->effectShield->tag, "Shield");
    auto* parts = root->GetComponent<FighterParts>();
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->Part(BodyPart_StickMan::L_Foot)->gameObject()->name, "L_Foot");
    EXPECT_FALSE(parts->spriteBody.empty());
    EXPECT_EQ(parts->torsoSprite.size(), 1u);
}

// Builds the figure once per direction with its root at the origin, so world coordinates can be
// compared directly with the rig's measurements.
TEST_F(FighterBuild, AboutFiveUnitsTallStandingOnItsFeetAndFacingItsTarget) {
    for (DirectionFire dir : {DirectionFire::Right, DirectionFire::Left}) {
        TestFighter* f = Fighter("player", true, dir);
        f->transform()->SetPosition({0, 0, 0});
        Bounds2D b = FigureBounds(f);
        EXPECT_NEAR(b.size().y, 5.0f, 0.3f);
        const FighterRig& g = CombatData::Get().rig;
        // The lowest point is the sole: the ankle height less half a limb's width.
        EXPECT_NEAR(b.min.y, g.ankleY - g.limbWidth * 0.5f, 1e-3f);
        // The head's eye side and the front foot point at the target.
        float front = f->bodyPart[static_cast<size_t>(BodyPart_StickMan::R_Foot)]
                          ->transform()
                          ->TransformPoint({g.footLength, 0, 0})
                          .x;
        EXPECT_EQ(front > g.ankleSpread, dir == DirectionFire::Right) << static_cast<int>(dir);
        EXPECT_EQ(f->transform()->localScale().x < 0, dir == DirectionFire::Left);
        // The frame after Destroy lets the old figure go before the next one is built.
        Destroy(f->gameObject());
        Frames(1);
    }
}

// The torso moves while it breathes, so the legs must be re-posed each frame to keep both knees
// closed.
TEST_F(FighterBuild, KneesStayJointedWhileItBreathes) {
    TestFighter* f = Fighter("enemy", false, DirectionFire::Left);
    f->stickManAnimation->OnStart();
    const float leg = CombatData::Get().rig.legSegment;
    // highest starts at -1 so that the check near 0 passes only if the torso was really seen at
    // its starting height. lowest starts at 0 and has to be pulled down to -0.2.
    float lowest = 0, highest = -1;
    float start = f->stickManAnimation->torso->localPosition().y;
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        float y = f->stickManAnimation->torso->localPosition().y - start;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        for (auto [up, lo] :
             {std::pair{f->stickManAnimation->L_LegUpper, f->stickManAnimation->L_LegLower},
              std::pair{f->stickManAnimation->R_LegUpper, f->stickManAnimation->R_LegLower}}) {
            // The knee is one leg length below the upper part's origin and one above the lower
            // part's origin. Both points, taken to world space, have to meet within 0.001.
            Vec2 a = up->TransformPoint({0, -leg, 0}).xy();
            Vec2 b = lo->TransformPoint({0, leg, 0}).xy();
            ASSERT_LT(Distance(a, b), 1e-3f) << "frame " << i;
        }
    }
    // Breathing only dips: the torso sinks 0.2 below where it began and does not rise above it.
    EXPECT_NEAR(lowest, -0.2f, 1e-4f);
    EXPECT_NEAR(highest, 0, 1e-4f);
    // The joints were built from this same pose: anchors coincide while it lives.
    std::vector<HingeJoint2D*> joints;
    f->gameObject()->GetComponentsInChildren(joints);
    // A hinge whose two anchors lay apart would pull the parts together with a jerk once the
    // bodies are released.
    for (HingeJoint2D* j : joints) EXPECT_LT(Distance(j->worldAnchor(), j->worldConnectedAnchor()), 1e-3f);
}

// Launches the same arrow at three heights. It costs 4 health in the head and 2 in the torso or a
// leg, and has to end up attached to the part it struck.
TEST_F(FighterBuild, RealArrowsHitTheRealFigure) {
    struct Case {
        const char* part;
        float y; // height above the hip where the arrow flies
        float lost;
    } cases[] = {{"Head", 2.2f, 4}, {"Torso", 0.7f, 2}, {"leg", -1.6f, 2}};
    for (const Case& c : cases) {
        TestFighter* f = Fighter("player", true, DirectionFire::Right);
        f->ID = 1;
        f->transform()->SetPosition({-8, -2.6f, 0});
        // With 10 health no single hit kills, so the figure is still standing when the result is
        // read. A new figure per case keeps damage and stuck arrows from carrying over.
        f->hp = f->curHp = 10;
        Frames(2);
        // An enemy arrow from the right, flying left; gravity is light over so short a way.
        combat_test::CombatStage& s = *stage;
        // The height is counted from the root at -2.6, so the head case flies at -2.6 + 2.2 + 0.05
        // = -0.35. The 5 units to the figure's centre take 0.125 seconds at speed 40.
        Arrow* a = s.Launch({-3, -2.6f + c.y + 0.05f}, {-40, 0}, OwnArrow::Enemy, 0, 2);
        Steps(20);
        EXPECT_FLOAT_EQ(f->curHp, 10 - c.lost) << c.part;
        ASSERT_TRUE(a->transform()->parent()) << c.part;
        std::string stuckIn = a->transform()->parent()->gameObject()->name;
        // At this height either leg, upper or lower, may catch the arrow, so any name containing
        // "Leg" passes. A foot does not, as its name lacks that word.
        if (std::string(c.part) == "leg")
            EXPECT_NE(stuckIn.find("Leg"), std::string::npos) << stuckIn;
        else
            EXPECT_EQ(stuckIn, c.part);
        Destroy(f->gameObject());
        Frames(1);
    }
}

} // namespace
} // namespace fighter_test
