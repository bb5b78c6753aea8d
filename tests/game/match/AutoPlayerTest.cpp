/*
 * Runs AutoPlayer on a small stage and checks that it plays through the same paths as a person: a
 * computed drag, a touch in Input, releases of the player's bow and a tap on the heal button. The
 * tests place a player and usually an opponent, switch the bot on with SetEnabled and let game
 * time run. They then compare its own counters, shots and healTaps, with what the game recorded,
 * such as hits on a target. Where hits must equal shots, the bot is switched off first and the
 * arrows in flight get time to land.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Canvas.h"
#include "game/combat/Arrow.h"
#include "game/match/AutoPlayer.h"
#include "game/combat/EnemyAim.h"
#include "game/combat/EnemyController.h"
#include "game/combat/PlayerController.h"
#include "game/combat/PlayerFixture.h"
#include "game/state/GamePlayVariable.h"
#include "game/frontend/UIManager.h"

namespace control_test {
namespace {

class AutoPlayerStage : public ControlStage {
  protected:
    // The base class has to run first, because it ends the world; only after that can the check
    // show that the static instance pointer was cleared and does not dangle into the next test.
    void TearDown() override {
        ControlStage::TearDown();
        EXPECT_EQ(AutoPlayer::instance, nullptr) << "gone with its world";
    }
    PlayerController* Player(bool mirrored = false) {
        auto* p = Spawn<PlayerController>("player", {mirrored ? 11.0f : -11.0f, -2.6f},
                                          mirrored ? DirectionFire::Left : DirectionFire::Right, true);
        p->ID = 1;
        manager().player1 = p;
        return p;
    }
    // With 1000 hit points the target outlasts every test here, so its hit count can be compared
    // with the number of shots.
    StandingTarget* Target(Vec2 at, DirectionFire dir) {
        auto* t = Spawn<StandingTarget>("enemy", at, dir, false, 3);
        t->hp = t->curHp = 1000;
        return t;
    }
};

TEST_F(AutoPlayerStage, TheDragItMakesLaunchesTheExactSolution) {
    struct Case {
        bool mirrored;
        Vec2 target;
    } cases[] = {
        {false, {11, -4.6f}}, {false, {6, 1.4f}}, {false, {14, -2}}, {true, {-11, -4.6f}}, {true, {-7, 2}}};
    for (const Case& c : cases) {
        PlayerController* p = Player(c.mirrored);
        Frames(2);
        Vec2 from = p->armToBowParent->position().xy();
        // The bot is not running here: its drag goes straight to FireArrow, and the launch speeds
        // must match the solver's for the same start point, gravity and fixed time step.
        Vec3 diff = AutoPlayer::DrawFor(*p, from, c.target);
        Arrow* arrow = p->bow->currentArrow.get();
        ASSERT_NE(arrow, nullptr);
        p->bow->FireArrow(diff, false);
        ASSERT_TRUE(arrow->isFly);
        Vec2 exact = SolveExactShot(from, c.target, bowTemplate.arrow.gravity, Time::fixedDeltaTime).velocity;
        EXPECT_NEAR(arrow->horizontalSpeed, exact.x, 1e-3f) << c.target.x;
        EXPECT_NEAR(arrow->verticalSpeed, exact.y, 1e-3f) << c.target.x;
        engine::Destroy(p->gameObject());
        Frame();
    }
}

TEST_F(AutoPlayerStage, ItShootsThroughTouchesAndHitsAStandingTarget) {
    PlayerController* p = Player();
    StandingTarget* target = Target({11, -2.6f}, DirectionFire::Left);
    Frames(2);
    AutoPlayer* autoPlayer = AutoPlayer::SetEnabled(true, 0);
    ASSERT_NE(autoPlayer, nullptr);
    bool sawItsTouch = false;
    for (int f = 0; f < 5 * 60; ++f) {
        Frame();
        // The touch may be gone again when the loop ends, so it is looked for after every frame.
        if (Input::FindTouch(autoPlayer->touchId)) sawItsTouch = true;
    }
    EXPECT_TRUE(sawItsTouch);
    EXPECT_GE(autoPlayer->shots, 3);
    EXPECT_EQ(PlayerPrefs::GetInt(GamePlayVariable::arrowShootedCount, 0), autoPlayer->shots)
        << "every release went through the player's bow";
    EXPECT_FALSE(p->isDie);

    AutoPlayer::SetEnabled(false);
    // A drag already under way at the switch-off may still end in a shot, so the count is read a
    // second later; the two seconds after that must add none.
    Seconds(1);
    int shots = autoPlayer->shots;
    Seconds(2);
    EXPECT_EQ(autoPlayer->shots, shots) << "off means no more shots";
    EXPECT_EQ(Input::FindTouch(autoPlayer->touchId), nullptr);
    // Every arrow has landed by now, each in the target.
    EXPECT_EQ(target->hits, shots);
}

TEST_F(AutoPlayerStage, ItPlaysTheMirroredLayoutToo) {
    gc().control = 1;
    Player(true);
    StandingTarget* target = Target({-11, -2.6f}, DirectionFire::Right);
    Frames(2);
    AutoPlayer* autoPlayer = AutoPlayer::SetEnabled(true, 0);
    Seconds(4);
    AutoPlayer::SetEnabled(false);
    Seconds(2);
    EXPECT_GE(autoPlayer->shots, 2);
    EXPECT_EQ(target->hits, autoPlayer->shots);
}

TEST_F(AutoPlayerStage, ItLeavesTheTutorialToTheHand) {
    gc().isPlayTutorial = 0;
    Player();
    Target({11, -2.6f}, DirectionFire::Left);
    AutoPlayer* autoPlayer = AutoPlayer::SetEnabled(true, 0);
    // A target is in reach, so the zero shots come from isPlayTutorial being 0 and not from a lack
    // of anything to shoot at.
    Seconds(3);
    EXPECT_EQ(autoPlayer->shots, 0);
}

TEST_F(AutoPlayerStage, ItTapsTheHealButtonWhenTheItemTutorialAsks) {
    GameObject* uiObject = world().CreateObject("UIManager");
    uiObject->AddComponent<Canvas>();
    UIManager* ui = uiObject->AddComponent<UIManager>();
    ui->modeCampainPanel->SetActive(true);
    if (ui->item) ui->item->gameObject()->SetActive(true);
    PlayerController* p = Player();
    Target({11, -2.6f}, DirectionFire::Left);
    gc().heal = 1;
    p->curHp = 4;
    GameObject* cards[3];
    for (GameObject*& o : cards) o = world().CreateObject("tutorial");
    manager().bgTutorialItem = cards[0];
    manager().tutorialItem = cards[1];
    manager().tutorialItem2 = cards[2];
    AutoPlayer* autoPlayer = AutoPlayer::SetEnabled(true, 0);
    // Half a second is enough for the one tap but must not contain a shot: healing comes first,
    // and shooting starts only in the 1.5 seconds that follow.
    Seconds(0.5f);
    EXPECT_EQ(autoPlayer->healTaps, 1);
    EXPECT_EQ(p->curHp, p->hp) << "healed through the button";
    EXPECT_EQ(gc().heal, 0);
    EXPECT_FALSE(cards[1]->activeSelf()) << "the item tutorial is over";
    EXPECT_EQ(autoPlayer->shots, 0);
    Seconds(1.5f);
    EXPECT_GE(autoPlayer->shots, 1) << "and it plays on";
}

TEST_F(AutoPlayerStage, ItKillsAComputerArcher) {
    Player();
    auto* enemy = Spawn<EnemyController>("enemy", {11, -2.6f}, DirectionFire::Left, false, 3);
    enemy->OnStart(3, 6);
    Ref<EnemyController> alive = enemy;
    AutoPlayer::SetEnabled(true, 0.3f);
    // The loop stops at the kill; 600 frames are the limit after which the test fails.
    for (int f = 0; f < 10 * 60 && !enemy->isDie; ++f) Frame();
    EXPECT_TRUE(enemy->isDie);
    EXPECT_GE(gc().exp, 1) << "the kill was paid";
}

} // namespace
} // namespace control_test
