// The fighter's core: life cycle, patrol, hits, bombs and death into a ragdoll.
#include "game/combat/StickMan.h"

#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/draw/SpriteRenderer.h"
#include "game/combat/Arrow.h"
#include "game/combat/BowScript.h"
#include "game/combat/CombatSound.h"
#include "game/combat/HeathBar.h"
#include "game/combat/ShakeCamera.h"
#include "game/combat/StickManAnimation.h"
#include "game/combat/MatchHost.h"
#include "game/state/GameController.h"

namespace game {

using namespace engine;

namespace {

const Color kDamageBody = Color::Rgb(0xffffff);
const Color kDamageHead = Color::Rgb(0xffe14d);

// Without a match host the match counts as still running.
bool MatchEnded() { return MatchHost::instance && MatchHost::instance->isEndGame; }

} // namespace

void StickMan::Awake() {
    curHp = hp;
    // Measured once, in world units, from the pose the rig has at this moment; r0 stays 0 when
    // either arm pivot is missing.
    if (armToLineBowUpperParent && armToLineBowLowerParent)
        r0 = Distance(armToLineBowUpperParent->position().xy(), armToLineBowLowerParent->position().xy());
    if (!stickManAnimation) stickManAnimation = GetComponent<StickManAnimation>();
}

void StickMan::Start() {
    dirMove = {0, 1, 0};
    canFire = true;
}

void StickMan::OnDestroy() {
    // A bar still held goes back, or it would float on with no fighter.
    ReturnHealthBar();
}

// The arrows are gathered into a list first, so resetting one cannot disturb the walk over the
// children.
void StickMan::ReturnStuckArrows() {
    std::vector<Arrow*> arrows;
    gameObject()->GetComponentsInChildren(arrows, true);
    for (Arrow* a : arrows) a->ResetToPool();
}

// Arrows and bar must leave before the destroy. OnDestroy asks for the bar's return again, finds
// none held and does nothing.
void StickMan::RemoveFromStage() {
    ReturnStuckArrows();
    ReturnHealthBar();
    engine::Destroy(gameObject());
}

// A figure without children is its own body root, so callers get a usable transform either way.
Transform* StickMan::bodyRoot() const {
    Transform* t = transform();
    return t->childCount() > 0 ? t->GetChild(0) : t;
}

void StickMan::SetFacing(DirectionFire dir) {
    dirFire = dir;
    Vec3 s = transform()->localScale();
    // Taking the size without its sign makes repeated calls harmless: facing left twice keeps x at
    // -1 instead of flipping it back.
    float x = s.x < 0 ? -s.x : s.x;
    transform()->SetLocalScale({dir == DirectionFire::Left ? -x : x, s.y, s.z});
}

bool StickMan::OnPlayer1Side() const {
    float x = bodyRoot()->position().x;
    int control = GameController::instance ? GameController::instance->control : 0;
    // Control 0 puts player 1 on the left, any other value on the right. A body at exactly x = 0
    // belongs to player 2's half in both cases.
    return control == 0 ? x < 0 : x > 0;
}

void StickMan::StickManUpdate() {
    if (isMove && !isDie && !isJump) {
        Move(Time::deltaTime * speed);
        if (bow) bow->RenderBowString();
    }
}

// Only the y of the two limits matters. The turn is decided before the step, so the body may pass
// a limit by up to one step and comes back on the next call: with a top of 3 and a step of 0.03,
// it goes from 2.99 to 3.02 and then down.
void StickMan::Move(float step) {
    Transform* root = bodyRoot();
    Vec3 p = root->position();
    if (p.y <= minXAndMinY.y)
        dirMove = {0, 1, 0};
    else if (p.y >= maxXAndMaxY.y)
        dirMove = {0, -1, 0};
    root->SetPosition(p + dirMove * step);
}

// A hit on the part named "Head" costs double, any other the plain damage: 3 on the head takes 6
// health. The angle serves the camera kick alone. Health is settled before the bar, the death
// check and the sound, which all read the new value.
void StickMan::GetHit(float damage, const std::string& part, ParticleSystem* effectBody,
                      ParticleSystem* effectHead, float angle) {
    bool head = part == "Head";
    FlashPart(part);
    if (head) {
        if (effectHead) {
            effectHead->gameObject()->SetActive(true);
            effectHead->Play();
        }
        GameController* gc = GameController::instance;
        if (gc && gc->modePlay == Mode::PvP) {
            // The other player earns the headshot.
            if (OnPlayer1Side())
                ++gc->headShot2;
            else
                ++gc->headShot1;
        }
        SpawnHeadShot();
        curHp += damage * -2;
        if (!isPlayer) {
            if (ShakeCamera::instance) ShakeCamera::instance->Shake(0.2f, 0.1f, angle);
            SpawnDamageGotTxt(kDamageHead, damage * 2);
        }
    } else {
        if (effectBody) {
            effectBody->gameObject()->SetActive(true);
            effectBody->Play();
        }
        curHp -= damage;
        if (!isPlayer) SpawnDamageGotTxt(kDamageBody, damage);
    }
    // Once the match is over, a late arrow leaves a player at 1 health. This has to come before
    // the bar and the death check, or the player would still fall.
    if (MatchEnded() && isPlayer && curHp <= 0) curHp = 1;
    SetHealthBar(true);
    if (curHp <= 0) {
        Die();
        PlayClip(audioSource, head ? &SoundBank::headshot : &SoundBank::dead);
    } else {
        PlayClip(audioSource, &SoundBank::trungnguoi);
    }
}

// The name is matched against the objects of the ragdoll bodies; if several carry it, the last one
// is used, and if none does, nothing lights up.
void StickMan::FlashPart(const std::string& part) {
    constexpr int kFlashFrames = 5;
    // Puts the true colours back before new ones are saved. Otherwise a second hit within the
    // flash would store the whitened colour as the original.
    EndFlash();
    Transform* struck = nullptr;
    for (Rigidbody2D* rb : bodyPart)
        if (rb && rb->gameObject()->name == part) struck = rb->transform();
    if (!struck) return;
    auto add = [this](SpriteRenderer* r) {
        if (!r || flashCount_ >= kMaxFlash) return;
        flashSprites_[flashCount_] = r;
        flashColors_[flashCount_] = r->color;
        // Four fifths of the way to white: a channel at 0.5 goes to 0.9.
        r->color = Lerp(r->color, Color::Rgb(0xffffff), 0.8f);
        ++flashCount_;
    };
    add(struck->gameObject()->GetComponent<SpriteRenderer>());
    // A child with a rigid body of its own is another limb of the ragdoll rather than a piece worn
    // on this one, so it stays unlit.
    for (Transform* piece : struck->children())
        if (!piece->gameObject()->GetComponent<Rigidbody2D>())
            add(piece->gameObject()->GetComponent<SpriteRenderer>());
    if (flashCount_ > 0) flashFrames_ = kFlashFrames;
}

void StickMan::EndFlash() {
    for (int i = 0; i < flashCount_; ++i) flashSprites_[i]->color = flashColors_[i];
    flashCount_ = 0;
    flashFrames_ = 0;
}

void StickMan::LateUpdate() {
    // The count starts at 5, so the fifth LateUpdate after a hit restores the colours. At 0
    // nothing runs.
    if (flashFrames_ > 0 && --flashFrames_ == 0) EndFlash();
}

void StickMan::GetBomb(float damage) {
    curHp -= damage;
    if (isBoss) SpawnDamageGotTxt(kDamageBody, damage);
    SetHealthBar(true);
    if (curHp <= 0 && !isDie) Die();
}

void StickMan::Die() {
    // Once: a second blow on a body already falling drops nothing more.
    isDie = true;
    // A separate flag from isDie, so the bow is dropped and the ragdoll freed a single time
    // however often Die is called.
    if (released_) return;
    released_ = true;
    ReleaseBow();
    Active();
}

void StickMan::ReleaseBow() {
    if (bow) bow->StartSequence(bow->ReleaseBow());
}

// Turns the posed figure into a loose ragdoll: it lifts any freeze, clears the constraints on the
// body parts and switches on physics for the arms.
void StickMan::Active() {
    // A thaw timer may still be waiting; when it ends it merely clears the same flag and effect
    // again.
    if (isFreeze) {
        isFreeze = false;
        if (effectFreeze) effectFreeze->SetActive(false);
    }
    for (Rigidbody2D* b : bodyPart)
        if (b) b->SetConstraints(RigidbodyConstraints2D::None);
    if (stickManAnimation) stickManAnimation->OnShooting();
    // The forearm takes the upper arm's bend (a halved quaternion is the same turn once
    // normalised).
    if (armToLineBowUpperParent && armToLineBowLowerParent)
        armToLineBowUpperParent->SetLocalRotation(armToLineBowLowerParent->localRotation());
    for (Transform* t :
         {armToLineBowLowerParent, armToLineBowUpperParent, armToBowLowerParent, armToBowUpperParent}) {
        if (!t) continue;
        if (auto* rb = t->gameObject()->GetComponentInChildren<Rigidbody2D>(true)) rb->SetSimulated(true);
    }
}

} // namespace game
