#include "engine/physics/Physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/physics/RoundedPolygon.h"

namespace engine {

void KeepBox2DTimersOff(); // Box2DTimers.cpp

namespace {

b2Vec2 B(Vec2 v) { return {v.x, v.y}; }
Vec2 V(const b2Vec2& v) { return {v.x, v.y}; }

Collider2D* ColliderOf(b2Fixture* f) {
    return f ? reinterpret_cast<Collider2D*>(f->GetUserData().pointer) : nullptr;
}

float WrapRadians(float a) {
    a = std::fmod(a + kPi, 2 * kPi);
    if (a < 0) a += 2 * kPi;
    return a - kPi;
}

// A body's frame as physics sees an object: its origin and the direction its x axis points in the
// world. Scale and mirroring stay out of the frame and go into the shapes instead.
struct Frame {
    Vec2 p;
    float c = 1, s = 0, angle = 0;
};

// `withAngle` false leaves the angle out (an arc tangent) where only the axis is needed.
Frame FrameOf(const Affine& m, bool withAngle = true) {
    Frame f;
    f.p = {m.tx, m.ty};
    float len = std::sqrt(m.a * m.a + m.b * m.b);
    if (len > 1e-12f) {
        f.c = m.a / len;
        f.s = m.b / len;
    } else {
        // Squashed to nothing along x: take the direction from the y axis.
        float ly = std::sqrt(m.c * m.c + m.d * m.d);
        if (ly > 1e-12f) {
            f.c = m.d / ly;
            f.s = -m.c / ly;
        }
    }
    if (withAngle) f.angle = std::atan2(f.s, f.c);
    return f;
}

// Maps a collider's local space into a body frame.
Affine RelTo(const Frame& f, const Affine& m) {
    Affine r;
    r.a = f.c * m.a + f.s * m.b;
    r.b = -f.s * m.a + f.c * m.b;
    r.c = f.c * m.c + f.s * m.d;
    r.d = -f.s * m.c + f.c * m.d;
    float dx = m.tx - f.p.x, dy = m.ty - f.p.y;
    r.tx = f.c * dx + f.s * dy;
    r.ty = -f.s * dx + f.c * dy;
    return r;
}

bool Near(float a, float b, float tol) { return std::fabs(a - b) <= tol * std::max(1.0f, std::fabs(a)); }

bool PoseMoved(Vec2 p, float angle, Vec2 q, float qAngle) {
    return !Near(p.x, q.x, 1e-6f) || !Near(p.y, q.y, 1e-6f) || std::fabs(WrapRadians(angle - qAngle)) > 1e-6f;
}

// Box2D cannot take polygons thinner than its weld tolerance (it would substitute a unit box).
// A rounded core may come closer to it: its outline is the radius around it.
bool UsablePolygon(const ShapePiece& piece) {
    float area = 0;
    float side = piece.radius > 0 ? 0.0028f : 0.005f;
    for (int i = 0; i < piece.count; ++i) {
        Vec2 a = piece.points[i], b = piece.points[(i + 1) % piece.count];
        area += Cross(a, b);
        if ((b - a).SqrLength() < side * side) return false;
    }
    return std::fabs(area) * 0.5f > 0.005f * 0.005f;
}

bool HasSensor(const b2Body* b) {
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        if (f->IsSensor()) return true;
    return false;
}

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
    : b2_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))), cb_(std::make_unique<Callbacks>(*this)) {
    KeepBox2DTimersOff();
    b2_->SetContactListener(cb_.get());
    b2_->SetContactFilter(cb_.get());
    b2_->SetDestructionListener(cb_.get());
    // Steady play must not allocate: room for a busy stage up front.
    bodies_.reserve(256);
    colliders_.reserve(256);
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
}

Physics::~Physics() {
    // Components that outlive the service (none in a world torn down in order) must not reach it.
    for (Rigidbody2D* rb : bodies_) {
        rb->physics_ = nullptr;
        rb->body_ = nullptr;
        rb->registered_ = false;
    }
    for (Collider2D* c : colliders_) {
        c->physics_ = nullptr;
        c->attachedBody_ = nullptr;
        c->staticBody_ = nullptr;
        c->fixtureCount_ = 0;
        c->registered_ = false;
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
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    return a && b && !Ignored(a->layer_, b->layer_);
}

bool Physics::Ignored(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (ignore_[a] >> b) & 1u;
}

int Physics::bodyCount() const { return b2_->GetBodyCount() - (ground_ ? 1 : 0); }
int Physics::jointCount() const { return b2_->GetJointCount(); }
int Physics::fixtureCount() const {
    int n = 0;
    for (const b2Body* b = b2_->GetBodyList(); b; b = b->GetNext())
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++n;
    return n;
}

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
    if (x->dirtyQueued_) return;
    x->dirtyQueued_ = true;
    dirty.push_back(x);
}

void Physics::BodyChanged(Rigidbody2D* rb) {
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
    ops_.erase(std::remove_if(ops_.begin(), ops_.end(), [rb](const Op& op) { return op.rb == rb; }),
               ops_.end());
    DestroyBody(rb);
    rb->registered_ = false;
    rb->dirtyQueued_ = false;
}

