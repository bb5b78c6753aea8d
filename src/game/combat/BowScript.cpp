/*
 * Poses a bow, its arrows, its string and the archer's arms from a draw vector, and keeps the row
 * of aiming dots. A start call settles the damage and the turning radius, then takes an arrow from
 * the pool and puts the rig at rest; player and computer draw calls follow. Both turn the bow
 * first and then read the pull off its anchors, since these move with it. The pull is kept in
 * diffToLineBow, from which the string and the drawing arm are both worked out, so it must be set
 * before either is updated.
 */
#include "game/combat/BowScript.h"

#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/draw/Camera.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/combat/Arrow.h"
#include "game/combat/CombatSound.h"
#include "game/combat/GamePlayProcess.h"
#include "game/combat/StickMan.h"
#include "game/combat/StickManAnimation.h"
#include "game/combat/MatchHost.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/Limits.h"

namespace game {

using namespace engine;

namespace {

float Length2(Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// A draw vector that is not a finite number is no draw at all.
float DrawLength(Vec3 v) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return 0;
    float m = Length2(v);
    // Finite parts can still overflow when squared: 1e30 squared exceeds a float, and such a draw
    // counts as zero too.
    return std::isfinite(m) ? m : 0;
}

} // namespace

bool BowScript::FacingRight() const { return !stickMan || stickMan->dirFire == DirectionFire::Right; }

Transform* BowScript::Root() const { return stickMan ? stickMan->transform() : transform()->parent(); }

int BowScript::EquippedBowLevel() {
    int bowId = GameController::instance ? GameController::instance->currentBow : 0;
    // Held to the levels a bow can have: an edited save must not multiply the player's damage.
    std::vector<int> levels = ReadSavedValues(GamePlayVariable::bowLevel, 0, kBowLevelLast);
    // A bow id with no entry in the saved list counts as level 0, which leaves the template's
    // damage as it is.
    return bowId >= 0 && bowId < static_cast<int>(levels.size()) ? levels[static_cast<size_t>(bowId)] : 0;
}

void BowScript::OnStart() {
    int level = EquippedBowLevel();
    // A level adds 30% of the base: damage 10 at level 2 becomes 10 + 10 * 0.6 = 16. The result
    // replaces the base, so this must run once per bow; a second call would start from 16.
    if (level > 0) damage = damage + damage * (static_cast<float>(level) * 0.3f);
    isInitial = true;
    // The x distance alone is the true radius while the shaft still lies on the centre's x axis.
    // It has to be read before BeginBowDraw turns the shaft to 55°, where the same difference
    // would be about 0.57 of the radius.
    radiusBowRotate = BowShaft->localPosition().x - centre->localPosition().x;
    BeginBowDraw(false);
}

void BowScript::OnStart(float dmg) {
    damage = dmg;
    isInitial = true;
    radiusBowRotate = BowShaft->localPosition().x - centre->localPosition().x;
    BeginBowDraw(false);
}

Arrow* BowScript::TakeArrow(Transform* parent) {
    const Prefab& prefab = ArrowPrefab ? *ArrowPrefab : Arrow::kPrefab;
    // Without a match host there is no pool to take from, so the arrow is created directly.
    GameObject* obj = MatchHost::instance ? MatchHost::instance->pool().Spawn(prefab, parent->position(), parent)
                                        : Instantiate(prefab, parent);
    auto* a = obj->GetComponent<Arrow>();
    // One template serves every bow, so effects a previous bow gave this pooled
    // arrow are cleared.
    a->isFireArrow = a->isIceArrow = a->isBombArrow = false;
    if (a->effectFireArrow) a->effectFireArrow->SetActive(false);
    if (a->effectIce) a->effectIce->SetActive(false);
    if (bowTemplate) a->ApplyTemplate(*bowTemplate);
    a->OnPreStart(stickMan ? stickMan->ID : 0);
    a->ownArrow = stickMan && stickMan->isPlayer ? OwnArrow::Player : OwnArrow::Enemy;
    return a;
}

// Overwrites the main slot without recycling what it held, so the earlier arrow should already
// have left the bow.
void BowScript::BeginBowDraw(bool isDrawlingBow) {
    currentArrow = TakeArrow(BowShaft);
    SetBeginFire(isDrawlingBow, isAddItem);
}

void BowScript::SetBeginFire(bool isDrawlingBow, bool addItem) {
    // Cleared first, because the arm and the string below read it and must come out in their rest
    // pose.
    diffToLineBow = {};
    Arrow* arrow = currentArrow.get();
    if (arrow) arrow->ownArrow = stickMan && stickMan->isPlayer ? OwnArrow::Player : OwnArrow::Enemy;
    if (arrow) arrow->gameObject()->SetActive(true);
    // Cosine and sine of the 55° rest angle. The shaft's position and rotation have to agree, so
    // these two change together with kRestAngle.
    float c = 0.57357645f, s = 0.81915206f;
    BowShaft->SetLocalRotation(kRestAngle);
    Vec3 cl = centre->localPosition();
    BowShaft->SetLocalPosition({cl.x + radiusBowRotate * c, cl.y + radiusBowRotate * s, 0});
    if (stickMan && stickMan->headParent) stickMan->headParent->SetLocalRotation(0);
    // The bow arm rests at -55° in the fighter's own frame (so mirrored for a
    // fighter facing left).
    if (stickMan && stickMan->armToBowParent)
        stickMan->armToBowParent->SetRotation(Root()->rotation() - kRestAngle);
    if (arrow) arrow->transform()->SetLocalRotation(0);
    CaculateArmToLineBow();
    // A zero draw gives the rest anchor. That anchor is a child of the shaft, so this has to
    // follow the shaft's move above.
    if (arrow) arrow->transform()->SetPosition(GetArrowPositionForDraw({}));
    // While isInitial is set the draw starts from zero. Otherwise it starts at the pointer, in
    // world units when there is a main camera and in raw screen pixels when there is none.
    if (isInitial) {
        startPos = {};
    } else {
        Camera* cam = Camera::main();
        Vec2 p = Input::mousePosition();
        startPos = cam ? cam->ScreenToWorldPoint({p.x, p.y, 0}) : Vec3{p.x, p.y, 0};
        startPos.z = 0;
    }
    if (addItem) AddItemToArrow(false);
    drawingBow = isDrawlingBow;
    RenderBowString();
}

Vec3 BowScript::GetArrowPositionForDraw(Vec3 diff) const {
    float m = DrawLength(diff);
    Vec3 lo = MinDrawAnchor->position(), hi = MaxDrawAnchor->position();
    // Length 5 is full draw. The draw calls pass their vector times 5, so a pull of 0.5 arrives as
    // 2.5 and lands halfway between the anchors, and a pull of 1 or more stays at the far one.
    Vec3 p = m >= 5 ? hi : lo + (hi - lo) * (m / 5);
    if (isDoubleArrowTogether) {
        p.y += 0.1f;
        p.z = 0;
    }
    return p;
}

float BowScript::LaunchAngle(Vec3 diff, bool isAuto) const {
    float a = std::atan2(diff.y, diff.x);
    if (FacingRight() && !isAuto) a = GamePlayProcess::CaculateAngle(a);
    float lim = maxAngle * kDeg2Rad;
    // An automatic draw may point either way along the line of fire, so an angle beyond the limit
    // is turned by half a circle. With a limit of 60°, 170° becomes -10°; 100° becomes -80°, which
    // the clamp then holds at -60°.
    if (isAuto) {
        if (a < -lim)
            a += kPi;
        else if (a > lim)
            a -= kPi;
    }
    return Clamp(a, -lim, lim);
}

Vec2 BowScript::LaunchVelocity(float angle, float force) const {
    // Force sets the horizontal speed alone, and the angle adds the vertical part on top. Force 5
    // with ratio 6 gives 30; at 45° that is (30, -30) facing right, about 42 in total. The tangent
    // grows without bound towards 90°, so the angle should come from LaunchAngle with a limit
    // below that.
    float speed = force * ratioPerForce;
    return {FacingRight() ? speed : -speed, -speed * std::tan(angle)};
}

void BowScript::PoseBow(float angle, bool moveArrow) {
    BowShaft->SetLocalRotation(angle * kRad2Deg);
    Vec3 cl = centre->localPosition();
    // The shaft travels on a circle around the centre while turning by the same angle, so it keeps
    // pointing straight away from the centre.
    BowShaft->SetLocalPosition(
        {cl.x + radiusBowRotate * std::cos(angle), cl.y + radiusBowRotate * std::sin(angle), 0});
    float h = Clamp(angle, -kHeadLimit, kHeadLimit);
    // The bow's root is mirrored in y, hence the negated angle for the head. The head stops at 25°
    // even when the bow turns further.
    if (stickMan && stickMan->headParent) stickMan->headParent->SetLocalRotation(-h * kRad2Deg);
    // The arrow lies along the bow body; in this rig that is the launch direction
    // for either facing.
    if (moveArrow && currentArrow) currentArrow->transform()->SetLocalRotation(0);
}

// Points the bow arm from its shoulder at armFollow. That anchor rides on the shaft, so PoseBow
// has to run first or the arm would aim at the previous pose. Measuring in the root's frame keeps
// the angle the same for both facings.
void BowScript::PoseBowArm() {
    if (!stickMan || !stickMan->armToBowParent) return;
    Transform* root = Root();
    Vec2 shoulder = root->InverseTransformPoint(stickMan->armToBowParent->position()).xy();
    Vec2 hand = root->InverseTransformPoint(armFollow->position()).xy();
    Vec2 d = hand - shoulder;
    stickMan->armToBowParent->SetRotation(root->rotation() + std::atan2(d.y, d.x) * kRad2Deg);
}

void BowScript::ShowArrowsOnString() {
    if (currentArrow) currentArrow->gameObject()->SetActive(true);
    if (isTrippleArrowTogether) {
        if (currentArrow1) currentArrow1->gameObject()->SetActive(true);
        if (currentArrow2) currentArrow2->gameObject()->SetActive(true);
    } else if (isDoubleArrowTogether && currentArrow1) {
        currentArrow1->gameObject()->SetActive(true);
    }
}

void BowScript::ContinueBowDraw(Vec3 diff, bool isAuto) {
    float m = DrawLength(diff);
    // Inside the dead zone the bow, the arrow and the pull keep their last values; a small or
    // invalid draw does not send them back to rest.
    if (m <= kDeadZone) {
        RenderBowString();
        return;
    }
    if (countKeoCung == 0 && stickMan) PlayClip(stickMan->audioSource, &SoundBank::keoCung);
    ++countKeoCung;
    Vec3 pos = GetArrowPositionForDraw(diff * 5);
    ShowArrowsOnString();
    // Placed before the bow turns: the arrow hangs under the shaft, so the turn in PoseBow carries
    // it along to the same spot on the bow.
    if (currentArrow) currentArrow->transform()->SetPosition(pos);
    float theta = LaunchAngle(diff, isAuto);
    PoseBow(theta, true);
    Vec3 pull = MaxDrawAnchor->position() - MinDrawAnchor->position();
    // Full pull is reached at length 1, in step with the arrow, whose vector was multiplied by 5
    // against a limit of 5. A draw of 0.5 pulls the string half the way.
    diffToLineBow = m < 1 ? pull * m : pull;
    PoseBowArm();
    CaculateArmToLineBow();
    GameController* gc = GameController::instance;
    // With no game controller the mode counts as endless, so the player's hint still shows.
    bool endless = !gc || gc->modePlay == Mode::Endless;
    if (endless && stickMan && stickMan->isPlayer) CaculateHintFire(diff, theta);
    RenderBowString();
}

void BowScript::EnemyContinueBowDraw(Vec3 diff, bool isAuto, float force) {
    // A force or a pulled vector that is not a finite number draws nothing.
    Vec3 pulled = diff * force;
    // There is no dead zone here: a pull of 0.1, which a touch draw would ignore, already moves
    // the arrow and the string.
    bool drawn = std::isfinite(force) && force != 0 && DrawLength(pulled) > 0;
    if (!drawn) {
        if (currentArrow) currentArrow->transform()->SetPosition(GetArrowPositionForDraw({}));
        diffToLineBow = {};
    } else {
        diff = pulled;
        if (countKeoCung == 0 && stickMan) PlayClip(stickMan->audioSource, &SoundBank::keoCung);
        ++countKeoCung;
        if (currentArrow) currentArrow->transform()->SetPosition(GetArrowPositionForDraw(diff * 5));
        ShowArrowsOnString();
    }
    // Matters when nothing was drawn, since a drawn vector is already finite. A finite direction
    // with force 0 is kept, so the bow still turns to its aim while the string stays at rest.
    if (!std::isfinite(diff.x) || !std::isfinite(diff.y)) diff = {};
    float theta = LaunchAngle(diff, isAuto);
    PoseBow(theta, true);
    // The pull is read off the bow as it now stands, as for a touch draw, so a
    // bow turned far in one frame does not pull the string along its old line.
    if (drawn) {
        Vec3 pull = MaxDrawAnchor->position() - MinDrawAnchor->position();
        diffToLineBow = pull * std::min(DrawLength(diff), 1.0f);
    }
    PoseBowArm();
    CaculateArmToLineBow();
    RenderBowString();
}

// Leaves the arrow's own rotation alone and does not rebuild the string: at rest the string is
// held in local space and turns with the bow.
void BowScript::OnStickManIdle(float angle) {
    PoseBow(angle, false);
    PoseBowArm();
    CaculateArmToLineBow();
}

void BowScript::RenderBowString() {
    LineRenderer* line = bowStringLineRenderer1;
    if (!line) return;
    if (drawingBow && diffToLineBow.SqrLength() > 0) {
        Vec3 p = diffToLineBow;
        const float s = 1.0f; // the arrow template's own x scale
        float len = p.Length();
        // The string's middle goes 1.25 units further along the pull than the pull itself: a pull
        // of length 0.5 has factor 3.5 and ends 1.75 from the rest anchor. The length test above
        // also keeps this division from a zero length.
        Vec3 q = MinDrawAnchor->position() + p * (1.25f * s / len + 1);
        line->useWorldSpace = true;
        line->SetPositionCount(3);
        line->SetPosition(0, TopAnchor->position());
        line->SetPosition(1, q);
        line->SetPosition(2, BottomAnchor->position());
    } else {
        float d = Distance(TopAnchor->position().xy(), BottomAnchor->position().xy());
        // Local points suffice at rest because the string object sits at the top anchor: the line
        // runs from its origin straight down by the distance between the ends.
        line->useWorldSpace = false;
        line->SetPositionCount(2);
        line->SetPosition(0, {0, 0, 0});
        line->SetPosition(1, {0, -d, 0});
    }
}

void BowScript::CaculateArmToLineBow() {
    if (!stickMan || !stickMan->armToLineBowLowerParent || !stickMan->armToLineBowUpperParent) return;
    Transform* root = Root();
    float r = stickMan->r0;
    Vec3 handWorld;
    if (diffToLineBow.SqrLength() > 0) {
        Vec3 p = diffToLineBow;
        handWorld = MinDrawAnchor->position() + p * (1.25f / p.Length() + 1);
        handWorld.y -= 0.2f;
    } else {
        handWorld = (TopAnchor->position() + BottomAnchor->position()) * 0.5f;
    }
    // Solved in the fighter's own frame, so a fighter facing left shows the
    // mirror of the same pose.
    Vec2 s = root->InverseTransformPoint(stickMan->armToLineBowLowerParent->position()).xy();
    Vec2 h = root->InverseTransformPoint(handWorld).xy();
    // The elbow is where two circles of the same radius meet, one around the shoulder and one
    // around the hand. With radius 1 and the hand 1.2 away along x, it lies at 0.6 along and 0.8
    // to one side. The two angles below then run shoulder to elbow and elbow to hand.
    Vec2 e = GamePlayProcess::FindCircleIntersection(s, r, h, r, true);
    float u = std::atan2(e.y - s.y, e.x - s.x) * kRad2Deg;
    float w = std::atan2(h.y - e.y, h.x - e.x) * kRad2Deg;
    stickMan->armToLineBowUpperParent->SetPosition(root->TransformPoint({e.x, e.y, 0}));
    stickMan->armToLineBowUpperParent->SetRotation(root->rotation() + w);
    stickMan->armToLineBowLowerParent->SetRotation(root->rotation() + u);
}

void BowScript::AddHintSeries(Vec2 v, float g, int c) {
    Vec2 p0 = armFollow->position().xy();
    Vec2 p = GamePlayProcess::FlightPoint(p0, v, g, c, Time::fixedDeltaTime);
    MatchHost* m = MatchHost::instance;
    const Prefab& prefab = hintFire ? *hintFire : Arrow::kHintPrefab;
    GameObject* dot = m ? m->pool().Spawn(prefab, {p.x, p.y, 0}, m->poolTF) : nullptr;
    // A dot that could not be spawned is left out of the list, so the count differs next time and
    // the hint is built afresh.
    if (!dot) return;
    dot->transform()->SetRotation(0);
    hintDots_.emplace_back(dot);
}

void BowScript::PlaceHintDot(Vec2 v, float g, int c) {
    Vec2 p0 = armFollow->position().xy();
    Vec2 p = GamePlayProcess::FlightPoint(p0, v, g, c, Time::fixedDeltaTime);
    // Dots are matched by order alone and the index is not checked, so the counter must start at 0
    // and the calls must come in the order that spawned them.
    GameObject* dot = hintDots_[static_cast<size_t>(hintDotsUsed_++)].get();
    dot->transform()->SetPosition({p.x, p.y, 0});
}

// The dots on the stage are exactly the ones this bow spawned last, `count` of them: then moving
// them is what recycling and spawning them again would come to.
bool BowScript::HintDotsStillMine(int count) const {
    MatchHost* m = MatchHost::instance;
    if (!m || !m->poolTF || static_cast<int>(hintDots_.size()) != count) return false;
    for (const auto& d : hintDots_) {
        const GameObject* o = d.get();
        if (!o || !o->activeSelf() || o->transform()->parent() != m->poolTF) return false;
    }
    int shown = 0;
    for (const Transform* t : m->poolTF->children())
        if (t->gameObject()->activeSelf() && t->gameObject()->CompareTag("HintFire")) ++shown;
    // Live dots from another bow make the number too high, which forces a rebuild.
    return shown == count;
}

void BowScript::CaculateHintFire(Vec3 diff, float angle) {
    float force = std::min(DrawLength(diff), maxForce);
    float g = bowTemplate ? bowTemplate->arrow.gravity : 25.0f;
    Vec2 v = LaunchVelocity(angle, force);
    GameController* gc = GameController::instance;
    bool shortHint = gc && gc->isSpawnSuperHintFire != 0;
    int L = shortHint ? 5 * range : 60;
    int step = shortHint ? range : 2;
    const int series = isTrippleArrowTogether ? 3 : isDoubleArrowTogether ? 2 : 1;
    // Must equal the number of add calls in the loop below. For 60 steps by 2 it is (59 + 1) / 2 =
    // 30 dots, c = 1, 3 to 59, and 90 for a triple bow. A range of 3 in the short hint gives (14 +
    // 2) / 3 = 5. The step test guards the division.
    const int count = step > 0 ? series * ((L - 1 + step - 1) / step) : 0;
    const bool inPlace = step > 0 && count > 0 && HintDotsStillMine(count);
    if (!inPlace) {
        ClearHintFire();
        hintDots_.clear();
    }
    if (step <= 0) return;
    // Despite its name this is added to the vertical speed, not to an angle. With d = 2 and a
    // vertical speed of 10, a triple bow shows 12 and 8 beside it, and a double bow shows 7.
    float d = diffAngleToTrippleArrow;
    if (isTrippleArrowTogether) {
        if (currentArrow1) currentArrow1->gameObject()->SetActive(true);
        if (currentArrow2) currentArrow2->gameObject()->SetActive(true);
    } else if (isDoubleArrowTogether && currentArrow1) {
        currentArrow1->gameObject()->SetActive(true);
    }
    hintDotsUsed_ = 0;
    auto add = [&](Vec2 vel, int c) {
        if (inPlace)
            PlaceHintDot(vel, g, c);
        else
            AddHintSeries(vel, g, c);
    };
    for (int c = 1; c < L; c += step) {
        add(v, c);
        if (isTrippleArrowTogether) {
            add({v.x, v.y + d}, c);
            add({v.x, v.y - d}, c);
        } else if (isDoubleArrowTogether) {
            add({v.x, v.y - 1.5f * d}, c);
        }
    }
}

void BowScript::ClearHintFire() {
    MatchHost* m = MatchHost::instance;
    if (!m || !m->poolTF) return;
    Transform* tf = m->poolTF;
    // Walks backwards so that a child leaving the list on recycling would not shift those still to
    // come. Dots are picked by tag, so those of other bows go as well.
    for (int i = tf->childCount() - 1; i >= 0; --i) {
        GameObject* o = tf->GetChild(i)->gameObject();
        if (o->CompareTag("HintFire")) m->pool().Recycle(o);
    }
}

void BowScript::OnEndGame() {
    // Arrows in flight are spared and finish on their own; the ones still on the bow are
    // destroyed, not returned to the pool.
    for (Ref<Arrow>* slot : {&currentArrow, &currentArrow1, &currentArrow2}) {
        if (Arrow* a = slot->get(); a && !a->isFly) engine::Destroy(a->gameObject());
    }
}

} // namespace game
