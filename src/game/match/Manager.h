#pragma once
// game/match: the campaign flow and level scaling, bosses, the barrier, the two-player match, the
// AutoPlayer and tutorials, outfits on fighters, and the match's panels (MatchUi: display, results,
// revive, new-item, pause). Uses the engine and the layers up to combat/; what it needs of the menu
// it reaches through MatchUi's hooks, which the front end implements.
//
// The match singleton: scales the campaign to the saved level, places the fighters, brings the
// next enemy or the boss, and closes a match as a win or a loss. It also owns the pool of prepared
// stage objects and the effect templates the fighters use.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Pool.h"
#include "engine/core/Sequence.h"
#include "game/combat/MatchHost.h"
#include "game/state/LaunchRequest.h"

namespace engine {
class ParticleSystem;
}

namespace game {

struct BowTemplate;
struct FighterTemplate;
class StickMan;
class OutfitOfPlayer;
class BarrierController;

// Level scaling, in single precision; roundings send halves to the even neighbour.
struct LevelScaling {
    float expEnough = 0, hpEnemy = 0, hpBoss = 0, damageBoss = 0;
    static float ExpEnough(float startExpEnough, int level);
    static float HpEnemy(int level);
    static float HpBoss(float startHp, int level);
    static float DamageBoss(int level);
    static LevelScaling For(float startExpEnough, float startHp, int level);
};

// Where a further enemy (or the boss) stands relative to the one at prevX in row idPosY.
struct EnemyPlacement {
    int row = 0;
    float x = 0;
};

// The authored numbers the placement tables read from the enemy template.
struct PlacementBounds {
    float minX = 0, maxX = 0;         // x of minXAndMinY and maxXAndMaxY
    float row2MinX = 0, row2MaxX = 0; // x of postionEnemys[2]
};

// The tables of the further enemy (and, with forBoss, the boss's entrance): the random draws in
// the order the tables name them. Mirrored layouts give x already on the left side.
EnemyPlacement PlaceRespawn(int idPosY, float prevX, bool isMove, bool mirrored, const PlacementBounds& b,
                            bool forBoss);

enum class FighterKind { Player, Enemy, Boss };

class Manager : public MatchHost {
  public:
    static inline Manager* instance = nullptr;

    float startExpEnough = 5;
    float startHp = 50;
    std::vector<const BowTemplate*> bows;
    std::vector<OutfitOfPlayer*> outfitOfPlayers;
    const FighterTemplate* enemyPrefab = nullptr;
    const FighterTemplate* bossPrefab = nullptr;
    const FighterTemplate* playerPrefab = nullptr;
    engine::Color player2Skin = engine::Color::Rgb(0x2e7d4f); // player 2's body in the two-player match
    float hpBoss = 50;
    float hpEnemy = 6;
    float damageBoss = 3;
    BarrierController* barrier = nullptr; // the stage's moving barrier

    static constexpr float kEnemyDamage = 3;

    engine::Pool& pool() override;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // What the command line asked for, done on the game scene's first frame.
    static inline LaunchRequest launchRequest{};

    // --- campaign ---------------------------------------------------------------------------------
    void OnStartGameModeCampain();
    StickMan* SpawnStickManPlayer(bool isPlayer1, bool isMove, bool isSpawnShield) override;
    // (x as placed, y, row).
    engine::Vec3 SpawnStickManEnemy(bool isMove);
    StickMan* RespawnStickManEnemy(int idPosY, engine::Vec2 prevPos, bool isMove);
    void SpawnStickManBoss(int idPosY, engine::Vec2 prevPos, bool isMove);
    // The boss's teleport, set off by a player's arrow in its zone.
    void BossTeleport(StickMan* boss) override;
    void OnEndLoseGameCampain();
    void OnEndWinGameCampain();

    // The decision an enemy's removal makes one second after its death: the next enemy near the
    // first living one, or the boss once experience has reached the target. Nothing once the boss
    // has been called.
    void NextEnemyOrBoss(bool isMove) override;
    // What the player's removal does three seconds after the death in the campaign: the revive
    // offer the first time, the loss the second time. Nothing once the match is ending.
    void OnPlayerRemovedCampain() override;
    // The revive accepted: a fresh archer with a 5-second shield; the stage stays as it was.
    void Revive();

    // --- the fighters' reports, shown on the match's display (ManagerFighters.cpp) ---------------
    void ShowItemCounts() override;
    void ShowKillScore(int score) override;
    void ShowLevelProgress() override;
    void ShowPlayerScore(bool isPlayer1) override;
    bool HideTutorialHand() override;
    DragMarkers Markers(bool player1Side) override;
    engine::GameObject* TutorialMarker(int which) override;

    // --- two-player match (ManagerMode2Player.cpp) ------------------------------------------------
    void OnStartGameMode2Player();
    void OnEndGamePvP();

    bool mirrored() const; // "Control" non-zero
    PlacementBounds enemyBounds() const;
    int bossTeleportCount = 0;
    bool lastReviveMove = false; // the dead archer's isMove, for the revive

    // Fighters by kind (defined with the fighter kinds).
    static StickMan* CreateFighter(FighterKind kind, const FighterTemplate& t, engine::Transform* parent);
    static int RowOf(const StickMan* s); // idPostion of an enemy or the boss; -1 for players
    static const char* KindOf(const StickMan* s);
    // OnStart(damage, hp) of the enemy kind and its row.
    static void StartEnemyKind(StickMan* s, int row, float damage, float hp);
    // OnStart(damage, hp) of the boss kind; `row` is where it stands.
    static void StartBossKind(StickMan* s, int row, float damage, float hp);
    static void SetRow(StickMan* s, int row);

    // The campaign player wears the chosen outfit, with its health and upgrades.
    void DressPlayer(StickMan* s, int outfitId);
    // Pools and lists at the size play needs, so steady play never grows them.
    void ReserveForPlay();
    // The outfit of the boss of `level`: its black-list entry's, else one by the level.
    int BossOutfitId(int level) const;
    // The bow of the boss of `level`: its black-list entry's, else the first.
    const BowTemplate* BossBow(int level) const;

  private:
    engine::Sequence BossEntrance(int idPosY, engine::Vec2 prevPos, bool isMove);
    engine::Sequence OnBossEndAppear(engine::Ref<StickMan> boss);
    engine::Sequence Teleport(engine::Ref<StickMan> boss);
    StickMan* PlaceEnemy(int row, float x, float y, bool isMove);
    void SetUpFighter(StickMan* s, const BowTemplate* bow, bool isMove, bool playerBow, float damage);
    void ClearStage();
    void StartReviveOffer();
    void HideHints();
    void RegisterDump();

    void DemoStep();

    std::unique_ptr<engine::Pool> pool_;
    bool demo_ = false;
    float demoWait_ = 0;
    engine::Ref<engine::GameObject> poolHolder_;
    engine::Ref<engine::GameObject> teleportFx_;
    std::vector<engine::ParticleSystem*> teleportFxSystems_;
};

} // namespace game
