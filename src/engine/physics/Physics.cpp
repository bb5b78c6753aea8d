/*
 * Owns the Box2D world and keeps it in step with the body, collider and joint components. Their
 * hooks register them and queue what changed; Flush reconciles bodies, then colliders, then
 * joints, and applies queued body commands last, since each stage leans on the ones before.
 * FixedStep syncs, prepares the enabled bodies, steps Box2D, then writes back, handles contacts
 * and dispatches events. Box2D objects must not be destroyed while it steps, so body and fixture
 * removals wait in the doomed lists. Components and Box2D objects point at each other with raw
 * pointers, so a removal has to clear both sides.
 */
#include "engine/physics/Physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsDetail.h"
#include "engine/physics/PhysicsLoose.h"
#include "engine/physics/RoundedPolygon.h"

namespace engine {

void KeepBox2DTimersOff(); // Box2DTimers.cpp

using namespace physics_detail;

namespace {

// A held dynamic body becomes kinematic, so gravity, forces and contacts cannot move it while
// others can still collide with it. The other two kinds ignore `heldStill`.
b2BodyType InternalType(const Rigidbody2D& rb, bool heldStill) {
    switch (rb.bodyType()) {
    case RigidbodyType2D::Static:
        return b2_staticBody;
    case RigidbodyType2D::Kinematic:
        return b2_kinematicBody;
    default:
        return heldStill ? b2_kinematicBody : b2_dynamicBody;
    }
}

template <class T>
void EraseValue(std::vector<T*>& v, T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

} // namespace

// Box2D calls back through this adapter, which forwards to Physics. The SayGoodbye calls come for
// joints and fixtures that die along with a body, not for ones destroyed on their own.
struct Physics::Callbacks final : b2ContactListener, b2ContactFilter, b2DestructionListener {
    explicit Callbacks(Physics& p) : physics(p) {}
    void BeginContact(b2Contact* c) override { physics.BeginContact(c); }
    void EndContact(b2Contact* c) override { physics.EndContact(c); }
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override { return physics.ShouldCollide(fa, fb); }
    void SayGoodbye(b2Joint* j) override { physics.JointGone(j); }
    void SayGoodbye(b2Fixture* f) override { physics.FixtureGone(f); }
    Physics& physics;
};

Physics::Physics(World&)
    : b2_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))), loose_(std::make_unique<LooseSet>()),
      cb_(std::make_unique<Callbacks>(*this)) {
    KeepBox2DTimersOff();
    b2_->SetContactListener(cb_.get());
    b2_->SetContactFilter(cb_.get());
    b2_->SetDestructionListener(cb_.get());
    // Steady play must not allocate: room for a busy stage up front.
    bodies_.reserve(256);
    withBody_.reserve(256);
    colliders_.reserve(256);
    parked_.reserve(256);
    joints_.reserve(64);
    dirtyBodies_.reserve(64);
    dirtyColliders_.reserve(128);
    dirtyJoints_.reserve(64);
    ops_.reserve(128);
    pairs_.reserve(256);
    sweepHits_.reserve(64);
    events_.reserve(128);
    order_.reserve(256);
    scratch_.reserve(64);
    sweepScratch_.reserve(64);
    manualScratch_.reserve(32);
    deferred_.reserve(256);
    movers_.reserve(256);
    loose_->all.reserve(256);
    loose_->byX.reserve(256);
}

Physics::~Physics() {
    // Components that outlive the service (none in a world torn down in order) must not reach it.
    for (Rigidbody2D* rb : bodies_) {
        rb->physics_ = nullptr;
        rb->body_ = nullptr;
        rb->attached_.clear();
        rb->registered_ = false;
        rb->looseSelf_ = nullptr;
    }
    for (Collider2D* c : colliders_) {
        c->physics_ = nullptr;
        c->attachedBody_ = nullptr;
        c->linkedTo_[0] = c->linkedTo_[1] = nullptr;
        c->staticBody_ = nullptr;
        c->fixtureCount_ = 0;
        c->loose_ = -1;
        c->looseCount_ = 0;
        c->registered_ = false;
        c->slot_ = -1;
    }
    for (Joint2D* j : joints_) {
        j->physics_ = nullptr;
        j->joint_ = nullptr;
        j->registered_ = false;
    }
    b2_->SetContactListener(nullptr);
    b2_->SetDestructionListener(nullptr);
    b2_.reset();
}

// --- settings ----------------------------------------------------------------------------------

Vec2 Physics::gravity() const { return V(b2_->GetGravity()); }
void Physics::SetGravity(Vec2 g) { b2_->SetGravity(B(g)); }

// The table is symmetric: ignoring 3 and 5 sets bit 5 in row 3 and bit 3 in row 5, so Ignored may
// be asked in either order. Layers outside 0..31 have no bit and are left alone.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (ignore) {
        ignore_[a] |= 1u << b;
        ignore_[b] |= 1u << a;
    } else {
        ignore_[a] &= ~(1u << b);
        ignore_[b] &= ~(1u << a);
    }
    for (Collider2D* c : colliders_)
        for (int i = 0; i < c->fixtureCount_; ++i) c->fixtures_[i]->Refilter();
}

bool Physics::GetIgnoreLayerCollision(int a, int b) const { return Ignored(a, b); }

