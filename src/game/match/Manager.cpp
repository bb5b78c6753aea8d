#include "game/match/Manager.h"

#include "engine/Collider2D.h"
#include "engine/World.h"
#include "game/combat/CombatEffects.h"

namespace game {

void Manager::Awake() {
    if (!instance) instance = this;
    engine::World& w = *world();
    if (!poolTF) poolTF = w.CreateObject("poolTF", transform())->transform();
    if (!characterTF) characterTF = w.CreateObject("characterTF", transform())->transform();
    if (!effectBloodBody) effectBloodBody = &CombatEffects::kBloodBody;
    if (!effectBloodHead) effectBloodHead = &CombatEffects::kBloodHead;
    if (!effectFireArrow) effectFireArrow = &CombatEffects::kFireArrow;
    if (!effectIceArrow) effectIceArrow = &CombatEffects::kIceArrow;
    if (!effectExplosionArrow) effectExplosionArrow = &CombatEffects::kExplosionArrow;
    if (!effectSmallFire) effectSmallFire = &CombatEffects::kSmallFire;
    if (!effectBigFire) effectBigFire = &CombatEffects::kBigFire;
}

void Manager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

engine::Pool& Manager::pool() {
    if (!pool_) {
        // Hidden objects wait under a holder of their own, so poolTF lists only
        // what is in play.
        poolHolder_ = world()->CreateObject("poolHolder", transform());
        pool_ = std::make_unique<engine::Pool>(*world(), poolHolder_->transform());
    }
    return *pool_;
}

void Manager::BossTeleport(StickMan* /*boss*/) { ++bossTeleportCount; }

} // namespace game
