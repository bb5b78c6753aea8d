// Physics: triggers on sweeping bodies, held outside Box2D's tree (PhysicsLoose.h says why).
#include "engine/physics/PhysicsLoose.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsDetail.h"
#include "engine/physics/RoundedPolygon.h"

namespace engine {

using namespace physics_detail;

namespace {

// Edges that merely meet count as overlapping: 0 to 1 and 1 to 2 pass.
bool Overlap(const b2AABB& a, const b2AABB& b) {
    return a.lowerBound.x <= b.upperBound.x && b.lowerBound.x <= a.upperBound.x &&
           a.lowerBound.y <= b.upperBound.y && b.lowerBound.y <= a.upperBound.y;
}

// Box2D's own rule for a pair of bodies: one of them dynamic, and no joint between them that
// keeps its bodies apart.
bool BodiesMayTouch(const b2Body* a, const b2Body* b) {
    if (a == b) return false;
    if (a->GetType() != b2_dynamicBody && b->GetType() != b2_dynamicBody) return false;
    for (const b2JointEdge* je = a->GetJointList(); je; je = je->next)
        if (je->other == b && !je->joint->GetCollideConnected()) return false;
    return true;
}

} // namespace

// Decides whether a collider lives in the loose set instead of as Box2D fixtures: it must be a
// trigger on a dynamic body whose Rigidbody2D sweeps.
bool Physics::WantsLoose(const Collider2D* c, const b2Body* body) const {
    if (!c->isTrigger_ || body->GetType() != b2_dynamicBody) return false;
    const auto* rb = reinterpret_cast<const Rigidbody2D*>(const_cast<b2Body*>(body)->GetUserData().pointer);
    return rb && rb->continuousSweep;
}

// Copies the collider's shapes into a new entry. An entry has room for three pieces of up to four
// points, and the set must stay within that. Queries over `all` see the entry at once, while
// sweeps and contacts read byX and see it after the next RefreshLoose.
void Physics::BuildLoose(Collider2D* c, b2Body* body, const ShapeSet& set) {
    LooseSet& ls = *loose_;
    LooseSet::Entry e;
    e.collider = c;
    e.body = body;
    for (int i = 0; i < set.count; ++i) {
        const ShapePiece& piece = set.pieces[i];
        // The slot is claimed only by the increment at the end of the loop, so a skipped piece
        // leaves no gap: if the second of three is unusable, the third goes into slot 1 and the
        // count is 2.
        LooseSet::Piece& out = e.pieces[e.count];
        if (piece.circle) {
            if (!(piece.radius > 0)) continue;
            out.isCircle = true;
            out.circle.m_p = B(piece.center);
            out.circle.m_radius = piece.radius;
        } else {
            if (!UsablePolygon(piece)) continue;
            b2Vec2 pts[4];
            for (int k = 0; k < piece.count; ++k) pts[k] = B(piece.points[k]);
            out.polygon.Set(pts, piece.count);
            // Replaces the thin default skin a Box2D polygon starts with by the rounding of this
            // piece.
            if (piece.radius > 0) out.polygon.m_radius = piece.radius;
        }
        ++e.count;
    }
    // The size before the push is the index the entry will get. An entry with no usable piece is
    // still registered, so DropLoose can find it later.
    c->loose_ = static_cast<int>(ls.all.size());
    c->looseCount_ = e.count;
    ls.all.push_back(e);
    c->attachedBody_ = body;
    Relink(c);
    auto* rb = reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer);
    // The first loose trigger on a body speaks for it in Sweep. The body must carry its
    // Rigidbody2D in its user data, which WantsLoose checks for.
    if (!rb->looseSelf_) rb->looseSelf_ = c;
    body->SetSleepingAllowed(false); // a trigger keeps looking
}