bool Physics::ShouldCollide(b2Fixture* fa, b2Fixture* fb) const {
    return ShouldCollide(ColliderOf(fa), ColliderOf(fb));
}

// Group 0 means no group: 0 with 0 may touch, 3 with 4 may touch, 3 with 3 may not. A null on
// either side touches nothing.
bool Physics::ShouldCollide(const Collider2D* a, const Collider2D* b) const {
    return a && b && !Ignored(a->layer_, b->layer_) && (a->group_ == 0 || a->group_ != b->group_);
}

bool Physics::Ignored(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (ignore_[a] >> b) & 1u;
}

int Physics::bodyCount() const { return b2_->GetBodyCount() - (ground_ ? 1 : 0); }
int Physics::jointCount() const { return b2_->GetJointCount(); }
int Physics::fixtureCount() const {
    int n = looseFixtureCount();
    for (const b2Body* b = b2_->GetBodyList(); b; b = b->GetNext())
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++n;
    return n;
}

// Made on first use. A default definition gives a static body at the origin, so its local points
// equal world points.
b2Body* Physics::Ground() {
    if (!ground_) {
        b2BodyDef def;
        ground_ = b2_->CreateBody(&def);
    }
    return ground_;
}

// --- component hooks ---------------------------------------------------------------------------

template <class T>
void Physics::Track(T* x, std::vector<T*>& all) {
    if (x->registered_) return;
    x->registered_ = true;
    all.push_back(x);
}
template <class T>
void Physics::QueueDirty(T* x, std::vector<T*>& dirty) {
    // One entry per object however often it changes. Whoever empties a list must also clear this
    // flag, or the object can never be queued again.
    if (x->dirtyQueued_) return;
    x->dirtyQueued_ = true;
    dirty.push_back(x);
}

// The order number is given once per registration, so it does not depend on when the Box2D body is
// made or remade. When neither locked nor flushing, the body is reconciled at once, so commands
// that follow can act on it directly.
void Physics::BodyChanged(Rigidbody2D* rb) {
    if (!rb->registered_) rb->order_ = ++nextOrder_;
    Track(rb, bodies_);
    if (locked() || flushing_) {
        QueueDirty(rb, dirtyBodies_);
        return;
    }
    ReconcileBody(rb);
}

void Physics::BodyForget(Rigidbody2D* rb) {
    if (!rb->registered_) return;
    EraseValue(bodies_, rb);
    EraseValue(dirtyBodies_, rb);
    EraseValue(order_, rb);
    EraseValue(deferred_, rb);
    rb->deferQueued_ = false;
    // Queued commands hold a raw pointer to the body and would otherwise be applied after it is
    // gone.
    ops_.erase(std::remove_if(ops_.begin(), ops_.end(), [rb](const Op& op) { return op.rb == rb; }),
               ops_.end());
    DestroyBody(rb);
    // A hidden body (no Box2D body) may still be named by colliders hidden with it: they must not
    // keep a pointer to it once it is gone.
    for (Collider2D* c : rb->attached_) {
        for (Rigidbody2D*& l : c->linkedTo_)
            if (l == rb) l = nullptr;
        if (c->attachedRb_ == rb) {
            c->attachedRb_ = nullptr;
            c->seen_ = false;
            QueueDirty(c, dirtyColliders_);
        }
    }
    rb->attached_.clear();
    rb->registered_ = false;
    rb->dirtyQueued_ = false;
}

// A command goes straight through only when nothing is pending for the body. Otherwise it waits,
// as Flush reconciles bodies before it applies commands; sent early, a command for a body not yet
// made would be dropped by ApplyOp.
void Physics::BodyCommand(Rigidbody2D* rb, const Op& op) {
    if (!rb->registered_) return;
    if (locked() || flushing_ || rb->dirtyQueued_) {
        ops_.push_back(op);
        return;
    }
    ApplyOp(op);
}

// Only queues, so settings made right after AddComponent are read together at the next flush.
// colliders_ and parked_ grow together and share the slot as index.
void Physics::ColliderChanged(Collider2D* c) {
    if (!c->registered_) {
        c->order_ = ++nextColliderOrder_;
        Track(c, colliders_);
        c->slot_ = static_cast<int>(colliders_.size()) - 1;
        parked_.push_back(0);
    }
    QueueDirty(c, dirtyColliders_);
}

void Physics::ColliderForget(Collider2D* c) {
    if (!c->registered_) return;
    if (c->slot_ >= 0 && static_cast<size_t>(c->slot_) < colliders_.size() && colliders_[c->slot_] == c) {
        colliders_.erase(colliders_.begin() + c->slot_);
        parked_.erase(parked_.begin() + c->slot_);
        // Removing slot 4 moves slots 5 and 6 down to 4 and 5, so the stored numbers must follow
        // or they would index the wrong entries of both lists.
        for (size_t i = static_cast<size_t>(c->slot_); i < colliders_.size(); ++i)
            colliders_[i]->slot_ = static_cast<int>(i);
    }
    c->slot_ = -1;
    EraseValue(dirtyColliders_, c);
    PurgePairs(c);
    DropFixtures(c, true);
    if (c->staticBody_) {
        b2_->DestroyBody(c->staticBody_);
        c->staticBody_ = nullptr;
    }
    // DropFixtures has cleared attachedBody_; with attachedRb_ cleared too, Relink takes the
    // collider out of the attached_ lists that still name it.
    c->attachedRb_ = nullptr;
    Relink(c);
    c->registered_ = false;
    c->dirtyQueued_ = false;
}

