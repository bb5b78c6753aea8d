// The five firing families: how many arrows leave when, with which speeds,
// what is counted, when the bow can be drawn again, and the arrows' effects.
#include <algorithm>
#include <cmath>

#include "CombatFixture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/state/GamePlayVariable.h"

namespace combat_test {
namespace {

enum class Family { One, TwoTogether, TwoDiscrete, ThreeTogether, ThreeDiscrete };

// Sets at most one family flag; One leaves all four false. The spacing of 0.3 and the angle step
// of 2 are filled in for every family, so a case differs only in its flags. With addItem false the
// family flag stays set, which is how the tests show that the item switch overrules the family.
BowTemplate FamilyBow(Family f, bool addItem = true) {
    BowTemplate t = PlainBow();
    t.isAddItem = addItem;
    t.isDoubleArrowTogether = f == Family::TwoTogether;
    t.isDoubleArrowDiscrete = f == Family::TwoDiscrete;
    t.isTrippleArrowTogether = f == Family::ThreeTogether;
    t.isTrippleArrowDiscrete = f == Family::ThreeDiscrete;
    t.diffYToTrippleArrow = 0.3f;
    t.diffAngleToTrippleArrow = 2;
    return t;
}

// The record of one release followed for 30 frames. inFlight is cumulative: it counts distinct
// arrows seen flying so far, so it does not fall when one lands. Its index is the frame number,
// with 0 being the moment of release before any frame has run.
struct Volley {
    std::vector<int> inFlight; // after each frame from the release on
    int framesToRedraw = -1;   // frames until canFire is back
    std::vector<float> vy;     // vertical launch speeds in launch order
    std::vector<float> vx;
    int counted = 0;
    bool rearmed = false;
};

// An arrow must be active in the hierarchy as well as flagged as flying, so one switched off in
// the pool is not counted whatever its flags say.
std::vector<Arrow*> FlyingArrows(World& w) {
    std::vector<Arrow*> out;
    for (auto& o : w.objects())
        if (o->activeInHierarchy())
            if (auto* a = o->GetComponent<Arrow>(); a && a->isFly) out.push_back(a);
    return out;
}

// Draws and fires once, then watches for 30 frames, half a second, well past the slowest family's
// 18. The owner must be able to fire and the bow must hold its arrows beforehand. Counters are
// compared with their values before the shot, so earlier shots do not matter.
Volley Release(CombatStage& s, BowScript* bow, StickMan* owner, Vec3 diff) {
    Volley v;
    int before = PlayerPrefs::GetInt(GamePlayVariable::arrowShootedCount, 0);
    int beforeRun = s.state.countArrow;
    std::vector<Arrow*> seen;
    auto collect = [&] {
        for (Arrow* a : FlyingArrows(s.world))
            if (std::find(seen.begin(), seen.end(), a) == seen.end()) {
                // An arrow's speeds are taken once, on first sight. Reading them again later would
                // mix the launch speed with what gravity has done to it since.
                seen.push_back(a);
                v.vx.push_back(a->horizontalSpeed);
                v.vy.push_back(a->verticalSpeed);
            }
        v.inFlight.push_back(static_cast<int>(seen.size()));
    };
    // There is no touch input here, so the draw is set up by hand: the flag first, then one draw
    // step with the full pull, then the release with the same pull.
    bow->drawingBow = true;
    bow->ContinueBowDraw(diff, false);
    bow->FireArrow(diff, false);
    EXPECT_FALSE(owner->canFire);
    // Sampling before the first frame shows what FireArrow launches within the call itself. The
    // together families must already have all their arrows away at this point.
    collect();
    for (int f = 1; f <= 30; ++f) {
        s.Frames(1);
        collect();
        // Keeps the first frame on which the bow can be drawn again; -1 remains if that does not
        // happen within the 30 frames.
        if (v.framesToRedraw < 0 && owner->canFire) v.framesToRedraw = f;
    }
    v.counted = PlayerPrefs::GetInt(GamePlayVariable::arrowShootedCount, 0) - before;
    // The run's own arrow counter must move in step with the saved one for a player and stay still
    // for a computer fighter.
    EXPECT_EQ(s.state.countArrow - beforeRun, owner->isPlayer ? v.counted : 0);
    v.rearmed = bow->currentArrow && !bow->currentArrow->isFly;
    return v;
}

// Arrows of a discrete family leave 0.1 s apart, and the bow is free 0.1 s after the last one.
// Three discrete arrows leave at frames 0, 6 and 12, so the redraw comes at frame 18; a together
// family is done after frame 6.
TEST(FiringPattern, EachFamilyReleasesItsArrowsOnTime) {
    struct Case {
        const char* name;
        Family family;
        bool addItem;
        std::vector<int> atFrames; // arrows away at frames 0, 6 and 12 (0, 0.1 s, 0.2 s)
        int redraw;                // frames of 1/60 s
        std::vector<float> vyOffsets;
    };
    const Case cases[] = {
        {"one arrow", Family::One, true, {1, 1, 1}, 6, {0}},
        {"two together", Family::TwoTogether, true, {2, 2, 2}, 6, {0, -3}},
        {"two one after the other", Family::TwoDiscrete, true, {1, 2, 2}, 12, {0, 0}},
        {"three together", Family::ThreeTogether, true, {3, 3, 3}, 6, {0, 2, -2}},
        {"three one after the other", Family::ThreeDiscrete, true, {1, 2, 3}, 18, {0, 0, 0}},
        {"a family without items fires one", Family::ThreeTogether, false, {1, 1, 1}, 6, {0}},
    };
    const Vec3 diff{-3, -1, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new stage for each case keeps pooled arrows and run counters from leaking into the
        // next one.
        CombatStage s;
        FakeFighter* p = s.Fighter({-10, -5}, DirectionFire::Right, true, 1);
        BowTemplate t = FamilyBow(c.family, c.addItem);
        BowScript* bow = s.GiveBow(p, t);
        s.Frames(1);
        Volley v = Release(s, bow, p, diff);
        EXPECT_EQ(v.inFlight[0], c.atFrames[0]);
        EXPECT_EQ(v.inFlight[6], c.atFrames[1]);
        EXPECT_EQ(v.inFlight[12], c.atFrames[2]);
        // The last sample is frame 30, so this catches a stray extra arrow after frame 12.
        EXPECT_EQ(v.inFlight.back(), c.atFrames[2]);
        EXPECT_EQ(v.counted, c.atFrames[2]);
        EXPECT_EQ(v.framesToRedraw, c.redraw);
        EXPECT_TRUE(v.rearmed);
        EXPECT_TRUE(bow->isInitial);
        // Must stop the test on a mismatch, because the loop below indexes vyOffsets by the number
        // of arrows launched.
        ASSERT_EQ(v.vy.size(), c.vyOffsets.size());
        // The pull (-3, -1) has length 3.16, and times 6 gives a horizontal speed of 18.97. The
        // mirrored angle has a tangent of about -1/3, so vy0 is about 6.32. Three together then
        // leave at 6.32, 8.32 and 4.32, all with the same horizontal speed.
        float vy0 = -std::sqrt(10.0f) * 6 * std::tan(bow->LaunchAngle(diff, false));
        for (size_t i = 0; i < v.vy.size(); ++i) {
            EXPECT_NEAR(v.vy[i], vy0 + c.vyOffsets[i], 1e-3f) << "arrow " << i;
            EXPECT_FLOAT_EQ(v.vx[i], v.vx[0]) << "arrow " << i;
        }
    }
}

TEST(FiringPattern, ExtraArrowsLieOnTheStringAsTheirFamilySays) {
    // Must equal the diffYToTrippleArrow that FamilyBow sets; change both together.
    const float dy = 0.3f;
    {
        CombatStage s;
        BowTemplate t = FamilyBow(Family::ThreeTogether);
        BowScript* bow = s.GiveBow(s.Fighter({-10, -5}, DirectionFire::Right, true, 1), t);
        // The extra arrows hang on the middle one, so their local heights are measured from it and
        // they move along with it while the bow is drawn.
        EXPECT_EQ(bow->currentArrow1->transform()->parent(), bow->currentArrow->transform());
        EXPECT_FLOAT_EQ(bow->currentArrow1->transform()->localPosition().y, dy);
        EXPECT_FLOAT_EQ(bow->currentArrow2->transform()->localPosition().y, -dy);
    }
    {
        CombatStage s;
        BowTemplate t = FamilyBow(Family::TwoTogether);
        BowScript* bow = s.GiveBow(s.Fighter({-10, -5}, DirectionFire::Right, true, 1), t);
        // With two arrows the first moves up by half the spacing, 0.15, instead of staying in the
        // middle.
        EXPECT_FLOAT_EQ(bow->currentArrow->transform()->localPosition().y, dy / 2);
        EXPECT_FLOAT_EQ(bow->currentArrow1->transform()->localPosition().y, -dy);
        EXPECT_FALSE(bow->currentArrow2);
    }
    // Discrete arrows leave in turn along the same line, so the second lies exactly on the first
    // with no offset. The third slot is filled for the three-arrow family alone.
    for (Family f : {Family::TwoDiscrete, Family::ThreeDiscrete}) {
        CombatStage s;
        BowTemplate t = FamilyBow(f);
        BowScript* bow = s.GiveBow(s.Fighter({-10, -5}, DirectionFire::Right, true, 1), t);
        EXPECT_EQ(bow->currentArrow1->transform()->localPosition().SqrLength(), 0);
        EXPECT_EQ(static_cast<bool>(bow->currentArrow2), f == Family::ThreeDiscrete);
    }
}

// An arrow carries one effect at most, even when the bow has several flags set, and none when the
// bow's items are off.
TEST(FiringPattern, EffectsGoOnEveryArrowFireBeforeIceBeforeBomb) {
    struct Case {
        const char* name;
        bool fire, ice, bomb, addItem;
        bool wantFire, wantIce, wantBomb;
    };
    const Case cases[] = {
        {"fire", true, false, false, true, true, false, false},
        {"fire wins over ice", true, true, false, true, true, false, false},
        {"ice wins over bomb", false, true, true, true, false, true, false},
        {"bomb", false, false, true, true, false, false, true},
        {"no items, no effect", true, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CombatStage s;
        BowTemplate t = FamilyBow(Family::ThreeTogether, c.addItem);
        t.isFireArrow = c.fire;
        t.isIceArrow = c.ice;
        t.isBombArrow = c.bomb;
        BowScript* bow = s.GiveBow(s.Fighter({-10, -5}, DirectionFire::Right, true, 1), t);
        for (Arrow* a : {bow->currentArrow.get(), bow->currentArrow1.get(), bow->currentArrow2.get()}) {
            // An empty slot is passed over, so this loop does not prove that three arrows exist;
            // the test of their places on the string does that.
            if (!a) continue;
            EXPECT_EQ(a->isFireArrow, c.wantFire);
            EXPECT_EQ(a->isIceArrow, c.wantIce);
            EXPECT_EQ(a->isBombArrow, c.wantBomb);
            // The effect object may be absent on an arrow that has not needed it; absent and
            // switched off both count as not shown.
            EXPECT_EQ(a->effectFireArrow && a->effectFireArrow->activeSelf(), c.wantFire);
            EXPECT_EQ(a->effectIce && a->effectIce->activeSelf(), c.wantIce);
        }
    }
}

TEST(FiringPattern, PooledArrowsForgetThePreviousBowsEffects) {
    CombatStage s;
    BowTemplate fire = FamilyBow(Family::One);
    fire.isFireArrow = true;
    FakeFighter* p = s.Fighter({-10, -5}, DirectionFire::Right, true, 1);
    BowScript* bow = s.GiveBow(p, fire);
    Arrow* first = bow->currentArrow.get();
    s.Frames(1);
    bow->FireArrow({-3, 0, 0}, false);
    // Puts the flying arrow back early so that the re-arm, due 0.1 s after the shot, finds it in
    // the pool. Ten frames leave room for those six.
    first->ResetToPool();
    bow->isFireArrow = false; // the re-arm takes the same pooled object for a plain bow
    s.Frames(10);
    // Without the same object back on the bow, the checks below would pass on a fresh arrow and
    // prove nothing about clearing.
    ASSERT_EQ(bow->currentArrow.get(), first);
    EXPECT_FALSE(first->isFireArrow);
    EXPECT_FALSE(first->effectFireArrow && first->effectFireArrow->activeSelf());
}

// A computer fighter gets canFire back after its volley, but its bow stays empty until something
// else arms it. The saved arrow count belongs to players and must not move.
TEST(FiringPattern, ComputerBowsAreNotCountedNorRearmedByThemselves) {
    CombatStage s;
    FakeFighter* e = s.Fighter({10, -5}, DirectionFire::Left, false);
    BowTemplate t = FamilyBow(Family::TwoDiscrete);
    BowScript* bow = s.GiveBow(e, t, 3);
    s.Frames(1);
    int before = PlayerPrefs::GetInt(GamePlayVariable::arrowShootedCount, 0);
    bow->drawingBow = true;
    // The draw takes a direction and a force separately, while FireArrow takes their product, here
    // (3, -0.93). The pull is to the right, so the arrows fly left.
    bow->EnemyContinueBowDraw({1, std::tan(-0.3f), 0}, true, 3);
    bow->FireArrow(Vec3{1, std::tan(-0.3f), 0} * 3, true);
    // Twenty frames cover the second arrow at frame 6 and the end of the volley at frame 12.
    s.Frames(20);
    EXPECT_EQ(FlyingArrows(s.world).size(), 2u);
    EXPECT_EQ(PlayerPrefs::GetInt(GamePlayVariable::arrowShootedCount, 0), before);
    EXPECT_TRUE(e->canFire);
    EXPECT_FALSE(bow->currentArrow);
    for (Arrow* a : FlyingArrows(s.world)) {
        EXPECT_LT(a->horizontalSpeed, 0);
        EXPECT_FLOAT_EQ(a->damage, 3);
        EXPECT_EQ(a->ownArrow, OwnArrow::Enemy);
    }
}

TEST(FiringPattern, DeathMidVolleyDropsTheArrowsLeftOnTheBow) {
    CombatStage s;
    FakeFighter* p = s.Fighter({-10, -5}, DirectionFire::Right, true, 1);
    BowTemplate t = FamilyBow(Family::ThreeDiscrete);
    BowScript* bow = s.GiveBow(p, t);
    s.Frames(1);
    // Taken before the death, because the bow's own references are cleared by it.
    Arrow* second = bow->currentArrow1.get();
    Arrow* third = bow->currentArrow2.get();
    bow->FireArrow({-3, -1, 0}, false);
    // Death falls right after the first arrow has left, with the other two due at frames 6 and 12.
    // The flag is set before the bow is let go, so the running volley finds a dead owner.
    p->isDie = true;
    p->ReleaseBow();
    s.Frames(30);
    EXPECT_EQ(FlyingArrows(s.world).size(), 1u);
    for (Arrow* a : {second, third}) {
        EXPECT_FALSE(a->isFly);
        // A simulated body without a parent means the arrow has come off the bow and falls under
        // physics instead of hanging in the air.
        EXPECT_TRUE(a->rigid->simulated());
        EXPECT_EQ(a->transform()->parent(), nullptr);
    }
    EXPECT_TRUE(bow->rigid->simulated()); // the bow falls too
    EXPECT_FALSE(bow->currentArrow);      // and is not re-armed for the dead
}

} // namespace
} // namespace combat_test

namespace combat_test {
namespace {

TEST(FiringPattern, EndOfTheCampaignRemovesOnlyArrowsStillOnTheBow) {
    CombatStage s;
    FakeFighter* p = s.Fighter({-10, -5}, DirectionFire::Right, true, 1);
    BowTemplate t = FamilyBow(Family::TwoDiscrete);
    BowScript* bow = s.GiveBow(p, t);
    s.Frames(1);
    // Ref turns false once its object is destroyed, so the second arrow can still be asked about
    // after its removal. A plain pointer would dangle here.
    Ref<Arrow> first = bow->currentArrow, second = bow->currentArrow1;
    bow->FireArrow({-3, -1, 0}, false); // the first leaves, the second waits 0.1 s
    bow->OnEndGame();
    s.Frames(1);
    EXPECT_TRUE(first && first->isFly);
    EXPECT_FALSE(second);
    s.Frames(20); // the volley's second shot finds nothing to fire
    // The volley must run to its end without its second arrow; if it stopped halfway, the player
    // could not shoot again.
    EXPECT_TRUE(p->canFire);
}

} // namespace
} // namespace combat_test
