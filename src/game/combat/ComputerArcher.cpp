/*
 * Runs the computer fighter's shooting cycle as a small state machine over three flags that Update
 * reads every frame. With isCountFire clear it starts a countdown, whose end hands over to Decide;
 * a decision to shoot goes through Aim and StartDraw, after which Update repeats Fire until the
 * arrow leaves. Then isFire blocks the cycle until RespawnArrow clears the three flags.
 */
#include "game/combat/ComputerArcher.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "game/combat/BowScript.h"
#include "game/combat/EnemyAim.h"
#include "game/combat/StickManAnimation.h"
#include "game/content/FighterTemplate.h"
#include "game/state/GameController.h"

namespace game {

using namespace engine;

void ComputerArcher::Awake() {
    StickMan::Awake();
    const CombatTuning& t = CombatData::Get().tuning;
    accelAngle = t.accelAngle;
    accelForce = t.accelForce;
}

void ComputerArcher::OnStart(float dmg, float health) {
    damage = dmg;
    hp = health;
    curHp = health;
}

void ComputerArcher::Update() {
    GameController* gc = GameController::instance;
    if (!gc || gc->stateGame != StateGame::RunningGame || isFreeze) return;
    StickManUpdate();
    if (isFire || isDie || !bow) return;
    if (!isCountFire) {
        isCountFire = true;
        isFiring = false;
        curTime = 0;
        waitTime = EnemyOdds::WaitTime(gc->level);
        OnCountdown();
        // fmod keeps the sign, so a shaft at -30 degrees starts the draw at 330.
        float a = bow->BowShaft ? std::fmod(bow->BowShaft->localRotation(), 360.0f) : 0.0f;
        angleFire = a < 0 ? a + 360 : a;
        forceFire = 0;
    } else if (isFiring) {
        Fire();
    } else {
        curTime += Time::deltaTime;
        if (curTime >= waitTime && !isDie) Decide();
    }
}

void ComputerArcher::Aim(bool exact) {
    // The second argument asks for a miss, hence the negation.
    CaculateAngleAndForceToTarget(*bow, !exact);
    rdAngleFire = bow->angleAutoFire * kRad2Deg;
    rdForceFire = bow->forceAutoFire;
}

void ComputerArcher::StartDraw() {
    if (stickManAnimation) {
        stickManAnimation->stateStickMan = StateStickMan::Shooting;
        stickManAnimation->OnShooting();
    }
    // The first step runs before isFiring is set; should it already release, isFire holds Update
    // back until RespawnArrow clears both.
    Fire();
    isFiring = true;
}

void ComputerArcher::Fire() {
    if (StepComputerDraw(*bow, Time::smoothDeltaTime, angleFire, forceFire, rdAngleFire, rdForceFire,
                         accelAngle, accelForce)) {
        isFire = true;
        StartSequence(RespawnArrow(true, 1));
    }
}

Sequence ComputerArcher::RespawnArrow(bool isSpawnArrow, float timeRespawn) {
    co_await Wait(timeRespawn);
    // Death during the wait leaves isFire set, so no new countdown starts.
    if (isDie) co_return;
    if (isSpawnArrow) {
        if (bow) bow->BeginBowDraw(false);
        if (stickManAnimation) {
            stickManAnimation->stateStickMan = StateStickMan::Idle;
            stickManAnimation->OnIdle();
        }
    }
    isFire = false;
    isCountFire = false;
    isFiring = false;
    OnReady();
}

} // namespace game
