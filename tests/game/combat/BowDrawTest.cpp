// Drawing and aiming: the dead zone, the draw length, the angle clamps, the
// head limit, the release speeds, the upgrade bonus and the aiming hint.
#include <cmath>

#include "CombatFixture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/combat/GamePlayProcess.h"
#include "game/state/GamePlayVariable.h"

namespace combat_test {
namespace {

// Checks how a drag vector becomes a bow pose, an arrow launch and a row of hint dots. The tests
// build a stage, pose the bow with ContinueBowDraw or EnemyContinueBowDraw, and compare transforms
// with hand-worked values; those about release then pass a drag to FireArrow and read the arrow's
// speeds. The hint tests count pooled dots and compare them with FlightPoint and with the arrows'
// real physics steps. Saved upgrade levels live outside the stage, so tests that write them must
// also delete them.
constexpr float kEps = 1e-4f;

struct DrawStage : CombatStage {
    FakeFighter* player;
    BowScript* bow;
    // The base stage is built first, so the world exists before the fighter is made. tmpl is
    // declared last but still initialised before this body runs, so GiveBow reads a filled
    // template.
    explicit DrawStage(BowTemplate t = PlainBow(), DirectionFire dir = DirectionFire::Right,
                       Mode mode = Mode::Endless)
        : CombatStage(mode), tmpl(std::move(t)) {
        player = Fighter({-10, -5}, dir, true, 1);
        bow = GiveBow(player, tmpl);
        Frames(1);
    }
    // In degrees, whereas LaunchAngle and the expected theta values are in radians.
    float BowAngle() const { return bow->BowShaft->localRotation(); }
    float HeadAngle() const { return player->headParent->localRotation(); }
    BowTemplate tmpl;
};

TEST(BowDraw, DeadZoneNeitherMovesTheBowNorFires) {
    DrawStage s;
    Vec3 rest = s.bow->currentArrow->transform()->position();
    // Set false so that the check after FireArrow proves the dead-zone release put it back to
    // true.
    s.bow->isInitial = false;
    s.bow->drawingBow = true;
    s.bow->ContinueBowDraw({0.12f, -0.16f, 0}, false); // length 0.2
    EXPECT_FLOAT_EQ(s.BowAngle(), 55.0f);
    EXPECT_EQ(s.bow->countKeoCung, 0);
    EXPECT_EQ(s.HintDotCount(), 0);
    EXPECT_NEAR(Distance(s.bow->currentArrow->transform()->position().xy(), rest.xy()), 0, kEps);
    // The count is saved data that may already hold shots, so the test compares it with its own
    // earlier value and not with zero.
    int shot = PlayerPrefs::GetInt(GamePlayVariable::arrowShootedCount, 0);
    s.bow->FireArrow({0.12f, -0.16f, 0}, false);
    EXPECT_TRUE(s.bow->isInitial);
    ASSERT_TRUE(s.bow->currentArrow);
    EXPECT_FALSE(s.bow->currentArrow->isFly);
    EXPECT_TRUE(s.player->canFire);
    EXPECT_EQ(PlayerPrefs::GetInt(GamePlayVariable::arrowShootedCount, 0), shot);
}

TEST(BowDraw, NotFiniteDrawIsNoDraw) {
    DrawStage s;
    const float nan = std::nanf(""), inf = INFINITY;
    // The third drag has finite components, but its length is about 4.24e38, past the float
    // maximum of about 3.4e38. Checking x and y for finiteness would therefore not be enough.
    for (Vec3 d : {Vec3{nan, 1, 0}, Vec3{inf, 0, 0}, Vec3{3e38f, 3e38f, 0}}) {
        float before = s.BowAngle();
        s.bow->ContinueBowDraw(d, false);
        EXPECT_FLOAT_EQ(s.BowAngle(), before);
        s.bow->FireArrow(d, false);
        EXPECT_FALSE(s.bow->currentArrow->isFly);
        // A good direction with a bad force; the call further down swaps them, a bad direction
        // with a good force of 3. Either one must leave diffToLineBow at zero and the pose finite.
        s.bow->EnemyContinueBowDraw({1, 0, 0}, true, d.x);
        EXPECT_TRUE(std::isfinite(s.bow->currentArrow->transform()->position().x));
        EXPECT_EQ(s.bow->diffToLineBow.SqrLength(), 0.0f);
        s.bow->EnemyContinueBowDraw(d, true, 3);
        EXPECT_TRUE(std::isfinite(s.BowAngle()));
        EXPECT_EQ(s.bow->diffToLineBow.SqrLength(), 0.0f);
        EXPECT_EQ(s.bow->countKeoCung, 0);
    }
}

TEST(BowDraw, OneUnitOfDragDrawsFullyWhileTheForceKeepsGrowing) {
    DrawStage s;
    Arrow* a = s.bow->currentArrow.get();
    s.bow->drawingBow = true;
    s.bow->ContinueBowDraw({-0.5f, 0, 0}, false);
    // Read after the draw, which turns the bow away from its resting angle, so the midpoint comes
    // from the anchors as they stand in this pose.
    Vec3 lo = s.bow->MinDrawAnchor->position(), hi = s.bow->MaxDrawAnchor->position();
    Vec3 mid = lo + (hi - lo) * 0.5f;
    EXPECT_NEAR(a->transform()->position().x, mid.x, kEps);
    EXPECT_NEAR(a->transform()->position().y, mid.y, kEps);
    // Both lengths end at MaxDrawAnchor: the arrow's travel is held at a drag of 1, so 3 pulls it
    // back no further.
    for (float len : {1.0f, 3.0f}) {
        s.bow->ContinueBowDraw({-len, 0, 0}, false);
        EXPECT_NEAR(a->transform()->position().x, s.bow->MaxDrawAnchor->position().x, kEps);
        EXPECT_NEAR(a->transform()->position().y, s.bow->MaxDrawAnchor->position().y, kEps);
    }
    // The drawing hand is on the pulled string: 1.25 behind the arrow's centre, 0.2 lower.
    Vec3 q = s.bow->bowStringLineRenderer1->GetPosition(1);
    // While the string is pulled the line has a middle point, index 1, which is the one measured
    // here; the release drops it.
    EXPECT_EQ(s.bow->bowStringLineRenderer1->positionCount(), 3);
    EXPECT_NEAR(Distance(q.xy(), a->transform()->position().xy()), 1.25f, 1e-3f);
    s.bow->FireArrow({-3, 0, 0}, false);
    // The speed uses the whole drag of 3, not the draw held at 1: 3 × ratioPerForce 6 = 18.
    EXPECT_FLOAT_EQ(a->horizontalSpeed, 3 * 6.0f);
    EXPECT_NEAR(a->verticalSpeed, 0, kEps);
    EXPECT_EQ(s.bow->bowStringLineRenderer1->positionCount(), 2); // straight again
}

TEST(BowDraw, ReleaseSpeedsFollowTheAngleAndTheForceCap) {
    struct Case {
        const char* name;
        Vec3 diff;
        DirectionFire dir;
        bool isAuto;
        // Negative launches upwards, because the vertical speed is -speed × tan(theta). For the
        // drag (-3, -1) theta is about -0.322, or -18.4 degrees.
        float theta; // radians
        // Length of the drag held to maxForce, before ratioPerForce is applied. A drag of 8 counts
        // as 5.5 and gives a speed of 33.
        float force;
    };
    // Must match the maxAngle of 60 degrees that PlainBow sets.
    const float lim = 60 * kDeg2Rad;
    const Case cases[] = {
        {"straight away from the target", {-1, 0, 0}, DirectionFire::Right, false, 0, 1},
        {"below the line launches upwards",
         {-3, -1, 0},
         DirectionFire::Right,
         false,
         -(std::atan2(-1.0f, -3.0f) + kPi),
         std::sqrt(10.0f)},
        {"straight down aims at -maxAngle", {0, -2, 0}, DirectionFire::Right, false, -lim, 2},
        {"straight up aims at +maxAngle", {0, 2, 0}, DirectionFire::Right, false, lim, 2},
        {"facing left is not mirrored", {1, -1, 0}, DirectionFire::Left, false, -kPi / 4, std::sqrt(2.0f)},
        {"the force stops at maxForce", {-8, 0, 0}, DirectionFire::Right, false, 0, 5.5f},
        {"computer aim beyond the limit turns back",
         {-1, std::tan(-0.3f) * -1, 0},
         DirectionFire::Right,
         true,
         -0.3f,
         1 / std::cos(0.3f)},
        {"computer aim is used as it is",
         {1, std::tan(0.4f), 0},
         DirectionFire::Left,
         true,
         0.4f,
         1 / std::cos(0.4f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new stage for each case, since firing uses up the arrow and leaves the bow posed.
        DrawStage s(PlainBow(), c.dir);
        EXPECT_NEAR(s.bow->LaunchAngle(c.diff, c.isAuto), c.theta, 1e-5f);
        // Taken before the release, so the checks below read the arrow that was launched, whatever
        // the bow holds afterwards.
        Arrow* a = s.bow->currentArrow.get();
        s.bow->drawingBow = true;
        s.bow->ContinueBowDraw(c.diff, c.isAuto);
        EXPECT_NEAR(s.BowAngle(), c.theta * kRad2Deg, 1e-3f);
        EXPECT_LE(std::fabs(s.HeadAngle()), 25.0f + 1e-4f);
        // The head turns with the opposite sign to theta and stops sooner than the bow: at theta =
        // -60 degrees it stands at +25. kHeadLimit is in radians, like theta.
        EXPECT_NEAR(s.HeadAngle(), -Clamp(c.theta, -BowScript::kHeadLimit, BowScript::kHeadLimit) * kRad2Deg,
                    1e-3f);
        s.bow->FireArrow(c.diff, c.isAuto);
        float speed = c.force * 6;
        // The whole force goes into the horizontal speed, with no cosine, and the facing alone
        // sets its sign. The vertical part comes on top, so steeper shots are faster overall: a
        // force of 2 at 60 degrees gives 12 across and about 20.8 up.
        EXPECT_NEAR(a->horizontalSpeed, c.dir == DirectionFire::Right ? speed : -speed, 1e-3f);
        EXPECT_NEAR(a->verticalSpeed, -speed * std::tan(c.theta), 1e-3f);
        EXPECT_TRUE(a->isFly);
    }
}

TEST(BowDraw, TheBowAndTheArrowPointAlongTheLaunch) {
    for (DirectionFire dir : {DirectionFire::Right, DirectionFire::Left}) {
        DrawStage s(PlainBow(), dir);
        s.bow->drawingBow = true;
        Vec3 diff = dir == DirectionFire::Right ? Vec3{-2, -1, 0} : Vec3{2, -1, 0};
        s.bow->ContinueBowDraw(diff, false);
        Arrow* a = s.bow->currentArrow.get();
        Vec2 along = a->TipPosition().xy() - a->transform()->position().xy();
        // Force 1 is enough here, since only the direction of the velocity is compared.
        Vec2 v = s.bow->LaunchVelocity(s.bow->LaunchAngle(diff, false), 1);
        // Divided by both lengths, this is the sine of the angle between arrow and launch. It is
        // also zero when they point opposite ways, so the dot product below must be positive as
        // well.
        float cross = along.x * v.y - along.y * v.x;
        EXPECT_NEAR(cross / (along.Length() * v.Length()), 0, 1e-4f);
        EXPECT_GT(along.x * v.x + along.y * v.y, 0);
        // The bow body stands out from the shoulder in the same direction.
        Vec2 out = s.bow->BowShaft->position().xy() - s.bow->centre->position().xy();
        EXPECT_NEAR((out.x * v.y - out.y * v.x) / (out.Length() * v.Length()), 0, 1e-4f);
        // And once let go, it keeps pointing along its flight.
        s.bow->FireArrow(diff, false);
        s.Frames(4);
        // Measured again because gravity has changed the vertical speed since the launch; an arrow
        // that kept its release angle would fail here.
        along = a->TipPosition().xy() - a->transform()->position().xy();
        Vec2 now{a->horizontalSpeed, a->verticalSpeed};
        EXPECT_NEAR((along.x * now.y - along.y * now.x) / (along.Length() * now.Length()), 0, 1e-3f);
        EXPECT_GT(along.x * now.x + along.y * now.y, 0);
    }
}

// An edited save's level past the last upgrade counts as the last (×2.8), never as a multiplier.
TEST(BowDraw, ASavedLevelOutsideTheUpgradesIsHeldToThem) {
    const struct {
        int saved;
        float factor;
    } cases[] = {{INT_MAX, 2.8f}, {7, 2.8f}, {-5, 1.0f}, {INT_MIN, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        // One level per bow, indexed by currentBow: the tested value sits at index 1 and
        // currentBow is set to 1 before GiveBow starts the bow.
        PlayerPrefs::SetIntList(GamePlayVariable::bowLevel, {0, c.saved});
        CombatStage s;
        s.state.currentBow = 1;
        BowTemplate t = PlainBow();
        BowScript* mine = s.GiveBow(s.Fighter({-10, -5}, DirectionFire::Right, true, 1), t);
        EXPECT_FLOAT_EQ(mine->damage, 3 * c.factor);
    }
    // Prefs outlive the stage; a level left here could raise the bow damage that later tests
    // expect.
    PlayerPrefs::DeleteKey(GamePlayVariable::bowLevel);
}

TEST(BowDraw, UpgradeLevelRaisesOnlyThePlayersBow) {
    PlayerPrefs::SetIntList(GamePlayVariable::bowLevel, {0, 0, 2});
    {
        CombatStage s;
        s.state.currentBow = 2;
        BowTemplate t = PlainBow();
        BowScript* mine = s.GiveBow(s.Fighter({-10, -5}, DirectionFire::Right, true, 1), t);
        // The explicit damage of 7 makes GiveBow use the enemy start, which takes the number as
        // given. The player's bow gets level 2 from index 2: 3 × 1.6 = 4.8.
        BowScript* theirs = s.GiveBow(s.Fighter({10, -5}, DirectionFire::Left, false), t, 7);
        EXPECT_FLOAT_EQ(mine->damage, 3 * 1.6f);
        EXPECT_FLOAT_EQ(theirs->damage, 7);
        EXPECT_FLOAT_EQ(mine->radiusBowRotate, CombatData::Get().rig.bowRadius);
    }
    PlayerPrefs::DeleteKey(GamePlayVariable::bowLevel);
}

// --- the aiming hint -----------------------------------------------------------------------------

TEST(BowHint, DotCountsFollowTheFlagAndTheRange) {
    struct Case {
        const char* name;
        // 0 selects the long hint and 1 the short one, whose dot count depends on range.
        int superHint, range;
        bool three, two;
        int dots;
    };
    const Case cases[] = {
        {"long hint: 30 dots over 60 steps", 0, 3, false, false, 30},
        {"short hint: five dots range apart", 1, 3, false, false, 5},
        {"range 1 gives c = 1..4", 1, 1, false, false, 4},
        {"range 0 gives none", 1, 0, false, false, 0},
        {"three together draw three series", 0, 3, true, false, 90},
        {"two together draw two series", 1, 2, false, true, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BowTemplate t = PlainBow();
        t.range = c.range;
        // Both volley kinds need this flag beside their own. Each arrow gets a full series: 3 × 30
        // = 90 for the long hint, 2 × 5 = 10 for the short one at range 2.
        t.isAddItem = c.three || c.two;
        t.isTrippleArrowTogether = c.three;
        t.isDoubleArrowTogether = c.two;
        t.diffYToTrippleArrow = 0.3f;
        t.diffAngleToTrippleArrow = 2;
        DrawStage s(t);
        s.state.isSpawnSuperHintFire = c.superHint;
        s.bow->drawingBow = true;
        s.bow->ContinueBowDraw({-2, -0.5f, 0}, false);
        EXPECT_EQ(s.HintDotCount(), c.dots);
        s.bow->ContinueBowDraw({-2.5f, -0.5f, 0}, false); // rebuilt, not added to
        EXPECT_EQ(s.HintDotCount(), c.dots);
        // HintDotCount skips inactive objects, so dots kept in the pool for reuse still count as
        // cleared.
        s.bow->ClearHintFire();
        EXPECT_EQ(s.HintDotCount(), 0);
    }
}

TEST(BowHint, OnlyThePlayerInTheCampaignSeesIt) {
    {
        DrawStage s(PlainBow(), DirectionFire::Right, Mode::PvP);
        s.bow->ContinueBowDraw({-2, 0, 0}, false);
        EXPECT_EQ(s.HintDotCount(), 0);
    }
    {
        // The default mode does show the player a hint, so here it is the enemy owner alone that
        // must suppress it, through both draw calls.
        CombatStage s;
        BowScript* bow = s.GiveBow(s.Fighter({10, -5}, DirectionFire::Left, false), PlainBow(), 3);
        bow->ContinueBowDraw({2, 0, 0}, false);
        bow->EnemyContinueBowDraw({1, 0.2f, 0}, true, 3);
        EXPECT_EQ(s.HintDotCount(), 0);
    }
}

// The dots, the flight formula and the arrow's own stepping agree, for every
// series a volley draws.
TEST(BowHint, DotsLieOnTheArrowsStepByStepFlight) {
    BowTemplate t = PlainBow();
    t.isAddItem = true;
    t.isTrippleArrowTogether = true;
    t.diffYToTrippleArrow = 0; // extra arrows start where the main one does
    t.diffAngleToTrippleArrow = 1.5f;
    DrawStage s(t);
    const Vec3 diff{-3, -1.2f, 0};
    s.bow->drawingBow = true;
    s.bow->ContinueBowDraw(diff, false);
    // Copied before the release, so the flight can be compared with what the player was shown.
    std::vector<Vec2> dots = s.HintDots();
    ASSERT_EQ(dots.size(), 90u);
    float theta = s.bow->LaunchAngle(diff, false);
    // The drag's length, about 3.23, lies under maxForce, so no cap is needed here.
    Vec2 v = s.bow->LaunchVelocity(theta, std::sqrt(9 + 1.44f));
    Vec2 p0 = s.bow->armFollow->position().xy();
    // Must equal the arrow gravity that PlainBow sets.
    const float g = 25, dt = Time::fixedDeltaTime;
    Arrow* arrows[3] = {s.bow->currentArrow.get(), s.bow->currentArrow1.get(), s.bow->currentArrow2.get()};
    // Added to the vertical speed, not to an angle, despite the template field's name. The order
    // must match both the arrows array and the order of the dots.
    const float offsets[3] = {0, 1.5f, -1.5f};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(arrows[k]->transform()->position().x, p0.x, kEps);
        EXPECT_NEAR(arrows[k]->transform()->position().y, p0.y, kEps);
    }
    s.bow->FireArrow(diff, false);
    for (int c = 1; c < 40; ++c) {
        // Exactly one physics step per pass keeps c equal to the number of steps flown; a rendered
        // frame may run none.
        s.Steps(1);
        for (int k = 0; k < 3; ++k) {
            Vec2 f = GamePlayProcess::FlightPoint(p0, {v.x, v.y + offsets[k]}, g, c, dt);
            ASSERT_TRUE(arrows[k]->isFly) << "series " << k << " step " << c;
            Vec2 at = arrows[k]->transform()->position().xy();
            ASSERT_NEAR(at.x, f.x, 2e-3f) << "series " << k << " step " << c;
            ASSERT_NEAR(at.y, f.y, 2e-3f) << "series " << k << " step " << c;
            // Dots stand on odd steps only, with the three series interleaved. Step 5 of series 1
            // is at (5 - 1) / 2 × 3 + 1 = 7. The loop ends at step 39, so it compares the first 60
            // of the 90 dots.
            if (c % 2 == 1) {
                Vec2 dot = dots[static_cast<size_t>((c - 1) / 2 * 3 + k)];
                ASSERT_NEAR(dot.x, f.x, 1e-3f) << "series " << k << " step " << c;
                ASSERT_NEAR(dot.y, f.y, 1e-3f) << "series " << k << " step " << c;
            }
        }
    }
}

TEST(BowHint, FlatLaunchKeepsItsHeightForOneStepThenFalls) {
    CombatStage s;
    Arrow* a = s.Launch({0, 0}, {10, 0}, OwnArrow::Player);
    s.Steps(1);
    // A step moves the arrow with the speed it had before that step's gravity, so the first step
    // is level and the second drops by gravity × dt². FlightPoint must keep the same order, or the
    // dots would drift off the flight.
    EXPECT_NEAR(a->transform()->position().y, 0, 1e-6f);
    s.Steps(1);
    const float dt = Time::fixedDeltaTime;
    EXPECT_NEAR(a->transform()->position().y, -a->gravity * dt * dt, 1e-6f);
    EXPECT_NEAR(a->transform()->position().x, 2 * 10 * dt, 1e-5f);
}

} // namespace
} // namespace combat_test
