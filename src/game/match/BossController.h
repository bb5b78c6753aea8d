#pragma once
// The level's boss: it enters with a jump (Manager runs the entrance), shoots with a rhythm and an
// accuracy that grow with the level, may raise a short shield, may open a teleport zone that a
// player's arrow sets off, and pays gold and score when killed (no experience). Its death wins the
// level three seconds later.
#include <string>

#include "engine/core/Sequence.h"
#include "game/combat/ComputerArcher.h"

namespace game {

class BossController : public ComputerArcher {
  public:
    bool rdFire = false;
    float timeFire = 0;
    engine::GameObject* checkTeleport = nullptr; // the teleport zone in front of the boss

    void Awake() override;
    void Start() override;
    void OnStart(float damage, float hp);

    void GetHit(float damage, const std::string& bodyPart, engine::ParticleSystem* effectBody,
                engine::ParticleSystem* effectHead, float angle) override;
    void CaculateBonus(const std::string& bodyPart) override;
    void GetBomb(float damage) override;
    engine::Sequence DestroyGameObject() override;

    // The level's odds, in percent or as terms compared with a random integer in [0, 100).
    static int ShotThreshold(int level);
    static float ShieldTerm(int level, float waitTime);   // 0 below level 11
    static float TeleportTerm(int level, float waitTime); // 0 below level 31
    // Gold for a kill: `base` is the draw in [3, 5), a head hit triples it, then the highest access
    // tier held adds its share (integer part).
    static int GoldForKill(int base, bool head, int vip, int pro, int master);

  private:
    void Decide() override;
    void OnCountdown() override;
    void OnReady() override;
    void Pay(bool head, bool bomb);
    void BuildTeleportZone();
    bool paid_ = false;
};

} // namespace game
