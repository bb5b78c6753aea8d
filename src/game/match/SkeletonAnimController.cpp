/*
 * Drives an archer's animation track and its look. OnStart raises the drawing order and begins
 * idling, Update breaks the idle with an attack each time its timer runs out, and OnEnd lowers the
 * order and stops the timer. Dressing is independent of that cycle and works whether or not it
 * runs.
 */
#include "game/match/SkeletonAnimController.h"

#include "engine/core/Time.h"
#include "engine/motion/SkeletonAnimation.h"

namespace game {

namespace {
constexpr int kVipBow = 30;
} // namespace

std::string SkeletonAnimController::SkinName(int idOutfit) {
    return (idOutfit < 10 ? "set0" : "set") + std::to_string(idOutfit);
}

std::string SkeletonAnimController::ArrowAttachment(int idBow) {
    // The choice covers the whole name: bow 30 gives "arrow/VIP", bow 5 gives "arrow/5".
    return idBow == kVipBow ? "arrow/VIP" : "arrow/" + std::to_string(idBow);
}

std::string SkeletonAnimController::BowAttachment(int idBow) {
    return idBow == kVipBow ? "bowl/bowVIP" : "bowl/bow" + std::to_string(idBow);
}

void SkeletonAnimController::Awake() {
    // References assigned beforehand are kept; only the empty ones fall back to this object's
    // component.
    if (!anim) anim = GetComponent<engine::SkeletonAnimation>();
    if (!mesh) mesh = anim;
    if (!skeletonGraphic) skeletonGraphic = anim;
}

void SkeletonAnimController::OnStart(int sortingLayer) {
    if (mesh) {
        mesh->sortingOrder = sortingLayer;
        mesh->SetSortingLayer("UI");
    }
    isRun = true;
    curTime = 0;
    if (anim) anim->state().AddAnimation(0, "idle01", true, 0);
}

void SkeletonAnimController::OnEnd() {
    if (mesh) {
        mesh->sortingOrder = -2;
        mesh->SetSortingLayer("Default");
    }
    isRun = false;
    if (anim) anim->state().SetAnimation(0, "idle02", false);
}

void SkeletonAnimController::SetSkinAndWeapon(int idOutfit, int idBow) {
    if (!skeletonGraphic || !skeletonGraphic->valid()) return;
    engine::Skeleton& s = skeletonGraphic->skeleton();
    s.SetSkin(SkinName(idOutfit));
    // Both slots are needed; with fewer than two entries only the skin changes.
    if (attachments.size() >= 2) {
        s.SetAttachment(attachments[0].slot, ArrowAttachment(idBow));
        s.SetAttachment(attachments[1].slot, BowAttachment(idBow));
    }
    skeletonGraphic->Refresh();
}

void SkeletonAnimController::Update() {
    if (!isRun || !anim) return;
    curTime += engine::Time::deltaTime;
    if (curTime > 4) {
        anim->state().SetAnimation(0, "attack", false);
        // The attack does not loop, so the looping idle is queued behind it to give the figure
        // something to return to.
        anim->state().AddAnimation(0, "idle01", true, 1.5f);
        curTime = 0;
    }
}

} // namespace game
