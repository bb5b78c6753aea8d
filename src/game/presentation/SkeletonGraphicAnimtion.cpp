/*
 * Runs the menu archer as a loop of idle, attack, wait and restart, with a walk out and in for
 * figures that move. Update counts curTime while isRun is set, fires the attack, and hands over to
 * a sequence whose handle is kept in co. That sequence either restarts the idle or starts a tween,
 * whose completion callbacks lead back to OnStartMove. Nearly every step reaches the skeleton
 * through Graphic, which may build it on demand and returns null when there is none to use, so
 * timing goes on without a skeleton.
 */
#include "game/presentation/SkeletonGraphicAnimtion.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/motion/Tween.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SkeletonGraphic.h"
#include "game/presentation/MenuArcher.h"

namespace game {

using engine::SkeletonGraphic;

namespace {

constexpr const char* kIdle = "idle01";
constexpr const char* kAttack = "attack";
constexpr const char* kUpdate = "update";
constexpr const char* kWalkAnim = "walk";
constexpr int kLegsTrack = 1;   // the walk's legs, over whatever the body plays
constexpr float kMix = 0.2f;    // no pose jumps between animations

bool Contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// The whole text as a whole number; anything else counts as no outfit.
long AsInteger(std::string_view s) {
    // strtol needs a terminated string, which a string_view does not promise, hence the copy.
    std::string text(s);
    if (text.empty()) return 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    return end && *end == '\0' ? v : 0;
}

} // namespace

std::string SkeletonGraphicAnimtion::SkinName(std::string_view idOutfit) {
    // Ids with an underscore skip the number test: "_VIP" gives "set_VIP". Plain ids must be
    // positive numbers, so "12" gives "set12", while "0", "12a" and an empty id all give "empty".
    if (Contains(idOutfit, "_")) return Contains(idOutfit, "santa") ? menuarcher::kSantaSkin : "set" + std::string(idOutfit);
    return AsInteger(idOutfit) > 0 ? "set" + std::string(idOutfit) : "empty";
}

std::string SkeletonGraphicAnimtion::ArrowAttachment(std::string_view idBow) {
    // The first match wins, and the test is case sensitive: a capital V anywhere in the id selects
    // the VIP arrow. BowAttachment tests in the same order, so arrow and bow stay a pair. Other
    // ids are used directly: "3" gives "arrow/3" here and "bowl/bow3" there.
    if (Contains(idBow, "V")) return "arrow/VIP";
    if (Contains(idBow, "pine")) return "arrow/pine_arrow";
    if (Contains(idBow, "reindeer")) return "arrow/reindeer_arrow";
    return "arrow/" + std::string(idBow);
}

std::string SkeletonGraphicAnimtion::BowAttachment(std::string_view idBow) {
    if (Contains(idBow, "V")) return "bowl/VIP";
    if (Contains(idBow, "pine")) return "bowl/pine_bow";
    if (Contains(idBow, "reindeer")) return "bowl/reindeer_bow";
    return "bowl/bow" + std::string(idBow);
}

SkeletonGraphic* SkeletonGraphicAnimtion::Graphic(bool build) {
    // Callers may dress a figure that has not woken yet (built under a hidden panel).
    if (!skeletonGraphic) {
        skeletonGraphic = GetComponent<SkeletonGraphic>();
        if (skeletonGraphic) skeletonGraphic->state().defaultMix = kMix;
    }
    // With `build` false this only looks the component up, so waking a hidden figure stays cheap.
    // Once the skeleton is valid this block is skipped, and later calls cannot reset the
    // animation.
    if (build && archerOnFirstUse && skeletonGraphic && !skeletonGraphic->valid()) {
        // Building the archer from the catalogues is the costly part of the first figure.
        skeletonGraphic->Initialize(menuarcher::Shared(), skeletonGraphic->frame);
        skeletonGraphic->state().defaultMix = kMix;
        skeletonGraphic->state().SetAnimation(0, kIdle, true);
        skeletonGraphic->Refresh();
    }
    // A component that exists but has no valid skeleton is reported as null, so callers need a
    // single check.
    return skeletonGraphic && skeletonGraphic->valid() ? skeletonGraphic : nullptr;
}

void SkeletonGraphicAnimtion::Awake() {
    Graphic(false);
    // The starting x is where OnCompleteTweenEndAnim puts a walker back before each walk in, so
    // the position must be set before the object wakes.
    startLocalPosX = transform()->localPosition().x;
}

void SkeletonGraphicAnimtion::OnEnable() {
    // Waking alone does not build the archer: the first dressing or shown frame does.
    if (Graphic(false)) skeletonGraphic->state().SetAnimation(0, kIdle, true);
    // A walker's timer is left alone here; OnStartMove starts it once the figure has walked in.
    if (isMove) return;
    curTime = 0; // as OnStart, without dressing
    isRun = true;
}

void SkeletonGraphicAnimtion::Start() {
    if (!isVIP || !Graphic()) return;
    engine::Skeleton& s = skeletonGraphic->skeleton();
    s.SetSkin("set_VIP");
    s.SetSlotsToSetupPose();
    // The weapons go on after the slots are reset, so the reset cannot replace them. Both slots
    // must be named, or neither weapon is set.
    if (attachments.size() >= 2) {
        s.SetAttachment(attachments[0].slot, "arrow/VIP");
        s.SetAttachment(attachments[1].slot, "bowl/VIP");
    }
    skeletonGraphic->Refresh();
}

void SkeletonGraphicAnimtion::OnStart(const std::string& idOutfit, const std::string& idBow, bool isSetSkinAndSlot) {
    curTime = 0;
    isRun = true;
    // The idle restarts before any dressing, and `isSetSkinAndSlot` false keeps the present skin
    // and weapons.
    if (Graphic()) skeletonGraphic->state().SetAnimation(0, kIdle, true);
    if (isSetSkinAndSlot) SetSkinAndWeapon(idOutfit, idBow);
}

void SkeletonGraphicAnimtion::SetSkinAndWeapon(const std::string& idOutfit, const std::string& idBow) {
    if (!Graphic()) return;
    engine::Skeleton& s = skeletonGraphic->skeleton();
    s.SetSkin(SkinName(idOutfit));
    s.SetSlotsToSetupPose();
    if (attachments.size() >= 2) {
        s.SetAttachment(attachments[0].slot, ArrowAttachment(idBow));
        s.SetAttachment(attachments[1].slot, BowAttachment(idBow));
    }
    skeletonGraphic->Refresh();
}

void SkeletonGraphicAnimtion::OnStartMove() {
    curTime = 0;
    isRun = true;
    Walk(false);
}

void SkeletonGraphicAnimtion::EndAnimAttack() {
    // Only one sequence may drive the cycle, so the one held in co is stopped before its handle is
    // overwritten.
    StopSequence(co);
    co = StartSequence(EndAnim());
}

void SkeletonGraphicAnimtion::Update() {
    Graphic(); // shown: the archer is needed now
    if (isUpgrading || !isRun) return;
    curTime += engine::Time::deltaTime;
    // The limit is 2 seconds for a walker and 4 for a standing figure. Clearing isRun below stops
    // the count, so the attack plays once until the cycle sets it again.
    if (curTime > (isMove ? kWalkerIdle : kStandingIdle)) {
        if (Graphic()) skeletonGraphic->state().SetAnimation(0, kAttack, false);
        isRun = false;
        EndAnimAttack();
    }
}

engine::Sequence SkeletonGraphicAnimtion::EndAnim() {
    co_await engine::Wait(kAfterAttack);
    if (isMove) {
        Walk(true);
        // Moves on from the present x: a walker resting at 0 ends at 400, beyond its clipping box,
        // and the callback then brings it round to the left.
        engine::TweenLocalMoveX(transform(), transform()->localPosition().x + kWalk, kWalkSeconds)
            .OnComplete([this] { OnCompleteTweenEndAnim(); });
    } else {
        // The ids are not used, because false skips the dressing. This only restarts the idle and
        // its timer.
        OnStart("0", "0", false);
    }
}

void SkeletonGraphicAnimtion::OnCompleteTweenEndAnim() {
    engine::KillTweens(transform());
    StopSequence(co);
    co = 0;
    // The jump happens while the walker is out of its box. From a start of -400 the tween ends at
    // 0, where OnStartMove stops the legs and starts the timer. isRun stays false until then, so
    // no attack fires on the way in.
    SetLocalX(startLocalPosX);
    Walk(true);
    engine::TweenLocalMoveX(transform(), startLocalPosX + kWalk, kWalkSeconds).OnComplete([this] { OnStartMove(); });
    if (Graphic()) skeletonGraphic->state().SetAnimation(0, kIdle, true);
    curTime = 0;
    isRun = false;
}

void SkeletonGraphicAnimtion::OnUpgradeAnim() {
    // Both the tween and the sequence must end first, otherwise a pending callback or wait would
    // move the figure or restart its cycle during the upgrade.
    engine::KillTweens(transform());
    StopSequence(co);
    co = 0;
    isUpgrading = true;
    SetLocalX(0);
    Walk(false);
    if (Graphic()) {
        skeletonGraphic->state().SetAnimation(0, kUpdate, false);
        // The idle is queued behind the single upgrade animation, so the figure does not depend on
        // the sequence below to return to it.
        skeletonGraphic->state().AddAnimation(0, kIdle, true, 0);
    }
    co = StartSequence(OnEndUpgradeAnim());
}

engine::Sequence SkeletonGraphicAnimtion::OnEndUpgradeAnim() {
    co_await engine::Wait(kUpgradeSeconds);
    // The cycle rejoins at the wait that follows an attack, so the figure idles for another 2
    // seconds before it walks off or restarts. isRun stays false meanwhile, which keeps Update
    // from attacking as isUpgrading clears.
    co = StartSequence(EndAnim());
    curTime = 0;
    isRun = false;
    isUpgrading = false;
}

void SkeletonGraphicAnimtion::SetLocalX(float x) {
    engine::Vec3 p = transform()->localPosition();
    transform()->SetLocalPosition({x, p.y, p.z});
}

void SkeletonGraphicAnimtion::Walk(bool on) {
    if (!Graphic()) return;
    if (on) skeletonGraphic->state().SetAnimation(kLegsTrack, kWalkAnim, true);
    else skeletonGraphic->state().ClearTrack(kLegsTrack);
}

SkeletonGraphicAnimtion* CreateMenuFigure(engine::Transform* parent, engine::Vec2 size, bool isMove) {
    // Without a parent the figure goes into the current world, so one must exist.
    engine::World& w = parent ? *parent->gameObject()->world() : *engine::World::current();
    engine::GameObject* box = w.CreateObject("figureBox", parent);
    box->AddComponent<engine::RectTransform>()->Place(engine::Anchor::Center, {0, 0}, size);
    box->AddComponent<engine::RectMask>();
    engine::GameObject* o = w.CreateObject("figure", box->transform());
    o->SetActive(false); // every field set before it wakes
    o->AddComponent<engine::RectTransform>()->Place(engine::Anchor::Center, {isMove ? -SkeletonGraphicAnimtion::kWalk : 0.0f, 0}, size);
    // Under HiddenFigures the graphic gets only its frame. archerOnFirstUse, set below from the
    // same test, tells Graphic to supply the archer later.
    if (HiddenFigures::active())
        o->AddComponent<SkeletonGraphic>()->frame = menuarcher::Frame();
    else
        o->AddComponent<SkeletonGraphic>(menuarcher::Shared(), menuarcher::Frame());
    auto* fig = o->AddComponent<SkeletonGraphicAnimtion>();
    fig->archerOnFirstUse = HiddenFigures::active();
    fig->isMove = isMove;
    fig->attachments = {{menuarcher::kArrowSlot}, {menuarcher::kBowSlot}};
    o->SetActive(true);
    return fig;
}

nlohmann::json FigureState(const SkeletonGraphicAnimtion* figure) {
    if (!figure || !figure->gameObject()->activeInHierarchy()) return {{"shown", false}};
    nlohmann::json j = {{"shown", true},
                        {"x", figure->transform()->localPosition().x},
                        {"isRun", figure->isRun},
                        {"isUpgrading", figure->isUpgrading}};
    // Reads the field and not Graphic, so taking a dump never builds an archer.
    const SkeletonGraphic* g = figure->skeletonGraphic;
    if (!g || !g->valid()) return j;
    const engine::Skeleton& s = g->skeleton();
    j["skin"] = s.skin() ? s.skin()->name() : "";
    auto shown = [&](const char* slot) -> std::string {
        const engine::Slot* sl = s.FindSlot(slot);
        return sl && sl->attachment ? sl->attachment->name : "";
    };
    j["bow"] = shown(menuarcher::kBowSlot);
    j["arrow"] = shown(menuarcher::kArrowSlot);
    const engine::TrackEntry* e = g->state().GetCurrent(0);
    j["playing"] = e && e->animation() ? e->animation()->name() : "";
    return j;
}

} // namespace game