void Physics::BodyCommand(Rigidbody2D* rb, const Op& op) {
    if (!rb->registered_) return;
    if (locked() || flushing_ || rb->dirtyQueued_) {
        ops_.push_back(op);
        return;
    }
    ApplyOp(op);
}

void Physics::ColliderChanged(Collider2D* c) {
    Track(c, colliders_);
    QueueDirty(c, dirtyColliders_);
}

void Physics::ColliderForget(Collider2D* c) {
    if (!c->registered_) return;
    EraseValue(colliders_, c);
    EraseValue(dirtyColliders_, c);
    PurgePairs(c);
    DropFixtures(c, true);
    if (c->staticBody_) {
        b2_->DestroyBody(c->staticBody_);
        c->staticBody_ = nullptr;
    }
    c->attachedRb_ = nullptr;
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
    for (int pass = 0; pass < 4; ++pass) {
        bool any = false;
        if (!doomedFixtures_.empty() || !doomedBodies_.empty()) {
            any = true;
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
        if (attachDirty_) {
            any = true;
            attachDirty_ = false;
            for (Collider2D* c : dirtyColliders_) c->dirtyQueued_ = false;
            dirtyColliders_.clear();
            for (size_t i = 0; i < colliders_.size(); ++i) ReconcileCollider(colliders_[i]);
        } else if (!dirtyColliders_.empty()) {
            any = true;
            for (size_t i = 0; i < dirtyColliders_.size(); ++i) ReconcileCollider(dirtyColliders_[i]);
            dirtyColliders_.clear();
        }
        if (jointsDirty_) {
            any = true;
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
        rb->syncedPos_ = f.p;
        rb->syncedAngle_ = f.angle;
        rb->activated_ = false;
        rb->massDirty_ = true;
        if (want) {
            rb->lastTip_ = rb->transform()->TransformPoint(rb->sweepTip).xy();
            rb->hasLastTip_ = true;
        }
        // Colliders on this object and below now belong to this body; joints may be built.
        attachDirty_ = true;
        jointsDirty_ = true;
        ApplyMass(rb);
        return;
    }

    b2Body* b = rb->body_;
    // A held part let go (or any change of kind) starts from where its transform is.
    if (rb->deferQueued_ && b->IsEnabled()) SyncPose(rb);
    if (b->GetType() != type) {
        b->SetType(type);
        rb->massDirty_ = true;
    }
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
    bool hasSensor = false;
    for (const b2Fixture* fx = b->GetFixtureList(); fx; fx = fx->GetNext())
        hasSensor = hasSensor || fx->IsSensor();
    // A trigger must keep looking even when nothing moves it.
    b->SetSleepingAllowed(rb->sleepMode_ != RigidbodySleepMode2D::NeverSleep && !hasSensor);

    if (b->IsEnabled() != want) {
        if (want) {
            b->SetTransform(B(f.p), b->GetAngle() + WrapRadians(f.angle - b->GetAngle()));
            rb->syncedPos_ = f.p;
            rb->syncedAngle_ = f.angle;
            if (rb->activated_) {
                b->SetLinearVelocity(b2Vec2(0, 0));
                b->SetAngularVelocity(0);
            }
            b->SetEnabled(true);
            // Fixtures left as they were while it was out of the simulation catch up now.
            for (size_t i = 0; i < colliders_.size(); ++i)
                if (colliders_[i]->attachedBody_ == b && !colliders_[i]->seen_)
                    ReconcileCollider(colliders_[i]);
            rb->lastTip_ = rb->transform()->TransformPoint(rb->sweepTip).xy();
            rb->hasLastTip_ = true;
        } else {
            b->SetEnabled(false);
            rb->hasLastTip_ = false;
        }
    }
    if (want) rb->activated_ = false;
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
    float k = md.mass > 0 ? m / md.mass : m;
    md.mass = m;
    md.I *= k;
    b->SetMassData(&md);
}

void Physics::ApplyOp(const Op& op) {
    Rigidbody2D* rb = op.rb;
    b2Body* b = rb->body_;
    if (!b) return;
    int c = rb->constraints_;
    bool held = rb->heldStill() || rb->type_ == RigidbodyType2D::Static;
    switch (static_cast<Rigidbody2D::OpKind>(op.kind)) {
    case Rigidbody2D::OpKind::Velocity: {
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
        if (op.mode == ForceMode2D::Impulse)
            b->ApplyLinearImpulseToCenter(B(op.v), true);
        else
            b->ApplyForceToCenter(B(op.v), true);
        break;
    case Rigidbody2D::OpKind::ForceAt:
        if (op.mode == ForceMode2D::Impulse)
            b->ApplyLinearImpulse(B(op.v), B(op.p), true);
        else
            b->ApplyForce(B(op.v), B(op.p), true);
        break;
    case Rigidbody2D::OpKind::Torque:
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
    for (Collider2D* c : colliders_) {
        if (c->attachedBody_ != rb->body_) continue;
        // The fixtures go with the body; the collider looks for a new home at the next flush.
        DropFixtures(c, false);
        c->attachedRb_ = nullptr;
    }
    b2Body* b = rb->body_;
    rb->body_ = nullptr;
    rb->hasLastTip_ = false;
    b->GetUserData().pointer = 0;
    if (stepping_) {
        doomedBodies_.push_back(b);
    } else {
        b2_->DestroyBody(b);
    }
    attachDirty_ = true;
    jointsDirty_ = true;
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
            if (rb->registered_ && rb->body_) return rb;
        }
    }
    return nullptr;
}

bool Physics::ColliderUnchanged(Collider2D* c) const {
    // Not re-attached since the last check (attachment changes go through a full pass first).
    if (!c->seen_ || !c->live_) return false;
    b2Body* body = c->attachedRb_ ? c->attachedRb_->body_ : c->staticBody_;
    if (!body || c->attachedBody_ != body || c->gameObject()->layer != c->layer_) return false;
    uint32_t version = c->transform()->version();
    if (c->seenVersion_ != version) {
        // On its own body's object a move or a turn carries the body, not the shape on it: only a
        // new scale or shear changes the fixtures (their frame is the object's, turned upright).
        if (!c->selfBody_) return false;
        const Affine& m = c->transform()->LocalToWorld();
        float len = std::sqrt(m.a * m.a + m.b * m.b);
        if (!(len > 1e-12f)) return false;
        float rel[6] = {len, 0, (m.a * m.c + m.b * m.d) / len, (m.a * m.d - m.b * m.c) / len, 0, 0};
        for (int i = 0; i < 6; ++i)
            if (!Near(rel[i], c->sig_[i], 1e-5f)) return false;
        c->seenVersion_ = version;
    }
    // The collider's own numbers, as they were copied when the fixtures were built: any change to
    // a field shows as a different value.
    float own[Collider2D::kSig];
    own[0] = c->offset.x;
    own[1] = c->offset.y;
    own[2] = c->isTrigger ? 1.0f : 0.0f;
    own[3] = c->density;
    own[4] = c->friction;
    own[5] = c->bounciness;
    int n = 6 + c->ShapeParams(own + 6);
    return std::memcmp(own, c->sig_ + 6, static_cast<size_t>(n) * sizeof(float)) == 0;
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
        return;
    }
    Rigidbody2D* rb =
        (c->selfBody_ && c->attachedRb_ && c->attachedRb_->body_) ? c->attachedRb_ : FindAttach(c);
    const Affine& mc = c->transform()->LocalToWorld();
    Frame f;
    b2Body* body;
    if (rb) {
        f = FrameOf(rb->transform()->LocalToWorld(), false); // RelTo needs only the axis
        body = rb->body_;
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
            c->staticBody_->SetTransform(B(f.p), f.angle);
        }
        body = c->staticBody_;
    }

    Affine rel = RelTo(f, mc);
    float sig[Collider2D::kSig] = {rel.a,       rel.b,       rel.c,
                                   rel.d,       rel.tx,      rel.ty,
                                   c->offset.x, c->offset.y, c->isTrigger ? 1.0f : 0.0f,
                                   c->density,  c->friction, c->bounciness};
    int n = 12 + c->ShapeParams(sig + 12);
    bool same = c->attachedBody_ == body;
    for (int i = 0; same && i < n; ++i) same = Near(sig[i], c->sig_[i], 1e-5f);
    int layer = c->gameObject()->layer;
    if (!same && rb && c->attachedBody_ == body && c->fixtureCount_ > 0 && !body->IsEnabled()) {
        // A body out of the simulation (a bow being aimed) keeps its old fixtures until it comes
        // back (ReconcileBody), rather than rebuilding them at every move.
        c->attachedRb_ = rb;
        c->seen_ = false;
        return;
    }
    if (!same) {
        c->layer_ = layer;
        DropFixtures(c, true);
        BuildFixtures(c, body, rel);
        std::copy(sig, sig + Collider2D::kSig, c->sig_);
    } else if (layer != c->layer_) {
        c->layer_ = layer;
        for (int i = 0; i < c->fixtureCount_; ++i) c->fixtures_[i]->Refilter();
    }
    c->attachedRb_ = rb;
    c->selfBody_ = rb && rb->gameObject() == c->gameObject();
    c->seenVersion_ = c->transform()->version();
    c->seen_ = true;
}

