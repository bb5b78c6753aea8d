#pragma once
// Geometry shared by the bow, the fighter's limbs and the computer's aim, and the arrow's discrete
// flight: an arrow moves once per physics step, position first and gravity after.
#include "engine/core/Math.h"

namespace game {

class GamePlayProcess {
  public:
    // Mirrors an angle about the vertical: pi - angle when angle > 0, otherwise -(angle + pi).
    static float CaculateAngle(float angle);

    // One crossing point of two circles; circles that do not meet give the foot point between them.
    static engine::Vec2 FindCircleIntersection(float x0, float y0, float r0, float x1, float y1, float r1,
                                               bool isDirRight);
    static engine::Vec2 FindCircleIntersection(engine::Vec2 c0, float r0, engine::Vec2 c1, float r1,
                                               bool isDirRight) {
        return FindCircleIntersection(c0.x, c0.y, r0, c1.x, c1.y, r1, isDirRight);
    }

    // Where an arrow launched from p0 with velocity v is after c physics steps of length dt:
    // (x0 + vx·c·dt, y0 + vy·c·dt - g·c·(c - 1)·dt²/2).
    static engine::Vec2 FlightPoint(engine::Vec2 p0, engine::Vec2 v, float gravity, int c, float dt);

    // The launch velocity that carries an arrow from `from` to `to` in exactly n steps (n >= 1).
    static engine::Vec2 LaunchVelocity(engine::Vec2 from, engine::Vec2 to, float gravity, int n, float dt);
};

} // namespace game
