#pragma once
// A short kick of the camera on a headshot, damped back to the centre every
// physics step.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class ShakeCamera : public engine::Component {
  public:
    static inline ShakeCamera* instance = nullptr;

    engine::Transform* cam = nullptr; // the camera's object; this object's when not set
    float smoothTimeX = 0.12f, smoothTimeY = 0.12f;
    engine::Vec2 velocity{};
    float shakeTimer = -1;
    engine::Vec2 shakeAmount{};

    void Awake() override;
    void OnEnable() override { shakeTimer = -1; }
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;

    // `angle` in degrees: the kick goes against it.
    void Shake(float shakePwr, float shakeDur, float angle);

    // Critically damped smoothing towards `target` (the engine's classic
    // SmoothDamp).
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
};

} // namespace game
