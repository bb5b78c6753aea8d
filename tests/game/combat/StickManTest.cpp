// The fighter's health rules on the real figure: hits by body part, bombs, burning, freezing,
// the shield and heal items, the health bar and death into a ragdoll.
#include <cmath>

#include "engine/physics/Joint2D.h"
#include "game/combat/FighterFixture.h"
#include "game/state/GamePlayVariable.h"
#include "game/presentation/LanguageManager.h"

namespace fighter_test {
namespace {

using GPV = GamePlayVariable;

class StickManRules : public FighterStage {};

TEST_F(StickManRules, HitsCostByBodyPartAndShowTenfoldTexts) {
    // A head hit costs double, and the text shows ten times the health lost: 3 to the head takes 6
    // and reads "-60". Other parts cost the plain damage. Only hits on enemies bring up a damage
    // text, yellow for the head.
    struct Case {
        const char* part;
        float damage;
        bool isPlayer;
        float lost;
        const char* text; // null: no damage text
        bool yellow;
    } cases[] = {
        {"Head", 3, false, 6, "-60", true},
        {"Torso", 3, false, 3, "-30", false},
        {"L_LegLower", 2.5f, false, 2.5f, "-25", false},
        {"Head", 3, true, 6, nullptr, false},
        {"R_ArmUpper", 1, true, 1, nullptr, false},
    };
    for (const Case& c : cases) {
        TestFighter* f = Fighter("enemy", c.isPlayer);
        f->hp = f->curHp = 10;
        hud->texts.clear();
        // The count runs on from case to case, so only its growth is compared. A headshot on a
        // player counts as well, even though it shows no damage text.
        int headShots = hud->headShotCount;
        f->GetHit(c.damage, c.part, nullptr, nullptr, 0);
        EXPECT_FLOAT_EQ(f->curHp, 10 - c.lost) << c.part;
        EXPECT_FALSE(f->isDie);
        EXPECT_EQ(hud->headShotCount - headShots, std::string(c.part) == "Head" ? 1 : 0) << c.part;
        int damageTexts = 0;
        for (const FloatingText& t : hud->texts) {
            // A headshot may add its own popup beside the number; it isn't a damage text and is
            // left out of the count.
            if (t.text == game::LanguageManager::ExtraText("headshotPopup")) continue;
            ++damageTexts;
            // Stops the test here when a player's hit shows a text, before the null is compared
            // with it.
            ASSERT_TRUE(c.text) << c.part;
            EXPECT_EQ(t.text, c.text);
            EXPECT_EQ(t.color.b < 0.5f, c.yellow) << c.part; // yellow has no blue
        }
        EXPECT_EQ(damageTexts, c.text ? 1 : 0) << c.part;
        Destroy(f->gameObject());
        // Gives the removal a frame to finish, so the next case has the stage to itself.
        Frames(1);
    }
}

TEST_F(StickManRules, EnemyHeadshotKicksTheCameraAgainstTheArrow) {
    TestFighter* f = Fighter();
    // 180° is an arrow flying left. The kick goes the opposite way, so its 0.2 falls wholly on
    // positive x.
    f->GetHit(1, "Head", nullptr, nullptr, 180);
    EXPECT_FLOAT_EQ(shake->shakeTimer, 0.1f);
    EXPECT_NEAR(shake->shakeAmount.x, 0.2f, 1e-5f);
    EXPECT_NEAR(shake->shakeAmount.y, 0, 1e-5f);
}

TEST_F(StickManRules, CameraKickLastsOneFrameAndDampsBackToTheCentre) {
    Transform* cam = shake->transform();
    // Lets the camera come to rest first, so that the offset read below is the kick's own.
    Frames(2);
    shake->Shake(0.2f, 0.1f, 90); // an arrow flying up kicks the camera down
    Frames(1);
    float kicked = cam->position().y;
    EXPECT_LT(kicked, -0.05f);
    // The 0.1 on the timer is used up by a single frame, although that frame lasts only a sixtieth
    // of a second.
    EXPECT_LE(shake->shakeTimer, 0);
    Frames(30);
    // After half a second less than a twentieth of the kick is left. With the next check this also
    // shows that the camera comes back without swinging past the centre.
    EXPECT_GT(cam->position().y, kicked * 0.05f);
    EXPECT_LE(cam->position().y, 0);
    EXPECT_NEAR(cam->position().x, 0, 1e-4f);
}

TEST_F(StickManRules, TwoPlayerHeadshotIsCreditedToTheOtherSide) {
    // The counters belong to the shooter. With control 0 player 1 stands on the left, so a head
    // hit at x = -10 raises headShot2. Control 1 swaps the sides, and the same place then raises
    // headShot1.
    struct Case {
        int control;
        float x;
        int headShot1, headShot2;
    } cases[] = {{0, -10, 0, 1}, {0, 10, 1, 0}, {1, 10, 0, 1}, {1, -10, 1, 0}};
    // The cases set control and the counters themselves, but the mode is set once and holds for
    // all of them.
    stage->state.modePlay = Mode::PvP;
    for (const Case& c : cases) {
        stage->state.control = c.control;
        stage->state.headShot1 = stage->state.headShot2 = 0;
        TestFighter* f = Fighter("player", true);
        f->transform()->SetPosition({c.x, -2.6f, 0});
        f->GetHit(1, "Head", nullptr, nullptr, 0);
        EXPECT_EQ(stage->state.headShot1, c.headShot1) << c.control << " " << c.x;
        EXPECT_EQ(stage->state.headShot2, c.headShot2) << c.control << " " << c.x;
        Destroy(f->gameObject());
        Frames(1);
    }
}

TEST_F(StickManRules, AfterTheMatchEndedAPlayerKeepsOneHealth) {
    stage->manager->isEndGame = true;
    TestFighter* player = Fighter("player", true, DirectionFire::Right);
    // 50 is far more than the fighter's health, so the result of exactly 1 comes from the
    // end-of-match floor.
    player->GetHit(50, "Torso", nullptr, nullptr, 0);
    EXPECT_FLOAT_EQ(player->curHp, 1);
    EXPECT_FALSE(player->isDie);
    // Starts below the floor: the burn has to lift the health to 1 and not merely stop taking from
    // it. 110 steps outlast the whole burn.
    player->curHp = 0.5f;
    player->GetFireArrow(3);
    Steps(110);
    EXPECT_FLOAT_EQ(player->curHp, 1);
    EXPECT_FALSE(player->isDie);
    // An enemy still dies.
    TestFighter* enemy = Fighter();
    enemy->GetHit(50, "Torso", nullptr, nullptr, 0);
    EXPECT_TRUE(enemy->isDie);
}

TEST_F(StickManRules, BurnTotals) {
    // An ordinary burn costs 1.1 whatever timeDie is: the last row passes 4 and still loses 1.1.
    // Only a boss who isn't a player loses as much as timeDie says.
    struct Case {
        const char* templ;
        bool isBoss, isPlayer;
        float timeDie, total;
    } cases[] = {{"enemy", false, false, 3, 1.1f},
                 {"player", false, true, 3, 1.1f},
                 {"boss", true, false, 4, 4},
                 {"boss", true, true, 4, 1.1f}}; // a player is never burnt like a boss
    for (const Case& c : cases) {
        TestFighter* f = Fighter(c.templ, c.isPlayer);
        f->isBoss = c.isBoss;
        // 20 health outlasts the dearest burn, which costs 4, so no case ends in death.
        f->hp = f->curHp = 20;
        f->GetFireArrow(c.timeDie);
        EXPECT_EQ(f->burnCount(), 1);
        ASSERT_TRUE(f->effectSmallFire);
        EXPECT_TRUE(f->effectSmallFire->isPlaying());
        // The fire runs for about 100 steps, so half of the cost is gone after 50. The margin of
        // 2% of the total allows for a tick more or less.
        Steps(50);
        EXPECT_NEAR(20 - f->curHp, c.total * 0.5f, c.total * 0.02f) << c.templ;
        Steps(60);
        EXPECT_NEAR(20 - f->curHp, c.total, 1e-4f) << c.templ;
        EXPECT_EQ(f->burnCount(), 0);
        // The flames stop giving off new particles when the last burn ends; those already in the
        // air may still fade, so isPlaying isn't checked here.
        EXPECT_FALSE(f->effectSmallFire->isEmitting());
        EXPECT_FALSE(f->isDie);
        Destroy(f->gameObject());
        Frames(1);
    }
}

TEST_F(StickManRules, OverlappingBurnsAddUp) {
    TestFighter* f = Fighter();
    f->hp = f->curHp = 20;
    f->GetFireArrow(3);
    // The second fire starts when the first is half done. 120 more steps see both to their end,
    // and the cost is 2 * 1.1 = 2.2: the new burn neither replaces nor restarts the old one.
    Steps(50);
    f->GetFireArrow(3);
    Steps(120);
    EXPECT_NEAR(20 - f->curHp, 2.2f, 1e-4f);
}

TEST_F(StickManRules, BurningToDeathKillsOnceAsATorsoHit) {
    TestFighter* f = Fighter();
    f->SpawnHealthBar();
    // A tick costs about 0.011, so four leave a little health and the fifth takes the last of it.
    f->curHp = 0.05f; // five ticks of fire
    // Taken before the fire because death clears healthBarObject. The pointer stays good since the
    // bar goes back to the pool and isn't destroyed.
    GameObject* bar = f->healthBarObject.get();
    ASSERT_TRUE(bar);
    f->GetFireArrow(3);
    // Twice the steps needed to kill, so a tick that came after death and killed again would add a
    // second entry to bonuses.
    Steps(10);
    EXPECT_TRUE(f->isDie);
    EXPECT_EQ(f->bonuses, std::vector<std::string>{"Torso"});
    EXPECT_FALSE(bar->activeSelf()); // back in the pool
    EXPECT_FALSE(f->healthBarObject);
    ASSERT_TRUE(f->effectDeadFire);
    EXPECT_TRUE(f->effectDeadFire->isPlaying());
    EXPECT_EQ(f->torsoBody()->constraints(), RigidbodyConstraints2D::None);
}

// Each freeze runs on its own clock, and the first to run out thaws the fighter even if a later
// one has time left. Here the second would last until 3 s, yet the fighter thaws at 2 s. A shield
// behaves otherwise: a second one restarts the time.
TEST_F(StickManRules, FreezesOverlapAndTheFirstToEndThaws) {
    TestFighter* f = Fighter();
    f->GetIceArrow(2);
    EXPECT_TRUE(f->isFreeze);
    EXPECT_TRUE(f->effectFreeze->activeSelf());
    Frames(60); // 1 s
    f->GetIceArrow(2);
    Frames(57); // 1.95 s after the first
    EXPECT_TRUE(f->isFreeze);
    Frames(4); // 2.017 s
    EXPECT_FALSE(f->isFreeze);
    EXPECT_FALSE(f->effectFreeze->activeSelf());
}

TEST_F(StickManRules, FrozenFighterNeitherBreathesNorPatrols) {
    TestFighter* f = Fighter();
    f->isMove = true;
    // Breathing has to be started by hand here; without it the torso would stand still for a
    // reason other than the ice.
    f->stickManAnimation->OnStart();
    Frames(2);
    f->GetIceArrow(1);
    // Taken once the ice has hit, as the pose may have moved in the two frames before.
    Vec3 torso = f->stickManAnimation->torso->localPosition();
    Frames(30);
    EXPECT_EQ(f->stickManAnimation->torso->localPosition().y, torso.y);
    // 70 frames in all are 1.17 s, past the one second of ice, so breathing must have set in
    // again.
    Frames(40);
    EXPECT_NE(f->stickManAnimation->torso->localPosition().y, torso.y);
}

TEST_F(StickManRules, ASecondShieldRestartsItsTime) {
    TestFighter* f = Fighter("player", true, DirectionFire::Right);
    // The shield counts from the latest item. The second comes at 3 s and so ends at 8 s; the
    // checks at 5.5 s and 7.5 s fall after the first one's 5 s, and the last falls at about 8.2 s.
    f->GetShieldItem(5, true);
    EXPECT_TRUE(f->isShield);
    EXPECT_TRUE(f->effectShield->activeSelf());
    Frames(180); // 3 s
    f->GetShieldItem(5, true);
    Frames(150); // 5.5 s from the first
    EXPECT_TRUE(f->isShield);
    Frames(120); // 7.5 s: 4.5 s into the second
    EXPECT_TRUE(f->isShield);
    Frames(40);
    EXPECT_FALSE(f->isShield);
    EXPECT_FALSE(f->effectShield->activeSelf());
}

TEST_F(StickManRules, ItemsArePaidFromStockOrWithGold) {
    // Stock is used before gold: with 2 shields and 500 gold one shield goes and the gold stays.
    // With no stock either item costs 100 gold, so 250 leaves 150, exactly 100 is enough, and 99
    // buys nothing and costs nothing.
    struct Case {
        bool heal;
        int stock, gold;
        bool works;
        int stockAfter, goldAfter;
    } cases[] = {{true, 1, 0, true, 0, 0},      {true, 0, 99, false, 0, 99},  {true, 0, 100, true, 0, 0},
                 {false, 2, 500, true, 1, 500}, {false, 0, 99, false, 0, 99}, {false, 0, 250, true, 0, 150}};
    for (const Case& c : cases) {
        GameController& gc = stage->state;
        (c.heal ? gc.heal : gc.shield) = c.stock;
        gc.gold = c.gold;
        // The saved state lasts for the whole test, so the use counts go back to zero for each
        // case.
        PlayerPrefs::SetInt(GPV::countUseHeal, 0);
        PlayerPrefs::SetInt(GPV::countUseShield, 0);
        TestFighter* f = Fighter("player", true, DirectionFire::Right);
        // Low health makes a heal visible, and shows a refused one by staying at 2.
        f->curHp = 2;
        if (c.heal)
            f->GetHealItem(false);
        else
            f->GetShieldItem(5, false);
        const char* line = c.heal ? "heal" : "shield";
        EXPECT_EQ(c.heal ? gc.heal : gc.shield, c.stockAfter) << line << c.stock << "/" << c.gold;
        EXPECT_EQ(gc.gold, c.goldAfter) << line;
        if (c.heal) {
            EXPECT_FLOAT_EQ(f->curHp, c.works ? f->hp : 2);
            EXPECT_EQ(PlayerPrefs::GetInt(GPV::countUseHeal), c.works ? 1 : 0);
        } else {
            EXPECT_EQ(f->isShield, c.works);
            EXPECT_EQ(PlayerPrefs::GetInt(GPV::countUseShield), c.works ? 1 : 0);
        }
        // Only the purse that paid is compared with the saved state: the stock here, the gold
        // below. A refused item is checked in memory alone.
        if (c.works && c.stock > 0) {
            EXPECT_EQ(PlayerPrefs::GetInt(c.heal ? GPV::heal : GPV::shield), c.stockAfter);
        }
        if (c.works && c.stock == 0) {
            EXPECT_EQ(PlayerPrefs::GetInt(GPV::gold), c.goldAfter);
        }
        Destroy(f->gameObject());
        Frames(1);
    }
}

TEST_F(StickManRules, NoItemForTheDead) {
    stage->state.heal = 3;
    TestFighter* f = Fighter("player", true, DirectionFire::Right);
    // 100 damage kills outright, and the heal stock of 3 must then stay whole. The shield is asked
    // for with its other flag set, and that doesn't get round the rule either.
    f->GetHit(100, "Torso", nullptr, nullptr, 0);
    ASSERT_TRUE(f->isDie);
    f->GetHealItem(false);
    f->GetShieldItem(5, true);
    EXPECT_EQ(stage->state.heal, 3);
    EXPECT_LE(f->curHp, 0);
    EXPECT_FALSE(f->isShield);
}

TEST_F(StickManRules, HealthBarAnimationOnlyLowersInTenths) {
    TestFighter* f = Fighter();
    f->hp = 10;
    f->SpawnHealthBar();
    ASSERT_TRUE(f->healthBar);
    EXPECT_FLOAT_EQ(f->healthBar->fillAmount, 1);
    f->curHp = 8;
    // Without animation the bar goes straight to its value, 0.8.
    f->SetHealthBar(false);
    f->curHp = 3.5f;
    f->SetHealthBar(true);
    // The first tenth comes off inside the call, so the fill is read once before any step.
    std::vector<float> seen{f->healthBar->fillAmount};
    for (int i = 0; i < 5; ++i) {
        Steps(1);
        seen.push_back(f->healthBar->fillAmount);
    }
    // From 0.8 towards 3.5 / 10 = 0.35 in tenths. The last move, from 0.4, is cut to 0.05 so that
    // the bar doesn't pass its goal, and then it rests.
    const float want[] = {0.7f, 0.6f, 0.5f, 0.4f, 0.35f, 0.35f};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(seen[static_cast<size_t>(i)], want[i], 1e-5f) << i;
    // A rise is never animated.
    f->curHp = 9;
    f->SetHealthBar(true);
    Steps(3);
    EXPECT_NEAR(f->healthBar->fillAmount, 0.35f, 1e-5f);
    // The bar sits three units under the body root.
    Vec3 root = f->bodyRoot()->position();
    Vec3 bar = f->healthBarObject->transform()->position();
    EXPECT_NEAR(bar.x, root.x, 1e-5f);
    EXPECT_NEAR(bar.y, root.y - 3, 1e-5f);
}

TEST_F(StickManRules, BombKillsOnceAndABossShowsItsDamage) {
    TestFighter* boss = Fighter("boss");
    boss->isBoss = true;
    boss->hp = boss->curHp = 5;
    hud->texts.clear();
    // A boss shows a bomb's damage tenfold, as enemies do for arrow hits, while an ordinary enemy
    // shows no number for a bomb.
    boss->GetBomb(2);
    ASSERT_EQ(hud->texts.size(), 1u);
    EXPECT_EQ(hud->texts[0].text, "-20");
    EXPECT_FLOAT_EQ(boss->curHp, 3);
    boss->GetBomb(4);
    EXPECT_TRUE(boss->isDie);
    TestFighter* enemy = Fighter();
    hud->texts.clear();
    enemy->GetBomb(1);
    EXPECT_TRUE(hud->texts.empty());
}

TEST_F(StickManRules, PatrolStaysWithinItsBounds) {
    TestFighter* f = Fighter();
    f->isMove = true;
    f->speed = 3;
    // These two vectors keep their bounds for y in the second component.
    float lo = f->minXAndMinY.y, hi = f->maxXAndMaxY.y;
    float minSeen = 1e9f, maxSeen = -1e9f;
    // 400 frames at speed 3 are 20 units of travel, meant to be enough to meet the bounds more
    // than once.
    for (int i = 0; i < 400; ++i) {
        Frames(1);
        float y = f->bodyRoot()->position().y;
        minSeen = std::min(minSeen, y);
        maxSeen = std::max(maxSeen, y);
    }
    // The fighter may pass a bound by one frame's move before it turns, 3 / 60 = 0.05 here, so
    // both limits are widened by that much.
    float step = 3.0f / 60;
    EXPECT_GE(minSeen, lo - step - 1e-4f);
    EXPECT_LE(maxSeen, hi + step + 1e-4f);
    EXPECT_GT(maxSeen, hi - 0.1f); // it did turn at the top
    // The dead stay where they fell.
    f->GetHit(100, "Torso", nullptr, nullptr, 0);
    float y = f->bodyRoot()->position().y;
    Frames(20);
    EXPECT_EQ(f->bodyRoot()->position().y, y);
}

TEST_F(StickManRules, DeathDropsTheBowAndFreesTheRagdoll) {
    for (DirectionFire dir : {DirectionFire::Left, DirectionFire::Right}) {
        TestFighter* f = Fighter("enemy", false, dir);
        BowScript* bow = stage->GiveBow(f, combat_test::PlainBow(), 3);
        // Freezing first shows that death also lifts a freeze: its 5 s are far from over when the
        // killing hit lands.
        f->GetIceArrow(5);
        Steps(5);
        // A living fighter's parts are locked in place and moved by the animation; death takes the
        // locks off and leaves them to the physics.
        for (Rigidbody2D* b : f->bodyPart) EXPECT_EQ(b->constraints(), RigidbodyConstraints2D::FreezeAll);
        float torsoY = f->torsoBody()->position().y;
        f->GetHit(100, "Head", nullptr, nullptr, 0);
        EXPECT_TRUE(f->isDie);
        EXPECT_FALSE(f->isFreeze); // thawed to fall
        for (Rigidbody2D* b : f->bodyPart) EXPECT_EQ(b->constraints(), RigidbodyConstraints2D::None);
        Steps(10);
        EXPECT_FALSE(bow->drawingBow);
        Steps(90);
        EXPECT_LT(f->torsoBody()->position().y, torsoY - 1.0f);
        // The joints hold the figure together as it falls.
        std::vector<HingeJoint2D*> joints;
        f->gameObject()->GetComponentsInChildren(joints);
        // The joints are counted so that the loop below can't pass by finding none.
        EXPECT_EQ(joints.size(), 11u);
        for (HingeJoint2D* j : joints) {
            EXPECT_TRUE(j->isBuilt());
            // The two anchors of a hinge are the same point on each of its bodies. A gap of 0.1 or
            // more would mean that the limb has pulled loose.
            EXPECT_LT(Distance(j->worldAnchor(), j->worldConnectedAnchor()), 0.1f) << j->gameObject()->name;
        }
        // No part flew off.
        for (Rigidbody2D* b : f->bodyPart)
            EXPECT_LT(Distance(b->position(), f->torsoBody()->position()), 4.0f) << b->gameObject()->name;
        Destroy(f->gameObject());
        Frames(1);
    }
}

TEST_F(StickManRules, ADeadFighterLandsOnItsOwnLedge) {
    TestFighter* f = Fighter();
    f->transform()->SetPosition({10, -0.6f, 0}); // the middle row, well above the ground
    Frames(2);
    f->GetHit(100, "Torso", nullptr, nullptr, 0);
    // A push to the side tips the body over, so it has to come to rest on the ledge and not just
    // sink where it stood.
    f->torsoBody()->AddForce({-2, 0}, ForceMode2D::Impulse);
    Steps(150);
    // The height of the soles: the ankle above the fighter's root, less half a limb's width. Parts
    // may lie up to 0.3 below it, but one that missed the ledge would be much lower.
    float ledgeTop = -0.6f + CombatData::Get().rig.ankleY - CombatData::Get().rig.limbWidth * 0.5f;
    for (Rigidbody2D* b : f->bodyPart) EXPECT_GT(b->position().y, ledgeTop - 0.3f) << b->gameObject()->name;
    // The torso must end less than half a unit above the root, so a body left standing fails here.
    EXPECT_LT(f->torsoBody()->position().y, -0.6f + 0.5f) << "it fell";
}

TEST_F(StickManRules, RemovalReturnsStuckArrowsAndTheBarToThePool) {
    TestFighter* f = Fighter("player", true, DirectionFire::Right);
    f->transform()->SetPosition({-8, -2.6f, 0});
    f->SpawnHealthBar();
    Frames(2);
    // Shot leftwards from x = -3 at the fighter at x = -8. Ten steps are enough for it to hit and
    // stick.
    Arrow* a = stage->Launch({-3, -1.9f}, {-40, 0}, OwnArrow::Enemy, 0, 1);
    Steps(10);
    ASSERT_TRUE(a->transform()->IsChildOf(f->transform()));
    // These references turn null when their object is destroyed, which lets the checks below tell
    // a pooled object from a destroyed one.
    Ref<GameObject> bar = f->healthBarObject;
    Ref<Arrow> arrow = a;
    Ref<TestFighter> fighter = f;
    Pool& pool = stage->manager->pool();
    // Counted after the arrow has stuck, so the one extra free arrow can only be this one coming
    // back.
    int freeArrows = pool.FreeCount(Arrow::kPrefab);
    // The arrow hangs under the fighter in the scene, so it has to be taken off before the fighter
    // is destroyed or it would go too.
    f->RemoveFromStage();
    Frames(1);
    EXPECT_FALSE(fighter);
    EXPECT_EQ(pool.FreeCount(Arrow::kPrefab), freeArrows + 1);
    ASSERT_TRUE(arrow);
    EXPECT_FALSE(arrow->gameObject()->activeSelf());
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->activeSelf());
}

} // namespace
} // namespace fighter_test