void Physics::BuildFixtures(Collider2D* c, b2Body* body, const Affine& rel) {
    ShapeSet set;
    c->BuildShapes(rel, set);
    b2FixtureDef fd;
    fd.density = c->density;
    fd.friction = c->friction;
    fd.restitution = c->bounciness;
    fd.isSensor = c->isTrigger;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
    c->fixtureCount_ = 0;
    for (int i = 0; i < set.count; ++i) {
        const ShapePiece& piece = set.pieces[i];
        b2Fixture* fx = nullptr;
        if (piece.circle) {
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
            if (piece.radius > 0) ps.m_radius = piece.radius;
            fd.shape = &ps;
            fx = body->CreateFixture(&fd);
        }
        c->fixtures_[c->fixtureCount_++] = fx;
    }
    c->attachedBody_ = body;
    if (Rigidbody2D* rb = reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer)) {
        ApplyMass(rb);
        if (c->isTrigger) body->SetSleepingAllowed(false);
    }
}

void Physics::DropFixtures(Collider2D* c, bool destroy) {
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
    Rigidbody2D* other = j->connectedBody.get();
    bool ownOk = own && own->registered_ && own->body_;
    bool otherOk = !other || (other->registered_ && other->body_);
    bool lost = !other && j->builtConnectedLife_ && !j->builtConnectedLife_->alive;
    bool want = j->live_ && ownOk && otherOk && other != own && !lost;
    if (j->joint_ && (!want || j->NeedsRebuild())) DestroyJoint(j);
    if (!j->joint_ && want) {
        SyncPose(own);
        if (other) SyncPose(other);
        j->joint_ = j->Build(*this, *own);
    }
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

void Physics::JointGone(b2Joint* jt) {
    auto* j = reinterpret_cast<Joint2D*>(jt->GetUserData().pointer);
    if (!j) return;
    j->joint_ = nullptr;
    // Rebuilt when both bodies exist again.
    JointChanged(j);
}

// --- transforms <-> bodies ---------------------------------------------------------------------

bool Physics::SyncPose(Rigidbody2D* rb, bool defer) {
    b2Body* b = rb->body_;
    if (!b) return false;
    Transform* t = rb->transform();
    // Not moved since the last comparison, whose answer still holds.
    if (rb->poseSeen_ && rb->poseVersion_ == t->version()) return false;
    if (defer && (!b->IsEnabled() || (rb->heldStill() && !HasSensor(b)))) {
        // Moving a held part in Box2D re-inserts its shapes and searches for new contacts; it waits
        // until something that could touch it comes near (SyncDeferred).
        if (!rb->deferQueued_) {
            rb->deferQueued_ = true;
            deferred_.push_back(rb);
        }
        return false;
    }
    Frame f = FrameOf(t->LocalToWorld());
    rb->poseVersion_ = t->version();
    rb->poseSeen_ = true;
    if (!PoseMoved(f.p, f.angle, rb->syncedPos_, rb->syncedAngle_)) return false;
    // Keep the angle continuous: joints measure relative angles without wrapping.
    b->SetTransform(B(f.p), b->GetAngle() + WrapRadians(f.angle - b->GetAngle()));
    if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
    rb->syncedPos_ = f.p;
    rb->syncedAngle_ = f.angle;
    return true;
}

void Physics::CollectMovers() {
    // What could touch a held part this step: awake dynamic bodies (padded by the way they move)
    // and triggers on bodies that stand or are moved by hand, plus the sweep rays.
    movers_.clear();
    moverLayers_ = 0;
    auto add = [this](b2AABB box, uint32_t layers, float pad) {
        moverLayers_ |= layers;
        movers_.push_back(Mover{{box.lowerBound.x - pad, box.lowerBound.y - pad},
                                {box.upperBound.x + pad, box.upperBound.y + pad},
                                layers});
    };
    for (Collider2D* c : colliders_) {
        b2Body* b = c->attachedBody_;
        if (!c->live_ || c->fixtureCount_ == 0 || !b || !b->IsEnabled()) continue;
        bool moving = b->GetType() == b2_dynamicBody && b->IsAwake();
        if (!moving && !c->isTrigger) continue;
        float pad = 0.25f;
        if (moving) {
            float speed = b->GetLinearVelocity().Length() + std::fabs(b->GetAngularVelocity()) * 2.0f;
            pad += 2.0f * stepDt_ * speed;
        }
        uint32_t layers = c->layer_ >= 0 && c->layer_ < 32 ? 1u << c->layer_ : ~0u;
        for (int i = 0; i < c->fixtureCount_; ++i) add(c->fixtures_[i]->GetAABB(0), layers, pad);
    }
    for (Rigidbody2D* rb : bodies_) {
        b2Body* b = rb->body_;
        if (!rb->continuousSweep || !rb->hasLastTip_ || !b || !b->IsEnabled()) continue;
        Vec2 tip = rb->transform()->TransformPoint(rb->sweepTip).xy();
        b2AABB box;
        box.lowerBound = B(Vec2{std::min(tip.x, rb->lastTip_.x), std::min(tip.y, rb->lastTip_.y)});
        box.upperBound = B(Vec2{std::max(tip.x, rb->lastTip_.x), std::max(tip.y, rb->lastTip_.y)});
        add(box, ~0u, 0.25f);
    }
}

bool Physics::NearMover(const Rigidbody2D* rb) const {
    if (movers_.empty()) return false;
    b2Body* b = rb->body_;
    b2Transform xf;
    bool posed = false;
    for (b2Fixture* fx = b->GetFixtureList(); fx; fx = fx->GetNext()) {
        const Collider2D* c = ColliderOf(fx);
        if (!c) continue;
        uint32_t touches = c->layer_ >= 0 && c->layer_ < 32 ? ~ignore_[c->layer_] : ~0u;
        if (!(touches & moverLayers_)) continue; // the fallen parts of a figure beside a living one
        if (!posed) {
            Frame f = FrameOf(rb->transform()->LocalToWorld(), false);
            xf.p = B(f.p);
            xf.q.c = f.c;
            xf.q.s = f.s;
            posed = true;
        }
        // Both where Box2D has the shape and where the transform has it.
        b2AABB box;
        fx->GetShape()->ComputeAABB(&box, xf, 0);
        box.Combine(fx->GetAABB(0));
        for (const Mover& m : movers_) {
            if (!(m.layers & touches)) continue;
            if (m.lo[0] > box.upperBound.x || m.lo[1] > box.upperBound.y || box.lowerBound.x > m.hi[0] ||
                box.lowerBound.y > m.hi[1])
                continue;
            return true;
        }
    }
    return false;
}

void Physics::SyncDeferred(bool all) {
    if (deferred_.empty()) return;
    if (!all) CollectMovers();
    size_t k = 0;
    for (size_t i = 0; i < deferred_.size(); ++i) {
        Rigidbody2D* rb = deferred_[i];
        b2Body* b = rb->body_;
        bool wait = b && !all && (!b->IsEnabled() || (rb->heldStill() && !NearMover(rb)));
        if (wait) {
            deferred_[k++] = rb;
            continue;
        }
        rb->deferQueued_ = false;
        if (b) SyncPose(rb);
    }
    deferred_.resize(k);
}

void Physics::SyncColliders() {
    // Colliders asked for and attachments that may have moved get the full check.
    bool all = attachDirty_;
    for (Collider2D* c : dirtyColliders_) {
        c->dirtyQueued_ = false;
        c->seen_ = false;
    }
    dirtyColliders_.clear();
    attachDirty_ = false;
    for (size_t i = 0; i < colliders_.size(); ++i)
        if (all || !ColliderUnchanged(colliders_[i])) ReconcileCollider(colliders_[i]);
}

void Physics::SyncTransforms() { Sync(false); }

void Physics::Sync(bool defer) {
    if (locked()) {
        // A query from a trigger callback still sees held parts where they stand.
        if (!stepping_) SyncDeferred(true);
        return;
    }
    Flush();
    flushing_ = true;
    for (Rigidbody2D* rb : bodies_) SyncPose(rb, defer);
    SyncColliders();
    for (Joint2D* j : dirtyJoints_) j->dirtyQueued_ = false;
    dirtyJoints_.clear();
    jointsDirty_ = false;
    for (size_t i = 0; i < joints_.size(); ++i) ReconcileJoint(joints_[i]);
    flushing_ = false;
    Flush(); // joints rebuilt or bodies destroyed above may have left work
    SyncDeferred(!defer);
}

void Physics::SetWorldPose(Transform* t, Vec2 p, float angle) {
    Vec3 cur = t->position();
    t->SetPosition({p.x, p.y, cur.z});
    Vec2 dir{std::cos(angle), std::sin(angle)};
    Transform* parent = t->parent();
    Vec2 d = parent ? parent->LocalToWorld().Inverse().ApplyVector(dir) : dir;
    if (t->localScale().x < 0) d = -d;
    if (d.SqrLength() < 1e-20f) return;
    float r = std::atan2(d.y, d.x) * kRad2Deg;
    float old = t->localRotation();
    t->SetLocalRotation(old + WrapDegrees(r - old));
}

void Physics::WriteBack() {
    // Frozen axes first (each body on its own), then the bodies that moved, in tree order.
    order_.clear();
    int seq = 0;
    for (Rigidbody2D* rb : bodies_) {
        b2Body* b = rb->body_;
        if (!b || !b->IsEnabled() || b->GetType() == b2_staticBody) continue;
        int c = rb->constraints_;
        if ((c & RigidbodyConstraints2D::FreezePosition) && !rb->heldStill() &&
            b->GetType() == b2_dynamicBody) {
            b2Vec2 p = b->GetPosition();
            b2Vec2 v = b->GetLinearVelocity();
            if (c & RigidbodyConstraints2D::FreezePositionX) {
                p.x = rb->preStepPos_.x;
                v.x = 0;
            }
            if (c & RigidbodyConstraints2D::FreezePositionY) {
                p.y = rb->preStepPos_.y;
                v.y = 0;
            }
            b->SetTransform(p, b->GetAngle());
            b->SetLinearVelocity(v);
        }
        if (V(b->GetPosition()) == rb->preStepPos_ && b->GetAngle() == rb->preStepAngle_) continue;
        int depth = 0;
        for (const Transform* t = rb->transform()->parent(); t; t = t->parent()) ++depth;
        // Depth first, then registration order (a stable sort would allocate).
        rb->depth_ = depth * 65536 + (seq++ & 0xffff);
        order_.push_back(rb);
    }
    // Parents first, so a child's world pose is set against its parent's final one.
    std::sort(order_.begin(), order_.end(),
              [](const Rigidbody2D* a, const Rigidbody2D* b) { return a->depth_ < b->depth_; });
    for (Rigidbody2D* rb : order_) {
        b2Body* b = rb->body_;
        SetWorldPose(rb->transform(), V(b->GetPosition()), b->GetAngle());
        Frame f = FrameOf(rb->transform()->LocalToWorld());
        rb->syncedPos_ = f.p;
        rb->syncedAngle_ = f.angle;
        rb->poseVersion_ = rb->transform()->version();
        rb->poseSeen_ = true;
    }
    for (Rigidbody2D* rb : bodies_) {
        b2Body* b = rb->body_;
        if (!rb->continuousSweep || !b || !b->IsEnabled() || b->GetType() == b2_staticBody) continue;
        rb->lastTip_ = rb->transform()->TransformPoint(rb->sweepTip).xy();
        rb->hasLastTip_ = true;
    }
}

// --- stepping ----------------------------------------------------------------------------------

void Physics::FixedStep(float dt) {
    stepDt_ = dt;
    Sync(true);
    Sweep();
    for (Rigidbody2D* rb : bodies_) {
        b2Body* b = rb->body_;
        if (!b || !b->IsEnabled()) continue;
        rb->preStepPos_ = V(b->GetPosition());
        rb->preStepAngle_ = b->GetAngle();
        int c = rb->constraints_;
        if ((c & RigidbodyConstraints2D::FreezePosition) && b->GetType() == b2_dynamicBody) {
            b2Vec2 v = b->GetLinearVelocity();
            if (c & RigidbodyConstraints2D::FreezePositionX) v.x = 0;
            if (c & RigidbodyConstraints2D::FreezePositionY) v.y = 0;
            b->SetLinearVelocity(v);
        }
    }
    stepping_ = true;
    b2_->Step(dt, velocityIterations, positionIterations);
    stepping_ = false;
    WriteBack();
    ManualContacts();
    BuildEvents();
    Dispatch();
    Flush();
}

// --- sweeps ------------------------------------------------------------------------------------

namespace {

struct SweepCast final : b2RayCastCallback {
    const b2Body* self = nullptr;
    Collider2D* selfCollider = nullptr;
    const Physics* physics = nullptr;
    std::vector<std::pair<Collider2D*, float>>* hits = nullptr;
    bool (*accept)(const Physics*, const Collider2D*, const Collider2D*) = nullptr;
    float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float fraction) override {
        if (f->GetBody() == self) return -1;
        Collider2D* c = ColliderOf(f);
        if (!accept(physics, selfCollider, c)) return -1;
        for (auto& h : *hits)
            if (h.first == c) {
                h.second = std::min(h.second, fraction);
                return 1;
            }
        hits->emplace_back(c, fraction);
        return 1;
    }
};

} // namespace

