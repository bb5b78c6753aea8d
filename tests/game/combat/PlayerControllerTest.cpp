/*
 * Plays touches, given as world points, to one or two real player fighters and checks whether the
 * bow starts a draw, shoots or stays ready. A touch takes effect in the next Frame, which passes
 * input on before the world runs, so every press, move and release is followed by one. The
 * fighters are also registered with the manager, which the death and revive steps go through. The
 * remaining tests cover scoring between two players, the tutorial hand that replaces the finger,
 * and the two deaths of a match.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/combat/Arrow.h"
#include "game/combat/GamePlayProcess.h"
#include "game/combat/PlayerController.h"
#include "game/combat/PlayerFixture.h"
#include "game/state/GamePlayVariable.h"

namespace control_test {
namespace {

// One player on the left in the stage's default mode, Endless. The two frames after the spawn let
// the fighter settle before a test touches it.
class PlayerCampaign : public ControlStage {
  protected:
    void SetUp() override {
        ControlStage::SetUp();
        player = Spawn<PlayerController>("player", {-11, -2.6f}, DirectionFire::Right, true);
        player->ID = 1;
        manager().player1 = player;
        Frames(2);
    }
    PlayerController* player = nullptr;
};

class PlayerTwoPlayers : public ControlStage {
  protected:
    void SetUp() override {
        // Must come before the base SetUp, which builds the combat stage with this mode.
        mode = Mode::PvP;
        ControlStage::SetUp();
        Place();
    }
    // Kept apart from SetUp so that a test can put in a fresh pair after destroying the old one.
    void Place() {
        left = Spawn<PlayerController>("player", {-11, -2.6f}, DirectionFire::Right, true);
        left->ID = 1;
        right = Spawn<PlayerController>("player", {11, -2.6f}, DirectionFire::Left, true);
        right->ID = 2;
        manager().player1 = left;
        manager().player2 = right;
        Frames(2);
    }
    PlayerController* left = nullptr;
    PlayerController* right = nullptr;
};

// The screen is split at world x = 0, and the line itself belongs to the right fighter: -0.01 goes
// left, 0 goes right.
TEST_F(PlayerTwoPlayers, ATouchBelongsToTheFighterOnItsHalf) {
    struct Case {
        float x;
        bool leftTakes, rightTakes;
    } cases[] = {{-5, true, false}, {-0.01f, true, false}, {0, false, true}, {5, false, true}};
    for (const Case& c : cases) {
        Down(1, {c.x, 2});
        Frame();
        EXPECT_EQ(left->isClick, c.leftTakes) << c.x;
        EXPECT_EQ(right->isClick, c.rightTakes) << c.x;
        EXPECT_TRUE((c.leftTakes ? left : right)->bow->drawingBow) << c.x;
        EXPECT_FALSE((c.leftTakes ? left : right)->bow->isInitial) << c.x;
        // Let go where it began: inside the dead zone, so nothing is fired and the bow stays ready.
        Up(1, {c.x, 2});
        Frame();
        // The first frame handles the release; in the second the ended touch leaves the list, so
        // the next case starts without touches.
        Frame();
        for (PlayerController* p : {left, right}) {
            EXPECT_FALSE(p->isClick) << c.x;
            EXPECT_TRUE(p->canFire) << c.x;
            EXPECT_TRUE(p->bow->isInitial) << c.x;
            ASSERT_TRUE(p->bow->currentArrow) << c.x;
            EXPECT_FALSE(p->bow->currentArrow->isFly) << c.x;
        }
    }
}

// Each fighter must follow its finger by id and not by its place in the touch list. When the first
// finger lifts, the second moves up to the front, and a draw tied to the place would be lost or
// taken over.
TEST_F(PlayerTwoPlayers, LiftingTheFirstListedFingerKeepsTheOtherDraw) {
    Down(1, {-5, 2});
    Frame();
    Down(2, {5, 2});
    Frame();
    ASSERT_TRUE(left->isClick);
    ASSERT_TRUE(right->isClick);
    MoveTo(1, {-8, 1});
    MoveTo(2, {8, 1});
    Frame();
    Up(1, {-8, 1});
    Frame();
    EXPECT_FALSE(left->canFire) << "the left fighter shot";
    EXPECT_TRUE(right->isClick);
    EXPECT_TRUE(right->bow->drawingBow);
    Frame(); // the ended touch leaves the list; the right fighter's touch is now listed first
    ASSERT_EQ(Input::touchCount(), 1);
    // The counter grows while a draw goes on, so a higher value after the next move shows that the
    // draw was continued.
    int drawn = right->bow->countKeoCung;
    MoveTo(2, {9, 0});
    Frame();
    EXPECT_GT(right->bow->countKeoCung, drawn) << "still drawing with its own finger";
    Arrow* arrow = right->bow->currentArrow.get();
    ASSERT_NE(arrow, nullptr);
    Up(2, {9, 0});
    Frame();
    EXPECT_FALSE(right->canFire);
    EXPECT_TRUE(arrow->isFly);
    // Dragged (4, -2) away from the target on its left: the arrow flies left and upwards.
    EXPECT_NEAR(arrow->horizontalSpeed, -std::sqrt(20.0f) * bowTemplate.ratioPerForce, 1e-2f);
    EXPECT_GT(arrow->verticalSpeed, 0);
}

// A kill by a head hit gives the other side 2 points, one by a torso hit or a bomb gives 1. With a
// shield up, the bomb costs no health and gives nobody a point.
TEST_F(PlayerTwoPlayers, AKillScoresForTheOtherPlayer) {
    struct Case {
        const char* what; // a body part's name, or "bomb"
        bool victimLeft, shielded;
        int score1, score2;
    } cases[] = {
        {"Head", true, false, 0, 2},  {"Torso", true, false, 0, 1}, {"bomb", false, false, 1, 0},
        {"Head", false, false, 2, 0}, {"bomb", false, true, 0, 0},
    };
    for (const Case& c : cases) {
        gc().score1 = gc().score2 = 0;
        PlayerController* victim = c.victimLeft ? left : right;
        if (c.shielded) victim->GetShieldItem(5, true);
        float hpBefore = victim->curHp;
        if (std::string(c.what) == "bomb")
            victim->GetBomb(100);
        else
            victim->GetHit(100, c.what, nullptr, nullptr, 0);
        EXPECT_EQ(gc().score1, c.score1) << c.what;
        EXPECT_EQ(gc().score2, c.score2) << c.what;
        if (c.shielded) {
            EXPECT_EQ(victim->curHp, hpBefore) << "a shield stops the blast";
            EXPECT_FALSE(victim->isDie);
        }
        // Both fighters go, not just the victim, so the next case starts with full health and no
        // shield. The frame in between lets the removal finish before new ones are placed.
        engine::Destroy(left->gameObject());
        engine::Destroy(right->gameObject());
        Frame();
        Place();
    }
}

TEST_F(PlayerCampaign, ADragShorterThanTheDeadZoneFiresNothing) {
    Down(0, {-4, 1});
    Frame();
    EXPECT_TRUE(player->isClick);
    EXPECT_TRUE(player->bow->drawingBow);
    // A drag of (-0.1, 0.1), about 0.14 long, which is short enough to count as no pull.
    MoveTo(0, {-4.1f, 1.1f});
    Frame();
    Up(0, {-4.1f, 1.1f});
    Frame();
    EXPECT_FALSE(player->isClick);
    EXPECT_TRUE(player->canFire);
    EXPECT_TRUE(player->bow->isInitial);
    ASSERT_TRUE(player->bow->currentArrow);
    EXPECT_FALSE(player->bow->currentArrow->isFly);
}

// The shot depends on the whole way from press to release, not on the last move: two moves of
// (-1.5, -0.5) make one pull of (-3, -1).
TEST_F(PlayerCampaign, ADragThroughTouchesShootsWithItsLengthAndAngle) {
    Down(0, {-4, 1});
    Frame();
    MoveTo(0, {-5.5f, 0.5f});
    Frame();
    MoveTo(0, {-7, 0});
    Frame();
    // Remembered before the release, because the bow later takes another arrow into this slot.
    Arrow* arrow = player->bow->currentArrow.get();
    ASSERT_NE(arrow, nullptr);
    Up(0, {-7, 0});
    Frame();
    ASSERT_TRUE(arrow->isFly);
    EXPECT_FALSE(player->canFire);
    // Pulled (-3, -1): force |d| and the angle mirrored towards the target, so it rises.
    float force = std::sqrt(10.0f);
    // The pull's angle is about -2.82 and its mirror image -0.32, with a tangent of -1/3. The
    // leading minus below turns that into a rise of about 6.32 beside the forward speed of 18.97.
    float theta = GamePlayProcess::CaculateAngle(std::atan2(-1.0f, -3.0f));
    EXPECT_NEAR(arrow->horizontalSpeed, force * 6, 1e-2f);
    EXPECT_NEAR(arrow->verticalSpeed, -force * 6 * std::tan(theta), 1e-2f);
    EXPECT_GT(arrow->verticalSpeed, 0);
    // 0.1 s later the bow holds a new arrow and takes the next touch.
    Seconds(0.2f);
    EXPECT_TRUE(player->canFire);
    EXPECT_TRUE(player->bow->isInitial);
    EXPECT_NE(player->bow->currentArrow.get(), arrow);
}

TEST_F(PlayerCampaign, ANewFingerRestartsTheDraw) {
    Down(0, {-4, 1});
    Frame();
    MoveTo(0, {-7, 0});
    Frame();
    Down(1, {0, 3}); // a second finger: the newest touch drives the bow from its own start
    Frame();
    EXPECT_TRUE(player->isClick);
    // The expected point takes the same trip through screen coordinates as the touch did, so the
    // two can be compared exactly.
    EXPECT_EQ(player->bow->startPos.x, PlayerController::TouchToWorld(ScreenOf({0, 3})).x);
    // The first finger had already pulled 3.16 units, enough for a shot. That nothing flies shows
    // the length is measured from the second finger's own start.
    Up(1, {0, 3});
    Frame();
    EXPECT_TRUE(player->canFire) << "released where it began: nothing fired";
}

TEST_F(PlayerCampaign, ADragThatEndsOnAButtonDoesNotFire) {
    // A 200x100 button in the middle of the screen: world x -2.5..2.5, y -1.25..1.25.
    Canvas* canvas = Canvas::Create(world(), "UI");
    Button::Create(canvas->transform(), "button", Anchor::Center, {0, 0}, {200, 100}, Color::Rgb(0x3080e0));
    Frame();
    Down(0, {-6, 4});
    Frame();
    MoveTo(0, {-7, 3});
    Frame();
    ASSERT_TRUE(player->bow->drawingBow);
    MoveTo(0, {0, 0});
    Frame();
    // From (-6, 4) to here the pull is about 7.2 long, far beyond the dead zone, so it is the
    // button under the finger that holds back the shot.
    Up(0, {0, 0});
    Frame();
    Frame();
    EXPECT_TRUE(player->canFire) << "the release over the button was ignored";
    ASSERT_TRUE(player->bow->currentArrow);
    EXPECT_FALSE(player->bow->currentArrow->isFly);

    // The next touch starts a draw of its own.
    Down(0, {-4, 1});
    Frame();
    MoveTo(0, {-7, 0});
    Frame();
    Arrow* arrow = player->bow->currentArrow.get();
    Up(0, {-7, 0});
    Frame();
    ASSERT_TRUE(arrow->isFly);
    // Measured from the new press, the pull is 3.16 long. Had the abandoned start at (-6, 4) been
    // kept, it would be 4.12 and the speed about 24.7 instead of 18.97.
    EXPECT_NEAR(arrow->horizontalSpeed, std::sqrt(10.0f) * 6, 1e-2f);
}

// Two objects stand in for the finger: tay1 becoming active is the press, its movement the drag,
// and tay0 becoming active the release. The same pull of (-3, -1) must give the same speed as a
// touch.
TEST_F(PlayerCampaign, TheTutorialHandDrawsAndReleasesTheBow) {
    gc().isPlayTutorial = 0;
    GameObject* released = world().CreateObject("tay0");
    GameObject* pressed = world().CreateObject("tay1");
    // Both start hidden, since an active one would already count as a press or a release.
    released->SetActive(false);
    pressed->SetActive(false);
    player->tay0 = released;
    player->tay1 = pressed;
    Down(0, {-4, 1}); // a finger is not listened to while the hand plays
    Frame();
    EXPECT_FALSE(player->isClick);
    Up(0, {-4, 1});
    Frame();

    // Placed before it is shown, because the draw starts from where the hand is when it appears.
    pressed->transform()->SetPosition({-3, 2, 0});
    pressed->SetActive(true);
    Frame();
    EXPECT_TRUE(player->isClick);
    EXPECT_EQ(player->bow->startPos, (Vec3{-3, 2, 0}));
    pressed->transform()->SetPosition({-6, 1, 0});
    Frame();
    Arrow* arrow = player->bow->currentArrow.get();
    released->transform()->SetPosition({-6, 1, 0});
    released->SetActive(true);
    Frame();
    EXPECT_FALSE(player->isClick);
    ASSERT_TRUE(arrow->isFly);
    EXPECT_NEAR(arrow->horizontalSpeed, std::sqrt(10.0f) * 6, 1e-3f);
}

TEST_F(PlayerCampaign, TheFirstDeathOffersTheReviveTheSecondEndsTheMatch) {
    player->GetHit(100, "Torso", nullptr, nullptr, 0);
    ASSERT_TRUE(player->isDie);
    // The offer comes about 3 s after the death: still closed at 2.9 s, open by 3.1 s.
    Seconds(2.9f);
    EXPECT_FALSE(manager().isRevive);
    Seconds(0.2f);
    EXPECT_TRUE(manager().isRevive) << "the revive offer is open";
    EXPECT_FALSE(manager().isEndGame);
    Frame();
    EXPECT_FALSE(manager().player1) << "the dead fighter is removed";

    // Stands in for the revived fighter. The manager keeps isRevive from the first death, so this
    // second one leads to the end of the match and not to another offer.
    player = Spawn<PlayerController>("player", {-11, -2.6f}, DirectionFire::Right, true);
    manager().player1 = player;
    Frames(2);
    player->GetBomb(100);
    ASSERT_TRUE(player->isDie);
    Seconds(3.1f);
    EXPECT_EQ(gc().countPlay, 1) << "the loss is booked";
    // The loss must reach the saved count as well as the live one; the saved state begins empty in
    // each test, so both read 1.
    EXPECT_EQ(PlayerPrefs::GetInt(GamePlayVariable::countPlayModeCampain, 0), 1);
}

} // namespace
} // namespace control_test
