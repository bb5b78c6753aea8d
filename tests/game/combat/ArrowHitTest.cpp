// What an arrow's touch does: who wounds whom, head and body, fire, ice and
// bomb, the ground, shields, helmets, gifts, teleport zones, opposing arrows,
// the stuck clock, leaving the view, and thin limbs at speed.
#include "CombatFixture.h"
#include "engine/draw/ParticleSystem.h"
#include "game/combat/CombatEffects.h"

namespace combat_test {
namespace {

constexpr float kTorsoY = -5 + 0.8f; // the stand-ins' hips stand at y = -5

// Shots start at x = 0 by default, between the player at -10 and the enemy at 5, so a shot to the
// right meets the enemy and leaves the player out of it. A negative speed fires to the left.
struct HitStage : CombatStage {
    FakeFighter* enemy;
    FakeFighter* player;
    explicit HitStage(Mode mode = Mode::Endless) : CombatStage(mode) {
        enemy = Fighter({5, -5}, DirectionFire::Left, false);
        player = Fighter({-10, -5}, DirectionFire::Right, true, 1);
        Frames(1);
    }
    // A flat, gravity-free shot from the left at height y.
    Arrow* Shoot(float y, OwnArrow own, int id = 0, float x = 0, float speed = 20) {
        Arrow* a = Launch({x, y}, {speed, 0}, own, id);
        // Without a fall, the launch height is also the height of the touch: kTorsoY is -4.2 and
        // meets the torso, while -3 meets the head.
        a->gravity = 0;
        return a;
    }
    // An arrow that sticks in the torso becomes a child of this transform, which is how the tests
    // tell where it ended.
    Transform* TorsoOf(StickMan* s) { return s->torsoBody()->transform(); }
};

// Sticking and wounding are checked apart because an arrow can be held by a body without hurting
// it, as with the player's own arrow in Endless mode or a body already dead.
TEST(ArrowHit, WhoseArrowWoundsWhom) {
    struct Case {
        const char* name;
        Mode mode;
        OwnArrow own;
        bool atPlayer, dead, jumping;
        bool sticks, wounds;
    };
    const Case cases[] = {
        {"player's arrow in an enemy", Mode::Endless, OwnArrow::Player, false, false, false, true, true},
        {"enemy's arrow passes enemies", Mode::Endless, OwnArrow::Enemy, false, false, false, false, false},
        {"enemy's arrow in the player", Mode::Endless, OwnArrow::Enemy, true, false, false, true, true},
        {"own arrow sticks unhurting in the campaign", Mode::Endless, OwnArrow::Player, true, false, false,
         true, false},
        {"any player's arrow wounds in two-player", Mode::PvP, OwnArrow::Player, true, false, false, true,
         true},
        {"a dead body takes the arrow, not the damage", Mode::Endless, OwnArrow::Player, false, true, false,
         true, false},
        {"a boss still entering lets it through", Mode::Endless, OwnArrow::Player, false, false, true, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new stage for each row keeps recorded hits and stuck arrows from carrying over into
        // the next.
        HitStage s(c.mode);
        FakeFighter* target = s.enemy;
        if (c.atPlayer) {
            // Put the player where the shot goes.
            s.player->transform()->SetPosition({5, -5, 0});
            // The enemy also starts at x = 5 and could take the shot meant for the player, so it
            // is moved out of that place.
            s.enemy->transform()->SetPosition({12, -5, 0});
            target = s.player;
        }
        target->isDie = c.dead;
        target->isJump = c.jumping;
        Arrow* a = s.Shoot(kTorsoY, c.own);
        s.Steps(20);
        // The flag also drops when an arrow leaves the view, so the parent checked below is what
        // shows that it really stuck in the body.
        EXPECT_EQ(!a->isFly, c.sticks);
        EXPECT_EQ(target->hits.size(), c.wounds ? 1u : 0u);
        if (c.sticks) {
            EXPECT_EQ(a->transform()->parent(), s.TorsoOf(target));
            EXPECT_EQ(a->countCollider, 1);
            EXPECT_TRUE(a->isReset);
            // Out of the simulation, the arrow is carried along as the torso's child instead of
            // being moved by physics.
            EXPECT_FALSE(a->rigid->simulated());
        }
        if (c.wounds) {
            EXPECT_EQ(target->hits[0].part, "Torso");
            EXPECT_FLOAT_EQ(target->hits[0].damage, 2);
            EXPECT_TRUE(target->hits[0].bodyEffect);
            EXPECT_FALSE(target->hits[0].headEffect);
        }
    }
}

// The shot flies at y = -3, 1.2 above the torso shots. The two effect flags come out the other way
// round from a torso hit, and a single record shows that the arrow did not go on to wound a second
// part.
TEST(ArrowHit, HeadGetsTheHeadEffect) {
    HitStage s;
    s.Shoot(-5 + 2.0f, OwnArrow::Player);
    s.Steps(20);
    ASSERT_EQ(s.enemy->hits.size(), 1u);
    EXPECT_EQ(s.enemy->hits[0].part, "Head");
    EXPECT_TRUE(s.enemy->hits[0].headEffect);
    EXPECT_FALSE(s.enemy->hits[0].bodyEffect);
}

TEST(ArrowHit, ADeadRagdollIsPushedByTheArrow) {
    HitStage s;
    s.enemy->isDie = true;
    // With its constraints lifted the torso can be moved, and with gravity off nothing but the
    // arrow should give it speed. The bound of 10 below is far under the expected 50, which leaves
    // room for losses.
    s.enemy->torsoBody()->SetConstraints(RigidbodyConstraints2D::None);
    s.enemy->torsoBody()->SetGravityScale(0);
    s.Shoot(kTorsoY, OwnArrow::Player);
    s.Steps(20);
    EXPECT_GT(s.enemy->torsoBody()->velocity().x, 10); // 2.5 × 20 on a body of mass 1
}

TEST(ArrowHit, FireIceAndBombActOnALivingFighter) {
    {
        HitStage s;
        // The flag is set on the returned arrow before any step runs, so it is in place when the
        // touch happens.
        s.Shoot(kTorsoY, OwnArrow::Player)->isFireArrow = true;
        s.Steps(20);
        EXPECT_EQ(s.enemy->hits.size(), 1u);
        EXPECT_GT(s.enemy->burnCount(), 0);
        EXPECT_FALSE(s.enemy->isFreeze);
    }
    {
        HitStage s;
        Arrow* a = s.Shoot(kTorsoY, OwnArrow::Player);
        a->isIceArrow = true;
        s.Steps(20);
        EXPECT_TRUE(s.enemy->isFreeze);
        // Ice must freeze without burning, the reverse of the fire case above.
        EXPECT_EQ(s.enemy->burnCount(), 0);
    }
    {
        HitStage s;
        Arrow* a = s.Shoot(kTorsoY, OwnArrow::Player);
        a->isBombArrow = true;
        s.Steps(20);
        ASSERT_EQ(s.enemy->bombs.size(), 1u);
        EXPECT_FLOAT_EQ(s.enemy->bombs[0], 2);
        // One entry in the fighter's list and a count of one on the arrow show a single blast,
        // although stepping goes on after the touch.
        EXPECT_EQ(a->bombCount, 1);
    }
    {
        HitStage s; // a dead body takes no fire
        s.enemy->isDie = true;
        s.Shoot(kTorsoY, OwnArrow::Player)->isFireArrow = true;
        s.Steps(20);
        EXPECT_EQ(s.enemy->burnCount(), 0);
    }
}

TEST(ArrowHit, GroundHoldsItUntilTheStuckTimeThenThePoolTakesIt) {
    HitStage s;
    // Launched directly rather than through Shoot, so gravity is left as it is. The steep path
    // comes down between the two fighters and meets the ground first.
    Arrow* a = s.Launch({-2, -4}, {2, -10}, OwnArrow::Player);
    s.Steps(25);
    ASSERT_FALSE(a->isFly);
    EXPECT_EQ(a->transform()->parent(), s.ground->transform());
    EXPECT_TRUE(a->gameObject()->activeSelf());
    // Turns the stuck time into physics steps. The cast drops any fraction, so a quotient of
    // 149.99 would give 149; the two extra steps make up for that.
    s.Steps(static_cast<int>(a->timeReset / Time::fixedDeltaTime) + 2);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_EQ(s.manager->pool().FreeCount(Arrow::kPrefab), 1);
}

TEST(ArrowHit, LeavingTheViewSendsItBack) {
    HitStage s;
    // Starts beyond the enemy and well above it, so nothing is in the way. The 9 units from 10 to
    // 19 take 0.15 s at 60 units a second.
    Arrow* a = s.Shoot(5, OwnArrow::Player, 0, 10, 60);
    s.Steps(10); // x passes width + 3 = 19
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_FALSE(a->isFly);
}

TEST(ArrowHit, ShieldStopsOthersArrowsOnly) {
    HitStage s;
    GameObject* shield = Instantiate(CombatEffects::kShield, s.enemy->transform());
    shield->transform()->SetPosition({5, -3.5f, 0});
    shield->GetComponent<Shield>()->stickMan = s.enemy;
    // Matches the id of the first shot below, which makes that arrow the shield owner's. The
    // second shot has id 1 but is otherwise of the same kind, so the id is what sets them apart.
    s.enemy->ID = 2;
    Arrow* own = s.Shoot(kTorsoY, OwnArrow::Player, 2, -4);
    Arrow* other = s.Shoot(kTorsoY + 1, OwnArrow::Player, 1, -4);
    s.Steps(12);
    EXPECT_FALSE(other->gameObject()->activeSelf()); // back to the pool, no damage
    EXPECT_TRUE(CombatEffects::Particles(shield->transform()->GetChild(0)->gameObject())->isPlaying());
    s.Steps(10);
    EXPECT_FALSE(own->isFly); // went through the shield into the torso
    // The one hit belongs to the owner's arrow; the stopped one added none.
    EXPECT_EQ(s.enemy->hits.size(), 1u);
}

TEST(ArrowHit, HelmetHoldsItsCountThenFalls) {
    HitStage s;
    GameObject* helmet = s.world.CreateObject("Helmet", s.enemy->headParent);
    helmet->tag = "Helmet";
    helmet->layer = 8;
    helmet->transform()->SetLocalPosition({0, 0.2f, 0});
    // Frozen while worn. The constraints read at the end of the test show whether the helmet was
    // let go.
    helmet->AddComponent<Rigidbody2D>()->SetConstraints(RigidbodyConstraints2D::FreezeAll);
    helmet->AddComponent<CircleCollider2D>()->SetRadius(0.55f);
    auto* h = helmet->AddComponent<Helmet>();
    h->stickMan = s.enemy;
    h->countBlockArrow = 2;
    const float y = -5 + 2.2f;
    for (int shot = 1; shot <= 3; ++shot) {
        SCOPED_TRACE(shot);
        // Slow, so the helmet's edge is met a step before the head's.
        Arrow* a = s.Shoot(y, OwnArrow::Player, 0, 2, 5);
        s.Steps(24);
        EXPECT_FALSE(a->isFly);
        EXPECT_EQ(a->transform()->parent(), helmet->transform());
        // The count goes 1, 0, 0 over the three shots: the third still sticks in the helmet, and
        // the count must not fall below zero.
        EXPECT_EQ(h->countBlockArrow, std::max(0, 2 - shot));
    }
    EXPECT_TRUE(s.enemy->hits.empty());
    // It has moved from the head's parent to the fighter itself, so it no longer follows the head.
    EXPECT_EQ(helmet->transform()->parent(), s.enemy->transform());
    EXPECT_EQ(helmet->GetComponent<Rigidbody2D>()->constraints(), RigidbodyConstraints2D::None);
    // The computer's own arrows pass their own helmets.
    Arrow* theirs = s.Shoot(y, OwnArrow::Enemy, 0, 8, -20);
    s.Steps(12);
    EXPECT_TRUE(theirs->isFly);
}

// Counts the calls an opened gift receives, so a second opening would show as 2.
struct GiftLog : GiftTarget {
    int opened = 0;
    void OnGiftExplosion() override { ++opened; }
};

TEST(ArrowHit, GiftsAndTeleportZonesHearOnlyPlayersArrows) {
    HitStage s;
    GameObject* gift = s.world.CreateObject("gift");
    gift->tag = "Gift";
    gift->transform()->SetPosition({2, 3, 0});
    gift->AddComponent<BoxCollider2D>()->SetSize({1, 1});
    auto* log = gift->AddComponent<GiftLog>();
    GameObject* zone = s.world.CreateObject("zone");
    zone->tag = "CheckTeleport";
    zone->transform()->SetPosition({2, 0, 0});
    auto* box = zone->AddComponent<BoxCollider2D>();
    box->SetSize({1, 1});
    // As a trigger the zone reports the touch without pushing, so the arrow can be counted and
    // still be flying afterwards.
    box->SetTrigger(true);
    zone->AddComponent<CheckTeleport>();

    // The enemy's arrow and the player's take the same line through the gift, yet it must open
    // once. The third flies lower, at y = 0, through the zone.
    Arrow* theirs = s.Shoot(3, OwnArrow::Enemy, 0, -2);
    Arrow* mine = s.Shoot(3, OwnArrow::Player, 1, -2);
    Arrow* through = s.Shoot(0, OwnArrow::Player, 1, -2);
    s.Steps(12);
    EXPECT_EQ(log->opened, 1);
    EXPECT_FALSE(mine->gameObject()->activeSelf());
    EXPECT_TRUE(theirs->isFly);
    EXPECT_EQ(s.manager->bossTeleportCount, 1);
    EXPECT_TRUE(through->isFly);
}

TEST(ArrowHit, OpposingArrowsKnockEachOtherAndFlyOn) {
    HitStage s;
    // These two close a gap of 12 at 40 units a second and meet near x = 0 after 0.3 s. The
    // friendly arrow follows half a unit behind the first, to show that its own side does not stop
    // it.
    Arrow* mine = s.Shoot(2, OwnArrow::Player, 1, -6, 20);
    Arrow* theirs = s.Shoot(2, OwnArrow::Enemy, 0, 6, -20);
    Arrow* friendly = s.Shoot(2.05f, OwnArrow::Player, 1, -6.5f, 20);
    s.Steps(20);
    EXPECT_TRUE(mine->isFly);
    EXPECT_TRUE(theirs->isFly);
    EXPECT_GT(theirs->rigid->velocity().Length(), 1); // 0.75 × the other's velocity
    EXPECT_GT(mine->rigid->velocity().Length(), 1);
    EXPECT_TRUE(friendly->isFly);
}

TEST(ArrowFlight, TurnsAlongItsFlightEitherWay) {
    for (Vec2 v : {Vec2{12, 9}, Vec2{-12, 9}, Vec2{-8, -3}}) {
        SCOPED_TRACE(v.x);
        CombatStage s;
        Arrow* a = s.Launch({0, 0}, v, OwnArrow::Player);
        s.Frames(3);
        Vec2 along = a->TipPosition().xy() - a->transform()->position().xy();
        // Gravity bends the path, so the arrow's direction is compared with its present speed and
        // not with the launch velocity.
        Vec2 now{a->horizontalSpeed, a->verticalSpeed};
        // The cross product over both lengths is the sine of the angle between them, which is also
        // zero for an arrow flying backwards. The dot product below rules that out: pointing (-4,
        // -3) while flying (12, 9) gives a cross of 0 but a dot of -75.
        EXPECT_NEAR((along.x * now.y - along.y * now.x) / (along.Length() * now.Length()), 0, 1e-3f);
        EXPECT_GT(along.x * now.x + along.y * now.y, 0);
    }
}

TEST(ArrowHit, FastArrowDoesNotSkipAThinLimb) {
    // The run without the sweep proves that this start and speed really do jump the arm. If either
    // is changed, the arrow may land on the arm by chance and that half fails.
    for (bool sweep : {true, false}) {
        SCOPED_TRACE(sweep ? "swept" : "not swept");
        HitStage s;
        // The 0.1-wide forearm stands at x = 4.1; at 80 units/s the arrow's box
        // lands before it on one step and past it on the next.
        Arrow* a = s.Shoot(-6, OwnArrow::Player, 0, 0.9f, 80);
        a->rigid->continuousSweep = sweep;
        s.Steps(4);
        if (sweep) {
            ASSERT_EQ(s.enemy->hits.size(), 1u);
            EXPECT_EQ(s.enemy->hits[0].part, "R_ArmLower");
            EXPECT_FALSE(a->isFly);
        } else {
            EXPECT_TRUE(s.enemy->hits.empty()); // the case the sweep is for
        }
    }
}

TEST(ArrowHit, ANewArrowsBloodWaitsForAHit) {
    HitStage s;
    // Launched at rest in the open air, away from both fighters, so no touch can set off the
    // blood.
    Arrow* a = s.Launch({-2, 4}, {0, 0}, OwnArrow::Player);
    ASSERT_TRUE(a->effectBloodBody && a->effectBloodHead);
    s.Steps(3);
    for (ParticleSystem* blood : {a->effectBloodBody, a->effectBloodHead}) {
        EXPECT_FALSE(blood->isPlaying());
        EXPECT_EQ(blood->particleCount(), 0) << "no spray where nothing was hit";
    }
}

TEST(ArrowHit, AStuckArrowLeavesPhysicsAndHitsAgainWhenTakenBack) {
    HitStage s;
    Arrow* a = s.Shoot(kTorsoY, OwnArrow::Player);
    s.Steps(1);
    // Taken after one step, while the arrow is in flight, so that its own body is part of the
    // count.
    const int flying = s.physics.bodyCount();
    s.Steps(20);
    ASSERT_EQ(s.enemy->hits.size(), 1u);
    ASSERT_TRUE(a->isReset);
    EXPECT_EQ(s.physics.bodyCount(), flying - 1) << "stuck: nothing of it left in Box2D";
    EXPECT_EQ(s.physics.triggerPairCount(), 0);
    a->ResetToPool();
    s.Steps(1);
    Arrow* again = s.Shoot(kTorsoY, OwnArrow::Player);
    // Being the same object is what gives the second hit its meaning: a body taken out of physics
    // has to come back into it.
    ASSERT_EQ(again, a) << "the pool hands the same arrow back";
    s.Steps(20);
    EXPECT_EQ(s.enemy->hits.size(), 2u);
    EXPECT_EQ(again->transform()->parent(), s.TorsoOf(s.enemy));
}

TEST(ArrowHit, BloodIsShownForTheHitThatUsesItAndHiddenOnceSpent) {
    HitStage s;
    Arrow* a = s.Shoot(kTorsoY, OwnArrow::Player);
    GameObject* body = a->effectBloodBody->gameObject();
    GameObject* head = a->effectBloodHead->gameObject();
    EXPECT_FALSE(body->activeSelf());
    EXPECT_FALSE(head->activeSelf());
    s.Steps(20);
    ASSERT_EQ(s.enemy->hits.size(), 1u);
    EXPECT_TRUE(body->activeSelf()) << "the torso's hit sprays the body's blood";
    EXPECT_FALSE(head->activeSelf());
    // Started by hand so that particles are surely in the air when the arrow is next prepared.
    a->effectBloodBody->Play();
    s.Steps(5);
    a->OnPreStart(0); // taken again while its blood still flies: the spray goes on
    EXPECT_TRUE(body->activeSelf());
    EXPECT_GT(a->effectBloodBody->particleCount(), 0);
    // Long enough for the particles to die out. The same call that left the spray alone above must
    // now hide it.
    s.Steps(120);
    a->OnPreStart(0);
    EXPECT_FALSE(body->activeSelf()) << "spent";
}

} // namespace
} // namespace combat_test
