// The release and the firing families: how a bow loads its extra arrows, lets
// them go and re-arms.
#include <cmath>

#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/combat/Arrow.h"
#include "game/combat/BowScript.h"
#include "game/combat/CombatSound.h"
#include "game/combat/StickMan.h"
#include "game/combat/StickManAnimation.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/Limits.h"

namespace game {

using namespace engine;

namespace {

// Must judge length as the drawing code does, or a pull that bent the bow could be refused on
// release.
float DrawLength(Vec3 v) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return 0;
    float m = std::sqrt(v.x * v.x + v.y * v.y);
    return std::isfinite(m) ? m : 0;
}

// The position is local to the main arrow, which is the parent at this point, so the extra follows
// it through the whole draw. Rotation and scale are reset so the extra lies parallel to it at the
// same size.
void PlaceExtra(Arrow* a, Vec3 local, const StickMan* owner) {
    a->transform()->SetLocalPosition(local);
    a->transform()->SetLocalRotation(0);
    a->transform()->SetLocalScale({1, 1, 1});
    a->ID = owner ? owner->ID : 0;
    a->ownArrow = owner && owner->isPlayer ? OwnArrow::Player : OwnArrow::Enemy;
}

} // namespace

// Loads the extras of one family; when several flags are set, the first branch that matches wins.
// The discrete families stack their extras exactly on the main arrow, as they leave one after
// another along the same path.
void BowScript::AddItemToArrow(bool /*isDrawlingBow*/) {
    Arrow* main = currentArrow.get();
    if (!main) return;
    Transform* mt = main->transform();
    float dy = diffYToTrippleArrow;
    if (isTrippleArrowTogether) {
        currentArrow1 = TakeArrow(mt);
        currentArrow2 = TakeArrow(mt);
        PlaceExtra(currentArrow1.get(), {0, dy, 0}, stickMan);
        PlaceExtra(currentArrow2.get(), {0, -dy, 0}, stickMan);
    } else if (isTrippleArrowDiscrete) {
        currentArrow1 = TakeArrow(mt);
        currentArrow2 = TakeArrow(mt);
        PlaceExtra(currentArrow1.get(), {}, stickMan);
        PlaceExtra(currentArrow2.get(), {}, stickMan);
    } else if (isDoubleArrowTogether) {
        // Splits the gap evenly around the shaft's axis: with dy = 0.4 the main arrow sits at 0.2
        // and the extra, 0.4 below its parent, at -0.2.
        mt->SetLocalPosition({mt->localPosition().x, 0.5f * dy, 0});
        currentArrow1 = TakeArrow(mt);
        PlaceExtra(currentArrow1.get(), {0, -dy, 0}, stickMan);
    } else if (isDoubleArrowDiscrete) {
        currentArrow1 = TakeArrow(mt);
        PlaceExtra(currentArrow1.get(), {}, stickMan);
    }
    Arrow* all[] = {currentArrow1.get(), currentArrow2.get(), main};
    for (Arrow* a : all) {
        if (!a) continue;
        // Each arrow gets at most one effect, with fire before ice before bomb. A bomb arrow only
        // has its flag set, with no OnAddItem call.
        if (isFireArrow) {
            a->isFireArrow = true;
            a->OnAddItem();
        } else if (isIceArrow) {
            a->isIceArrow = true;
            a->OnAddItem();
        } else if (isBombArrow) {
            a->isBombArrow = true;
        }
    }
}

// Adds to both the saved total and the running game's count, for a player's bow only.
void BowScript::CountArrows(int n) {
    if (!stickMan || !stickMan->isPlayer) return;
    AddToSavedCount(GamePlayVariable::arrowShootedCount, n);
    if (GameController::instance) GameController::instance->countArrow += n;
}