// Removes an entry by moving the last one into its place, so the order of `all` is not the order
// of creation. A collider that isn't loose is left alone, which makes a second call harmless.
void Physics::DropLoose(Collider2D* c) {
    if (c->loose_ < 0) return;
    LooseSet& ls = *loose_;
    size_t i = static_cast<size_t>(c->loose_);
    // Read before the slot is overwritten, as it is needed below to find another trigger on the
    // same body.
    b2Body* body = ls.all[i].body;
    // With five entries, dropping index 1 moves entry 4 there, and its collider's loose_ must
    // become 1 or it would point past the end.
    if (i + 1 != ls.all.size()) {
        ls.all[i] = ls.all.back();
        ls.all[i].collider->loose_ = static_cast<int>(i);
    }
    ls.all.pop_back();
    // The slots hold indices into `all`, which are now out of date. Sweeps and contacts find no
    // loose triggers until RefreshLoose fills the list again.
    ls.byX.clear();
    c->loose_ = -1;
    c->looseCount_ = 0;
    // If this trigger spoke for its body, another loose one on the same body takes over, or none
    // if it was the last.
    if (auto* rb = reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer); rb && rb->looseSelf_ == c) {
        rb->looseSelf_ = nullptr;
        for (const LooseSet::Entry& e : ls.all)
            if (e.body == body) {
                rb->looseSelf_ = e.collider;
                break;
            }
    }
}

int Physics::looseFixtureCount() const {
    int n = 0;
    for (const LooseSet::Entry& e : loose_->all) n += e.count;
    return n;
}

// Rebuilds the world boxes and the list sorted by left edge from the bodies' present poses.
// LooseContacts and LooseSweep rely on it, so it has to run after bodies move and before they
// search.
void Physics::RefreshLoose() {
    LooseSet& ls = *loose_;
    ls.widest = 0;
    ls.byX.clear();
    for (size_t i = 0; i < ls.all.size(); ++i) {
        LooseSet::Entry& e = ls.all[i];
        // Out of the simulation (an arrow stuck in a target): nothing to touch, no box needed.
        if (e.count == 0 || !e.body->IsEnabled()) continue;
        const b2Transform& xf = e.body->GetTransform();
        for (int k = 0; k < e.count; ++k) {
            LooseSet::Piece& p = e.pieces[k];
            p.shape()->ComputeAABB(&p.box, xf, 0);
            if (k == 0)
                e.box = p.box;
            else
                e.box.Combine(p.box);
        }
        // FirstFrom steps back by this width, so it must cover the widest box in the list.
        ls.widest = std::max(ls.widest, e.box.upperBound.x - e.box.lowerBound.x);
        ls.byX.push_back(LooseSet::Slot{e.box, e.body, static_cast<int>(i), e.collider->group_});
    }
    // Equal left edges fall back to the index, because std::sort keeps no order among equals and
    // the result should not vary.
    std::sort(ls.byX.begin(), ls.byX.end(), [](const LooseSet::Slot& a, const LooseSet::Slot& b) {
        float xa = a.box.lowerBound.x, xb = b.box.lowerBound.x;
        return xa != xb ? xa < xb : a.index < b.index;
    });
}

namespace {

// What Box2D's tree holds that one loose trigger overlaps, as its contacts would find it.
struct LooseQuery final : b2QueryCallback {
    const LooseSet::Entry* entry = nullptr;
    const Physics* physics = nullptr;
    bool (*collide)(const Physics*, b2Fixture*, const Collider2D*) = nullptr;
    std::vector<Collider2D*>* found = nullptr;
    bool ReportFixture(b2Fixture* g) override {
        const b2Body* other = g->GetBody();
        // The cheaper body and filter checks come before the shape tests.
        if (!BodiesMayTouch(entry->body, other) || !collide(physics, g, entry->collider)) return true;
        const b2Transform& xf = entry->body->GetTransform();
        for (int k = 0; k < entry->count; ++k) {
            if (!b2TestOverlap(entry->pieces[k].shape(), 0, g->GetShape(), 0, xf, other->GetTransform()))
                continue;
            found->push_back(ColliderOf(g));
            // One overlapping piece is enough for this fixture. A collider with several fixtures
            // may still be listed more than once, which is harmless since the caller just sets a
            // flag.
            break;
        }
        return true;
    }
};

// Boxes rule out most piece pairs before the exact test. They date from the last refresh while the
// exact test uses the live transforms, so the bodies must not have moved in between.
bool PiecesOverlap(const LooseSet::Entry& a, const LooseSet::Entry& b) {
    const b2Transform& xa = a.body->GetTransform();
    const b2Transform& xb = b.body->GetTransform();
    for (int i = 0; i < a.count; ++i)
        for (int k = 0; k < b.count; ++k)
            if (Overlap(a.pieces[i].box, b.pieces[k].box) &&
                b2TestOverlap(a.pieces[i].shape(), 0, b.pieces[k].shape(), 0, xa, xb))
                return true;
    return false;
}

// The first of `byX` whose box could reach `x` from the left.
size_t FirstFrom(const LooseSet& ls, float x) {
    // With x at 10 and the widest box 2, the search starts at left edge 8: a box starting at 7.9
    // ends at 9.9 at most. The binary search depends on the order RefreshLoose sets.
    float from = x - ls.widest;
    auto it = std::lower_bound(ls.byX.begin(), ls.byX.end(), from,
                               [](const LooseSet::Slot& s, float v) { return s.box.lowerBound.x < v; });
    return static_cast<size_t>(it - ls.byX.begin());
}

} // namespace