void Physics::Sweep() {
    sweepHits_.clear();
    auto& hits = sweepScratch_;
    int order = 0;
    for (Rigidbody2D* rb : bodies_) {
        b2Body* b = rb->body_;
        if (!rb->continuousSweep || !b || !b->IsEnabled()) continue;
        if (!rb->hasLastTip_) continue;
        Vec2 tip = rb->transform()->TransformPoint(rb->sweepTip).xy();
        Vec2 from = rb->lastTip_;
        if ((tip - from).SqrLength() < 1e-12f) continue;
        // The body's trigger speaks for it; a body without one uses its first collider.
        Collider2D* self = nullptr;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            Collider2D* c = ColliderOf(f);
            if (!c || !c->live_) continue;
            if (f->IsSensor()) {
                self = c;
                break;
            }
            if (!self) self = c;
        }
        if (!self) continue;
        hits.clear();
        SweepCast cast;
        cast.self = b;
        cast.selfCollider = self;
        cast.physics = this;
        cast.hits = &hits;
        cast.accept = [](const Physics* p, const Collider2D* s, const Collider2D* c) {
            return c && c->live_ && !c->gameObject()->isDestroyed() && !p->Ignored(s->layer_, c->layer_);
        };
        rounded::WorldRayCast(*b2_, &cast, B(from), B(tip));
        for (auto& h : hits) sweepHits_.push_back(SweepHit{self, h.first, h.second, order});
        ++order;
    }
}