void Physics::JointChanged(Joint2D* j) {
    Track(j, joints_);
    QueueDirty(j, dirtyJoints_);
}

void Physics::JointForget(Joint2D* j) {
    if (!j->registered_) return;
    EraseValue(joints_, j);
    EraseValue(dirtyJoints_, j);
    DestroyJoint(j);
    j->registered_ = false;
    j->dirtyQueued_ = false;
}

// Each loop runs backwards and checks the index again, because a Forget call erases from the very
// list being walked.
void Physics::OnObjectDestroyed(GameObject& obj) {
    // Components unregister in OnDestroy; this catches anything that slipped past.
    for (size_t i = bodies_.size(); i-- > 0;)
        if (i < bodies_.size() && bodies_[i]->gameObject() == &obj) BodyForget(bodies_[i]);
    for (size_t i = colliders_.size(); i-- > 0;)
        if (i < colliders_.size() && colliders_[i]->gameObject() == &obj) ColliderForget(colliders_[i]);
    for (size_t i = joints_.size(); i-- > 0;)
        if (i < joints_.size() && joints_[i]->gameObject() == &obj) JointForget(joints_[i]);
}

// --- reconciling components with Box2D ---------------------------------------------------------

void Physics::Flush() {
    if (locked() || flushing_) return;
    flushing_ = true;
    // One stage can feed another: making a body queues the colliders below it, and destroying one
    // marks the joints. Up to four passes let such chains settle; what is still queued after that
    // waits for the next flush.
    for (int pass = 0; pass < 4; ++pass) {
        bool any = false;
        if (!doomedFixtures_.empty() || !doomedBodies_.empty()) {
            any = true;
            // Fixtures go before bodies: destroying a body frees its fixtures, so a doomed fixture
            // on a doomed body would by then be a dangling pointer.
            for (b2Fixture* f : doomedFixtures_) f->GetBody()->DestroyFixture(f);
            doomedFixtures_.clear();
            for (b2Body* b : doomedBodies_) b2_->DestroyBody(b);
            doomedBodies_.clear();
        }
        if (!dirtyBodies_.empty()) {
            any = true;
            for (size_t i = 0; i < dirtyBodies_.size(); ++i) {
                Rigidbody2D* rb = dirtyBodies_[i];
                rb->dirtyQueued_ = false;
                ReconcileBody(rb);
            }
            dirtyBodies_.clear();
        }
        if (!dirtyColliders_.empty()) {
            any = true;
            for (size_t i = 0; i < dirtyColliders_.size(); ++i) {
                parked_[static_cast<size_t>(dirtyColliders_[i]->slot_)] = 0; // the per-step check judges it again
                ReconcileCollider(dirtyColliders_[i]);
            }
            dirtyColliders_.clear();
        }
        if (jointsDirty_) {
            any = true;
            // Cleared before the loop so that a request raised while joints are reconciled
            // survives to the next pass. The whole list is checked, as any joint may hang from a
            // body that came or went.
            jointsDirty_ = false;
            for (Joint2D* j : dirtyJoints_) j->dirtyQueued_ = false;
            dirtyJoints_.clear();
            for (size_t i = 0; i < joints_.size(); ++i) ReconcileJoint(joints_[i]);
        } else if (!dirtyJoints_.empty()) {
            any = true;
            for (size_t i = 0; i < dirtyJoints_.size(); ++i) ReconcileJoint(dirtyJoints_[i]);
            dirtyJoints_.clear();
        }
        if (!ops_.empty()) {
            any = true;
            for (size_t i = 0; i < ops_.size(); ++i) ApplyOp(ops_[i]);
            ops_.clear();
        }
        if (!any) break;
    }
    flushing_ = false;
}

