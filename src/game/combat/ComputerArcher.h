#pragma once
// The computer's draw loop, shared by the campaign's enemies and its bosses: a countdown of the
// level's waiting time, a decision (each kind its own odds), then the bow turned and pulled over
// time towards the chosen aim until it lets go, and a pause before the next arrow.
#include <vector>

#include "engine/core/Sequence.h"
#include "game/combat/CombatMarkers.h"
#include "game/combat/StickMan.h"

namespace game {

class ComputerArcher : public StickMan {
  public:
    std::vector<PostionEnemy> postionEnemys; // spawn rectangles (authored; read by the campaign)
    int idPostion = 0;
    float damage = 0;
    float accelAngle = 120; // degrees per second
    float accelForce = 6;   // force per second
    float curTime = 0, waitTime = 0;
    bool isFire = false, isCountFire = false, isFiring = false;
    float angleFire = 0, forceFire = 0;     // degrees, force
    float rdAngleFire = 0, rdForceFire = 0; // the aim to reach

    void Awake() override;
    void Update() override;

    void OnStart(float damage, float hp);
    void Fire();
    engine::Sequence RespawnArrow(bool isSpawnArrow, float timeRespawn);

  protected:
    // The countdown is over: shoot or wait again, by the kind's odds.
    virtual void Decide() = 0;
    // A new countdown begins.
    virtual void OnCountdown() {}
    // The bow is ready for the next arrow.
    virtual void OnReady() {}
    // The decision to shoot: the aim to reach (spoiled unless `exact`), then the shooting pose and
    // the first step of the draw.
    void Aim(bool exact);
    void StartDraw();
};

} // namespace game
