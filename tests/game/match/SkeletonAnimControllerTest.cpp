// The animated archer of the menus: its skin and weapon names and its attack-every-four-seconds loop.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/motion/SkeletonAnimation.h"
#include "engine/motion/SkeletonBuilder.h"
#include "game/match/SkeletonAnimController.h"

using namespace game;
using namespace engine;

namespace {

// Drives the menu archer without the rest of the game. One group checks how outfit and bow ids
// turn into skin and attachment names. The other builds a small humanoid with placeholder shapes,
// puts the controller on it and reads the results back through the skeleton's slots and animation
// track 0. Time moves only through world.Frame, one kFrame per call, so a wait is written as a
// number of frames.
constexpr Ticks kFrame = kTicksPerSecond / 60;

TEST(SkeletonAnimControllerNames, SkinAndWeaponNamesFollowTheIds) {
    struct Case {
        int outfit, bow;
        // Outfit ids are padded to two digits, so 5 gives "set05". Bow 30 alone turns into VIP
        // here: 31 keeps its number, which rules out a "30 and above" test.
        const char *skin, *arrow, *bowName;
    } cases[] = {{5, 30, "set05", "arrow/VIP", "bowl/bowVIP"},
                 {15, 4, "set15", "arrow/4", "bowl/bow4"},
                 {7, 0, "set07", "arrow/0", "bowl/bow0"},
                 {12, 31, "set12", "arrow/31", "bowl/bow31"}};
    for (const Case& c : cases) {
        EXPECT_EQ(SkeletonAnimController::SkinName(c.outfit), c.skin);
        EXPECT_EQ(SkeletonAnimController::ArrowAttachment(c.bow), c.arrow);
        EXPECT_EQ(SkeletonAnimController::BowAttachment(c.bow), c.bowName);
    }
}

class Figure : public ::testing::Test {
  protected:
    void SetUp() override {
        World::SetCurrent(&world);
        auto d = BuildHumanoid();
        int bow = d->FindSlot(humanoid::kBow), arrow = d->FindSlot(humanoid::kArrow);
        // Only the pieces the tests wear are registered: bow 30 and bow 4, each with its arrow.
        for (const char* n : {"bowl/bowVIP", "bowl/bow4"})
            d->defaultSkin().SetAttachment(bow, Attachment(n, Shape::Circle(0.2f), Color::Rgb(0x8a5a2b)));
        for (const char* n : {"arrow/VIP", "arrow/4"})
            d->defaultSkin().SetAttachment(arrow, Attachment(n, Shape::Circle(0.1f), Color::Rgb(0xdddddd)));
        d->AddSkin("set05");
        d->AddSkin("set15");
        for (const char* n : {"idle01", "idle02"}) d->AddAnimation(Animation(n, 1.0f));
        d->AddAnimation(Animation("attack", 1.0f));
        GameObject* o = world.CreateObject("figure");
        // The animation goes on before the controller. Nothing here sets c->anim, so the
        // controller has to find it on its own object.
        o->AddComponent<SkeletonAnimation>(std::shared_ptr<const SkeletonData>(d));
        c = o->AddComponent<SkeletonAnimController>();
        c->attachments = {{humanoid::kArrow}, {humanoid::kBow}};
    }
    // The current world is a pointer to a member of this fixture, so it is cleared before that
    // member is destroyed.
    void TearDown() override { World::SetCurrent(nullptr); }
    std::string Playing() const {
        TrackEntry* e = c->anim->state().GetCurrent(0);
        return e && e->animation() ? e->animation()->name() : "";
    }
    const Attachment* In(const char* slot) const { return c->anim->skeleton().FindSlot(slot)->attachment; }
    World world;
    SkeletonAnimController* c = nullptr;
};

TEST_F(Figure, DressesInTheOutfitsSkinAndTheBowsWeapons) {
    c->SetSkinAndWeapon(5, 30);
    ASSERT_NE(c->anim->skeleton().skin(), nullptr);
    EXPECT_EQ(c->anim->skeleton().skin()->name(), "set05");
    ASSERT_NE(In(humanoid::kBow), nullptr);
    EXPECT_EQ(In(humanoid::kBow)->name, "bowl/bowVIP");
    EXPECT_EQ(In(humanoid::kArrow)->name, "arrow/VIP");
    c->SetSkinAndWeapon(15, 4);
    EXPECT_EQ(c->anim->skeleton().skin()->name(), "set15");
    EXPECT_EQ(In(humanoid::kBow)->name, "bowl/bow4");
}

TEST_F(Figure, ARunningFigureAttacksEveryFourSecondsThenIdlesAgain) {
    c->OnStart(3);
    EXPECT_EQ(c->anim->sortingLayerName(), "UI");
    EXPECT_EQ(c->anim->sortingOrder, 3);
    // 240 frames make the four seconds; the idle must last through them and the attack begin on
    // frame 241.
    for (int f = 0; f < 60 * 4; ++f) world.Frame(kFrame);
    EXPECT_EQ(Playing(), "idle01");
    world.Frame(kFrame);
    EXPECT_EQ(Playing(), "attack");
    // 95 frames are about 1.58 s, just past the 1.5 s delay.
    for (int f = 0; f < 95; ++f) world.Frame(kFrame); // the idle is queued 1.5 s after the attack
    EXPECT_EQ(Playing(), "idle01");
    c->OnEnd();
    EXPECT_FALSE(c->isRun);
    EXPECT_EQ(c->anim->sortingLayerName(), "Default");
    EXPECT_EQ(Playing(), "idle02");
}

} // namespace