// Launches one delayed arrow of a discrete volley. The speeds are written before OnStart, in the
// same order as in FireArrow, and the shot is counted only when the arrow really leaves.
bool BowScript::FireOne(Arrow* a, float angle, float force) {
    // An owner who died mid-volley drops the arrows still on the bow instead of
    // shooting them.
    if (!a || a->isFly || (stickMan && stickMan->isDie)) return false;
    CountArrows(1);
    Vec2 v = LaunchVelocity(angle, force);
    a->horizontalSpeed = v.x;
    a->verticalSpeed = v.y;
    a->OnStart(damage, timeDie, timeFreeze, damageFreeze);
    return true;
}

// Releases the main arrow at once, sends the Together extras with it and leaves the discrete ones
// to a sequence. A pull within the dead zone cancels the shot: the arrow stays loaded and the next
// SetBeginFire starts from the origin.
void BowScript::FireArrow(Vec3 diff, bool isAuto) {
    float m = DrawLength(diff);
    if (m <= kDeadZone) {
        isInitial = true;
    } else {
        drawingBow = false;
        if (stickMan) PlayClip(stickMan->audioSource, &SoundBank::fire);
        float theta = LaunchAngle(diff, isAuto);
        float force = std::min(m, maxForce);
        bool three = isAddItem && (isTrippleArrowTogether || isTrippleArrowDiscrete);
        bool two = isAddItem && !three && (isDoubleArrowTogether || isDoubleArrowDiscrete);
        // The extra arrows stay on the bow body while the main arrow leaves.
        if (three) {
            if (currentArrow1) currentArrow1->transform()->SetParent(BowShaft, true);
            if (currentArrow2) currentArrow2->transform()->SetParent(BowShaft, true);
        } else if (two && currentArrow1) {
            currentArrow1->transform()->SetParent(BowShaft, true);
        }
        Arrow* main = currentArrow.get();
        Vec2 v = LaunchVelocity(theta, force);
        if (main) {
            main->horizontalSpeed = v.x;
            main->verticalSpeed = v.y;
            main->OnStart(damage, timeDie, timeFreeze, damageFreeze);
            CountArrows(1);
        }
        if (isAddItem && isTrippleArrowTogether) {
            // The main arrow was counted above, so a full volley adds three.
            CountArrows(2);
            Arrow* a1 = currentArrow1.get();
            Arrow* a2 = currentArrow2.get();
            if (a1) {
                a1->horizontalSpeed = v.x;
                // The spread is an offset in vertical speed, not an angle: with v.y = -10 and an
                // offset of 2 the extras leave at -8 and -12.
                a1->verticalSpeed = v.y + diffAngleToTrippleArrow;
                a1->OnStart(damage, timeDie, timeFreeze, damageFreeze);
            }
            if (a2) {
                a2->horizontalSpeed = v.x;
                a2->verticalSpeed = v.y - diffAngleToTrippleArrow;
                a2->OnStart(damage, timeDie, timeFreeze, damageFreeze);
            }
            StartSequence(FireArrowAfterShot());
        } else if (isAddItem && isTrippleArrowDiscrete) {
            StartSequence(FireTrippleArrowDiscrete(theta, force));
        } else if (isAddItem && isDoubleArrowTogether) {
            CountArrows(1);
            if (Arrow* a1 = currentArrow1.get()) {
                a1->horizontalSpeed = v.x;
                // The lone extra goes to one side by one and a half offsets, the same amount the
                // hint draws for this family.
                a1->verticalSpeed = v.y - 1.5f * diffAngleToTrippleArrow;
                a1->OnStart(damage, timeDie, timeFreeze, damageFreeze);
            }
            StartSequence(FireArrowAfterShot());
        } else if (isAddItem && isDoubleArrowDiscrete) {
            StartSequence(FireDoubleArrowDiscrete(theta, force));
        } else {
            StartSequence(FireArrowAfterShot());
        }
        // Blocks further shots until Rearm runs at the end of the sequence started above.
        if (stickMan) stickMan->canFire = false;
        ClearHintFire();
        // The string is let go: straight again, and the drawing hand with it.
        diffToLineBow = {};
        CaculateArmToLineBow();
    }
    RenderBowString();
    // Lets the next pull play its draw sound again.
    countKeoCung = 0;
}