void Physics::ReconcileBody(Rigidbody2D* rb) {
    rb->dirtyQueued_ = false;
    if (!rb->registered_) return;
    Frame f = FrameOf(rb->transform()->LocalToWorld());
    bool held = rb->heldStill();
    b2BodyType type = InternalType(*rb, held);
    bool want = rb->live_ && rb->simulated_;
    bool fixedRot = rb->freezeRotation();

    if (!rb->body_) {
        if (!rb->live_) return; // built on first enable
        b2BodyDef def;
        def.type = type;
        def.position = B(f.p);
        def.angle = f.angle;
        def.enabled = want;
        def.fixedRotation = fixedRot;
        def.gravityScale = rb->gravityScale_;
        def.linearDamping = rb->drag_;
        def.angularDamping = rb->angularDrag_;
        def.allowSleep = rb->sleepMode_ != RigidbodySleepMode2D::NeverSleep;
        def.awake = rb->sleepMode_ != RigidbodySleepMode2D::StartAsleep;
        def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
        rb->body_ = b2_->CreateBody(&def);
        GainedBody(rb);
        rb->syncedPos_ = f.p;
        rb->syncedAngle_ = f.angle;
        rb->activated_ = false;
        rb->massDirty_ = true;
        if (want) {
            rb->lastTip_ = rb->transform()->TransformPoint(rb->sweepTip).xy();
            rb->hasLastTip_ = true;
        }
        // Colliders on this object and below may now belong to this body; joints may be built.
        QueueSubtreeColliders(rb->transform());
        jointsDirty_ = true;
        rb->keepAwake_ = true;
        ApplyMass(rb);
        return;
    }

    // Hidden: out of Box2D until shown again. A disabled body would stay in the body list that every
    // step walks, and pools keep many hidden objects.
    if (!rb->live_) {
        DestroyBody(rb);
        return;
    }
    b2Body* b = rb->body_;
    // A held part let go (or any change of kind) starts from where its transform is.
    if (rb->deferQueued_ && b->IsEnabled()) SyncPose(rb);
    // SetType, like SetFixedRotation below, makes Box2D work out the mass from density again. That
    // would lose a mass set by hand, so ApplyMass has to run afterwards.
    if (b->GetType() != type) {
        b->SetType(type);
        rb->massDirty_ = true;
    }
    // A kinematic body keeps its velocity from step to step, so a part that was moving when it
    // became held would drift on unless stopped here.
    if (held || type == b2_staticBody) {
        b->SetLinearVelocity(b2Vec2(0, 0));
        b->SetAngularVelocity(0);
    }
    if (b->IsFixedRotation() != fixedRot) {
        b->SetFixedRotation(fixedRot);
        rb->massDirty_ = true;
    }
    b->SetGravityScale(rb->gravityScale_);
    b->SetLinearDamping(rb->drag_);
    b->SetAngularDamping(rb->angularDrag_);
    // looseSelf_ stands for trigger shapes kept out of Box2D, which the loop over its fixtures
    // cannot find.
    bool hasSensor = rb->looseSelf_ != nullptr;
    for (const b2Fixture* fx = b->GetFixtureList(); fx; fx = fx->GetNext())
        hasSensor = hasSensor || fx->IsSensor();
    // A trigger must keep looking even when nothing moves it.
    b->SetSleepingAllowed(rb->sleepMode_ != RigidbodySleepMode2D::NeverSleep && !hasSensor);

    if (b->IsEnabled() != want) {
        if (want) {
            // Only the wrapped difference is added, so whole turns the body has made are kept: at
            // 6.4 radians with the transform at 0.2 it goes to about 6.48, not to 0.2. Hinge
            // angles are differences of body angles and would jump by a full turn.
            b->SetTransform(B(f.p), b->GetAngle() + WrapRadians(f.angle - b->GetAngle()));
            rb->syncedPos_ = f.p;
            rb->syncedAngle_ = f.angle;
            if (rb->activated_) {
                b->SetLinearVelocity(b2Vec2(0, 0));
                b->SetAngularVelocity(0);
            }
            // Must come before the loop below: ReconcileCollider puts off rebuilding fixtures
            // while the body is disabled, and would leave them stale once more.
            b->SetEnabled(true);
            // Fixtures left as they were while it was out of the simulation catch up now.
            AttachedInOrder(rb, enableScratch_);
            for (Collider2D* c : enableScratch_)
                if (c->attachedBody_ == b && !c->seen_) ReconcileCollider(c);
            rb->lastTip_ = rb->transform()->TransformPoint(rb->sweepTip).xy();
            rb->hasLastTip_ = true;
        } else {
            // A body that is live but not simulated stays in the world, disabled and with its
            // fixtures, unlike a hidden one, which is destroyed.
            b->SetEnabled(false);
            rb->hasLastTip_ = false;
        }
    }
    if (want) rb->activated_ = false;
    rb->keepAwake_ = true;
    if (rb->massDirty_) ApplyMass(rb);
}

void Physics::ApplyMass(Rigidbody2D* rb) {
    rb->massDirty_ = false;
    b2Body* b = rb->body_;
    if (!b || b->GetType() != b2_dynamicBody) return;
    b->ResetMassData();
    // Box2D weighs a rounded polygon by its core alone.
    bool rounded = false;
    for (const b2Fixture* f = b->GetFixtureList(); f && !rounded; f = f->GetNext())
        rounded = rounded::IsRounded(f->GetShape());
    b2MassData md;
    if (rounded) {
        rounded::BodyMass(b, &md);
        if (md.mass > 0 && rb->autoMass_) b->SetMassData(&md);
        if (md.mass <= 0) b->GetMassData(&md);
    }
    if (rb->autoMass_) return;
    if (!rounded) b->GetMassData(&md);
    float m = rb->mass_ > 0 ? rb->mass_ : 1.0f;
    // The shapes give the distribution and mass_ the total, so the inertia takes the same factor:
    // shapes weighing 2 with mass_ at 6 give k = 3 and three times the inertia. A mass_ of 0 or
    // less counts as 1.
    float k = md.mass > 0 ? m / md.mass : m;
    md.mass = m;
    md.I *= k;
    b->SetMassData(&md);
}

