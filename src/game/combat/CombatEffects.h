#pragma once
// The combat's particle effects and small stage props, as templates: blood,
// flame and frost on arrows, explosions, fires on a burning fighter, heal
// sparkle, frost overlay and the shield.
#include "engine/core/Pool.h"
#include "engine/draw/ParticleSystem.h"

namespace game {

struct CombatEffects {
    static const engine::Prefab kBloodBody;
    static const engine::Prefab kBloodHead;
    static const engine::Prefab kFireArrow;
    static const engine::Prefab kIceArrow;
    static const engine::Prefab kExplosionArrow; // removes itself once its particles are gone
    static const engine::Prefab kSmallFire;
    static const engine::Prefab kBigFire;
    static const engine::Prefab kHeal;
    static const engine::Prefab kFreeze; // a frost shell drawn over the fighter
    static const engine::Prefab kShield; // tagged "Shield"; child 0 carries the spark effect
    static const engine::Prefab kTeleport; // the boss vanishing; every child system plays

    // The particle system on an effect object or its first child that has one.
    static engine::ParticleSystem* Particles(engine::GameObject* obj);
};

// Destroys its object once its particle system has stopped and emptied.
class SelfDestructEffect : public engine::Component {
  public:
    void Update() override;
};

} // namespace game
