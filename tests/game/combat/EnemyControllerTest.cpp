/*
 * Checks the computer-controlled archer in four areas: the level-based odds, the timing of its
 * decisions, the accuracy of its aim, and what a kill pays. The odds and coin tables are tested as
 * plain functions, while the other tests run a staged fight frame by frame. Those tests usually
 * put the enemy at the end of its countdown, force the coming random draws, run a frame and read
 * the flags or the bow's computed angle and force. Forced draws are shared by everything on the
 * stage, so a test that loops over cases clears them before it spawns the next enemy, because
 * spawning itself runs frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/Canvas.h"
#include "game/combat/Arrow.h"
#include "game/combat/EnemyAim.h"
#include "game/combat/EnemyController.h"
#include "game/combat/GamePlayProcess.h"
#include "game/combat/PlayerController.h"
#include "game/combat/PlayerFixture.h"
#include "game/state/GamePlayVariable.h"
#include "game/frontend/UIManager.h"

namespace control_test {
namespace {

// Holds one player and one enemy, 22 units apart at the same height. Tests may destroy the enemy
// and assign a fresh one from NewEnemy. Bow, arm and body positions are live, so read them only
// after the frame that settles the pose.
class EnemyStage : public ControlStage {
  protected:
    void SetUp() override {
        ControlStage::SetUp();
        PlaceFighters();
    }
    // The standard layout puts the player on the left; the mirrored one swaps the sides.
    void PlaceFighters() {
        // PlaceFighters and NewEnemy both read the control setting when they run, so it has to be
        // set before either is called. Changing it later does not move fighters already placed.
        bool mirrored = gc().control != 0;
        player = Spawn<PlayerController>("player", {mirrored ? 11.0f : -11.0f, -2.6f},
                                         mirrored ? DirectionFire::Left : DirectionFire::Right, true);
        player->ID = 1;
        manager().player1 = player;
        enemy = NewEnemy();
    }
    // Does not remove the previous enemy, so callers destroy that one first. It also advances the
    // whole stage by 1.1 seconds, player included.
    EnemyController* NewEnemy() {
        bool mirrored = gc().control != 0;
        auto* e = Spawn<EnemyController>("enemy", {mirrored ? -11.0f : 11.0f, -2.6f},
                                         mirrored ? DirectionFire::Right : DirectionFire::Left, false, 3);
        e->OnStart(3, 6);
        // Past the first second of idling, in a countdown.
        Seconds(1.1f);
        return e;
    }
    // The next frame decides: the countdown has run out.
    void DecideNextFrame(EnemyController* e) {
        e->isFire = false;
        e->isCountFire = true;
        e->isFiring = false;
        // Any value above the longest wait would do. The waits checked below run from 0.6 down to
        // 0.2 seconds, so 100 has run out at every level.
        e->curTime = 100;
    }
    // Puts the figure in its shooting pose, so that Arm and Aimed give the same points when the
    // test reads them as when the enemy aims. Callers run one frame afterwards for the pose to
    // take hold.
    void HoldStill(StickMan* s) {
        s->stickManAnimation->stateStickMan = StateStickMan::Shooting;
        s->stickManAnimation->OnShooting();
    }
    // The point the enemy aims at lies 2 units below the torso body's position. The aiming tests
    // compare against this point, so it must match the one used by CaculateAngleAndForceToTarget.
    Vec2 Aimed() const { return player->torsoBody()->position() - Vec2{0, 2}; }
    Vec2 Arm(const EnemyController* e) const { return e->armToBowParent->position().xy(); }
    float Gravity() const { return bowTemplate.arrow.gravity; }

    PlayerController* player = nullptr;
    EnemyController* enemy = nullptr;
};

// Each table brackets the levels where a rule changes, so an off-by-one in a threshold shows up.
TEST(EnemyOddsTest, TheNumbersFollowTheLevel) {
    EXPECT_FLOAT_EQ(EnemyOdds::WaitTime(1), 0.6f);
    EXPECT_NEAR(EnemyOdds::WaitTime(50), std::pow(0.99f, 49.0f) * 0.5f + 0.1f, 1e-6f);
    // The curve 0.99^(level-1) * 0.5 + 0.1 gives about 0.2001 at level 161 and about 0.1991 at
    // 162, so 162 is the first level held at the floor of 0.2.
    EXPECT_FLOAT_EQ(EnemyOdds::WaitTime(162), 0.2f);
    EXPECT_GT(EnemyOdds::WaitTime(161), 0.2f);

    // The chance is 25 through level 19, then the rows from 20 fit 20 + (level - 20) / 2 in whole
    // numbers: 21 still gives 20, 22 gives 21, 149 gives 20 + 64 = 84. It stops at 85 from level
    // 150. With autoExactly at 1 it is 100 whatever the level.
    struct Shot {
        int level, autoExactly, chance;
    } shots[] = {{1, 0, 25},   {19, 0, 25},  {20, 0, 20},  {21, 0, 20}, {22, 0, 21},
                 {149, 0, 84}, {150, 0, 85}, {400, 0, 85}, {1, 1, 100}, {60, 1, 100}};
    for (const Shot& s : shots) EXPECT_EQ(EnemyOdds::ShotChance(s.level, s.autoExactly), s.chance) << s.level;

    // A revive halves the chance, as 0.0216 becomes 0.0108, except when autoExactly is 1, where it
    // stays 1. At level 129 the second curve gives about 0.2995, and one level later it would pass
    // 0.3, so the cap starts at 130.
    struct Exact {
        int level, autoExactly;
        bool revive;
        float p;
    } exact[] = {{1, 0, false, 0.0216f},
                 {1, 0, true, 0.0108f},
                 {19, 0, false, 0.02f * std::pow(1.08f, 19.0f)},
                 {20, 0, false, 0.1373f},
                 {20, 0, true, 0.06865f},
                 {129, 0, false, 0.1f * std::pow(1.008f, 129.0f) + 0.02f},
                 {130, 0, false, 0.3f},
                 {500, 0, false, 0.3f},
                 {500, 0, true, 0.15f},
                 {3, 1, true, 1.0f}};
    for (const Exact& e : exact)
        EXPECT_NEAR(EnemyOdds::ExactChance(e.level, e.autoExactly, e.revive), e.p, 2e-4f) << e.level;
    EXPECT_LT(EnemyOdds::ExactChance(129, 0, false), 0.3f);

    EXPECT_FLOAT_EQ(EnemyOdds::NearMissShare(1), 0.1f);
    EXPECT_LT(EnemyOdds::NearMissShare(26), 0.7f);
    EXPECT_FLOAT_EQ(EnemyOdds::NearMissShare(27), 0.7f);
}

// The comparison is strict: at level 1 the chance is 25, so a draw of 24 shoots and a draw of 25
// does not.
TEST_F(EnemyStage, ADecisionShootsWhenTheDrawIsBelowTheLevelsChance) {
    struct Case {
        int level, draw;
        bool shoots;
    } cases[] = {{1, 24, true},   {1, 25, false},  {19, 24, true},  {20, 19, true},
                 {20, 20, false}, {150, 84, true}, {150, 85, false}};
    for (const Case& c : cases) {
        gc().level = c.level;
        DecideNextFrame(enemy);
        // The draw, then (from level 51) the shield's draw; a miss that goes wild.
        Random::ForceInts({c.draw, 99});
        Random::ForceFloats({0.999f, 0.999f});
        Frame();
        EXPECT_EQ(enemy->isFiring, c.shoots) << "level " << c.level << " draw " << c.draw;
        EXPECT_FALSE(enemy->isShield);
        // Has to come before NewEnemy, whose 1.1 seconds of frames could otherwise use up leftover
        // values, such as the 99 that levels below 51 do not draw.
        Random::ClearForced();
        engine::Destroy(enemy->gameObject());
        enemy = NewEnemy();
    }
}

// Measures the wait in frames of 1/60 second. Level 1 waits 0.6 seconds, or 36 frames, and the
// tolerance of 1.5 frames accepts 35 to 37.
TEST_F(EnemyStage, ACountdownLastsTheLevelsWaitTime) {
    for (int level : {1, 60, 162}) {
        gc().level = level;
        engine::Destroy(enemy->gameObject());
        enemy = NewEnemy();
        // Wait for a fresh countdown, then count frames until its decision (forced: no shot).
        while (enemy->isCountFire) Frame();
        Frame();
        ASSERT_TRUE(enemy->isCountFire);
        // 99 is above the highest ordinary chance of 85, so the countdown ends without a shot and
        // isCountFire turns false.
        Random::ForceInts({99});
        int frames = 0;
        // The limit of 120 frames is 2 seconds, over three times the longest wait, so a countdown
        // that never ends fails the check instead of hanging the test.
        while (enemy->isCountFire && frames < 120) {
            Frame();
            ++frames;
        }
        EXPECT_NEAR(frames / 60.0f, EnemyOdds::WaitTime(level), 1.5f / 60) << level;
        EXPECT_FALSE(enemy->isFiring);
        Random::ClearForced();
    }
}

TEST_F(EnemyStage, BeforeTheTutorialTheEnemyNeverShoots) {
    gc().isPlayTutorial = 0;
    // This value would force a shot once decisions are allowed. Finding it still 1 after 3
    // seconds, several waits long, shows that no decision used it up, since a forced shot moves it
    // to 2.
    manager().autoExactly = 1;
    Seconds(3);
    EXPECT_FALSE(enemy->isFiring);
    EXPECT_EQ(manager().autoExactly, 1);
    EXPECT_TRUE(enemy->bow->currentArrow);
    EXPECT_FALSE(enemy->bow->currentArrow->isFly);
}

TEST_F(EnemyStage, TheItemTutorialForcesAnExactShot) {
    manager().autoExactly = 1;
    gc().level = 40;
    HoldStill(player);
    HoldStill(enemy);
    Frame();
    DecideNextFrame(enemy);
    Random::ForceInts({99, 99}); // would be no shot, and no shield
    Frame();
    EXPECT_TRUE(enemy->isFiring);
    EXPECT_EQ(manager().autoExactly, 2);
    // Saved first because the call below writes its result over the same two bow fields. Passing
    // false asks for the exact aim, so equal values prove the forced shot was exact.
    float angle = enemy->bow->angleAutoFire, force = enemy->bow->forceAutoFire;
    CaculateAngleAndForceToTarget(*enemy->bow, false);
    EXPECT_NEAR(enemy->bow->angleAutoFire, angle, 1e-3f);
    EXPECT_NEAR(enemy->bow->forceAutoFire, force, 1e-3f);
}

// Runs its tests once per layout. SetUp calls ControlStage::SetUp directly, because
// EnemyStage::SetUp would place the fighters before the control setting is known.
class EnemyExactShot : public EnemyStage, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        ControlStage::SetUp();
        gc().control = GetParam();
        PlaceFighters();
    }
};

// Follows one shot from aim to flight: the draw must release at the velocity that covers the way
// from arm to aim point in n steps, and the arrow must then really move that far.
TEST_P(EnemyExactShot, LeavesWithTheVelocityThatReachesTheAimInNSteps) {
    HoldStill(player);
    HoldStill(enemy);
    Frame();
    Vec2 a = Arm(enemy), t = Aimed();
    int n = AimSteps(Distance(a, t));
    ASSERT_GE(n, 2);
    CaculateAngleAndForceToTarget(*enemy->bow, false);
    // The computer's draw: turn first, then pull, then release.
    enemy->rdAngleFire = enemy->bow->angleAutoFire * kRad2Deg;
    enemy->rdForceFire = enemy->bow->forceAutoFire;
    enemy->angleFire = 55;
    enemy->forceFire = 0;
    enemy->isFire = false;
    enemy->isCountFire = enemy->isFiring = true;
    Arrow* arrow = enemy->bow->currentArrow.get();
    ASSERT_NE(arrow, nullptr);
    bool pulledBeforeTurned = false;
    for (int f = 0; f < 600 && !arrow->isFly; ++f) {
        Frame();
        // While the arrow is still held, any pull before the angle equals its target breaks the
        // order of turning first.
        if (!arrow->isFly && enemy->angleFire != enemy->rdAngleFire && enemy->forceFire > 0)
            pulledBeforeTurned = true;
    }
    ASSERT_TRUE(arrow->isFly);
    EXPECT_FALSE(pulledBeforeTurned);
    Vec2 v{arrow->horizontalSpeed, arrow->verticalSpeed};
    Vec2 expected = GamePlayProcess::LaunchVelocity(a, t, Gravity(), n, Time::fixedDeltaTime);
    EXPECT_NEAR(v.x, expected.x, 1e-2f);
    EXPECT_NEAR(v.y, expected.y, 1e-2f);
    Vec2 landing = GamePlayProcess::FlightPoint(a, v, Gravity(), n, Time::fixedDeltaTime);
    EXPECT_NEAR(landing.x, t.x, 1e-2f);
    EXPECT_NEAR(landing.y, t.y, 1e-2f);

    // The arrow itself, flying freely, moves by exactly that much in N steps.
    player->gameObject()->SetActive(false);
    Vec2 p0 = arrow->transform()->position().xy();
    stage->Steps(n);
    Vec2 moved = arrow->transform()->position().xy() - p0;
    EXPECT_NEAR(moved.x, t.x - a.x, 2e-2f);
    EXPECT_NEAR(moved.y, t.y - a.y, 2e-2f);
}

TEST_P(EnemyExactShot, StrikesThePlayersBodyNotItsLegs) {
    HoldStill(player);
    HoldStill(enemy);
    Frame();
    CaculateAngleAndForceToTarget(*enemy->bow, false);
    enemy->rdAngleFire = enemy->bow->angleAutoFire * kRad2Deg;
    enemy->rdForceFire = enemy->bow->forceAutoFire;
    enemy->angleFire = 55;
    enemy->forceFire = 0;
    enemy->isFire = false;
    enemy->isCountFire = enemy->isFiring = true;
    Arrow* arrow = enemy->bow->currentArrow.get();
    ASSERT_NE(arrow, nullptr);
    for (int f = 0; f < 600 && !arrow->isFly; ++f) Frame();
    ASSERT_TRUE(arrow->isFly);
    for (int f = 0; f < 300 && arrow->isFly; ++f) Frame();
    ASSERT_FALSE(arrow->isFly) << "the exact shot hit nothing";
    // An arrow that lands becomes a child of the part it struck, so the parent's name tells the
    // part. An arrow without a parent gives an empty name and fails the check.
    std::string part = arrow->transform()->parent() ? arrow->transform()->parent()->gameObject()->name : "";
    EXPECT_TRUE(part == "Torso" || part == "Head") << "struck " << part;
}

// 0 is the standard layout and 1 the mirrored one.
INSTANTIATE_TEST_SUITE_P(Layouts, EnemyExactShot, ::testing::Values(0, 1));

TEST_F(EnemyStage, ATargetUnderOneUnitAwayIsAimedInOneStep) {
    struct Steps {
        // The rows fit two steps per whole unit, with at least one step: 3.7 gives 6, 22.4 gives
        // 44, and anything under 1 gives 1 instead of 0. The finite checks below would catch an
        // aim spoiled by a step count of 0.
        float distance;
        int n;
    } steps[] = {{0, 1}, {0.3f, 1}, {0.999f, 1}, {1, 2}, {1.5f, 2}, {3.7f, 6}, {22.4f, 44}};
    for (const Steps& s : steps) EXPECT_EQ(AimSteps(s.distance), s.n) << s.distance;

    HoldStill(player);
    HoldStill(enemy);
    Frame();
    // Bring the player's aim point to 0.3 in front of the enemy's bow arm.
    Vec2 a = Arm(enemy);
    // The root is moved by the offset the aim point needs, since the torso moves with it. The
    // enemy faces left here, so -0.3 is in front of the arm. The physics step afterwards brings
    // the torso body up to date before t is read.
    Vec2 shift = (a + Vec2{-0.3f, 0}) - Aimed();
    Vec3 p = player->transform()->position();
    player->transform()->SetPosition({p.x + shift.x, p.y + shift.y, 0});
    stage->Steps(1);
    Vec2 t = Aimed();
    ASSERT_LT(Distance(a, t), 1.0f);
    CaculateAngleAndForceToTarget(*enemy->bow, false);
    EXPECT_TRUE(std::isfinite(enemy->bow->angleAutoFire));
    EXPECT_TRUE(std::isfinite(enemy->bow->forceAutoFire));
    ExactShot shot = SolveExactShot(a, t, Gravity(), Time::fixedDeltaTime);
    EXPECT_EQ(shot.steps, 1);
    float angle = 0, force = 0;
    AimForVelocity(shot.velocity, bowTemplate.ratioPerForce, true, angle, force);
    EXPECT_NEAR(enemy->bow->angleAutoFire, angle, 1e-4f);
    EXPECT_NEAR(enemy->bow->forceAutoFire, force, 1e-4f);
    Vec2 landing = GamePlayProcess::FlightPoint(a, shot.velocity, Gravity(), 1, Time::fixedDeltaTime);
    EXPECT_NEAR(landing.x, t.x, 1e-4f);
    EXPECT_NEAR(landing.y, t.y, 1e-4f);
}

// With the player hurt at level 5, the forced 6 shifts the aim point down by 6 when the side draw
// is 1, and up by 1.5 * 6 = 9 when it is 0.
TEST_F(EnemyStage, AHurtBeginnerIsAimedWellAboveOrBelow) {
    gc().level = 5;
    player->curHp = player->hp - 1;
    HoldStill(player);
    HoldStill(enemy);
    Frame();
    Vec2 a = Arm(enemy), t = Aimed();
    int n = AimSteps(Distance(a, t));
    for (int side : {0, 1}) {
        Random::ForceInts({side});
        Random::ForceFloats({6.0f});
        CaculateAngleAndForceToTarget(*enemy->bow, false); // even an exact shot is spoiled
        Vec2 shifted = t + Vec2{0, side == 1 ? -6.0f : 1.5f * 6.0f};
        // The step count still comes from the distance to the unshifted point; only the target of
        // the velocity moves.
        ExactShot shot{GamePlayProcess::LaunchVelocity(a, shifted, Gravity(), n, Time::fixedDeltaTime), n};
        float angle = 0, force = 0;
        AimForVelocity(shot.velocity, bowTemplate.ratioPerForce, true, angle, force);
        EXPECT_NEAR(enemy->bow->angleAutoFire, angle, 1e-4f) << side;
        EXPECT_NEAR(enemy->bow->forceAutoFire, force, 1e-4f) << side;
    }
}

// Adds the interface on top of the placed fighters, then runs a frame before the test body starts.
class EnemyRewards : public EnemyStage {
  protected:
    void SetUp() override {
        EnemyStage::SetUp();
        GameObject* uiObject = world().CreateObject("UIManager");
        uiObject->AddComponent<Canvas>();
        ui = uiObject->AddComponent<UIManager>();
        Frame();
    }
    UIManager* ui = nullptr;
};

// Score is the level, doubled for the head: 20 at level 10. A head also gives 2 exp and counts as
// a headshot, while other parts and the bomb give 1 exp.
TEST_F(EnemyRewards, AKillPaysByPartAndAccessTier) {
    struct Case {
        const char* how; // a body part, or "bomb"
        int level, vip, pro, master;
        int coins, score, exp, headshots;
    } cases[] = {
        {"Head", 10, 1, 1, 1, 3, 20, 2, 1},  {"Head", 10, 1, 1, 0, 2, 20, 2, 1},
        {"Head", 10, 1, 0, 0, 2, 20, 2, 1},  {"Head", 10, 0, 0, 0, 2, 20, 2, 1},
        {"Torso", 10, 1, 1, 1, 1, 10, 1, 0}, {"L_Foot", 3, 0, 0, 0, 1, 3, 1, 0},
        {"bomb", 7, 1, 1, 1, 1, 7, 1, 0},
    };
    for (const Case& c : cases) {
        gc().level = c.level;
        gc().isVipAccess = c.vip;
        gc().isProAccess = c.pro;
        gc().isMasterAccess = c.master;
        // These totals outlive the enemy, so each case starts them again from zero.
        gc().score = 0;
        gc().exp = 0;
        CountingCoin::gold = 0;
        PlayerPrefs::SetInt(GamePlayVariable::headshotCount, 0);
        if (std::string(c.how) == "bomb")
            enemy->GetBomb(100);
        else
            enemy->GetHit(100, c.how, nullptr, nullptr, 0);
        EXPECT_TRUE(enemy->isDie) << c.how;
        EXPECT_EQ(CountingCoin::gold, c.coins) << c.how << " tiers " << c.vip << c.pro << c.master;
        EXPECT_EQ(gc().score, c.score) << c.how;
        EXPECT_EQ(gc().exp, c.exp) << c.how;
        EXPECT_EQ(PlayerPrefs::GetInt(GamePlayVariable::headshotCount, 0), c.headshots) << c.how;
        engine::Destroy(enemy->gameObject());
        enemy = NewEnemy();
    }
}

TEST(EnemyCoinsTest, TheHighestTierDecides) {
    struct Case {
        int k, vip, pro, master, coins;
    } cases[] = {{1, 0, 0, 0, 1}, {1, 1, 1, 1, 1},   {2, 0, 0, 0, 2},   {2, 1, 0, 0, 2},  {2, 1, 1, 0, 2},
                 {2, 1, 1, 1, 3}, {10, 1, 0, 0, 12}, {10, 1, 1, 0, 13}, {10, 0, 0, 1, 15}};
    for (const Case& c : cases)
        EXPECT_EQ(EnemyController::CoinsForKill(c.k, c.vip, c.pro, c.master), c.coins)
            << c.k << " " << c.vip << c.pro << c.master;
}

TEST_F(EnemyRewards, TheKillThatReachesTheTargetCallsTheBossOneSecondLater) {
    // One exp is already there and a torso kill adds one, so this kill reaches the target of 2
    // exactly.
    manager().expEnough = 2;
    gc().exp = 1;
    gc().heal = 1;
    GameObject* items[3];
    for (GameObject*& o : items) {
        o = world().CreateObject("tutorialItem");
        o->SetActive(false);
    }
    manager().bgTutorialItem = items[0];
    manager().tutorialItem = items[1];
    manager().tutorialItem1 = items[2];
    // The Ref turns false once the enemy is destroyed, which a plain pointer could not show. The
    // waits add up to 0.9, 1.1 and 2.6 seconds after the kill, on either side of the boss call at
    // 1 second and past the removal at 2.5.
    Ref<EnemyController> dead = enemy;
    enemy->GetHit(100, "Torso", nullptr, nullptr, 0);
    EXPECT_EQ(gc().exp, 2);
    EXPECT_EQ(PlayerPrefs::GetInt(GamePlayVariable::enemyCount, 0), 1);
    for (GameObject* o : items) EXPECT_TRUE(o->activeSelf()) << "the first kill teaches the heal";
    Seconds(0.9f);
    EXPECT_FALSE(manager().isSpawnBoss);
    Seconds(0.2f);
    EXPECT_TRUE(manager().isSpawnBoss);
    EXPECT_TRUE(dead);
    Seconds(1.5f);
    EXPECT_FALSE(dead) << "removed 2.5 s after its death";
}

} // namespace
} // namespace control_test