void Physics::ApplyOp(const Op& op) {
    Rigidbody2D* rb = op.rb;
    b2Body* b = rb->body_;
    // Without a Box2D body, as on a hidden object, the command is dropped and not kept for later.
    if (!b) return;
    int c = rb->constraints_;
    bool held = rb->heldStill() || rb->type_ == RigidbodyType2D::Static;
    switch (static_cast<Rigidbody2D::OpKind>(op.kind)) {
    case Rigidbody2D::OpKind::Velocity: {
        // Held and static bodies get zero instead of the velocity asked for. Frozen axes are
        // cleared one by one: (3, 4) with X frozen becomes (0, 4).
        Vec2 v = held ? Vec2{} : op.v;
        if (c & RigidbodyConstraints2D::FreezePositionX) v.x = 0;
        if (c & RigidbodyConstraints2D::FreezePositionY) v.y = 0;
        b->SetLinearVelocity(B(v));
        break;
    }
    case Rigidbody2D::OpKind::AngularVelocity:
        b->SetAngularVelocity(held || (c & RigidbodyConstraints2D::FreezeRotation) ? 0.0f : op.f * kDeg2Rad);
        break;
    case Rigidbody2D::OpKind::Force:
        // Putting a body to sleep discards the forces waiting on it, so pushed_ keeps FixedStep
        // from doing that to a resting body with loose triggers.
        rb->pushed_ = true;
        if (op.mode == ForceMode2D::Impulse)
            b->ApplyLinearImpulseToCenter(B(op.v), true);
        else
            b->ApplyForceToCenter(B(op.v), true);
        break;
    case Rigidbody2D::OpKind::ForceAt:
        rb->pushed_ = true;
        if (op.mode == ForceMode2D::Impulse)
            b->ApplyLinearImpulse(B(op.v), B(op.p), true);
        else
            b->ApplyForce(B(op.v), B(op.p), true);
        break;
    case Rigidbody2D::OpKind::Torque:
        rb->pushed_ = true;
        if (op.mode == ForceMode2D::Impulse)
            b->ApplyAngularImpulse(op.f, true);
        else
            b->ApplyTorque(op.f, true);
        break;
    case Rigidbody2D::OpKind::Wake:
        b->SetAwake(true);
        break;
    case Rigidbody2D::OpKind::Sleep:
        b->SetAwake(false);
        break;
    }
}

void Physics::DestroyBody(Rigidbody2D* rb) {
    if (!rb->body_) return;
    // Works on a copy, sorted by registration, because Relink below erases from rb->attached_
    // during the walk.
    AttachedInOrder(rb, destroyScratch_);
    for (Collider2D* c : destroyScratch_) {
        if (c->attachedBody_ != rb->body_ && c->attachedRb_ != rb) continue;
        // The fixtures go with the body; the collider looks for a new home at the next flush.
        if (c->attachedBody_ == rb->body_) DropFixtures(c, false);
        c->attachedRb_ = nullptr;
        c->seen_ = false;
        QueueDirty(c, dirtyColliders_);
        Relink(c);
    }
    b2Body* b = rb->body_;
    rb->body_ = nullptr;
    LostBody(rb);
    rb->hasLastTip_ = false;
    // The body may live on in doomedBodies_ until the step is over; with the pointer cleared it no
    // longer leads back to a component that may be gone by then.
    b->GetUserData().pointer = 0;
    if (stepping_) {
        doomedBodies_.push_back(b);
    } else {
        b2_->DestroyBody(b);
    }
    // Box2D takes a body's joints down with it, so the joints have to be judged again.
    jointsDirty_ = true;
}

// Inserted by registration order and not at the end, so a body that is hidden and shown again
// returns to its old place: 1, 2, 4 with 3 coming back gives 1, 2, 3, 4.
void Physics::GainedBody(Rigidbody2D* rb) {
    auto at = std::upper_bound(withBody_.begin(), withBody_.end(), rb->order_,
                               [](uint32_t order, const Rigidbody2D* x) { return order < x->order_; });
    withBody_.insert(at, rb);
}

void Physics::LostBody(Rigidbody2D* rb) { EraseValue(withBody_, rb); }

// Keeps linkedTo_ and the bodies' attached_ lists in agreement. A collider can name two bodies at
// once, the Rigidbody2D it belongs to and the owner of the Box2D body that holds its shapes, and
// each must be able to find it when it goes away. Links no longer wanted are dropped before new
// ones are added, which frees room in the two slots.
void Physics::Relink(Collider2D* c) {
    Rigidbody2D* want[2] = {c->attachedRb_, nullptr};
    if (c->attachedBody_)
        want[1] = reinterpret_cast<Rigidbody2D*>(c->attachedBody_->GetUserData().pointer);
    if (want[1] == want[0]) want[1] = nullptr;
    for (Rigidbody2D*& l : c->linkedTo_) {
        if (!l || l == want[0] || l == want[1]) continue;
        EraseValue(l->attached_, c);
        l = nullptr;
    }
    for (Rigidbody2D* w : want) {
        if (!w || c->linkedTo_[0] == w || c->linkedTo_[1] == w) continue;
        (c->linkedTo_[0] ? c->linkedTo_[1] : c->linkedTo_[0]) = w;
        w->attached_.push_back(c);
    }
}

void Physics::AttachedInOrder(const Rigidbody2D* rb, std::vector<Collider2D*>& out) const {
    out.assign(rb->attached_.begin(), rb->attached_.end());
    std::sort(out.begin(), out.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->order_ < b->order_; });
}

// Goes down the whole subtree, past nearer bodies too: a collider that turns out to be unaffected
// is only checked again.
void Physics::QueueSubtreeColliders(Transform* t) {
    for (auto& comp : t->gameObject()->components())
        if (auto* c = dynamic_cast<Collider2D*>(comp.get()); c && c->registered_) QueueDirty(c, dirtyColliders_);
    for (Transform* child : t->children()) QueueSubtreeColliders(child);
}

