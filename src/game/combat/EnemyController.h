#pragma once
// The computer's archer in the campaign: it counts down, decides by chance whether to shoot and
// whether to raise a shield, aims with the bow's discrete-flight solution (mostly spoiled), then
// visibly turns its bow and pulls before releasing. Killed, it pays the player and asks the
// campaign for the next enemy or the boss.
#include <string>
#include <vector>

#include "engine/core/Sequence.h"
#include "game/combat/CombatMarkers.h"
#include "game/combat/StickMan.h"

namespace game {

class EnemyController : public StickMan {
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
    void Start() override;
    void Update() override;

    void OnStart(float damage, float hp);
    void Fire();
    engine::Sequence RespawnArrow(bool isSpawnArrow, float timeRespawn);

    void GetHit(float damage, const std::string& bodyPart, engine::ParticleSystem* effectBody,
                engine::ParticleSystem* effectHead, float angle) override;
    void CaculateBonus(const std::string& bodyPart) override;
    void GetBomb(float damage) override;
    engine::Sequence DestroyGameObject() override;
    void DestroyEnemy();

    // The coins a kill pays for k base coins, by the highest access tier held.
    static int CoinsForKill(int k, int vip, int pro, int master);

  private:
    void Decide();
    void PayKill(int exp, int score, int coins);
    engine::Sequence DestroyEnemyAfter();
};

} // namespace game
