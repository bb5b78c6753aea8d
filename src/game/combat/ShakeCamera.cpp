/*
 * Adds a fixed offset to the camera on each frame while a kick lasts, and on each physics step
 * pulls x and y back towards 0. Shake only stores the offset and the frame count; Update spends
 * them and FixedUpdate undoes the result. The two meet only in the camera's position, and the
 * damping speed is kept in velocity between steps.
 */
#include "game/combat/ShakeCamera.h"

#include <cmath>

#include "engine/core/Time.h"
#include "game/content/FighterTemplate.h"

namespace game {

using namespace engine;

void ShakeCamera::Awake() {
    if (!instance) instance = this;
    if (!cam) cam = transform();
    const CombatTuning& t = CombatData::Get().tuning;
    smoothTimeX = t.smoothTimeX;
    smoothTimeY = t.smoothTimeY;
}

void ShakeCamera::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ShakeCamera::Shake(float shakePwr, float shakeDur, float angle) {
    float a = angle * kDeg2Rad;
    // Negated, so angle 0 with power 0.2 gives an offset of (-0.2, 0).
    shakeAmount = Vec2{std::cos(a), std::sin(a)} * -shakePwr;
    shakeTimer = shakeDur;
}

void ShakeCamera::Update() {
    if (shakeTimer > 0 && cam) {
        Vec3 p = cam->position();
        cam->SetPosition({p.x + shakeAmount.x, p.y + shakeAmount.y, p.z});
        shakeTimer -= 1; // counts frames: any duration up to 1 is one frame's kick
    }
}

void ShakeCamera::FixedUpdate() {
    if (!cam) return;
    Vec3 p = cam->position();
    float dt = Time::fixedDeltaTime;
    cam->SetPosition({SmoothDamp(p.x, 0, velocity.x, smoothTimeX, dt),
                      SmoothDamp(p.y, 0, velocity.y, smoothTimeY, dt), p.z});
}

float ShakeCamera::SmoothDamp(float current, float target, float& vel, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (vel + omega * change) * dt;
    vel = (vel - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Never overshoot the target.
    if ((target - current > 0) == (out > target)) {
        out = target;
        vel = (out - target) / dt;
    }
    return out;
}

} // namespace game