Rigidbody2D* Physics::FindAttach(const Collider2D* c) const {
    static_assert(std::is_final_v<Rigidbody2D>);
    // Runs whenever a collider on a child of its body moves: the exact type (the class is final)
    // instead of a cast that searches the class tree of every component on the way up.
    for (const Transform* t = c->transform(); t; t = t->parent()) {
        for (auto& comp : t->gameObject()->components()) {
            Component* k = comp.get();
            if (typeid(*k) != typeid(Rigidbody2D)) continue;
            auto* rb = static_cast<Rigidbody2D*>(k);
            // A Rigidbody2D without a Box2D body, such as a hidden one, is passed over, so the
            // search can end at a body further up or at none.
            if (rb->registered_ && rb->body_) return rb;
        }
    }
    return nullptr;
}

bool Physics::ColliderUnchanged(Collider2D* c) const {
    // Not re-attached since the last check (a body made or gone queues what it touches first).
    if (!c->seen_) return false;
    // A hidden collider whose fixtures are gone stays so until it is shown (which queues it).
    if (!c->live_) return true;
    b2Body* body = c->attachedRb_ ? c->attachedRb_->body_ : c->staticBody_;
    if (!body || c->attachedBody_ != body || c->gameObject()->layer != c->layer_) return false;
    uint32_t version = c->transform()->version();
    if (c->seenVersion_ != version) {
        // On its own body's object a move or a turn carries the body, not the shape on it: only a
        // new scale or shear changes the fixtures (their frame is the object's, turned upright).
        if (!c->selfBody_) return false;
        const Transform* t = c->transform();
        // Where the ancestors scale uniformly, moving or turning the object cannot shear its
        // shape, so an unchanged shapeVersion() settles it without any matrix work.
        if (c->conformal_ && c->seenShape_ == t->shapeVersion()) {
            c->seenVersion_ = version;
            return true;
        }
        const Affine& m = t->LocalToWorld();
        float len = std::sqrt(m.a * m.a + m.b * m.b);
        // Written as a negation so that NaN is refused as well as an axis scaled to nothing.
        if (!(len > 1e-12f)) return false;
        // The matrix with its own rotation taken out, in the order of the first six signature
        // values. Scale (2, 3) at whatever angle gives 2, 0, 0, 3, 0, 0; the last two are zero
        // because body and collider share an origin.
        float rel[6] = {len, 0, (m.a * m.c + m.b * m.d) / len, (m.a * m.d - m.b * m.c) / len, 0, 0};
        for (int i = 0; i < 6; ++i)
            if (!Near(rel[i], c->sig_[i], 1e-5f)) return false;
        c->seenVersion_ = version;
        c->seenShape_ = t->shapeVersion();
        c->conformal_ = t->ConformalAbove();
    }
    // The collider's own settings change only through its setters, which queue it (seen_ false).
    return true;
}

void Physics::ReconcileCollider(Collider2D* c) {
    c->dirtyQueued_ = false;
    if (!c->registered_) return;
    if (!c->live_) {
        DropFixtures(c, true);
        if (c->staticBody_) {
            b2_->DestroyBody(c->staticBody_);
            c->staticBody_ = nullptr;
        }
        c->attachedRb_ = nullptr;
        Relink(c);
        c->seen_ = true; // dropped: nothing more to do while hidden (pooled arrows wait here)
        return;
    }
    // A body on the collider's own object is the nearest there can be, so the climb is skipped
    // while that one still has its Box2D body.
    Rigidbody2D* rb =
        (c->selfBody_ && c->attachedRb_ && c->attachedRb_->body_) ? c->attachedRb_ : FindAttach(c);
    const Affine& mc = c->transform()->LocalToWorld();
    Frame f;
    b2Body* body;
    if (rb) {
        f = FrameOf(rb->transform()->LocalToWorld(), false); // RelTo needs only the axis
        body = rb->body_;
        // It was scenery and now has a body to join, so the old fixtures and the static body it
        // owned are removed first.
        if (c->staticBody_) {
            DropFixtures(c, true);
            b2_->DestroyBody(c->staticBody_);
            c->staticBody_ = nullptr;
        }
    } else {
        f = FrameOf(mc);
        if (!c->staticBody_) {
            if (c->attachedBody_) DropFixtures(c, true);
            b2BodyDef def;
            def.position = B(f.p);
            def.angle = f.angle;
            c->staticBody_ = b2_->CreateBody(&def);
        } else if (PoseMoved(f.p, f.angle, V(c->staticBody_->GetPosition()), c->staticBody_->GetAngle())) {
            // Scenery is moved by shifting its own body. The frame moves with the collider, so a
            // plain move or turn leaves the signature, and with it the fixtures, as they were.
            c->staticBody_->SetTransform(B(f.p), f.angle);
        }
        body = c->staticBody_;
    }

    Affine rel = RelTo(f, mc);
    // What the fixtures are built from, in one array: 6 numbers for the pose on the body, 6
    // settings, then up to 3 from ShapeParams, so 15 of the 20 places. A new kind of shape must
    // fit in the 8 places after the first 12.
    float sig[Collider2D::kSig] = {rel.a,       rel.b,       rel.c,
                                   rel.d,       rel.tx,      rel.ty,
                                   c->offset_.x, c->offset_.y, c->isTrigger_ ? 1.0f : 0.0f,
                                   c->density_,  c->friction_, c->bounciness_};
    int n = 12 + c->ShapeParams(sig + 12);
    bool same = c->attachedBody_ == body;
    // The small tolerance keeps rounding noise in the matrices from rebuilding fixtures; a
    // different body rebuilds them whatever the numbers say.
    for (int i = 0; same && i < n; ++i) same = Near(sig[i], c->sig_[i], 1e-5f);
    int layer = c->gameObject()->layer;
    if (!same && rb && c->attachedBody_ == body && c->fixtureCount() > 0 && !body->IsEnabled()) {
        // A body out of the simulation (a bow being aimed) keeps its old fixtures until it comes
        // back (ReconcileBody), rather than rebuilding them at every move.
        c->attachedRb_ = rb;
        Relink(c);
        c->seen_ = false;
        return;
    }
    if (!same) {
        c->layer_ = layer;
        DropFixtures(c, true);
        BuildFixtures(c, body, rel);
        std::copy(sig, sig + Collider2D::kSig, c->sig_);
    } else if (layer != c->layer_) {
        // The layer affects only filtering, so the fixtures stay and their contacts are judged
        // again.
        c->layer_ = layer;
        for (int i = 0; i < c->fixtureCount_; ++i) c->fixtures_[i]->Refilter();
    }
    c->attachedRb_ = rb;
    Relink(c);
    c->selfBody_ = rb && rb->gameObject() == c->gameObject();
    c->seenVersion_ = c->transform()->version();
    c->seenShape_ = c->transform()->shapeVersion();
    c->conformal_ = c->transform()->ConformalAbove();
    c->seen_ = true;
}

