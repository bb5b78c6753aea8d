// The first-play tutorial: the hand's shot, the hand-over to touches, and a hand hidden early.
#include "MatchFixture.h"

#include "engine/core/Input.h"
#include "game/combat/BowScript.h"
#include "game/match/TutorialHand.h"

namespace {

using namespace game;
using matchtest::MatchTest;

class Tutorial : public MatchTest {
  protected:
    void TearDown() override {
        engine::Input::Reset();
        MatchTest::TearDown();
    }
    void Start() {
        engine::Input::Reset();
        engine::PlayerPrefs::SetInt(GamePlayVariable::isPlayTutorial, 0);
        Boot();
        UI().PressedModeCampainBtnMainPanel();
        Frames(1);
    }
    // Frames as the program runs them, touches aged first.
    void TouchFrames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Input::BeginFrame();
            world->Frame(matchtest::kFrame);
        }
    }
    static int Shots() { return engine::PlayerPrefs::GetInt(GamePlayVariable::arrowShootedCount, 0); }
};

TEST_F(Tutorial, TheHandShootsOnceThenTouchesDrawTheBow) {
    Start();
    ASSERT_TRUE(UI().animTutorial->activeSelf());
    // A finger during the tutorial moves nothing: the hand holds the bow.
    engine::Input::PressDown(0, {900, 300});
    TouchFrames(2);
    engine::Input::Release(0, {900, 300});
    TouchFrames(2);
    EXPECT_EQ(Shots(), 0);
    TouchFrames(240);
    EXPECT_EQ(Shots(), 1);
    EXPECT_EQ(GC().isPlayTutorial, 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GamePlayVariable::isPlayTutorial, 0), 1);
    EXPECT_EQ(GC().isSpawnSuperHintFire, 0);
    EXPECT_FALSE(UI().tay0->activeSelf());
    EXPECT_FALSE(UI().tay1->activeSelf());
    // Now a drag of the player's own finger shoots.
    TouchFrames(30);
    engine::Input::PressDown(0, {640, 300});
    TouchFrames(2);
    for (int i = 1; i <= 10; ++i) {
        engine::Input::MoveTo(
            0, {640.0f - 20.0f * static_cast<float>(i), 300.0f + 10.0f * static_cast<float>(i)});
        TouchFrames(1);
    }
    EXPECT_TRUE(M().player1->bow->drawingBow);
    engine::Input::Release(0, {440, 400});
    TouchFrames(3);
    EXPECT_EQ(Shots(), 2);
}

TEST_F(Tutorial, AHandHiddenBeforeItsEndStillFinishesTheTutorial) {
    Start();
    Seconds(1.2f); // the hand is pulling
    EXPECT_TRUE(UI().tay1->activeSelf());
    UI().animTutorial->SetActive(false); // as when its shot has killed the enemy
    Frames(1);
    EXPECT_EQ(GC().isPlayTutorial, 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GamePlayVariable::isPlayTutorial, 0), 1);
    EXPECT_FALSE(UI().tay1->activeSelf());
    EXPECT_TRUE(M().player1->bow->isInitial);
}

} // namespace