void Physics::LooseContacts() {
    // Box2D would evaluate these contacts at the start of its step, at the poses they have now.
    LooseSet& ls = *loose_;
    for (size_t n = 0; n < ls.byX.size(); ++n) {
        const LooseSet::Slot& slot = ls.byX[n];
        LooseSet::Entry& e = ls.all[static_cast<size_t>(slot.index)];
        // The overlaps are gathered first and turned into pairs after the query. The list is
        // shared with OverlapCircle, so it is emptied for each trigger.
        scratch_.clear();
        LooseQuery q;
        q.entry = &e;
        q.physics = this;
        q.collide = [](const Physics* p, b2Fixture* g, const Collider2D* c) {
            return p->ShouldCollide(ColliderOf(g), c);
        };
        q.found = &scratch_;
        b2_->QueryAABB(&q, e.box);
        for (Collider2D* o : scratch_)
            if (o && o != e.collider) PairOf(e.collider, o).manual = true;
        // The other loose triggers from here rightwards that reach this one's box.
        for (size_t m = n + 1; m < ls.byX.size(); ++m) {
            const LooseSet::Slot& other = ls.byX[m];
            // The slots are sorted by left edge, so once one starts beyond this box all later ones
            // do too.
            if (other.box.lowerBound.x > slot.box.upperBound.x) break;
            if (slot.group != 0 && other.group == slot.group) continue; // a side's own arrows
            if (!Overlap(slot.box, other.box)) continue;
            LooseSet::Entry& o = ls.all[static_cast<size_t>(other.index)];
            if (!BodiesMayTouch(e.body, o.body)) continue;
            if (!ShouldCollide(e.collider, o.collider) || !PiecesOverlap(e, o)) continue;
            // The same one-pass flag ManualContacts sets: BuildEvents clears it, so a lasting
            // overlap must be found here again before the next pass.
            PairOf(e.collider, o.collider).manual = true;
        }
    }
}

// Adds the loose triggers a tip segment crosses to the hits already found in the tree. Being
// sorted by x, the list needs checking only between the first box that could reach the segment and
// the first that starts beyond it.
void Physics::LooseSweep(const b2Body* self, Collider2D* selfCollider, Vec2 from, Vec2 to,
                         std::vector<std::pair<Collider2D*, float>>& hits) const {
    const LooseSet& ls = *loose_;
    if (ls.byX.empty()) return;
    b2AABB seg;
    seg.lowerBound = B(Vec2{std::min(from.x, to.x), std::min(from.y, to.y)});
    seg.upperBound = B(Vec2{std::max(from.x, to.x), std::max(from.y, to.y)});
    b2RayCastInput in;
    in.p1 = B(from);
    in.p2 = B(to);
    in.maxFraction = 1.0f;
    const int group = selfCollider->group_;
    for (size_t n = FirstFrom(ls, seg.lowerBound.x); n < ls.byX.size(); ++n) {
        const LooseSet::Slot& slot = ls.byX[n];
        if (slot.box.lowerBound.x > seg.upperBound.x) break;
        // The same filter as the sweep's through Box2D's tree (Physics::Sweep), its own group first.
        if ((group != 0 && slot.group == group) || slot.body == self || !Overlap(slot.box, seg)) continue;
        const LooseSet::Entry& e = ls.all[static_cast<size_t>(slot.index)];
        const Collider2D* c = e.collider;
        if (!c->live_ || c->gameObject()->isDestroyed() || Ignored(selfCollider->layer_, c->layer_)) continue;
        // Fractions along the segment run from 0 to 1, so 2 stands for no hit. The nearest of the
        // pieces counts for the whole collider.
        float best = 2.0f;
        for (int k = 0; k < e.count; ++k) {
            b2RayCastOutput out;
            if (rounded::RayCast(e.pieces[k].shape(), e.body->GetTransform(), in, &out))
                best = std::min(best, out.fraction);
        }
        if (best > 1.0f) continue;
        bool known = false;
        for (auto& h : hits)
            if (h.first == c) {
                h.second = std::min(h.second, best);
                known = true;
            }
        if (!known) hits.emplace_back(e.collider, best);
    }
}