void Physics::BuildFixtures(Collider2D* c, b2Body* body, const Affine& rel) {
    ShapeSet set;
    c->BuildShapes(rel, set);
    c->fixtureCount_ = 0;
    if (WantsLoose(c, body)) {
        BuildLoose(c, body, set);
        return;
    }
    b2FixtureDef fd;
    fd.density = c->density_;
    fd.friction = c->friction_;
    fd.restitution = c->bounciness_;
    fd.isSensor = c->isTrigger_;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
    c->fixtureCount_ = 0;
    for (int i = 0; i < set.count; ++i) {
        const ShapePiece& piece = set.pieces[i];
        b2Fixture* fx = nullptr;
        if (piece.circle) {
            // The negated test skips a NaN radius as well as zero. Skipped pieces leave no gap in
            // fixtures_, whose three places match the most pieces a ShapeSet can hold.
            if (!(piece.radius > 0)) continue;
            b2CircleShape cs;
            cs.m_p = B(piece.center);
            cs.m_radius = piece.radius;
            fd.shape = &cs;
            fx = body->CreateFixture(&fd);
        } else {
            if (!UsablePolygon(piece)) continue;
            b2Vec2 pts[4];
            for (int k = 0; k < piece.count; ++k) pts[k] = B(piece.points[k]);
            b2PolygonShape ps;
            ps.Set(pts, piece.count);
            // With radius 0 the polygon keeps Box2D's default skin; a grown outline replaces it.
            if (piece.radius > 0) ps.m_radius = piece.radius;
            fd.shape = &ps;
            fx = body->CreateFixture(&fd);
        }
        c->fixtures_[c->fixtureCount_++] = fx;
    }
    c->attachedBody_ = body;
    Relink(c);
    // Adding a fixture with density makes Box2D work out the mass again, so ApplyMass must put a
    // set mass back. Static scenery has no owner here and skips this.
    if (Rigidbody2D* rb = reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer)) {
        ApplyMass(rb);
        if (c->isTrigger_) body->SetSleepingAllowed(false);
    }
}

// With `destroy` false the fixtures are about to die with their body, so only the collider's
// handles are cleared. During a step the fixtures are queued for Flush instead, with their user
// data cleared so that they no longer lead back to the collider.
void Physics::DropFixtures(Collider2D* c, bool destroy) {
    DropLoose(c);
    c->seen_ = false;
    b2Body* body = c->attachedBody_;
    for (int i = 0; i < c->fixtureCount_; ++i) {
        b2Fixture* fx = c->fixtures_[i];
        c->fixtures_[i] = nullptr;
        if (!destroy || !body) continue;
        if (stepping_) {
            fx->GetUserData().pointer = 0;
            doomedFixtures_.push_back(fx);
        } else {
            body->DestroyFixture(fx);
        }
    }
    c->fixtureCount_ = 0;
    c->attachedBody_ = nullptr;
    Relink(c);
    if (destroy && body && !stepping_)
        if (Rigidbody2D* rb = reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer)) ApplyMass(rb);
}