// --- trigger pairs and dispatch ----------------------------------------------------------------

Physics::Pair* Physics::FindPair(Collider2D* a, Collider2D* b) {
    if (std::less<Collider2D*>()(b, a)) std::swap(a, b);
    for (Pair& p : pairs_)
        if (p.a == a && p.b == b) return &p;
    return nullptr;
}

Physics::Pair& Physics::PairOf(Collider2D* a, Collider2D* b) {
    if (Pair* p = FindPair(a, b)) return *p;
    if (std::less<Collider2D*>()(b, a)) std::swap(a, b);
    pairs_.push_back(Pair{a, b, 0, false, false, false});
    return pairs_.back();
}

void Physics::PurgePairs(Collider2D* c) {
    pairs_.erase(
        std::remove_if(pairs_.begin(), pairs_.end(), [c](const Pair& p) { return p.a == c || p.b == c; }),
        pairs_.end());
    sweepHits_.erase(std::remove_if(sweepHits_.begin(), sweepHits_.end(),
                                    [c](const SweepHit& h) { return h.self == c || h.other == c; }),
                     sweepHits_.end());
}

void Physics::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (!fa->IsSensor() && !fb->IsSensor()) return;
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b || a == b) return;
    ++PairOf(a, b).touching;
}

void Physics::EndContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (!fa->IsSensor() && !fb->IsSensor()) return;
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b) return;
    if (Pair* p = FindPair(a, b))
        if (p->touching > 0) --p->touching;
}

