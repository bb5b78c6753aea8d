#pragma once
// The computer's archer in the campaign: it counts down, decides by chance whether to shoot and
// whether to raise a shield, aims with the bow's discrete-flight solution (mostly spoiled), then
// visibly turns its bow and pulls before releasing. Killed, it pays the player and asks the
// campaign for the next enemy or the boss.
#include <string>

#include "engine/core/Sequence.h"
#include "game/combat/ComputerArcher.h"

namespace game {

class EnemyController : public ComputerArcher {
  public:
    void Start() override;

    void GetHit(float damage, const std::string& bodyPart, engine::ParticleSystem* effectBody,
                engine::ParticleSystem* effectHead, float angle) override;
    void CaculateBonus(const std::string& bodyPart) override;
    void GetBomb(float damage) override;
    engine::Sequence DestroyGameObject() override;
    void DestroyEnemy();

    // The coins a kill pays for k base coins, by the highest access tier held.
    static int CoinsForKill(int k, int vip, int pro, int master);

  private:
    void Decide() override;
    void PayKill(int exp, int score, int coins);
    engine::Sequence DestroyEnemyAfter();
};

} // namespace game
