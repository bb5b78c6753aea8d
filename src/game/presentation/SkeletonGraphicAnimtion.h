#pragma once
// The menus' animated archer: dressed in an outfit's skin and a bow's weapons, it idles, draws and
// looses an arrow, and (a walker) leaves its box to the right and walks back in from the left. An
// upgrade interrupts whatever it does with a celebration and then goes back to the cycle.
//
//   auto* fig = CreateMenuFigure(holder, {230, 230}, false);
//   fig->SetSkinAndWeapon(outfit.idAnim, bow.idAnim);
//   fig->OnStart(outfit.idAnim, bow.idAnim, true);
//
// A walker is created off its box (local x -400 in a box that clips it) and waits there until
// OnCompleteTweenEndAnim walks it in; it then rests at x 0.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"
#include <nlohmann/json_fwd.hpp>
#include "game/content/GameTypes.h"

namespace engine {
class SkeletonGraphic;
class Transform;
} // namespace engine

namespace game {

class SkeletonGraphicAnimtion : public engine::Component {
  public:
    static constexpr float kWalk = 400;          // how far a walker goes out and comes in
    static constexpr float kWalkSeconds = 1;
    static constexpr float kWalkerIdle = 2;      // seconds of idling before an attack
    static constexpr float kStandingIdle = 4;
    static constexpr float kAfterAttack = 2;     // EndAnim's wait
    static constexpr float kUpgradeSeconds = 2;

    bool isMove = false;
    bool isUpgrading = false;
    bool isVIP = false;
    std::vector<SlotRegionPair> attachments; // [0] the arrow slot, [1] the bow slot
    float curTime = 0;
    bool isRun = false;
    float startLocalPosX = 0;
    uint64_t co = 0;
    engine::SkeletonGraphic* skeletonGraphic = nullptr;
    // The shared archer is built into this figure when it is first dressed or shown, not when it
    // wakes under a hidden panel (see HiddenFigures).
    bool archerOnFirstUse = false;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    void OnStart(const std::string& idOutfit, const std::string& idBow, bool isSetSkinAndSlot);
    void SetSkinAndWeapon(const std::string& idOutfit, const std::string& idBow);
    void OnStartMove();
    void EndAnimAttack();
    void OnUpgradeAnim();
    void OnCompleteTweenEndAnim();

    // The dressing rules: skin for an outfit's animation id, attachments for a bow's.
    static std::string SkinName(std::string_view idOutfit);
    static std::string ArrowAttachment(std::string_view idBow);
    static std::string BowAttachment(std::string_view idBow);

  private:
    engine::SkeletonGraphic* Graphic(bool build = true);
    engine::Sequence EndAnim();
    engine::Sequence OnEndUpgradeAnim();
    void SetLocalX(float x);
    void Walk(bool on);
};

// A figure under `parent`: a box of `size` centred on the parent that clips it (the figure's own
// rect fills the box), built from the shared archer and its slots named. Idles at once unless
// `isMove`.
SkeletonGraphicAnimtion* CreateMenuFigure(engine::Transform* parent, engine::Vec2 size, bool isMove);

// While one lives, CreateMenuFigure's figures take the shared archer when first dressed or shown
// rather than at once: the panels built hidden at start-up need none before the player opens one.
class HiddenFigures {
  public:
    HiddenFigures() { ++depth_; }
    ~HiddenFigures() { --depth_; }
    HiddenFigures(const HiddenFigures&) = delete;
    HiddenFigures& operator=(const HiddenFigures&) = delete;
    static bool active() { return depth_ > 0; }

  private:
    static inline int depth_ = 0;
};

// What a figure shows, for the automation dump: {"shown", "skin", "bow", "arrow", "playing", "x",
// "isRun", "isUpgrading"}; {"shown": false} for none.
nlohmann::json FigureState(const SkeletonGraphicAnimtion* figure);

} // namespace game