namespace {

struct ManualQuery final : b2QueryCallback {
    b2Fixture* fixture = nullptr;
    std::vector<b2Fixture*>* found = nullptr;
    bool ReportFixture(b2Fixture* g) override {
        const b2Body* a = fixture->GetBody();
        const b2Body* b = g->GetBody();
        if (a == b || b->GetType() == b2_dynamicBody) return true;
        if (a->GetType() == b2_staticBody && b->GetType() == b2_staticBody) return true;
        for (const b2JointEdge* je = a->GetJointList(); je; je = je->next)
            if (je->other == b && !je->joint->GetCollideConnected()) return true;
        if (b2TestOverlap(fixture->GetShape(), 0, g->GetShape(), 0, a->GetTransform(), b->GetTransform()))
            found->push_back(g);
        return true;
    }
};

} // namespace

void Physics::ManualContacts() {
    // Box2D makes no contact unless one body is dynamic, but a trigger on a held-still or kinematic
    // body must still see the scenery and other held parts it overlaps.
    for (Collider2D* c : colliders_) {
        if (!c->live_ || !c->isTrigger || !c->attachedBody_) continue;
        b2Body* body = c->attachedBody_;
        if (!body->IsEnabled() || body->GetType() == b2_dynamicBody) continue;
        for (int i = 0; i < c->fixtureCount_; ++i) {
            manualScratch_.clear();
            ManualQuery q;
            q.fixture = c->fixtures_[i];
            q.found = &manualScratch_;
            b2_->QueryAABB(&q, c->fixtures_[i]->GetAABB(0));
            for (b2Fixture* g : manualScratch_) {
                Collider2D* o = ColliderOf(g);
                if (!o || o == c || !o->live_ || Ignored(c->layer_, o->layer_)) continue;
                PairOf(c, o).manual = true;
            }
        }
    }
}

