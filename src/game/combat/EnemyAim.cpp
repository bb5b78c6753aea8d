/*
 * Turns a level into the computer archer's odds, picks an aim and carries it out frame by frame.
 * CaculateAngleAndForceToTarget shifts the target when a miss is wanted, solves the launch for a
 * fixed number of physics steps and leaves the angle in radians and the force on the bow. The
 * caller converts the angle to degrees and feeds both to StepComputerDraw, which keeps its
 * progress in the caller's variables until the arrow is released.
 */
#include "game/combat/EnemyAim.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/combat/BowScript.h"
#include "game/combat/GamePlayProcess.h"
#include "game/combat/StickMan.h"
#include "game/combat/MatchHost.h"
#include "game/state/GameController.h"

namespace game {

using namespace engine;

namespace {

int Level() { return GameController::instance ? GameController::instance->level : 1; }

float DegreesToRadians(float deg) { return deg * kDeg2Rad; }

} // namespace

float EnemyOdds::WaitTime(int level) {
    return Clamp(std::pow(0.99f, static_cast<float>(level - 1)) * 0.5f + 0.1f, 0.2f, 0.6f);
}

int EnemyOdds::ShotChance(int level, int autoExactly) {
    if (autoExactly == 1) return 100;
    if (level < 20) return 25;
    // Grows by one percent every two levels: 20 at level 20, 35 at level 50, and 85 from level
    // 150.
    return std::clamp(level / 2 + 10, 10, 85);
}

float EnemyOdds::ExactChance(int level, int autoExactly, bool isRevive) {
    if (autoExactly == 1) return 1;
    // About 0.086 at level 19 and 0.137 at level 20, reaching the cap of 0.3 at level 130. A
    // revive halves the value after the clamp, so it can fall below these floors.
    float p = level < 20 ? Clamp(0.02f * std::pow(1.08f, static_cast<float>(level)), 0.02f, 0.3f)
                         : Clamp(0.1f * std::pow(1.008f, static_cast<float>(level)) + 0.02f, 0.12f, 0.3f);
    return isRevive ? p * 0.5f : p;
}

float EnemyOdds::NearMissShare(int level) {
    return Clamp(0.09f * std::pow(1.08f, static_cast<float>(level)), 0.1f, 0.7f);
}

int AimSteps(float distance) {
    // The cast drops the fraction before doubling, so 7.9 units give 14 steps, not 15.
    int n = 2 * static_cast<int>(distance);
    return std::max(n, 1);
}

ExactShot SolveExactShot(Vec2 from, Vec2 to, float gravity, float dt) {
    ExactShot s;
    s.steps = AimSteps(Distance(from, to));
    s.velocity = GamePlayProcess::LaunchVelocity(from, to, gravity, s.steps, dt);
    return s;
}

void AimForVelocity(Vec2 v, float ratioPerForce, bool mirror, float& angle, float& force) {
    float psi = std::atan2(v.y, v.x);
    // For v = (6, 8) and a ratio of 1 the cosine is 0.6 and the force 3.6; the direction built in
    // StepComputerDraw is 1 / 0.6 long, which makes the vector it fires 6 long again.
    float c = std::cos(psi);
    if (mirror) psi = GamePlayProcess::CaculateAngle(psi);
    angle = -psi;
    // The release scales this back up by 1 / |cos|, so the arrow leaves with |vx| horizontally.
    force = std::fabs(v.x / ratioPerForce * c);
}

float ArrowGravity(const BowScript& bow) { return bow.bowTemplate ? bow.bowTemplate->arrow.gravity : 25.0f; }

bool StepComputerDraw(BowScript& bow, float dt, float& angleFire, float& forceFire, float rdAngleFire,
                      float rdForceFire, float accelAngle, float accelForce) {
    bow.drawingBow = true;
    float s = rdAngleFire - angleFire >= 0 ? 1.0f : -1.0f;
    angleFire += s * dt * accelAngle;
    // First the bow turns to the aim, then the pull grows.
    bool passed = s > 0 ? angleFire >= rdAngleFire : angleFire <= rdAngleFire;
    if (passed) {
        // Both values end up as the aim itself, not merely near it, so the exact float comparisons
        // below can succeed.
        angleFire = rdAngleFire;
        forceFire = std::min(forceFire + dt * accelForce, rdForceFire);
    }
    engine::Vec3 dir{1, std::tan(angleFire * engine::kDeg2Rad), 0};
    bow.EnemyContinueBowDraw(dir, true, forceFire);
    if (forceFire != rdForceFire || angleFire != rdAngleFire) return false;
    bow.FireArrow(dir * forceFire, true);
    bow.drawingBow = false;
    return true;
}

void CaculateAngleAndForceToTarget(BowScript& bow, bool isShot) {
    MatchHost* m = MatchHost::instance;
    StickMan* player = m ? m->player1.get() : nullptr;
    StickMan* self = bow.stickMan;
    if (!player || !player->torsoBody() || !self || !self->armToBowParent) {
        bow.angleAutoFire = DegreesToRadians(Random::Range(-55.0f, 30.0f));
        bow.forceAutoFire = Random::Range(2.0f, 5.0f) * std::cos(bow.angleAutoFire);
        if (Random::Range(0, 2) == 0) bow.forceAutoFire = -bow.forceAutoFire;
        return;
    }
    Vec2 t = player->torsoBody()->position() - Vec2{0, 2};
    Vec2 a = self->armToBowParent->position().xy();
    // Counted before the target is shifted, so a spoiled shot is still solved with the steps of
    // the true distance.
    int n = AimSteps(Distance(t, a));
    int level = Level();
    bool three = bow.isTrippleArrowDiscrete || bow.isTrippleArrowTogether;
    bool two = bow.isDoubleArrowDiscrete || bow.isDoubleArrowTogether;
    // This is tested before isShot, so even a shot meant to be exact is spoiled here. A single
    // arrow is aimed 5 to 8.5 units low or 7.5 to 12.75 high.
    if (level <= 5 && player->curHp < player->hp) {
        // A beginner already hurt is never hit again.
        if (Random::Range(0, 2) == 1) {
            if (three)
                t.y -= 2.5f * Random::Range(6.5f, 8.0f);
            else if (two)
                t.y -= 2 * Random::Range(6.0f, 8.5f);
            else
                t.y -= Random::Range(5.0f, 8.5f);
        } else {
            if (three)
                t.y += 3 * Random::Range(7.0f, 8.5f);
            else if (two)
                t.y += 2 * Random::Range(6.0f, 8.5f);
            else
                t.y += 1.5f * Random::Range(5.0f, 8.5f);
        }
    } else if (isShot) {
        // At level 10 the share is about 0.19, so some four misses in five take this random aim
        // and ignore the target.
        if (Random::Range(0.0f, 1.0f) >= EnemyOdds::NearMissShare(level)) {
            bow.angleAutoFire = DegreesToRadians(Random::Range(-55.0f, 30.0f));
            bow.forceAutoFire = std::fabs(Random::Range(2.0f, 5.0f) * std::cos(bow.angleAutoFire));
            return;
        }
        int side = Random::Range(0, 2);
        float dx = Random::Range(5.0f, 7.0f);
        float dy = Random::Range(7.5f, 9.0f);
        if (side == 1)
            t.y += dy;
        else
            t.x += dx;
    }
    Vec2 v = GamePlayProcess::LaunchVelocity(a, t, ArrowGravity(bow), n, Time::fixedDeltaTime);
    bool standsRight = !GameController::instance || GameController::instance->control == 0;
    AimForVelocity(v, bow.ratioPerForce, standsRight, bow.angleAutoFire, bow.forceAutoFire);
}

} // namespace game
