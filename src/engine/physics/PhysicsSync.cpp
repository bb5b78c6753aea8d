// Physics: transforms to bodies before a step (held parts only when something comes near) and
// bodies back to transforms after it.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsDetail.h"
#include "engine/physics/PhysicsLoose.h"
#include "engine/physics/RoundedPolygon.h"

namespace engine {

using namespace physics_detail;

// --- transforms <-> bodies ---------------------------------------------------------------------

bool Physics::SyncPose(Rigidbody2D* rb, bool defer) {
    b2Body* b = rb->body_;
    if (!b) return false;
    Transform* t = rb->transform();
    // Not moved since the last comparison, whose answer still holds.
    if (rb->poseSeen_ && rb->poseVersion_ == t->version()) return false;
    if (defer && (!b->IsEnabled() || (rb->heldStill() && !HasSensor(b) && !rb->looseSelf_))) {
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
    rb->keepAwake_ = true;
    rb->syncedPos_ = f.p;
    rb->syncedAngle_ = f.angle;
    return true;
}

void Physics::CollectMovers() {
    // What could touch a held part this step: awake dynamic bodies (padded by the way they move)
    // and triggers on bodies that stand or are moved by hand, plus the sweep rays.
    movers_.clear();
    moverLayers_ = 0;
    moverSpan_ = Mover{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}, 0};
    auto add = [this](b2AABB box, uint32_t layers, float pad) {
        moverLayers_ |= layers;
        movers_.push_back(Mover{{box.lowerBound.x - pad, box.lowerBound.y - pad},
                                {box.upperBound.x + pad, box.upperBound.y + pad},
                                layers});
        const Mover& m = movers_.back();
        for (int k = 0; k < 2; ++k) {
            moverSpan_.lo[k] = std::min(moverSpan_.lo[k], m.lo[k]);
            moverSpan_.hi[k] = std::max(moverSpan_.hi[k], m.hi[k]);
        }
    };
    for (size_t i = 0; i < colliders_.size(); ++i) {
        if (parked_[i]) continue; // no body, no fixtures
        Collider2D* c = colliders_[i];
        b2Body* b = c->attachedBody_;
        if (!c->live_ || c->fixtureCount_ == 0 || !b || !b->IsEnabled()) continue;
        bool moving = b->GetType() == b2_dynamicBody && b->IsAwake();
        if (!moving && !c->isTrigger_) continue;
        float pad = 0.25f;
        if (moving) {
            float speed = b->GetLinearVelocity().Length() + std::fabs(b->GetAngularVelocity()) * 2.0f;
            pad += 2.0f * stepDt_ * speed;
        }
        uint32_t layers = c->layer_ >= 0 && c->layer_ < 32 ? 1u << c->layer_ : ~0u;
        for (int i = 0; i < c->fixtureCount_; ++i) add(c->fixtures_[i]->GetAABB(0), layers, pad);
    }
    for (const LooseSet::Slot& slot : loose_->byX) {
        const LooseSet::Entry& e = loose_->all[static_cast<size_t>(slot.index)];
        const Collider2D* c = e.collider;
        if (!c->live_) continue;
        bool moving = e.body->GetType() == b2_dynamicBody && e.body->IsAwake();
        float pad = 0.25f;
        if (moving) {
            float spin = std::fabs(e.body->GetAngularVelocity());
            float speed = e.body->GetLinearVelocity().Length() + spin * 2.0f;
            pad += 2.0f * stepDt_ * speed;
        }
        uint32_t layers = c->layer_ >= 0 && c->layer_ < 32 ? 1u << c->layer_ : ~0u;
        for (int k = 0; k < e.count; ++k) add(e.pieces[k].box, layers, pad);
    }
    for (Rigidbody2D* rb : withBody_) {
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
        auto apart = [&box](const Mover& m) {
            return m.lo[0] > box.upperBound.x || m.lo[1] > box.upperBound.y || box.lowerBound.x > m.hi[0] ||
                   box.lowerBound.y > m.hi[1];
        };
        // Most held parts stand far from everything that moves (a fallen figure across the field).
        if (apart(moverSpan_)) continue;
        for (const Mover& m : movers_) {
            if (!(m.layers & touches) || apart(m)) continue;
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
    // Colliders asked for (changed, shown, their body made or gone) get the full check.
    for (Collider2D* c : dirtyColliders_) {
        c->dirtyQueued_ = false;
        c->seen_ = false;
        parked_[static_cast<size_t>(c->slot_)] = 0; // asked for again (shown, changed): back in the per-step check
    }
    dirtyColliders_.clear();
    for (size_t i = 0; i < colliders_.size(); ++i) {
        if (parked_[i]) continue;
        Collider2D* c = colliders_[i];
        if (!ColliderUnchanged(c)) ReconcileCollider(c);
        if (c->slot_ >= 0) parked_[static_cast<size_t>(c->slot_)] = !c->live_ && c->seen_ && !c->attachedBody_ && !c->staticBody_;
    }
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
    for (Rigidbody2D* rb : withBody_) SyncPose(rb, defer);
    SyncColliders();
    // Joints change only through their setters and the bodies they join, which queue them.
    if (jointsDirty_) {
        jointsDirty_ = false;
        for (Joint2D* j : dirtyJoints_) j->dirtyQueued_ = false;
        dirtyJoints_.clear();
        for (size_t i = 0; i < joints_.size(); ++i) ReconcileJoint(joints_[i]);
    } else {
        for (size_t i = 0; i < dirtyJoints_.size(); ++i) ReconcileJoint(dirtyJoints_[i]);
        dirtyJoints_.clear();
    }
    flushing_ = false;
    Flush(); // joints rebuilt or bodies destroyed above may have left work
    RefreshLoose();
    SyncDeferred(!defer);
}

void Physics::SetWorldPose(Transform* t, Vec2 p, float angle) {
    SetWorldPose(t, p, Vec2{std::cos(angle), std::sin(angle)}, false);
}

void Physics::SetWorldPose(Transform* t, Vec2 p, Vec2 dir, bool carry) {
    // As SetPosition places it, with the parent's inverse worked out once for both uses.
    float z = t->worldZ();
    Transform* parent = t->parent();
    Vec2 d = dir;
    if (parent) {
        const Affine& inv = parent->WorldInverse();
        Vec2 local = inv.Apply(p);
        t->SetLocalPosition({local.x, local.y, z - parent->worldZ()});
        d = inv.ApplyVector(dir);
    } else {
        t->SetLocalPosition({p.x, p.y, z});
    }
    if (t->localScale().x < 0) d = -d;
    float len2 = d.SqrLength();
    if (len2 < 1e-20f) return;
    float r = std::atan2(d.y, d.x) * kRad2Deg;
    float old = t->localRotation();
    float deg = old + WrapDegrees(r - old);
    if (!carry) {
        t->SetLocalRotation(deg);
        return;
    }
    // The matrix takes the direction itself (a parent's scale may have stretched it).
    if (parent) d = d * (1.0f / std::sqrt(len2));
    t->SetLocalRotation(deg, d.x, d.y);
}

void Physics::WriteBack() {
    // Frozen axes first (each body on its own), then the bodies that moved, in tree order.
    order_.clear();
    int seq = 0;
    for (Rigidbody2D* rb : withBody_) {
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
        const b2Transform& xf = b->GetTransform();
        SetWorldPose(rb->transform(), V(xf.p), Vec2{xf.q.c, xf.q.s}, true);
        // The transform now stands where Box2D has the body: what the next sync compares with.
        const Affine& m = rb->transform()->LocalToWorld();
        rb->syncedPos_ = {m.tx, m.ty};
        rb->syncedAngle_ = b->GetAngle();
        rb->poseVersion_ = rb->transform()->version();
        rb->poseSeen_ = true;
    }
    for (Rigidbody2D* rb : withBody_) {
        b2Body* b = rb->body_;
        if (!rb->continuousSweep || !b || !b->IsEnabled() || b->GetType() == b2_staticBody) continue;
        rb->lastTip_ = rb->transform()->TransformPoint(rb->sweepTip).xy();
        rb->hasLastTip_ = true;
    }
}

} // namespace engine
