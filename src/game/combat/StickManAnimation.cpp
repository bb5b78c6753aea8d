/*
 * Moves the torso down and up while the fighter idles and bends the legs to match. OnIdle starts
 * the cycle, Update advances height and bow angle together and hands the angle to the bow, and
 * OnShooting puts the torso back at rest. Both ways end in SolveLeg, which reads joint positions
 * and so must run after the torso is placed.
 */
#include "game/combat/StickManAnimation.h"

#include <cmath>

#include "engine/core/Time.h"
#include "game/combat/BowScript.h"
#include "game/combat/GamePlayProcess.h"
#include "game/combat/StickMan.h"

namespace game {

using namespace engine;

void StickManAnimation::Awake() {
    if (!stickMan) stickMan = GetComponent<StickMan>();
    if (torso) startPosTorso = torso->localPosition();
}

void StickManAnimation::OnIdle() {
    stateStickMan = StateStickMan::Idle;
    curAngle = 0.9599311f;
    curPos = torso ? torso->localPosition().y : 0;
    dir = -1;
}

void StickManAnimation::OnShooting() {
    if (torso) torso->SetLocalPosition(startPosTorso);
    CaculateLLeg();
    CaculateRLeg();
}

void StickManAnimation::Update() {
    if (!stickMan || !torso || stickMan->isDie || stickMan->isFreeze || stateStickMan != StateStickMan::Idle)
        return;
    float dt = Time::smoothDeltaTime;
    float d = dir;
    curPos += dt * speed * d;
    // The angle runs against the torso and has no limits of its own; it turns when the torso does.
    // Sinking 0.2 at speed 0.3 takes 0.67 s, in which the angle grows by about 0.23 rad.
    curAngle += dt * speedAngle * (-d);
    float low = startPosTorso.y - 0.2f;
    if (curPos < low) {
        dir = -dir;
        curPos = low;
    } else if (curPos > startPosTorso.y) {
        dir = -dir;
        curPos = startPosTorso.y;
    }
    torso->SetLocalPosition({startPosTorso.x, curPos, 0});
    if (stickMan->bow) stickMan->bow->OnStickManIdle(curAngle);
    CaculateLLeg();
    CaculateRLeg();
}

void StickManAnimation::CaculateLLeg() { SolveLeg(L_LegUpper, L_LegLower); }
void StickManAnimation::CaculateRLeg() { SolveLeg(R_LegUpper, R_LegLower); }

void StickManAnimation::SolveLeg(Transform* upper, Transform* lower) {
    if (!upper || !lower || !stickMan) return;
    // In the fighter's own frame: the knee bends towards the target, mirrored
    // with the fighter.
    Transform* root = stickMan->transform();
    Vec2 h = root->InverseTransformPoint(upper->position()).xy();
    Vec2 f = root->InverseTransformPoint(lower->position()).xy();
    // Both leg segments are r0 long, so the knee lies where circles of that radius around hip and
    // ankle cross.
    Vec2 k = GamePlayProcess::FindCircleIntersection(h, r0, f, r0, false);
    float base = root->rotation();
    // The quarter turns make a straight upright leg zero: hip to knee points at -90 degrees, ankle
    // to knee at +90.
    upper->SetRotation(base + (std::atan2(k.y - h.y, k.x - h.x) + 1.5707964f) * kRad2Deg);
    lower->SetRotation(base + (std::atan2(k.y - f.y, k.x - f.x) - 1.5707964f) * kRad2Deg);
}

} // namespace game
