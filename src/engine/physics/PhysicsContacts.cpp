// Physics: tip sweeps, trigger pairs and their dispatch, and the queries.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsDetail.h"
#include "engine/physics/RoundedPolygon.h"

namespace engine {

using namespace physics_detail;

// --- sweeps ------------------------------------------------------------------------------------

namespace {

// Gathers the colliders one tip segment crosses. Returning -1 leaves a fixture out, and returning
// 1 lets the ray run on at full length, so colliders behind the first one are found too.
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
        // A collider may own several fixtures, and the tree reports them in no order of distance.
        // One entry per collider is kept with its smallest fraction: reports of 0.6 and then 0.4
        // leave a single hit at 0.4.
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

// Casts a segment from the tip stored by the last WriteBack to the tip's present place, for bodies
// with continuousSweep. The hits stay in sweepHits_ until BuildEvents turns them into pairs and
// events.
void Physics::Sweep() {
    sweepHits_.clear();
    auto& hits = sweepScratch_;
    int order = 0;
    for (Rigidbody2D* rb : withBody_) {
        b2Body* b = rb->body_;
        if (!rb->continuousSweep || !b || !b->IsEnabled()) continue;
        // Until WriteBack has stored a first tip there is no start point to cast from.
        if (!rb->hasLastTip_) continue;
        Vec2 tip = rb->transform()->TransformPoint(rb->sweepTip).xy();
        Vec2 from = rb->lastTip_;
        // Squared length: a tip that moved less than 1e-6 units gives the ray no usable direction.
        if ((tip - from).SqrLength() < 1e-12f) continue;
        // The body's trigger speaks for it; a body without one uses its first collider.
        Collider2D* self = rb->looseSelf_ && rb->looseSelf_->live_ ? rb->looseSelf_ : nullptr;
        // With a loose trigger already chosen the loop starts at null and does nothing. Otherwise
        // the first live sensor wins at once, and the first live solid collider is kept in case no
        // sensor turns up.
        for (b2Fixture* f = self ? nullptr : b->GetFixtureList(); f; f = f->GetNext()) {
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
        // A lambda without captures converts to the plain function pointer SweepCast holds, and
        // being written inside a member function it has that function's access to Physics. Group 0
        // means no group, so two colliders of group 0 can still hit each other.
        cast.accept = [](const Physics* p, const Collider2D* s, const Collider2D* c) {
            return c && c->live_ && !c->gameObject()->isDestroyed() && !p->Ignored(s->layer_, c->layer_) &&
                   (s->group_ == 0 || s->group_ != c->group_);
        };
        // Its own shapes and its own group's (a side's other arrows) before any shape test.
        auto skip = [](const void* ctx, const b2Fixture* f) {
            // The context is the same cast object that receives the hits. A fixture without a
            // collider is not skipped here; accept turns it down later.
            const auto* sc = static_cast<const SweepCast*>(ctx);
            if (f->GetBody() == sc->self) return true;
            const Collider2D* c = ColliderOf(const_cast<b2Fixture*>(f));
            return c && sc->selfCollider->group_ != 0 && c->group_ == sc->selfCollider->group_;
        };
        rounded::WorldRayCast(*b2_, &cast, B(from), B(tip), skip, &cast);
        // Loose triggers are not in Box2D's tree, so they are cast against separately and merged
        // into the same list under the same smallest-fraction rule.
        LooseSweep(b, self, from, tip, hits);
        // The hits of one body share an order number, so BuildEvents compares fractions within one
        // path and not between the paths of different bodies.
        for (auto& h : hits) sweepHits_.push_back(SweepHit{self, h.first, h.second, order});
        ++order;
    }
}

// --- trigger pairs and dispatch ----------------------------------------------------------------

Physics::Pair* Physics::FindPair(Collider2D* a, Collider2D* b) {
    // Pairs are stored with the lower address first, so (a, b) and (b, a) find the same entry.
    // std::less gives a total order for unrelated pointers, which a bare < does not promise.
    if (std::less<Collider2D*>()(b, a)) std::swap(a, b);
    for (Pair& p : pairs_)
        if (p.a == a && p.b == b) return &p;
    return nullptr;
}

// Finds the pair or adds one with no contacts and all flags off. The reference points into pairs_,
// so the next added pair may invalidate it; use it at once and don't store it.
Physics::Pair& Physics::PairOf(Collider2D* a, Collider2D* b) {
    if (Pair* p = FindPair(a, b)) return *p;
    // FindPair swapped its own copies, so the order has to be set again before storing.
    if (std::less<Collider2D*>()(b, a)) std::swap(a, b);
    pairs_.push_back(Pair{a, b, 0, false, false, false});
    return pairs_.back();
}

// Forgets a collider in the pair list and among the waiting sweep hits. The dropped pairs queue no
// exit event here.
void Physics::PurgePairs(Collider2D* c) {
    pairs_.erase(
        std::remove_if(pairs_.begin(), pairs_.end(), [c](const Pair& p) { return p.a == c || p.b == c; }),
        pairs_.end());
    sweepHits_.erase(std::remove_if(sweepHits_.begin(), sweepHits_.end(),
                                    [c](const SweepHit& h) { return h.self == c || h.other == c; }),
                     sweepHits_.end());
}

// Box2D reports contacts per pair of fixtures, while pairs are kept per collider. The count
// bridges the two: a trigger touching two fixtures of one collider stands at 2, and the pair ends
// when both contacts have ended.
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
    // Looks the pair up without creating it, so a contact that ends after PurgePairs removed its
    // pair leaves nothing behind. The count stops at zero.
    if (Pair* p = FindPair(a, b))
        if (p->touching > 0) --p->touching;
}

namespace {

// Collects the fixtures that overlap one trigger fixture in the cases Box2D makes no contact for.
// It returns true throughout, so the query visits all candidates.
struct ManualQuery final : b2QueryCallback {
    b2Fixture* fixture = nullptr;
    std::vector<b2Fixture*>* found = nullptr;
    bool ReportFixture(b2Fixture* g) override {
        const b2Body* a = fixture->GetBody();
        const b2Body* b = g->GetBody();
        // The trigger's own body is not dynamic here, so a dynamic body opposite is enough for
        // Box2D to make the contact itself.
        if (a == b || b->GetType() == b2_dynamicBody) return true;
        if (a->GetType() == b2_staticBody && b->GetType() == b2_staticBody) return true;
        // Keeps Box2D's joint rule: bodies joined with collideConnected off don't touch.
        for (const b2JointEdge* je = a->GetJointList(); je; je = je->next)
            if (je->other == b && !je->joint->GetCollideConnected()) return true;
        // The tree query compares padded boxes, so the shapes themselves must be tested before a
        // fixture counts.
        if (b2TestOverlap(fixture->GetShape(), 0, g->GetShape(), 0, a->GetTransform(), b->GetTransform()))
            found->push_back(g);
        return true;
    }
};

} // namespace

void Physics::ManualContacts() {
    // Box2D makes no contact unless one body is dynamic, but a trigger on a held-still or kinematic
    // body must still see the scenery and other held parts it overlaps.
    for (size_t k = 0; k < colliders_.size(); ++k) {
        if (parked_[k]) continue; // no body
        Collider2D* c = colliders_[k];
        if (!c->live_ || !c->isTrigger_ || !c->attachedBody_) continue;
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
                // The flag lasts for one BuildEvents pass, so a lasting overlap has to be found
                // again each time. Setting it twice, as when two such triggers find each other,
                // changes nothing.
                PairOf(c, o).manual = true;
            }
        }
    }
}

