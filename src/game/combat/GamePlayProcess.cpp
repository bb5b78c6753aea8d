/*
 * Closed-form geometry and stepped arrow flight, with no state kept between calls. LaunchVelocity
 * is the algebraic inverse of FlightPoint, so the two must change together.
 */
#include "game/combat/GamePlayProcess.h"

#include <cmath>

namespace game {

using engine::kPi;
using engine::Vec2;

float GamePlayProcess::CaculateAngle(float angle) { return angle > 0 ? kPi - angle : -(angle + kPi); }

Vec2 GamePlayProcess::FindCircleIntersection(float x0, float y0, float r0, float x1, float y1, float r1,
                                             bool isDirRight) {
    float dx = x1 - x0, dy = y1 - y0;
    float d = std::sqrt(dx * dx + dy * dy);
    if (!(d > 1e-6f)) return {x0, y0}; // concentric: no direction to choose from
    // Distance from the first centre to the chord, along the centre line. Centres (0,0) and (6,0)
    // with both radii 5 give a = 3, h = 4, and isDirRight picks (3,-4).
    float a = (r0 * r0 - r1 * r1 + d * d) / (2 * d);
    float h = r0 * r0 > a * a ? std::sqrt(r0 * r0 - a * a) : 0.0f;
    Vec2 p{x0 + dx * a / d, y0 + dy * a / d};
    if (isDirRight) return {p.x + h * dy / d, p.y - h * dx / d};
    return {p.x - h * dy / d, p.y + h * dx / d};
}

Vec2 GamePlayProcess::FlightPoint(Vec2 p0, Vec2 v, float gravity, int c, float dt) {
    float cf = static_cast<float>(c);
    // The factor c(c - 1) leaves the first step without any drop; three steps fall 3·g·dt².
    return {p0.x + v.x * cf * dt, p0.y + v.y * cf * dt - 0.5f * gravity * cf * (cf - 1) * dt * dt};
}

Vec2 GamePlayProcess::LaunchVelocity(Vec2 from, Vec2 to, float gravity, int n, float dt) {
    float nf = static_cast<float>(n);
    return {(to.x - from.x) / (nf * dt),
            (to.y - from.y + 0.5f * gravity * (nf - 1) * nf * dt * dt) / (nf * dt)};
}

} // namespace game