void Physics::BuildEvents() {
    // Sweep crossings first, in the order they happened along each path.
    std::sort(sweepHits_.begin(), sweepHits_.end(), [](const SweepHit& x, const SweepHit& y) {
        return x.order != y.order ? x.order < y.order : x.fraction < y.fraction;
    });
    for (const SweepHit& h : sweepHits_) {
        Pair* p = &PairOf(h.self, h.other);
        p->swept = true;
        if (!p->entered) {
            p->entered = true;
            events_.push_back(Event{h.self, h.other, true});
        }
    }
    sweepHits_.clear();
    size_t k = 0;
    for (size_t i = 0; i < pairs_.size(); ++i) {
        Pair p = pairs_[i];
        bool touching = p.touching > 0 || p.swept || p.manual;
        if (touching && !p.entered) {
            p.entered = true;
            events_.push_back(Event{p.a, p.b, true});
        } else if (!touching) {
            if (p.entered) events_.push_back(Event{p.a, p.b, false});
            continue;
        }
        p.swept = false;
        p.manual = false;
        pairs_[k++] = p;
    }
    pairs_.resize(k);
}

void Physics::Dispatch() {
    if (events_.empty()) return;
    ++dispatching_;
    for (size_t i = 0; i < events_.size(); ++i) {
        Collider2D* a = events_[i].a.get();
        Collider2D* b = events_[i].b.get();
        if (!a || !b) continue;
        bool enter = events_[i].enter;
        Deliver(a, b, enter);
        // The first side's callbacks may have hidden or destroyed either collider.
        a = events_[i].a.get();
        b = events_[i].b.get();
        if (a && b) Deliver(b, a, enter);
    }
    events_.clear();
    --dispatching_;
}

void Physics::Deliver(Collider2D* self, Collider2D* other, bool enter) {
    Ref<Collider2D> selfRef = self, otherRef = other;
    GameObject* targets[2] = {self->gameObject(), nullptr};
    if (self->attachedRb_ && self->attachedRb_->gameObject() != self->gameObject())
        targets[1] = self->attachedRb_->gameObject();
    for (GameObject* target : targets) {
        if (!target) continue;
        Ref<GameObject> targetRef = target;
        for (size_t i = 0;; ++i) {
            Collider2D* s = selfRef.get();
            Collider2D* o = otherRef.get();
            GameObject* go = targetRef.get();
            if (!s || !o || !go) return;
            // A collider that left the stage takes part in no new contact; the other side still
            // hears that the contact ended.
            if (!s->live_ || s->gameObject()->isDestroyed()) return;
            if (enter && (!o->live_ || o->gameObject()->isDestroyed())) return;
            if (go->isDestroyed() || !go->activeInHierarchy()) break;
            if (i >= go->components().size()) break;
            Component* comp = go->components()[i].get();
            if (!comp->isActiveAndEnabled()) continue;
            if (enter)
                comp->OnTriggerEnter2D(o);
            else
                comp->OnTriggerExit2D(o);
        }
    }
}