// Compares what touches now with what was already announced, queues enter and exit events for
// Dispatch, and leaves in pairs_ just the pairs that still touch.
void Physics::BuildEvents() {
    // Sweep crossings first, in the order they happened along each path.
    std::sort(sweepHits_.begin(), sweepHits_.end(), [](const SweepHit& x, const SweepHit& y) {
        return x.order != y.order ? x.order < y.order : x.fraction < y.fraction;
    });
    for (const SweepHit& h : sweepHits_) {
        Pair* p = &PairOf(h.self, h.other);
        // Marks the pair as touching for this pass even if the tip has already come out on the far
        // side. Without another sweep hit or a contact, the next pass queues its exit.
        p->swept = true;
        if (!p->entered) {
            // Set here so that the loop below doesn't queue a second enter for the same pair.
            p->entered = true;
            events_.push_back(Event{h.self, h.other, true});
        }
    }
    sweepHits_.clear();
    // Compacts the list in place: k is the next slot to keep and never passes i. With three pairs
    // of which the middle one ended, the third moves to slot 1 and the list shrinks to 2.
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
        // The two flags are found afresh for each pass, but the contact count carries over,
        // because Box2D reports only the beginning and end of a contact.
        p.swept = false;
        p.manual = false;
        pairs_[k++] = p;
    }
    pairs_.resize(k);
}