void Physics::LooseOverlapCircle(Vec2 center, float radius, int layerMask,
                                 std::vector<Collider2D*>& out) const {
    b2CircleShape circle;
    circle.m_p = B(center);
    circle.m_radius = std::max(0.0f, radius);
    b2Transform identity;
    identity.SetIdentity();
    // Walks `all` with live transforms instead of the refreshed boxes, so disabled bodies, which
    // byX leaves out, have to be skipped here.
    for (const LooseSet::Entry& e : loose_->all) {
        if (!e.body->IsEnabled() || !Queryable(e.collider, layerMask)) continue;
        // The list may already hold this collider; callers get each one once.
        if (std::find(out.begin(), out.end(), e.collider) != out.end()) continue;
        for (int k = 0; k < e.count; ++k)
            if (b2TestOverlap(&circle, 0, e.pieces[k].shape(), 0, identity, e.body->GetTransform())) {
                out.push_back(e.collider);
                break;
            }
    }
}

// Returns the first match in storage order, which changes when DropLoose moves an entry; nothing
// here ranks overlapping triggers.
Collider2D* Physics::LooseOverlapPoint(Vec2 point, int layerMask) const {
    for (const LooseSet::Entry& e : loose_->all) {
        if (!e.body->IsEnabled() || !Queryable(e.collider, layerMask)) continue;
        for (int k = 0; k < e.count; ++k)
            if (rounded::TestPoint(e.pieces[k].shape(), e.body->GetTransform(), B(point))) return e.collider;
    }
    return nullptr;
}

// `hit` goes in as the best result so far and comes out changed only if a loose trigger is nearer.
// The distance is left for Linecast to work out afterwards.
void Physics::LooseRaycast(Vec2 from, Vec2 to, int layerMask, RaycastHit2D& hit) const {
    b2RayCastInput in;
    in.p1 = B(from);
    in.p2 = B(to);
    // Starting from the known hit's fraction keeps the ray from looking behind it.
    in.maxFraction = hit.collider ? hit.fraction : 1.0f;
    for (const LooseSet::Entry& e : loose_->all) {
        if (!e.body->IsEnabled() || !Queryable(e.collider, layerMask)) continue;
        for (int k = 0; k < e.count; ++k) {
            b2RayCastOutput out;
            if (!rounded::RayCast(e.pieces[k].shape(), e.body->GetTransform(), in, &out)) continue;
            // A tie keeps the earlier hit: against one at 0.5, a loose trigger at 0.5 loses and
            // one at 0.3 wins.
            if (hit.collider && !(out.fraction < hit.fraction)) continue;
            float t = out.fraction;
            hit.collider = e.collider;
            // The point lies the fraction t along the segment: from x 2 to x 10, a t of 0.25 gives
            // x 4.
            hit.point = V((1.0f - t) * in.p1 + t * in.p2);
            hit.normal = V(out.normal);
            hit.fraction = t;
            // Shortens the ray for the remaining pieces and entries, so they are tested only up to
            // the new hit.
            in.maxFraction = t;
        }
    }
}

} // namespace engine
