#pragma once
// The computer archer's numbers: how long it waits, how often it shoots, how often it aims true,
// and the aim itself, a closed-form solution of the arrow's discrete flight spoiled by chosen
// errors. Bosses use the same aim; the AutoPlayer uses the exact solution for the player's side.
#include "engine/core/Math.h"

namespace game {

class BowScript;

struct EnemyOdds {
    // Seconds of the countdown before a decision: 0.6 at level 1, 0.2 from level 162.
    static float WaitTime(int level);
    // Chance in percent that a decision shoots.
    static int ShotChance(int level, int autoExactly);
    // Probability that a shot is aimed exactly at the target.
    static float ExactChance(int level, int autoExactly, bool isRevive);
    // Share of near misses among the misses.
    static float NearMissShare(int level);
};

// The launch of an exact shot: the velocity that reaches `to` from `from` after exactly `steps`
// physics steps.
struct ExactShot {
    engine::Vec2 velocity;
    int steps = 0;
};

// Flight steps for a target at distance d: twice its whole units, at least one (a target under one
// unit away would otherwise ask for a flight of no steps at all).
int AimSteps(float distance);

ExactShot SolveExactShot(engine::Vec2 from, engine::Vec2 to, float gravity, float dt);

// The aim of a computer fighter's bow, into `bow.angleAutoFire` and `bow.forceAutoFire`. With
// `isShot` a miss is wanted.
void CaculateAngleAndForceToTarget(BowScript& bow, bool isShot);

// The bow angle (radians) and force whose computer release (EnemyController::Fire) launches an
// arrow with `velocity`. `mirror` is set for a fighter standing on the right, shooting left.
void AimForVelocity(engine::Vec2 velocity, float ratioPerForce, bool mirror, float& angle, float& force);

// The arrow gravity of a bow's arrow template.
float ArrowGravity(const BowScript& bow);

// One frame of a computer draw: the bow first turns towards the aimed angle `rdAngleFire` (degrees,
// `accelAngle` per second), then the pull grows towards `rdForceFire` (`accelForce` per second); the
// bow's pose follows. Once both are reached the arrow is released and true is returned.
bool StepComputerDraw(BowScript& bow, float dt, float& angleFire, float& forceFire, float rdAngleFire,
                      float rdForceFire, float accelAngle, float accelForce);

} // namespace game