void Physics::Dispatch() {
    if (events_.empty()) return;
    ++dispatching_;
    // Indexing and asking for the size again keep the loop valid if a callback adds events and the
    // vector reallocates.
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

// Tells one side about the other: first the components on the collider's own object, then those on
// its body's object if that is a different one. Dispatch calls it once per side.
void Physics::Deliver(Collider2D* self, Collider2D* other, bool enter) {
    Ref<Collider2D> selfRef = self, otherRef = other;
    GameObject* targets[2] = {self->gameObject(), nullptr};
    if (self->attachedRb_ && self->attachedRb_->gameObject() != self->gameObject())
        targets[1] = self->attachedRb_->gameObject();
    for (GameObject* target : targets) {
        if (!target) continue;
        Ref<GameObject> targetRef = target;
        // Callbacks may destroy either collider, the target, or change its component list, so
        // everything is looked up again before each component instead of holding iterators.
        for (size_t i = 0;; ++i) {
            Collider2D* s = selfRef.get();
            Collider2D* o = otherRef.get();
            GameObject* go = targetRef.get();
            if (!s || !o || !go) return;
            // A collider that left the stage takes part in no new contact; the other side still
            // hears that the contact ended.
            if (!s->live_ || s->gameObject()->isDestroyed()) return;
            if (enter && (!o->live_ || o->gameObject()->isDestroyed())) return;
            // An inactive or destroyed target ends this target's turn only; the body's object may
            // still be told.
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
    // Masking with 31 folds the layer number into 0 to 31, so layer 33 is tested as layer 1.
    if (!(layerMask & LayerBit(c->gameObject()->layer & 31))) return false;
    if (c->isTrigger_ && !queriesHitTriggers) return false;
    const Rigidbody2D* rb = c->attachedRb_;
    // A collider without a rigidbody can be found as it stands; one with a rigidbody needs that
    // body simulated and live.
    return !rb || (rb->simulated_ && rb->live_);
}

namespace {

struct CircleQuery final : b2QueryCallback {
    b2CircleShape circle;
    b2Transform identity;
    const Physics* physics = nullptr;
    int mask = 0;
    std::vector<Collider2D*>* out = nullptr;
    bool (*queryable)(const Physics*, const Collider2D*, int) = nullptr;
    // The circle's centre is already in world coordinates, so its transform is the identity.
    CircleQuery() { identity.SetIdentity(); }
    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = ColliderOf(f);
        if (!queryable(physics, c, mask)) return true;
        // A collider with several fixtures is listed once, and the check spares it further shape
        // tests.
        if (std::find(out->begin(), out->end(), c) != out->end()) return true;
        if (!b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform())) return true;
        out->push_back(c);
        return true;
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
        // Returning false stops the query, so the answer is the first match in tree order, not the
        // nearest.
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
        // Returning the fraction shortens the ray to this hit, so later reports lie no farther
        // away and the last one stored is the closest. After a hit at 0.8, one at 0.5 replaces it
        // and one at 0.6 is then out of reach.
        return fraction;
    }
};

} // namespace

int Physics::OverlapCircleAll(Vec2 center, float radius, std::vector<Collider2D*>& out, int layerMask) {
    out.clear();
    // Brings bodies up to their transforms first, so objects moved since the last step are found
    // where they are now.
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
    LooseOverlapCircle(center, radius, layerMask, out);
    return static_cast<int>(out.size());
}

Collider2D* Physics::OverlapCircle(Vec2 center, float radius, int layerMask) {
    // The same query as OverlapCircleAll; the first it finds, in the same order.
    OverlapCircleAll(center, radius, scratch_, layerMask);
    Collider2D* first = scratch_.empty() ? nullptr : scratch_.front();
    // Emptied so the shared list keeps no collider pointers after the call.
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
    // A box 2e-4 wide only picks candidates from the tree; TestPoint makes the decision.
    box.lowerBound = B(point - Vec2{1e-4f, 1e-4f});
    box.upperBound = B(point + Vec2{1e-4f, 1e-4f});
    b2_->QueryAABB(&q, box);
    // Loose triggers are asked only when the tree has no match, so a collider in the tree wins.
    return q.found ? q.found : LooseOverlapPoint(point, layerMask);
}

RaycastHit2D Physics::Linecast(Vec2 from, Vec2 to, int layerMask) {
    RaycastHit2D none;
    // The finite checks are needed on their own: a NaN length is not less than 1e-12 and would
    // slip past the first test.
    if ((to - from).SqrLength() < 1e-12f || !IsFinite(from) || !IsFinite(to)) return none;
    SyncTransforms();
    ClosestCast cast;
    cast.physics = this;
    cast.mask = layerMask;
    cast.queryable = [](const Physics* p, const Collider2D* c, int m) { return p->Queryable(c, m); };
    rounded::WorldRayCast(*b2_, &cast, B(from), B(to));
    // Takes the tree's hit as its starting point and replaces it only with a nearer one, so it has
    // to run after the cast.
    LooseRaycast(from, to, layerMask, cast.hit);
    if (cast.hit.collider) cast.hit.distance = cast.hit.fraction * Distance(from, to);
    return cast.hit;
}

RaycastHit2D Physics::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    Vec2 d = direction.Normalized();
    // Written as a negation so that a NaN distance is turned away along with zero and negative
    // ones.
    if (!(distance > 0) || d.SqrLength() == 0) return {};
    // Only positive infinity gets this far. It becomes a long finite length because Linecast
    // refuses endpoints that are not finite.
    if (!std::isfinite(distance)) distance = 1e6f;
    return Linecast(origin, origin + d * distance, layerMask);
}

} // namespace engine