// --- queries -----------------------------------------------------------------------------------

bool Physics::Queryable(const Collider2D* c, int layerMask) const {
    if (!c || !c->live_ || c->gameObject()->isDestroyed()) return false;
    if (!(layerMask & LayerBit(c->gameObject()->layer & 31))) return false;
    if (c->isTrigger && !queriesHitTriggers) return false;
    const Rigidbody2D* rb = c->attachedRb_;
    return !rb || (rb->simulated_ && rb->live_);
}

namespace {

struct CircleQuery final : b2QueryCallback {
    b2CircleShape circle;
    b2Transform identity;
    const Physics* physics = nullptr;
    int mask = 0;
    bool firstOnly = false;
    std::vector<Collider2D*>* out = nullptr;
    bool (*queryable)(const Physics*, const Collider2D*, int) = nullptr;
    CircleQuery() { identity.SetIdentity(); }
    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = ColliderOf(f);
        if (!queryable(physics, c, mask)) return true;
        if (std::find(out->begin(), out->end(), c) != out->end()) return true;
        if (!b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform())) return true;
        out->push_back(c);
        return !firstOnly;
    }
};

struct PointQuery final : b2QueryCallback {
    b2Vec2 point;
    const Physics* physics = nullptr;
    int mask = 0;
    Collider2D* found = nullptr;
    bool (*queryable)(const Physics*, const Collider2D*, int) = nullptr;
    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = ColliderOf(f);
        if (!queryable(physics, c, mask) || !rounded::TestPoint(f, point)) return true;
        found = c;
        return false;
    }
};

struct ClosestCast final : b2RayCastCallback {
    const Physics* physics = nullptr;
    int mask = 0;
    RaycastHit2D hit;
    bool (*queryable)(const Physics*, const Collider2D*, int) = nullptr;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider2D* c = ColliderOf(f);
        if (!queryable(physics, c, mask)) return -1;
        hit.collider = c;
        hit.point = V(point);
        hit.normal = V(normal);
        hit.fraction = fraction;
        return fraction;
    }
};

} // namespace

int Physics::OverlapCircleAll(Vec2 center, float radius, std::vector<Collider2D*>& out, int layerMask) {
    out.clear();
    SyncTransforms();
    CircleQuery q;
    q.circle.m_p = B(center);
    q.circle.m_radius = std::max(0.0f, radius);
    q.physics = this;
    q.mask = layerMask;
    q.out = &out;
    q.queryable = [](const Physics* p, const Collider2D* c, int m) { return p->Queryable(c, m); };
    b2AABB box;
    box.lowerBound = B(center - Vec2{radius, radius});
    box.upperBound = B(center + Vec2{radius, radius});
    b2_->QueryAABB(&q, box);
    return static_cast<int>(out.size());
}

Collider2D* Physics::OverlapCircle(Vec2 center, float radius, int layerMask) {
    scratch_.clear();
    SyncTransforms();
    CircleQuery q;
    q.circle.m_p = B(center);
    q.circle.m_radius = std::max(0.0f, radius);
    q.physics = this;
    q.mask = layerMask;
    q.firstOnly = true;
    q.out = &scratch_;
    q.queryable = [](const Physics* p, const Collider2D* c, int m) { return p->Queryable(c, m); };
    b2AABB box;
    box.lowerBound = B(center - Vec2{radius, radius});
    box.upperBound = B(center + Vec2{radius, radius});
    b2_->QueryAABB(&q, box);
    Collider2D* first = scratch_.empty() ? nullptr : scratch_.front();
    scratch_.clear();
    return first;
}

Collider2D* Physics::OverlapPoint(Vec2 point, int layerMask) {
    SyncTransforms();
    PointQuery q;
    q.point = B(point);
    q.physics = this;
    q.mask = layerMask;
    q.queryable = [](const Physics* p, const Collider2D* c, int m) { return p->Queryable(c, m); };
    b2AABB box;
    box.lowerBound = B(point - Vec2{1e-4f, 1e-4f});
    box.upperBound = B(point + Vec2{1e-4f, 1e-4f});
    b2_->QueryAABB(&q, box);
    return q.found;
}

RaycastHit2D Physics::Linecast(Vec2 from, Vec2 to, int layerMask) {
    RaycastHit2D none;
    if ((to - from).SqrLength() < 1e-12f || !IsFinite(from) || !IsFinite(to)) return none;
    SyncTransforms();
    ClosestCast cast;
    cast.physics = this;
    cast.mask = layerMask;
    cast.queryable = [](const Physics* p, const Collider2D* c, int m) { return p->Queryable(c, m); };
    rounded::WorldRayCast(*b2_, &cast, B(from), B(to));
    if (cast.hit.collider) cast.hit.distance = cast.hit.fraction * Distance(from, to);
    return cast.hit;
}

RaycastHit2D Physics::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    Vec2 d = direction.Normalized();
    if (!(distance > 0) || d.SqrLength() == 0) return {};
    if (!std::isfinite(distance)) distance = 1e6f;
    return Linecast(origin, origin + d * distance, layerMask);
}

} // namespace engine