// Ends every firing sequence. The three references are dropped before loading, so the new arrow
// and its extras start from empty slots. Only a living player's bow reloads here; for others just
// the firing flags and the slots are cleared.
void BowScript::Rearm() {
    if (stickMan) {
        stickMan->canFire = true;
        stickMan->isClick = false;
    }
    currentArrow.reset();
    currentArrow1.reset();
    currentArrow2.reset();
    if (stickMan && stickMan->isPlayer && !stickMan->isDie) {
        BeginBowDraw(false);
        if (stickMan->stickManAnimation) stickMan->stickManAnimation->OnIdle();
        isInitial = true;
    }
}

Sequence BowScript::FireArrowAfterShot() {
    co_await Wait(0.1f);
    Rearm();
}

// The second arrow follows 0.1 after the main one, and the bow re-arms 0.1 after that. Angle and
// force are copies from the moment of release, so moving the aim meanwhile does not bend the later
// shot.
Sequence BowScript::FireDoubleArrowDiscrete(float angle, float force) {
    co_await Wait(0.1f);
    FireOne(currentArrow1.get(), angle, force);
    co_await Wait(0.1f);
    Rearm();
}

// Arrows leave at 0, 0.1 and 0.2, and the bow re-arms at 0.3. Each slot is emptied only once its
// arrow has flown.
Sequence BowScript::FireTrippleArrowDiscrete(float angle, float force) {
    currentArrow.reset();
    // An arrow kept back by its owner's death stays known, so the falling bow
    // drops it.
    co_await Wait(0.1f);
    if (FireOne(currentArrow1.get(), angle, force)) currentArrow1.reset();
    co_await Wait(0.1f);
    if (FireOne(currentArrow2.get(), angle, force)) currentArrow2.reset();
    co_await Wait(0.1f);
    Rearm();
}

Sequence BowScript::ReleaseBow() {
    co_await Wait(0.1f);
    drawingBow = false;
    // Finds the body on the first grandchild below the given child, and gives null when any link
    // is absent, so each use needs its own check.
    auto bodyUnder = [](Transform* t, int child) -> Rigidbody2D* {
        if (!t || t->childCount() <= child) return nullptr;
        Transform* c = t->GetChild(child);
        if (c->childCount() == 0) return nullptr;
        return c->GetChild(0)->gameObject()->GetComponent<Rigidbody2D>();
    };
    Transform* arm = stickMan ? stickMan->armToBowParent : nullptr;
    if (rigid) {
        rigid->SetSimulated(true);
        Rigidbody2D* b = bodyUnder(arm, 0);
        // The arm's velocity is passed on as a force, so the bow falls the way the arm was moving;
        // without a body it simply drops.
        rigid->AddForce(b ? b->velocity() : Vec2{});
    }
    // With drawingBow now false this draws the straight string in local points, which then falls
    // together with the bow.
    RenderBowString();
    Rigidbody2D* armBody = bodyUnder(arm, 1);
    Vec2 push = armBody ? armBody->velocity() * 10 : Vec2{};
    for (Ref<Arrow>* slot : {&currentArrow, &currentArrow1, &currentArrow2}) {
        Arrow* a = slot->get();
        if (!a || a->isFly) continue;
        // Arrows not in flight are cut loose in place, so each falls by itself instead of riding
        // on the bow or on the main arrow.
        a->transform()->SetParent(nullptr, true);
        if (a->rigid) {
            a->rigid->SetSimulated(true);
            a->rigid->SetBodyType(RigidbodyType2D::Dynamic);
            a->rigid->SetGravityScale(1); // a dropped arrow falls
            a->rigid->AddForce(push);
        }
    }
}

} // namespace game
