#pragma once
// The bow in a fighter's hands, for players, computer fighters and bosses
// alike: turns a draw vector into the pose of the bow, the arrow on the string,
// the string and the drawing arm, shows the aiming hint, and on release hands
// the arrows their launch speeds by the bow's firing family.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Pool.h"
#include "engine/draw/LineRenderer.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/content/BowCatalogue.h"

namespace game {

class StickMan;
class Arrow;

class BowScript : public engine::Component {
  public:
    StickMan* stickMan = nullptr;
    const BowTemplate* bowTemplate = nullptr; // the authored values below came from here
    float damage = 0;
    int range = 0;
    float maxAngle = 60; // degrees
    float ratioPerForce = 6;
    float maxForce = 5;
    engine::Transform* centre = nullptr;
    float radiusBowRotate = 0;
    engine::Transform* BowShaft = nullptr;
    engine::Transform* armFollow = nullptr;
    engine::Transform* TopAnchor = nullptr;
    engine::Transform* BottomAnchor = nullptr;
    engine::Transform* MinDrawAnchor = nullptr;
    engine::Transform* MaxDrawAnchor = nullptr;
    const engine::Prefab* ArrowPrefab = nullptr; // the `Arrow` template
    const engine::Prefab* hintFire = nullptr;
    engine::LineRenderer* bowStringLineRenderer1 = nullptr;
    engine::Rigidbody2D* rigid = nullptr;
    engine::Vec3 startPos{};
    engine::Vec3 diffToLineBow{};
    bool drawingBow = false;
    bool isInitial = false;
    int countKeoCung = 0;
    engine::Ref<Arrow> currentArrow, currentArrow1, currentArrow2;
    float angleAutoFire = 0, forceAutoFire = 0;
    bool isAddItem = false, isTrippleArrowTogether = false, isDoubleArrowTogether = false;
    bool isTrippleArrowDiscrete = false, isDoubleArrowDiscrete = false;
    bool isFireArrow = false, isIceArrow = false, isBombArrow = false;
    float diffYToTrippleArrow = 0, diffAngleToTrippleArrow = 0;
    float timeDie = 0, timeFreeze = 0, damageFreeze = 0;
    std::string idAnim;

    static constexpr float kDeadZone = 0.2f;
    static constexpr float kRestAngle = 55.0f;
    static constexpr float kHeadLimit = 0.43633232f; // 25°

    // A bow from its template under `bowParent` (local position zero), with its
    // whole rig.
    static BowScript* Create(const BowTemplate& t, engine::Transform* bowParent);

    void OnStart();             // the player's bow: the upgrade level raises the damage
    void OnStart(float damage); // an enemy's or a boss's bow
    void BeginBowDraw(bool isDrawlingBow);
    void SetBeginFire(bool isDrawlingBow, bool addItem);
    void ContinueBowDraw(engine::Vec3 diff, bool isAuto);
    void EnemyContinueBowDraw(engine::Vec3 diff, bool isAuto, float force);
    void FireArrow(engine::Vec3 diff, bool isAuto);
    void OnStickManIdle(float angle);
    engine::Vec3 GetArrowPositionForDraw(engine::Vec3 diff) const;
    void CaculateArmToLineBow();
    void RenderBowString();
    void CaculateHintFire(engine::Vec3 diff, float angle);
    void ClearHintFire();
    void OnEndGame();
    void AddItemToArrow(bool isDrawlingBow);
    // Starts the fall of the bow from a dying fighter (the `ReleaseBow`
    // sequence).
    engine::Sequence ReleaseBow();

    // The launch angle θ (radians) for a draw vector, clamped to ±maxAngle.
    float LaunchAngle(engine::Vec3 diff, bool isAuto) const;
    // The launch velocity of the main arrow for θ and force F.
    engine::Vec2 LaunchVelocity(float angle, float force) const;
    // Upgrade level of the equipped bow, read from the saved "BowLevel" list (0
    // when absent).
    static int EquippedBowLevel();

  private:
    // The hint's dots as this bow last spawned them; moved in place while the hint keeps its count.
    std::vector<engine::Ref<engine::GameObject>> hintDots_;
    int hintDotsUsed_ = 0;
    bool HintDotsStillMine(int count) const;
    void PlaceHintDot(engine::Vec2 v, float g, int c);
    engine::Sequence FireArrowAfterShot();
    engine::Sequence FireDoubleArrowDiscrete(float angle, float force);
    engine::Sequence FireTrippleArrowDiscrete(float angle, float force);
    bool FireOne(Arrow* a, float angle, float force); // false when it stays on the bow
    void CountArrows(int n);
    void Rearm();
    void PoseBow(float angle, bool moveArrow);
    void PoseBowArm();
    void ShowArrowsOnString();
    Arrow* TakeArrow(engine::Transform* parent);
    bool FacingRight() const;
    engine::Transform* Root() const;
    void AddHintSeries(engine::Vec2 v, float g, int c);
};

} // namespace game
