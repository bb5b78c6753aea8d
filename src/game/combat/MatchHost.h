#pragma once
// What the fighters need of the match they fight in: the one pool and the stage's parents, the
// players on the stage, the effect templates, the match's flags, and the reports a fighter makes
// (a kill paid, a fighter gone, an item used, a drag to mark). Manager, the match, derives from it
// and sets `instance`; nothing in combat reaches the match or the interface another way.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Pool.h"

namespace engine {
class LineRenderer;
}

namespace game {

class StickMan;

class MatchHost : public engine::Component {
  public:
    static inline MatchHost* instance = nullptr;

    bool isEndGame = false;
    bool isRevive = false;
    bool isSpawnBoss = false;
    float expEnough = 5;
    int autoExactly = 0; // the item tutorial's forced shots: 1 aims true at the player, 2 has hit
    engine::Transform* poolTF = nullptr;      // parent of pooled stage objects (hint dots, coins)
    engine::Transform* characterTF = nullptr; // parent of every fighter of a match
    engine::Ref<StickMan> player1, player2;
    const engine::Prefab* effectBloodBody = nullptr;
    const engine::Prefab* effectBloodHead = nullptr;
    const engine::Prefab* effectFireArrow = nullptr;
    const engine::Prefab* effectIceArrow = nullptr;
    const engine::Prefab* effectExplosionArrow = nullptr;
    const engine::Prefab* effectSmallFire = nullptr;
    const engine::Prefab* effectBigFire = nullptr;
    const engine::Prefab* effectTeleport = nullptr;
    // The item tutorial's dimmed stage and cards.
    engine::GameObject* bgTutorialItem = nullptr;
    engine::GameObject* tutorialItem = nullptr;
    engine::GameObject* tutorialItem1 = nullptr;
    engine::GameObject* tutorialItem2 = nullptr;

    // The one pool of prepared objects for arrows, dots, bars, texts and coins.
    virtual engine::Pool& pool() = 0;

    // --- the match's flow --------------------------------------------------------------------------
    virtual StickMan* SpawnStickManPlayer(bool isPlayer1, bool isMove, bool isSpawnShield) = 0;
    virtual void NextEnemyOrBoss(bool isMove) = 0;
    virtual void OnPlayerRemovedCampain() = 0;
    virtual void BossTeleport(StickMan* boss) = 0;

    // --- what the fighters show on the match's display ---------------------------------------------
    virtual void ShowItemCounts() = 0;            // the heal and shield stocks changed
    virtual void ShowKillScore(int score) = 0;    // a kill's score, counted up
    virtual void ShowLevelProgress() = 0;         // experience towards the boss
    virtual void ShowPlayerScore(bool isPlayer1) = 0; // a two-player score changed
    // Hides the first match's hand when it is up; true when it was.
    virtual bool HideTutorialHand() = 0;

    // The drag markers on one side of the stage: where a drag began, where it is, the line between.
    struct DragMarkers {
        engine::GameObject* start = nullptr;
        engine::GameObject* end = nullptr;
        engine::LineRenderer* line = nullptr;
    };
    virtual DragMarkers Markers(bool player1Side) = 0;
    // The tutorial hand's two markers: 0 lifted, 1 pressing.
    virtual engine::GameObject* TutorialMarker(int which) = 0;
};

} // namespace game
