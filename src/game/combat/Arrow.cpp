/*
 * Builds the arrow and the aiming dot, and carries an arrow from the bow to its end and back to
 * the pool. OnPreStart wipes what the last flight left, OnStart lets the arrow go, and FixedUpdate
 * then moves it by its own speeds and gravity while Update turns it along its path. OnTrigger
 * picks the outcome from the tag of what was touched: the arrow sticks, goes back to the pool, or
 * flies on. A stuck arrow rides on its target until a timer in FixedUpdate recycles it. Pushes on
 * struck bodies wait for the end of the frame.
 */
#include "game/combat/Arrow.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/draw/Camera.h"
#include "engine/physics/Physics.h"
#include "game/combat/CombatEffects.h"
#include "game/combat/CombatMarkers.h"
#include "game/combat/CombatSound.h"
#include "game/combat/StickMan.h"
#include "game/content/FighterTemplate.h"
#include "game/combat/MatchHost.h"
#include "game/state/GameController.h"

namespace game {

using namespace engine;

namespace {

// The arrow lies along +x with its origin at mid-length. The order of the first two children is a
// contract: TipPosition reads child 0 and ApplyTemplate colours child 1, so anything new must be
// added after them.
GameObject* BuildArrow(World& w, Transform* parent) {
    const CombatTuning& t = CombatData::Get().tuning;
    float half = t.arrowLength * 0.5f;
    GameObject* o = w.CreateObject("Arrow", parent);
    o->tag = "Arrow";
    o->layer = t.arrowLayer;
    // Child 0: the head; its position is the tip.
    GameObject* head = w.CreateObject("Head", o->transform());
    head->transform()->SetLocalPosition({half, 0, 0});
    head->AddComponent<SpriteRenderer>(
        Shape::Polygon({{0, 0}, {-0.34f, 0.13f}, {-0.26f, 0}, {-0.34f, -0.13f}}), Color::Rgb(0xd8dde3));
    // Child 1: the shaft with its fletching.
    GameObject* shaft = w.CreateObject("Shaft", o->transform());
    shaft->AddComponent<SpriteRenderer>(Shape::Capsule({-half, 0}, {half - 0.25f, 0}, t.arrowShaftWidth),
                                        Color::Rgb(0xc8a27a));
    // Two feathers, mirrored about the shaft by the sign of s. They hang under the shaft, where
    // ApplyTemplate finds them to give them the accent colour.
    for (float s : {1.0f, -1.0f}) {
        GameObject* f = w.CreateObject("Fletch", shaft->transform());
        f->AddComponent<SpriteRenderer>(Shape::Polygon({{-half + 0.02f, 0},
                                                        {-half + 0.5f, 0},
                                                        {-half + 0.3f, 0.17f * s},
                                                        {-half - 0.08f, 0.17f * s}}),
                                        Color::Rgb(0xe04848));
    }
    auto* rb = o->AddComponent<Rigidbody2D>();
    // FixedUpdate applies the arrow's own gravity, so the body's must stay at zero or the arrow
    // would fall twice.
    rb->SetGravityScale(0);
    rb->SetSleepMode(RigidbodySleepMode2D::NeverSleep);
    rb->continuousSweep = true;
    rb->sweepTip = {half, 0};
    // Out of the simulation until OnStart, so an arrow waiting on the bow hits nothing.
    rb->SetSimulated(false);
    // The head only: at full draw the shaft lies along the shooter's own bow
    // arm, and a longer box would touch it at the release.
    auto* box = o->AddComponent<BoxCollider2D>();
    // The box ends exactly at the tip. For an arrow 2 long, half is 1: the box is 0.4 long,
    // centred on 0.8, and covers 0.6 to 1.0.
    box->SetSize({half * 0.4f, 0.12f});
    box->SetOffset({half * 0.8f, 0});
    box->SetTrigger(true);
    auto* trail = o->AddComponent<TrailRenderer>(48);
    trail->time = t.trailTime;
    trail->startWidth = t.trailWidth;
    trail->endWidth = 0;
    trail->startColor = Color(1, 1, 1, 0.55f);
    trail->endColor = Color(1, 1, 1, 0);
    trail->minVertexDistance = 0.15f;
    trail->sortingOrder = 4;
    o->AddComponent<AudioSource>();
    // Added after the components that its Awake looks up.
    o->AddComponent<Arrow>();
    return o;
}

GameObject* BuildHintDot(World& w, Transform* parent) {
    const CombatTuning& t = CombatData::Get().tuning;
    GameObject* o = w.CreateObject("hintFire", parent);
    o->tag = "HintFire";
    o->AddComponent<SpriteRenderer>(Shape::Circle(t.hintDotRadius), t.hintColor)->sortingOrder = 30;
    return o;
}

// FixedUpdate measures this from the camera's centre. The controller's value wins once it is above
// zero; until then the camera's is used, and 16 without a camera. A size of 9 at 16:9 also gives
// 16.
float ViewWidth() {
    GameController* gc = GameController::instance;
    if (gc && gc->width > 0) return gc->width;
    Camera* cam = Camera::main();
    return cam ? cam->orthographicSize * cam->aspect() : 16.0f;
}

float ViewHeight() {
    GameController* gc = GameController::instance;
    if (gc && gc->height > 0) return gc->height;
    Camera* cam = Camera::main();
    return cam ? cam->orthographicSize : 9.0f;
}

// Without a GameController effects count as on.
bool EffectsOn() { return !GameController::instance || GameController::instance->music == 1; }

} // namespace

const Prefab Arrow::kPrefab{"Arrow", &BuildArrow};
const Prefab Arrow::kHintPrefab{"hintFire", &BuildHintDot};

void Arrow::Awake() {
    rigid = GetComponent<Rigidbody2D>();
    trailRenderer = GetComponent<TrailRenderer>();
    headCollider = GetComponent<BoxCollider2D>();
    audioSource = GetComponent<AudioSource>();
    layerPlayerAndArrow = CombatData::Get().tuning.layerPlayerAndArrow;
    // Both blood effects come with the arrow (idle until a hit plays them), so that hits in play
    // build nothing.
    BloodEffect(true);
    BloodEffect(false);
    SleepIdleBlood();
}

// An effect that is still playing or has particles left is passed over, so blood in the air is not
// cut off. OnPreStart calls this again before the next shot.
void Arrow::SleepIdleBlood() {
    // Hidden until a hit plays it: most arrows never draw blood, and the stage updates every shown
    // effect once a frame.
    for (ParticleSystem* ps : {effectBloodHead, effectBloodBody})
        if (ps && ps->gameObject()->activeSelf() && !ps->isPlaying() && ps->particleCount() == 0)
            ps->gameObject()->SetActive(false);
}

// Undoes what Stick switched off when a pooled arrow is shown again. The body still stays out of
// the simulation until OnStart.
void Arrow::OnEnable() {
    if (rigid) rigid->SetEnabled(true);
    if (headCollider) headCollider->SetEnabled(true);
}

void Arrow::ApplyTemplate(const BowTemplate& bow) {
    gravity = bow.arrow.gravity;
    timeReset = bow.arrow.timeReset;
    if (transform()->childCount() > 1) {
        Transform* shaft = transform()->GetChild(1);
        if (auto* sr = shaft->gameObject()->GetComponent<SpriteRenderer>()) sr->color = bow.look.arrowColor;
        for (Transform* f : shaft->children())
            if (auto* sr = f->gameObject()->GetComponent<SpriteRenderer>()) sr->color = bow.look.accentColor;
    }
}

// An arrow without children answers with its own origin.
Vec3 Arrow::TipPosition() const {
    return transform()->childCount() > 0 ? transform()->GetChild(0)->position() : transform()->position();
}

// Must run before OnStart and before the launch speeds are set, since it zeroes them. The id is
// kept so that OnTrigger can let the arrow through its own shooter's shield.
void Arrow::OnPreStart(int id) {
    ID = id;
    // A negative x scale left from a mirrored shot would make ApplyRotation add its half turn to
    // the next one.
    transform()->SetLocalScale({1, 1, 1});
    if (trailRenderer) {
        trailRenderer->Clear();
        trailRenderer->SetEnabled(false);
    }
    if (rigid) {
        rigid->SetSimulated(false);
        rigid->SetBodyType(RigidbodyType2D::Dynamic);
        rigid->SetGravityScale(0);
        rigid->SetConstraints(RigidbodyConstraints2D::None);
        rigid->SetVelocity({});
        rigid->SetAngularVelocity(0);
    }
    // Zero means no hit yet; OnTrigger ignores fighters once it is anything else.
    countCollider = 0;
    SleepIdleBlood();
    isFly = false;
    horizontalSpeed = verticalSpeed = 0;
    isReset = false;
    curTime = 0;
    SetSortingOrder(6);
}

// Expects ownArrow to be set already, because the collision group below is chosen from it. The
// speeds are not touched here; they come from the caller.
void Arrow::OnStart(float dmg, float fire, float freeze, float dmgFreeze) {
    damage = dmg;
    timeFire = fire;
    timeFreeze = freeze;
    damageFreeze = dmgFreeze;
    transform()->SetParent(nullptr, true);
    isFly = true;
    // One side's arrows only ever act on the other's (OnTrigger), so they never meet in Box2D; the
    // two-player mode's arrows are all the player's, as OnTrigger sees them.
    if (headCollider) headCollider->SetCollisionGroup(ownArrow == OwnArrow::Player ? 1 : 2);
    if (rigid) {
        // Reset before the simulation starts, so the sweep does not begin from a place the arrow
        // held earlier.
        rigid->ResetSweep();
        rigid->SetSimulated(true);
    }
    if (trailRenderer) {
        // Cleared before it is shown, or the trail could draw a streak from the arrow's old place
        // to the bow.
        trailRenderer->Clear();
        trailRenderer->SetEnabled(true);
    }
}

// Fire wins if both flags are set, and HideItemEffects keeps the same order. An effect is built
// the first time it is needed, then stays on the arrow and is reused in later flights. With no
// MatchHost and none built before, nothing is shown.
void Arrow::OnAddItem() {
    MatchHost* m = MatchHost::instance;
    Vec3 tip = TipPosition();
    if (isFireArrow) {
        if (!effectFireArrow && m && m->effectFireArrow)
            effectFireArrow = Instantiate(*m->effectFireArrow, transform());
        if (effectFireArrow) {
            effectFireArrow->transform()->SetPosition(tip);
            effectFireArrow->SetActive(true);
            if (auto* ps = CombatEffects::Particles(effectFireArrow)) ps->Play();
        }
    } else if (isIceArrow) {
        if (!effectIce && m && m->effectIceArrow) effectIce = Instantiate(*m->effectIceArrow, transform());
        if (effectIce) {
            effectIce->transform()->SetPosition(tip);
            effectIce->SetActive(true);
        }
    }
}

// Clearing isFly first makes OnTrigger ignore any contact still reported for this arrow.
void Arrow::ResetToPool() {
    isFly = false;
    if (MatchHost::instance)
        MatchHost::instance->pool().Recycle(gameObject());
    else
        engine::Destroy(gameObject());
}

void Arrow::FixedUpdate() {
    Vec3 p = transform()->position();
    Vec2 cam{};
    if (Camera* c = Camera::main()) cam = c->transform()->position().xy();
    // The margin is wide upwards so that a high shot can come down again. With a view of 16 by 9,
    // the arrow goes back beyond 19 units sideways or 36 up or down.
    if (std::fabs(p.x - cam.x) > ViewWidth() + 3 || std::fabs(p.y - cam.y) > ViewHeight() * 4) {
        ResetToPool();
        // The arrow has been recycled or destroyed, so nothing below may run on it.
        return;
    }
    if (isFly) {
        if (transform()->parent()) transform()->SetParent(nullptr, true);
        float dt = Time::fixedDeltaTime;
        // The step uses the speed from before gravity. With a vertical speed of 10, gravity 10 and
        // a step of 0.02, the arrow rises 0.2 and its speed drops to 9.8 for the next step.
        transform()->SetPosition({p.x + horizontalSpeed * dt, p.y + verticalSpeed * dt, p.z});
        verticalSpeed -= gravity * dt;
    }
    // Only Stick starts this clock; timeReset comes from the bow's template.
    if (isReset) {
        curTime += Time::fixedDeltaTime;
        if (curTime > timeReset) ResetToPool();
    }
}

void Arrow::Update() { ApplyRotation(); }

void Arrow::ApplyRotation() {
    if (!isFly) return;
    Vec2 s = Velocity() * Time::deltaTime;
    // A zero step, as when the frame time is zero, has no direction: atan2 would give 0 and lay
    // the arrow flat, so the last angle is kept.
    if (s.x == 0 && s.y == 0) return;
    float deg = std::atan2(s.y, s.x) * kRad2Deg;
    // A mirrored arrow draws its tip the other way round. Arrows leave a bow
    // mirrored exactly when they fly left, so this is the half turn for
    // leftward flight; it also keeps arrows launched unmirrored right.
    if (transform()->lossyScale().x < 0) deg += 180;
    // A mirrored arrow flying straight left gets 180 + 180 = 360, no turn at all, and its negative
    // scale already points the tip left.
    transform()->SetRotation(deg);
}

void Arrow::SetSortingOrder(int order) {
    // One list kept between calls: this runs at every launch and every stick.
    static std::vector<SpriteRenderer*> sprites;
    sprites.clear();
    gameObject()->GetComponentsInChildren(sprites, true);
    for (SpriteRenderer* s : sprites) s->sortingOrder = order;
}

void Arrow::HideItemEffects() {
    if (isFireArrow && effectFireArrow)
        effectFireArrow->SetActive(false);
    else if (isIceArrow && effectIce)
        effectIce->SetActive(false);
}

// Fixes the arrow to what it hit. With bombFirst the blast goes off before the arrow joins its
// target; the other callers set it off themselves afterwards.
void Arrow::Stick(Transform* into, bool bombFirst) {
    if (trailRenderer) trailRenderer->SetEnabled(false);
    isReset = true;
    countCollider = 1;
    if (rigid) rigid->SetSimulated(false);
    // Stuck, it touches nothing and nothing looks for it (bodies out of the simulation are skipped),
    // so it leaves physics altogether until it is shown again (OnEnable): the stage holds hundreds.
    if (rigid) rigid->SetEnabled(false);
    if (headCollider) headCollider->SetEnabled(false);
    isFly = false;
    if (bombFirst) AffectBombArrow();
    SetSortingOrder(-1);
    // Made a child of its target, the arrow moves along with the limb or helmet it is in.
    transform()->SetParent(into, true);
    HideItemEffects();
}

// The slot is a reference to the member, so an effect built here is kept for later hits. It is
// shown again each time because SleepIdleBlood may have hidden it. Returns null when there is
// neither an effect nor a way to build one, so callers must test it.
ParticleSystem* Arrow::BloodEffect(bool head) {
    MatchHost* m = MatchHost::instance;
    ParticleSystem*& slot = head ? effectBloodHead : effectBloodBody;
    if (!slot && m) {
        const Prefab* p = head ? m->effectBloodHead : m->effectBloodBody;
        if (p) slot = CombatEffects::Particles(Instantiate(*p, transform()));
    }
    if (slot) slot->gameObject()->SetActive(true);
    return slot;
}

// Each tag has its own branch. Returning without Stick or ResetToPool leaves isFly set, and the
// arrow flies on and can still hit something else.
void Arrow::OnTrigger(Collider2D* collision) {
    if (!isFly || !collision) return;
    GameObject* other = collision->gameObject();
    // Enemy parts count only for the player's arrows, so enemies do not hit each other. Player
    // parts stop an arrow from either side; whether it hurts is settled below.
    bool enemyPart = other->CompareTag("Enemy") && ownArrow == OwnArrow::Player;
    bool playerPart = other->CompareTag("Player");
    if (enemyPart || playerPart) {
        if (countCollider != 0) return;
        auto* part = other->GetComponent<BodyPart>();
        StickMan* fighter = part ? part->stickMan : nullptr;
        // A jumping fighter is passed through, and the arrow stays live for whatever is behind.
        if (!fighter || fighter->isJump) return;
        Vec2 v = Velocity();
        Stick(other->transform(), false);
        bool pvp = GameController::instance && GameController::instance->modePlay == Mode::PvP;
        // A dead fighter still catches the arrow and is pushed, but takes no damage. The player's
        // own arrow in a player part hurts only in PvP.
        bool deals = !fighter->isDie &&
                     (enemyPart || ownArrow == OwnArrow::Enemy || (ownArrow == OwnArrow::Player && pvp));
        if (deals) {
            bool head = other->name == "Head";
            ParticleSystem* bloodBody = nullptr;
            ParticleSystem* bloodHead = nullptr;
            if (head) {
                bloodHead = BloodEffect(true);
                // Head blood starts at the middle of the head's collider, body blood at the
                // arrow's tip. GetHit receives one of the two and null for the other.
                if (bloodHead) bloodHead->transform()->SetPosition(collision->bounds().center());
            } else {
                bloodBody = BloodEffect(false);
                if (bloodBody) bloodBody->transform()->SetPosition(TipPosition());
            }
            fighter->GetHit(damage, other->name, bloodBody, bloodHead, transform()->rotation());
            // Asked again because GetHit may just have killed the fighter, and fire or ice is only
            // for the living.
            if (!fighter->isDie) {
                if (isFireArrow)
                    fighter->GetFireArrow(damage);
                else if (isIceArrow)
                    fighter->GetIceArrow(timeFreeze);
            }
        }
        TransferEnemyImpact(collision->attachedRigidbody(), v);
        if (isBombArrow) AffectBombArrow();
        return;
    }
    if (other->CompareTag("Arrow")) {
        auto* them = other->GetComponent<Arrow>();
        // Arrows of one side ignore each other. Between opponents only the other arrow is pushed
        // here; this one is not stopped.
        if (!them || them->ownArrow == ownArrow) return;
        TransferOutfitImpact(them->rigid, Velocity());
        if (isBombArrow) AffectBombArrow();
        return;
    }
    if (other->CompareTag("Ground")) {
        Stick(other->transform(), false);
        if (EffectsOn()) PlayClip(audioSource, &SoundBank::trungGo);
        if (isBombArrow) AffectBombArrow();
        return;
    }
    if (other->CompareTag("Helmet")) {
        auto* h = other->GetComponent<Helmet>();
        if (!h || !h->stickMan) return;
        bool opposing = (ownArrow == OwnArrow::Enemy && h->stickMan->isPlayer) ||
                        (ownArrow == OwnArrow::Player && !h->stickMan->isPlayer);
        if (!opposing) return;
        Vec2 v = Velocity();
        // A bomb arrow goes off inside Stick, so this branch has no call of its own to
        // AffectBombArrow.
        Stick(other->transform(), isBombArrow);
        // The helmet withstands as many arrows as its count. With a count of 1, the first arrow
        // lowers it to 0 and the second knocks the helmet loose.
        if (h->countBlockArrow >= 1) {
            --h->countBlockArrow;
        } else {
            other->transform()->SetParent(h->stickMan->transform(), true);
            TransferOutfitImpact(collision->attachedRigidbody() ? collision->attachedRigidbody()
                                                                : other->GetComponent<Rigidbody2D>(),
                                 v);
        }
        return;
    }
    if (other->CompareTag("Shield")) {
        auto* s = other->GetComponent<Shield>();
        // Arrows pass through the shield of the fighter who shot them.
        if (s && s->stickMan && s->stickMan->ID == ID) return;
        // Stick is not used, since the arrow does not stay in the shield: it is stopped here and
        // goes back to the pool below.
        countCollider = 1;
        if (rigid) rigid->SetSimulated(false);
        isFly = false;
        // Points from the shield's centre to the arrow. An arrow up and to the left, at (-1, 1),
        // gives 135 degrees, so the sparks leave that way.
        Vec2 d = transform()->position().xy() - other->transform()->position().xy();
        float a = std::atan2(d.y, d.x);
        if (other->transform()->childCount() > 0) {
            if (auto* ps = CombatEffects::Particles(other->transform()->GetChild(0)->gameObject())) {
                ps->startRotation = -a * kRad2Deg;
                ps->shapeDirection = a * kRad2Deg; // the sparks fly back towards the arrow
                ps->transform()->SetPosition(TipPosition());
                ps->Play();
            }
        }
        if (EffectsOn()) PlayClip(audioSource, &SoundBank::attackShield);
        ResetToPool();
        return;
    }
    if (other->CompareTag("Gift")) {
        if (ownArrow != OwnArrow::Player) return;
        if (auto* g = other->GetComponent<GiftTarget>()) g->OnGiftExplosion();
        if (SoundAndAudioManager* sm = SoundAndAudioManager::instance) sm->SetAudioOther(sm->clips().openBox);
        ResetToPool();
        return;
    }
    if (other->CompareTag("CheckTeleport")) {
        // The zone only tells the host that a shot is coming at its boss; the arrow itself flies
        // on.
        if (ownArrow != OwnArrow::Player) return;
        auto* zone = other->GetComponent<CheckTeleport>();
        if (zone && MatchHost::instance) MatchHost::instance->BossTeleport(zone->boss);
        return;
    }
}

void Arrow::TransferEnemyImpact(Rigidbody2D* body, Vec2 v) {
    if (!body) return;
    GameObject* o = body->gameObject();
    // The push depends on the part. At a speed of 10 the torso gets 25, a helmet or another arrow
    // 2.5, and the remaining parts 30.
    float k = o->name == "Torso" ? 2.5f : (o->CompareTag("Helmet") || o->CompareTag("Arrow")) ? 0.25f : 3.0f;
    StartSequence(PushAtEndOfFrame(body, v * k, false));
}

// For helmets and arrows knocked away: three quarters of the speed as the push, with the body's
// constraints lifted so it can move and turn freely.
void Arrow::TransferOutfitImpact(Rigidbody2D* body, Vec2 v) {
    if (!body) return;
    StartSequence(PushAtEndOfFrame(body, v * 0.75f, true));
}

Sequence Arrow::PushAtEndOfFrame(Ref<Rigidbody2D> body, Vec2 impulse, bool freeIt) {
    co_await EndOfFrame();
    // The body may have been destroyed during the wait; the Ref then tests false, where a plain
    // pointer would dangle.
    if (!body) co_return;
    if (freeIt) body->SetConstraints(RigidbodyConstraints2D::None);
    body->AddForce(impulse, ForceMode2D::Impulse);
}

void Arrow::AffectBombArrow() {
    if (EffectsOn()) PlayClip(audioSource, &SoundBank::arrowExplosion);
    Vec2 at = transform()->position().xy();
    // A single collider comes back, so one blast affects at most one fighter, whatever else stands
    // within the radius.
    Collider2D* found = world()->Service<Physics>().OverlapCircle(at, CombatData::Get().tuning.bombRadius,
                                                                  layerPlayerAndArrow);
    MatchHost* m = MatchHost::instance;
    if (m && m->effectExplosionArrow) {
        // On the stage rather than on the arrow: a pooled arrow hidden mid-blast
        // must not replay it.
        GameObject* fx = Instantiate(*m->effectExplosionArrow, m->poolTF);
        fx->transform()->SetPosition(transform()->position());
        if (auto* ps = CombatEffects::Particles(fx)) ps->Play();
    }
    ++bombCount;
    // When the collider found is a shield, the blast is shown and heard but hurts and pushes
    // nobody.
    if (!found || found->gameObject()->CompareTag("Shield")) return;
    auto* part = found->gameObject()->GetComponent<BodyPart>();
    if (!part || !part->stickMan) return;
    // The dead take no damage from the blast but are still pushed below.
    if (!part->stickMan->isDie) part->stickMan->GetBomb(damage);
    float d = Distance(found->transform()->position().xy(), at);
    TransferEnemyImpact(found->attachedRigidbody(), Velocity() * ((d + 1) / 5));
}

} // namespace game
