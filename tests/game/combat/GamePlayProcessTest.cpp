// The shared geometry: the mirrored angle, the circles' crossing point, and
// the discrete flight with its inverse.
#include <gtest/gtest.h>

#include <cmath>

#include "game/combat/GamePlayProcess.h"

namespace {

using engine::kPi;
using engine::Vec2;
using game::GamePlayProcess;

// A positive angle a becomes pi - a; zero and negative angles become -(pi + a). Zero takes the
// negative branch and gives -pi, while -pi itself gives 0.
TEST(GamePlayProcess, CaculateAngleMirrorsAboutTheVertical) {
    struct Case {
        float in, out;
    };
    const Case cases[] = {{0.3f, kPi - 0.3f}, {kPi, 0}, {-0.3f, -(kPi - 0.3f)}, {0, -kPi}, {-kPi, 0}};
    for (const Case& c : cases) EXPECT_NEAR(GamePlayProcess::CaculateAngle(c.in), c.out, 1e-6f) << c.in;
}

TEST(GamePlayProcess, CircleCrossingPicksItsSideAndFallsBackToTheFootPoint) {
    struct Case {
        const char* name;
        Vec2 c0;
        float r0;
        Vec2 c1;
        float r1;
        bool right;
        Vec2 want;
    };
    // Half the common chord of two unit circles one apart. The foot point lies (r0² - r1² + d²) /
    // 2d from the first centre: 0.5 here, 2.5 for the distant pair, and 9 / 2 = 4.5 for the nested
    // one, outside both circles. Right and left are seen looking from the first centre to the
    // second.
    const float h = std::sqrt(1 - 0.25f);
    const Case cases[] = {
        {"meeting circles, right side", {0, 0}, 1, {1, 0}, 1, true, {0.5f, -h}},
        {"meeting circles, left side", {0, 0}, 1, {1, 0}, 1, false, {0.5f, h}},
        {"too far apart: the foot point", {0, 0}, 1, {5, 0}, 1, true, {2.5f, 0}},
        {"touching from outside", {0, 0}, 1, {0, 2}, 1, true, {0, 1}},
        {"one inside the other: the foot point", {0, 0}, 3, {1, 0}, 1, true, {4.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vec2 p = GamePlayProcess::FindCircleIntersection(c.c0.x, c.c0.y, c.r0, c.c1.x, c.c1.y, c.r1, c.right);
        EXPECT_NEAR(p.x, c.want.x, 1e-5f);
        EXPECT_NEAR(p.y, c.want.y, 1e-5f);
    }
    // Same centres: no direction to take, the first centre comes back rather than a NaN.
    Vec2 p = GamePlayProcess::FindCircleIntersection(1, 2, 1, 1, 2, 1, true);
    EXPECT_FLOAT_EQ(p.x, 1);
    EXPECT_FLOAT_EQ(p.y, 2);
}

TEST(GamePlayProcess, LaunchVelocityReachesTheTargetInExactlyNSteps) {
    const float g = 25, dt = 0.02f;
    const Vec2 from{-9, -1}, to{10, -3.5f};
    // One step is the shortest flight: gravity acts after the move, so the speed is simply (19,
    // -2.5) / 0.02 = (950, -125). Over 7 steps gravity adds a drop of 25 * 0.02² * 21 = 0.21.
    for (int n : {1, 7, 44}) {
        Vec2 v = GamePlayProcess::LaunchVelocity(from, to, g, n, dt);
        // Step it the arrow's way: position first, gravity after.
        Vec2 p = from;
        float vy = v.y;
        for (int c = 0; c < n; ++c) {
            p = {p.x + v.x * dt, p.y + vy * dt};
            vy -= g * dt;
        }
        // The stepped sum gathers rounding error over up to 44 steps, so it gets a wider tolerance
        // than FlightPoint.
        EXPECT_NEAR(p.x, to.x, 2e-4f) << n;
        EXPECT_NEAR(p.y, to.y, 2e-4f) << n;
        Vec2 f = GamePlayProcess::FlightPoint(from, v, g, n, dt);
        EXPECT_NEAR(f.x, to.x, 1e-4f) << n;
        EXPECT_NEAR(f.y, to.y, 1e-4f) << n;
    }
}

} // namespace
