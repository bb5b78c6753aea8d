#pragma once
// The match singleton, in the least form the combat needs so far: the pool and
// its parents, the stage state the fighters read, the effect templates, and the
// campaign hooks that a kill or a teleport zone calls. The campaign flow fills
// in the hooks marked below.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Pool.h"

namespace game {

struct BowTemplate;
class StickMan;

class Manager : public engine::Component {
  public:
    static inline Manager* instance = nullptr;

    bool isEndGame = false;
    bool isRevive = false;
    float startExpEnough = 5;
    float startHp = 50;
    engine::Transform* poolTF = nullptr;      // parent of pooled stage objects (hint dots, coins)
    engine::Transform* characterTF = nullptr; // parent of every fighter of a match
    std::vector<const BowTemplate*> bows;
    const engine::Prefab* effectBloodBody = nullptr;
    const engine::Prefab* effectBloodHead = nullptr;
    const engine::Prefab* effectFireArrow = nullptr;
    const engine::Prefab* effectIceArrow = nullptr;
    const engine::Prefab* effectExplosionArrow = nullptr;
    const engine::Prefab* effectSmallFire = nullptr;
    const engine::Prefab* effectBigFire = nullptr;
    const engine::Prefab* effectTeleport = nullptr;
    float expEnough = 5;
    float hpBoss = 50;
    float hpEnemy = 6;
    float damageBoss = 3;
    engine::Ref<StickMan> player1, player2;
    bool isSpawnBoss = false;
    int autoExactly = 0;
    engine::GameObject* bgTutorialItem = nullptr;
    engine::GameObject* tutorialItem = nullptr;
    engine::GameObject* tutorialItem1 = nullptr;
    engine::GameObject* tutorialItem2 = nullptr;

    // The one pool of prepared objects for arrows, dots, bars, texts and coins.
    engine::Pool& pool();

    void Awake() override;
    void OnDestroy() override;

    // --- campaign hooks (minimal until the campaign flow is built)
    // ----------------------------- The boss's teleport, set off by a player's
    // arrow in its zone. Minimal: counts the calls.
    void BossTeleport(StickMan* boss);
    int bossTeleportCount = 0;

  private:
    std::unique_ptr<engine::Pool> pool_;
    engine::Ref<engine::GameObject> poolHolder_;
};

} // namespace game