void Physics::ReconcileJoint(Joint2D* j) {
    j->dirtyQueued_ = false;
    if (!j->registered_) return;
    // The first body on the object stays the first while it lives, so the search runs once.
    Rigidbody2D* own = j->ownBody_.get();
    if (!own) {
        own = j->GetComponent<Rigidbody2D>();
        j->ownBody_ = own;
    }
    Rigidbody2D* other = j->connectedBody_.get();
    bool ownOk = own && own->registered_ && own->body_;
    // No connected body stands for the world and is fine as it is. A connected one must have its
    // Box2D body first; until then no joint is built.
    bool otherOk = !other || (other->registered_ && other->body_);
    bool lost = !other && j->builtConnectedLife_ && !j->builtConnectedLife_->alive;
    bool want = j->live_ && ownOk && otherOk && other != own && !lost;
    if (j->joint_ && (!want || j->NeedsRebuild())) DestroyJoint(j);
    if (!j->joint_ && want) {
        // Build reads the anchors from transforms but stores them as body-local points, so both
        // bodies must first stand where their transforms are.
        SyncPose(own);
        if (other) SyncPose(other);
        j->joint_ = j->Build(*this, *own);
    }
    // Runs after a fresh build as well, because Build leaves limits and motor out of the
    // definition.
    if (j->joint_) j->Refresh();
    if (j->live_ && !own && !j->warned_) {
        j->warned_ = true;
        LogWarning("joint on '" + j->gameObject()->name + "' needs a Rigidbody2D on the same object");
    }
}

void Physics::DestroyJoint(Joint2D* j) {
    if (!j->joint_) return;
    b2Joint* jt = j->joint_;
    j->joint_ = nullptr;
    jt->GetUserData().pointer = 0;
    b2_->DestroyJoint(jt);
}

// Box2D is already freeing this fixture, so it is only struck from the list and the others close
// up: A, B, C without B becomes A, C, null with a count of 2.
void Physics::FixtureGone(b2Fixture* f) {
    Collider2D* c = ColliderOf(f);
    if (!c) return;
    c->seen_ = false;
    int k = 0;
    for (int i = 0; i < c->fixtureCount_; ++i)
        if (c->fixtures_[i] != f) c->fixtures_[k++] = c->fixtures_[i];
    for (int i = k; i < c->fixtureCount_; ++i) c->fixtures_[i] = nullptr;
    c->fixtureCount_ = k;
}

// Box2D frees a joint that dies with one of its bodies, so the component only lets go of its
// pointer and must not destroy the joint again.
void Physics::JointGone(b2Joint* jt) {
    auto* j = reinterpret_cast<Joint2D*>(jt->GetUserData().pointer);
    if (!j) return;
    j->joint_ = nullptr;
    // Rebuilt when both bodies exist again.
    JointChanged(j);
}

// --- stepping ----------------------------------------------------------------------------------

void Physics::FixedStep(float dt) {
    stepDt_ = dt;
    Sync(true);
    Sweep();
    LooseContacts();
    float fastest = 0;
    for (Rigidbody2D* rb : withBody_) {
        b2Body* b = rb->body_;
        if (!b || !b->IsEnabled()) continue;
        // A rough top speed: linear speed plus that of a point turning one unit from the centre,
        // so 3 with a spin of 2 radians per second counts as 5. Bodies that sleep, have no
        // fixtures or are not dynamic are left out.
        if (continuousSpeed > 0 && b->GetType() == b2_dynamicBody && b->IsAwake() && b->GetFixtureList())
            fastest = std::max(fastest, b->GetLinearVelocity().Length() + std::fabs(b->GetAngularVelocity()));
        rb->preStepPos_ = V(b->GetPosition());
        rb->preStepAngle_ = b->GetAngle();
        if (rb->heldStill()) {
            // A held part that has not moved sleeps: Box2D would otherwise solve its island and
            // joints (all between parts that cannot move) at every step, to no effect. A moved one
            // stays awake for the step so that it wakes what it now touches, and anything awake
            // that touches or hangs from it wakes it within the step.
            if (rb->keepAwake_)
                b->SetAwake(true);
            else if (b->IsAwake())
                b->SetAwake(false);
            // Spent after one step; ReconcileBody raises it again whenever it updates the body.
            rb->keepAwake_ = false;
        }
        // A hand-moved body with only loose triggers, at rest in Box2D: nothing to solve.
        if (rb->looseSelf_ && !rb->pushed_ && !b->GetFixtureList() && b->IsAwake() &&
            b->GetType() == b2_dynamicBody && b->GetGravityScale() == 0 && b->GetAngularVelocity() == 0 &&
            b->GetLinearVelocity() == b2Vec2(0, 0))
            b->SetAwake(false);
        rb->pushed_ = false;
        int c = rb->constraints_;
        // Box2D can lock rotation but not a single axis, so speed picked up along a frozen axis
        // since the last step is removed before the solver uses it.
        if ((c & RigidbodyConstraints2D::FreezePosition) && b->GetType() == b2_dynamicBody) {
            b2Vec2 v = b->GetLinearVelocity();
            if (c & RigidbodyConstraints2D::FreezePositionX) v.x = 0;
            if (c & RigidbodyConstraints2D::FreezePositionY) v.y = 0;
            b->SetLinearVelocity(v);
        }
    }
    // While this is set, DestroyBody and DropFixtures put their removals off, since Box2D's world
    // is locked during Step.
    stepping_ = true;
    // Continuous collision costs time, so it is switched on only when some body is fast enough to
    // risk passing through thin shapes. A continuousSpeed of 0 or less keeps it on.
    b2_->SetContinuousPhysics(continuousSpeed <= 0 || fastest > continuousSpeed);
    b2_->Step(dt, velocityIterations, positionIterations);
    stepping_ = false;
    WriteBack();
    ManualContacts();
    BuildEvents();
    Dispatch();
    // Changes queued during the calls above are worked off here instead of waiting for the next
    // step.
    Flush();
}

} // namespace engine
