/*
 * Drives the campaign match in the booted game scene and checks its rules: who is spawned, when
 * the boss enters, what a win or a loss saves, the revive offer, the barrier, and the score, item
 * and floating text widgets. Start boots at a saved level and presses the campaign button; the
 * tests then call the manager, the UI or a fighter's GetHit directly and step frames at 60 a
 * second. Values in PlayerPrefs have to be set before Start to be loaded, while fields of GC() are
 * changed on the running game. Delays are checked from both sides, shortly before and shortly
 * after they end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/draw/Camera.h"
#include "game/combat/Arrow.h"
#include "game/combat/BowScript.h"
#include "game/match/BarrierController.h"
#include "game/match/MatchFixture.h"
#include "game/presentation/MatchHud.h"
#include "game/match/ReviveController.h"

using namespace game;
using engine::PlayerPrefs;
using GPV = GamePlayVariable;

namespace {

using matchtest::MatchTest;

class MatchFlow : public MatchTest {
  protected:
    // The level is saved before Boot so that the scene loads it. The forced integers are queued
    // after Boot, so that nothing drawn while booting can use them up, and before the button,
    // whose match start draws them: first the barrier roll, then the moving-match roll.
    void Start(int level, std::initializer_list<int> forcedInts = {}) {
        PlayerPrefs::SetInt(GPV::level, level);
        Boot();
        engine::Random::ForceInts(forcedInts);
        UI().PressedModeCampainBtnMainPanel();
        Frames(1);
    }
    static StickMan& Player() { return *M().player1; }
    // The damage is far above the hit points checked in these tests, so a single torso hit kills
    // without counting as a head hit.
    void KillPlayer() { Player().GetHit(1000, "Torso", nullptr, nullptr, 0); }
};

TEST_F(MatchFlow, LevelOneHasOneStandingEnemyAndNoBarrier) {
    Start(1);
    EXPECT_EQ(GC().stateGame, StateGame::RunningGame);
    EXPECT_EQ(M().expEnough, 5);
    ASSERT_EQ(Enemies(), 1);
    EXPECT_EQ(Count([](const StickMan& s) { return s.isPlayer; }), 1);
    EXPECT_EQ(Count([](const StickMan& s) { return s.isMove; }), 0);
    // Both hp and curHp are compared, so the enemy must have the level's 6 points and also start
    // at full health.
    EXPECT_EQ(Count([](const StickMan& s) { return !s.isPlayer && s.hp == 6 && s.curHp == 6; }), 1);
    EXPECT_EQ(Player().dirFire, DirectionFire::Right);
    EXPECT_LT(Player().transform()->position().x, 0);
}

TEST_F(MatchFlow, AHeadshotOnAnEnemyKicksTheCameraWhichSettlesBack) {
    Start(5);
    StickMan* enemy = nullptr;
    // Keeps the last fighter under characterTF that is not the player; which enemy is hit does not
    // matter here.
    for (engine::Transform* c : M().characterTF->children())
        if (auto* s = c->gameObject()->GetComponent<StickMan>(); s && !s->isPlayer) enemy = s;
    ASSERT_NE(enemy, nullptr);
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    // The rest position is read before the hit, because both the kick and the return are measured
    // against it.
    engine::Vec3 rest = cam->transform()->position();
    enemy->GetHit(0.5f, "Head", nullptr, nullptr, 180);
    Frames(1);
    // The kick may go to either side, so its size is compared and not its sign.
    float kick = cam->transform()->position().x - rest.x;
    EXPECT_GT(std::fabs(kick), 0.05f) << "a headshot must move the camera";
    Seconds(1);
    EXPECT_NEAR(cam->transform()->position().x, rest.x, 1e-3f);
    EXPECT_NEAR(cam->transform()->position().y, rest.y, 1e-3f);
}

TEST_F(MatchFlow, TheIdlePoseBreathesWithinEveryBowsAngleLimit) {
    // An idle bow above its limit wraps round to point straight up on the first frame of an aim.
    Start(20, {99, 99});
    // Takes the smallest maxAngle of all the bows. A pose below that limit suits every bow, not
    // just those the fighters happen to carry in this match.
    float limit = 1000;
    for (const BowTemplate* b : M().bows)
        if (b) limit = std::min(limit, b->maxAngle);
    float highest = -1000;
    int idleFrames = 0;
    for (int f = 0; f < 60 * 6; ++f) {
        Frames(1);
        for (engine::Transform* c : M().characterTF->children()) {
            auto* s = c->gameObject()->GetComponent<StickMan>();
            // Dead fighters and bows being drawn are left out, since their shaft angles are not
            // the idle pose.
            if (!s || s->isDie || !s->bow || !s->bow->BowShaft || s->bow->drawingBow) continue;
            highest = std::max(highest, s->bow->BowShaft->localRotation());
            ++idleFrames;
        }
    }
    // Guards the next check: with no idle frame sampled, highest would still be -1000 and would
    // pass under any limit.
    EXPECT_GT(idleFrames, 60);
    EXPECT_LT(highest, limit);
}

TEST_F(MatchFlow, LevelThirtyOneStandingMatchPlacesTwoEnemiesAMovingOneOnlyOne) {
    Start(31, {99, 99}); // no barrier, no moving match
    EXPECT_EQ(Enemies(), 2);
    EXPECT_EQ(Count([](const StickMan& s) { return !s.isPlayer && s.hp == 9; }), 2);
    M().OnEndLoseGameCampain();

    // The rolls are used in order: 99 means no barrier, then 0 makes it a moving match. The loss
    // before this cleared the stage, so the enemies counted below belong to the new match alone.
    engine::Random::ForceInts({99, 0}); // a moving match
    M().OnStartGameModeCampain();
    Frames(1);
    EXPECT_EQ(Enemies(), 1);
    EXPECT_TRUE(Player().isMove);
    EXPECT_EQ(Count([](const StickMan& s) { return !s.isPlayer && s.isMove; }), 1);
}

TEST_F(MatchFlow, MirroredLayoutPutsThePlayerOnTheRight) {
    // Control 1 is the mirrored layout. It is saved before Start, so the match is laid out with it
    // from the beginning.
    PlayerPrefs::SetInt(GPV::control, 1);
    Start(1);
    EXPECT_GT(Player().transform()->position().x, 0);
    EXPECT_EQ(Player().dirFire, DirectionFire::Left);
    EXPECT_EQ(Count([](const StickMan& s) {
                  return !s.isPlayer && s.transform()->position().x < 0 && s.dirFire == DirectionFire::Right;
              }),
              1);
}

TEST_F(MatchFlow, NextEnemyComesUntilTheTargetThenTheBossOnce) {
    Start(1);
    // Level 1 needs 5 exp. At 4 the call still brings an ordinary enemy, which makes two on the
    // stage; at 5 the same call starts the boss's entrance.
    GC().exp = 4;
    M().NextEnemyOrBoss(false);
    EXPECT_EQ(Enemies(), 2);
    EXPECT_FALSE(M().isSpawnBoss);

    GC().exp = 5;
    M().NextEnemyOrBoss(false);
    EXPECT_TRUE(M().isSpawnBoss);
    EXPECT_TRUE(UI().animBoss->activeSelf());
    // 0.9 s is 54 frames, short of the one-second wait; the 18 frames after it make 72, past the
    // wait.
    Seconds(0.9f);
    EXPECT_EQ(Bosses(), 0); // the entrance waits a second
    Seconds(0.3f);
    EXPECT_EQ(Bosses(), 1);
    M().NextEnemyOrBoss(false); // a later removal brings nobody
    // Longer than the entrance delay, so a second boss that had been wrongly scheduled would be
    // standing by now.
    Seconds(1.5f);
    EXPECT_EQ(Bosses(), 1);
    EXPECT_EQ(Enemies(), 2);
    EXPECT_EQ(Count([](const StickMan& s) { return s.isBoss && s.hp == 50 && s.curHp == 50; }), 1);
}

TEST_F(MatchFlow, ALossCancelsAPendingBossEntrance) {
    Start(1);
    GC().exp = 5;
    M().NextEnemyOrBoss(false);
    UI().OnLoseGameModeCampain();
    M().OnEndLoseGameCampain();
    // Two seconds is well past the one-second entrance, so a boss still pending after the loss
    // would show up in the counts.
    Seconds(2);
    EXPECT_EQ(M().characterTF->childCount(), 0);
    EXPECT_EQ(Bosses(), 0);
}

TEST_F(MatchFlow, ALossZeroesTheScoreAndKeepsTheLevel) {
    PlayerPrefs::SetInt(GPV::curScore, 120);
    Start(4);
    EXPECT_EQ(UI().shownScore, 120);
    UI().OnLoseGameModeCampain();
    M().OnEndLoseGameCampain();
    Frames(1);
    // The default of -1 tells a saved zero from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::curScore, -1), 0);
    EXPECT_EQ(GC().score, 0);
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::level), 4);
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::countPlayModeCampain), 1);
    // The loss is counted twice over: in the saved countPlayModeCampain and in countPlay, which
    // the rating offer depends on.
    EXPECT_EQ(GC().countPlay, 1);
    EXPECT_EQ(GC().stateGame, StateGame::EndGame);
    EXPECT_TRUE(UI().endLoseModeCampainPanel->activeSelf());
    EXPECT_EQ(M().characterTF->childCount(), 0);

    // Restart has to work from the saved state the loss left behind: the same level with its one
    // enemy, and a score shown as 0 instead of the earlier 120.
    UI().PressedRestartLoseGameModeCampain();
    Frames(1);
    EXPECT_EQ(GC().stateGame, StateGame::RunningGame);
    EXPECT_EQ(Enemies(), 1);
    EXPECT_EQ(UI().shownScore, 0);
}

TEST_F(MatchFlow, AWinRaisesTheLevelAndKeepsTheScore) {
    PlayerPrefs::SetInt(GPV::language, 0); // the first run's language is Chinese
    PlayerPrefs::SetInt(GPV::curScore, 120);
    Start(4);
    M().OnEndWinGameCampain();
    Frames(1);
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::level), 5);
    EXPECT_EQ(GC().level, 5);
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::curScore), 120);
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::countPassLevel), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::countPlayModeCampain), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::countWinAbsolute), 1); // untouched
    EXPECT_TRUE(UI().fxWin->activeSelf());
    EXPECT_TRUE(UI().endWinModeCampainPanel->activeSelf());
    // The panel names the level just won, so it reads 4 although the saved level is already 5.
    EXPECT_EQ(UI().levelTxtEndWinGameModeCampain->text, "Level 4");
    EXPECT_EQ(M().characterTF->childCount(), 0);

    UI().PressedResumeWinGameModeCampain();
    Frames(1);
    // One lost point is enough to make the next win an ordinary one: the level still rises to 6,
    // but countWinAbsolute stays at 1 and the win effect stays off.
    Player().curHp -= 1; // hurt this time
    M().OnEndWinGameCampain();
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::level), 6);
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::countWinAbsolute), 1);
    EXPECT_FALSE(UI().fxWin->activeSelf());
}

TEST_F(MatchFlow, TheFirstDeathOffersTheReviveTheSecondEndsTheMatch) {
    PlayerPrefs::SetInt(GPV::curScore, 30);
    Start(1);
    KillPlayer();
    // The offer opens three seconds after the death: 174 frames are too few, and the 12 more below
    // make 186, which is 3.1 s.
    Seconds(2.9f);
    EXPECT_FALSE(UI().revivePanel->activeSelf());
    Seconds(0.2f);
    ASSERT_TRUE(UI().revivePanel->activeSelf());
    EXPECT_TRUE(M().isRevive);

    ReviveController::instance->PressedReviveBtn();
    Frames(1);
    EXPECT_FALSE(UI().revivePanel->activeSelf());
    ASSERT_TRUE(M().player1);
    EXPECT_FALSE(Player().isDie);
    EXPECT_TRUE(Player().isShield);
    EXPECT_EQ(Player().curHp, Player().hp);
    EXPECT_EQ(Enemies(), 1); // the stage stays as it was

    Seconds(5.5f); // the revive's shield runs out
    KillPlayer();
    // The same three-second wait follows the second death, but since the revive has been used it
    // leads straight to the loss panel.
    Seconds(3.2f);
    EXPECT_FALSE(UI().revivePanel->activeSelf());
    EXPECT_TRUE(UI().endLoseModeCampainPanel->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::curScore, -1), 0);
}

TEST_F(MatchFlow, AReviveOfferLeftToRunOutIsALoss) {
    Start(1);
    KillPlayer();
    Seconds(3.1f);
    ASSERT_TRUE(UI().revivePanel->activeSelf());
    auto* rc = ReviveController::instance;
    // The offer is already up when this wait starts, and the button for turning it down comes
    // about three seconds after the panel, so the player cannot dismiss it at once.
    Seconds(2.9f);
    EXPECT_FALSE(rc->noThankBtn->activeSelf());
    Seconds(0.2f);
    EXPECT_TRUE(rc->noThankBtn->activeSelf());
    // The waits since the panel was seen add up to 2.9 + 0.2 + timeCountDown - 3, which is
    // timeCountDown + 0.1 s, just past the end of the countdown.
    Seconds(rc->timeCountDown - 3);
    EXPECT_FALSE(UI().revivePanel->activeSelf());
    EXPECT_TRUE(UI().endLoseModeCampainPanel->activeSelf());
}

TEST_F(MatchFlow, TheFifthLossOfALaunchAsksForARatingOnce) {
    Start(1);
    // A loss adds one to countPlay, so starting at 4 makes this single loss the fifth.
    GC().countPlay = 4;
    UI().OnLoseGameModeCampain();
    M().OnEndLoseGameCampain();
    EXPECT_TRUE(UI().ratePanel->activeSelf());
    EXPECT_TRUE(GC().isShowRatePanel);
}

TEST_F(MatchFlow, ScoreCountsUpInTenStepsAndTheBestIsSavedAtOnce) {
    Start(12);
    std::vector<int> shown;
    UI().RunEffectScoreModeCampain(12);
    // Checked before any frame has run: the best score does not wait for the counting effect.
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::bestScore), 12);
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        // A value is recorded only when it changes, so the list does not depend on how many frames
        // a step lasts.
        if (shown.empty() || shown.back() != UI().shownScore) shown.push_back(UI().shownScore);
    }
    // For 12 points a step is 12 / 10 = 1 in whole numbers. Nine steps show 1 to 9, and the tenth
    // lands on the exact total, 12, so the remainder is not lost.
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12}));
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::curScore), 12);
}

TEST_F(MatchFlow, ItemButtonsDimWithoutItemsOrGold) {
    PlayerPrefs::SetInt(GPV::heal, 0);
    // One below the price: with no heals held, 99 gold leaves the button dimmed and 100 enables
    // it.
    PlayerPrefs::SetInt(GPV::gold, 99);
    Start(1);
    EXPECT_FALSE(UI().healImgModeCampainPanel->interactable);
    EXPECT_FLOAT_EQ(UI().healImgModeCampainPanel->GetComponent<engine::UIImage>()->color.a, 0.3f);
    EXPECT_TRUE(UI().shieldImgModeCampainPanel->interactable); // one shield held
    EXPECT_FALSE(UI().valueShieldModeCampain->activeSelf());
    GC().gold = 100;
    // The gold was changed directly in the controller, so the button has to be refreshed by hand.
    // With no heal held the count text is empty and the value object is shown in its place.
    UI().SetHealTxtModeCampain();
    EXPECT_TRUE(UI().healImgModeCampainPanel->interactable);
    EXPECT_TRUE(UI().valueHealModeCampain->activeSelf());
    EXPECT_EQ(UI().healTxtModeCampainPanel->text, "");
}

TEST_F(MatchFlow, TheBarrierComesWithItsRollAndGoesAtTheEnd) {
    Start(1);
    EXPECT_FALSE(M().barrier->gameObject()->activeSelf()); // never at level 1
    M().OnEndLoseGameCampain();
    // The level is set on the controller because the saved one was read at boot and would not be
    // read again for this match.
    GC().level = 2;
    engine::Random::ForceInts({8, 99}); // below 2*2+5 = 9: a barrier; no moving match
    M().OnStartGameModeCampain();
    ASSERT_TRUE(M().barrier->gameObject()->activeSelf());
    float y0 = M().barrier->transform()->position().y;
    Frames(30);
    EXPECT_NE(M().barrier->transform()->position().y, y0);
    M().OnEndWinGameCampain();
    EXPECT_FALSE(M().barrier->gameObject()->activeSelf());

    engine::Random::ForceInts({9, 99}); // level 3: 11 % - 9 is below it again
    M().OnStartGameModeCampain();
    EXPECT_TRUE(M().barrier->gameObject()->activeSelf());
    M().OnEndLoseGameCampain();
    // The loss kept the level at 3, so the chance is still 2*3+5 = 11. A roll of 11 is not below
    // 11, so no barrier comes, which pins the comparison as strict.
    engine::Random::ForceInts({11, 99});
    M().OnStartGameModeCampain();
    EXPECT_FALSE(M().barrier->gameObject()->activeSelf());
}

TEST_F(MatchFlow, TheBarrierSpinsAfterItsTenthArrivalAtTheBottom) {
    Start(1);
    BarrierController& b = *M().barrier;
    // The barrier is put at each end by hand instead of being left to travel. minAndMaxY.x is the
    // bottom and .y the top; the count equals the number of bottom arrivals although the top is
    // reached in between, so the top adds nothing.
    for (int arrival = 1; arrival <= 10; ++arrival) {
        b.transform()->SetPosition({0, b.minAndMaxY.x, 0});
        b.Move(0.1f);
        EXPECT_EQ(b.countMove, arrival);
        EXPECT_EQ(b.isRotate, arrival == 10) << arrival;
        b.transform()->SetPosition({0, b.minAndMaxY.y, 0});
        b.Move(0.1f);
        EXPECT_EQ(b.dirMove.y, -1);
    }
    // A new start must clear both the count and the spin, or a later match would begin with the
    // barrier already turning.
    b.OnStart();
    EXPECT_FALSE(b.isRotate);
    EXPECT_EQ(b.countMove, 0);
}

TEST_F(MatchFlow, FloatingTextsFlyAboutASecondAndReuseTheirWidgets) {
    Start(1);
    MatchHud& hud = *MatchHud::instance;
    hud.SpawnText("-30", engine::Color::Rgb(0xffd23f), {5, 0, 0}, {-6, 18});
    hud.SpawnHeadShot({5, 3, 0});
    // Half a second in, both texts are still flying; the 0.6 s that follow bring them to 1.1 s,
    // when both must be gone.
    Frames(30);
    EXPECT_EQ(hud.shownTextCount(), 2);
    Seconds(0.6f);
    EXPECT_EQ(hud.shownTextCount(), 0);
    // With no frame between the spawns none can finish, so the list meets its cap. The last entry
    // is still "39": a full list takes in the newest text.
    for (int i = 0; i < 40; ++i) hud.SpawnText(std::to_string(i), {1, 1, 1, 1}, {0, 0, 0}, {});
    EXPECT_EQ(hud.shownTextCount(), static_cast<int>(MatchHud::kMaxTexts));
    EXPECT_EQ(hud.texts.size(), MatchHud::kMaxTexts);
    EXPECT_EQ(hud.texts.back().text, "39");
}

TEST_F(MatchFlow, FloatingTextsOverTakeThoseDoneBeforeBuildingMore) {
    Start(1);
    MatchHud& hud = *MatchHud::instance;
    engine::Transform* texts = world->Find("floatingTexts")->transform();
    for (int i = 0; i < 3; ++i) hud.SpawnText("-5", {1, 1, 1, 1}, {0, 0, 0}, {});
    // Three texts are up at once here, so this is the number of widgets a volley of three needs.
    // Later volleys must not raise it.
    const int built = texts->childCount();
    for (int volley = 0; volley < 4; ++volley) {
        Seconds(1.5f);
        // A text still flying would keep its widget busy, so reuse can be judged only once all of
        // them are done.
        ASSERT_EQ(hud.shownTextCount(), 0);
        for (int i = 0; i < 3; ++i) hud.SpawnText("-5", {1, 1, 1, 1}, {0, 0, 0}, {});
        EXPECT_EQ(hud.shownTextCount(), 3);
        EXPECT_EQ(texts->childCount(), built) << "volley " << volley;
    }
}

} // namespace

namespace {

TEST_F(MatchFlow, AMissStopsInTheLandAtTheGroundLine) {
    Start(1);
    // The arrow is taken from the manager's pool and launched by hand, without a bow, so its start
    // and speed are fixed by the test.
    engine::GameObject* o = M().pool().Spawn(game::Arrow::kPrefab, {0, 2, 0}, nullptr);
    auto* a = o->GetComponent<game::Arrow>();
    a->OnPreStart(1);
    a->ownArrow = game::OwnArrow::Player;
    a->horizontalSpeed = 3;
    a->verticalSpeed = -12;
    a->transform()->SetRotation(0);
    a->OnStart(1, 1, 1.5f, 0);
    Seconds(1);
    EXPECT_FALSE(a->isFly);
    // An arrow that has landed is hung under the ground object, not left where the pool spawned
    // it.
    EXPECT_EQ(a->transform()->parent(), world->Find("Ground")->transform());
    // The tip is measured and not the arrow's own position, because it is the tip that meets the
    // ground line at -5.
    EXPECT_NEAR(a->TipPosition().y, -5, 0.6f);
}

} // namespace
