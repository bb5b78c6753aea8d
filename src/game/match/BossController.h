#pragma once
// The level's boss in its plain form: it shoots with the computer archer's loop and aim, pays
// gold and score when killed (no experience), and its death wins the level three seconds later.
#include <string>

#include "engine/Sequence.h"
#include "game/combat/EnemyController.h"

namespace game {

class BossController : public EnemyController {
  public:
    void Start() override;

    void CaculateBonus(const std::string& bodyPart) override;
    void GetBomb(float damage) override;
    engine::Sequence DestroyGameObject() override;

    // Gold for a boss kill before nothing else: `base` is the draw in [3, 5); a head hit triples it;
    // then the highest access tier held adds its share (integer part).
    static int GoldForKill(int base, bool head, int vip, int pro, int master);

  private:
    void Pay(bool head);
    bool paid_ = false;
};

} // namespace game
