#pragma once
// The fighter's idle breathing (the torso sinks and rises, the resting bow
// angle follows) and its procedural legs, whose knees are solved from hip and
// ankle every frame.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/content/GameTypes.h"

namespace game {

class StickMan;

class StickManAnimation : public engine::Component {
  public:
    StateStickMan stateStickMan = StateStickMan::None;
    StickMan* stickMan = nullptr;
    engine::Transform* torso = nullptr;
    engine::Transform* L_LegUpper = nullptr;
    engine::Transform* L_LegLower = nullptr;
    engine::Transform* R_LegUpper = nullptr;
    engine::Transform* R_LegLower = nullptr;
    float r0 = 1.27f; // leg segment length; the builder sets the rig's
    engine::Vec3 startPosTorso{};
    float curAngle = 0.9599311f;
    float curPos = 0;
    float speed = 0.3f, speedAngle = 0.35f;
    float dir = -1;

    void Awake() override;
    void Update() override;

    void OnStart() { OnIdle(); }
    void OnIdle();
    void OnShooting();
    void CaculateLLeg();
    void CaculateRLeg();

  private:
    void SolveLeg(engine::Transform* upper, engine::Transform* lower);
};

} // namespace game
