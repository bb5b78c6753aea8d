/*
 * Turns box, circle and capsule settings plus a transform into convex pieces in a ShapeSet, and
 * answers bounds and point queries from those pieces. BuildShapes takes the target frame as an
 * argument, so the same code serves the world-space queries here and the body-relative fixtures
 * that Physics builds. Setters store a value and go through Changed(), which only queues the
 * collider. OnEnable fetches the service, so before it a setter just stores.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"

namespace engine {

namespace {

// Half the thickness of a capsule's core box: Box2D needs a polygon with some area (its sides
// above its weld distance of 0.0025), and the thinner it is the closer its corners are to round.
constexpr float kCapsuleCore = 0.0015f;

float Det(const Affine& m) { return m.a * m.d - m.b * m.c; }

// `n` must not exceed 4, the size of ShapePiece::points, and `local` must run counter-clockwise:
// the edge test in OverlapPoint relies on that winding.
void AddPolygon(ShapeSet& out, const Affine& m, const Vec2* local, int n) {
    ShapePiece& p = out.Add();
    p.circle = false;
    p.radius = 0;
    p.count = n;
    // A mirroring transform turns the winding around; keep it counter-clockwise.
    bool flip = Det(m) < 0;
    for (int i = 0; i < n; ++i) p.points[i] = m.Apply(local[flip ? n - 1 - i : i]);
}

void AddCircle(ShapeSet& out, Vec2 center, float radius) {
    ShapePiece& p = out.Add();
    p.circle = true;
    p.center = center;
    p.radius = radius;
}

} // namespace

// After OnDestroy registered_ is already false, so this acts only on a collider that skipped it,
// and keeps Physics from holding a dangling pointer.
Collider2D::~Collider2D() {
    if (registered_ && physics_) physics_->ColliderForget(this);
}

void Collider2D::OnEnable() {
    physics_ = &world()->Service<Physics>();
    live_ = true;
    physics_->ColliderChanged(this);
}

void Collider2D::OnDisable() {
    live_ = false;
    if (physics_ && registered_) physics_->ColliderChanged(this);
}

void Collider2D::OnDestroy() {
    live_ = false;
    if (physics_) physics_->ColliderForget(this);
}

void Collider2D::SetCollisionGroup(int group) {
    if (group == group_) return;
    group_ = group;
    // Contacts already made are judged again at the next step.
    for (int i = 0; i < fixtureCount_; ++i) fixtures_[i]->Refilter();
}

void Collider2D::Changed() {
    if (physics_ && registered_) physics_->ColliderChanged(this);
}

void Collider2D::SetTrigger(bool trigger) {
    isTrigger_ = trigger;
    Changed();
}
void Collider2D::SetOffset(Vec2 offset) {
    offset_ = offset;
    Changed();
}
void Collider2D::SetDensity(float density) {
    density_ = density;
    Changed();
}
void Collider2D::SetFriction(float friction) {
    friction_ = friction;
    Changed();
}
void Collider2D::SetBounciness(float bounciness) {
    bounciness_ = bounciness;
    Changed();
}
void BoxCollider2D::SetSize(Vec2 size) {
    size_ = size;
    Changed();
}
void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    Changed();
}
void CapsuleCollider2D::SetSize(Vec2 size) {
    size_ = size;
    Changed();
}
void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction) {
    direction_ = direction;
    Changed();
}

void Collider2D::WorldShapes(ShapeSet& out) const {
    out.count = 0;
    BuildShapes(transform()->LocalToWorld(), out);
}

Bounds2D Collider2D::bounds() const {
    ShapeSet set;
    WorldShapes(set);
    // No pieces: answer with a box of zero size at the collider's offset point, so that the
    // inverted start values below never get out.
    if (set.count == 0) {
        Vec2 p = transform()->TransformPoint(offset_).xy();
        return {p, p};
    }
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    auto grow = [&](Vec2 a, Vec2 b) {
        lo = {std::min(lo.x, a.x), std::min(lo.y, a.y)};
        hi = {std::max(hi.x, b.x), std::max(hi.y, b.y)};
    };
    for (int i = 0; i < set.count; ++i) {
        const ShapePiece& p = set.pieces[i];
        if (p.circle) {
            grow(p.center - Vec2{p.radius, p.radius}, p.center + Vec2{p.radius, p.radius});
        } else {
            // A grown outline reaches its radius past each corner: a point at x = 2 with radius
            // 0.25 stretches the box to 2.25.
            Vec2 r{p.radius, p.radius};
            for (int k = 0; k < p.count; ++k) grow(p.points[k] - r, p.points[k] + r);
        }
    }
    return {lo, hi};
}

bool Collider2D::OverlapPoint(Vec2 q) const {
    ShapeSet set;
    WorldShapes(set);
    for (int i = 0; i < set.count; ++i) {
        const ShapePiece& p = set.pieces[i];
        if (p.circle) {
            if ((q - p.center).SqrLength() <= p.radius * p.radius) return true;
            continue;
        }
        bool inside = p.count >= 3;
        float nearest = 1e30f; // squared distance to the outline
        for (int k = 0; k < p.count; ++k) {
            Vec2 a = p.points[k], b = p.points[(k + 1) % p.count];
            // The corners run counter-clockwise, so q stays inside only while it lies to the left
            // of, or on, each edge.
            inside = inside && Cross(b - a, q - a) >= 0;
            Vec2 e = b - a;
            // t marks the closest spot along the edge, held to 0..1 so that it cannot run past the
            // ends; an edge of no length uses its start instead of dividing by zero.
            float t = e.SqrLength() > 0 ? std::clamp(Dot(q - a, e) / e.SqrLength(), 0.0f, 1.0f) : 0.0f;
            nearest = std::min(nearest, (q - (a + e * t)).SqrLength());
        }
        // For a grown polygon a point outside the core still counts when it is within the radius
        // of the outline, which is what rounds the corners.
        if (inside || (p.radius > 0 && nearest <= p.radius * p.radius)) return true;
    }
    return false;
}

// --- shapes ------------------------------------------------------------------------------------

void BoxCollider2D::BuildShapes(const Affine& m, ShapeSet& out) const {
    float hx = std::fabs(size_.x) * 0.5f, hy = std::fabs(size_.y) * 0.5f;
    Vec2 local[4] = {offset_ + Vec2{-hx, -hy}, offset_ + Vec2{hx, -hy}, offset_ + Vec2{hx, hy},
                     offset_ + Vec2{-hx, hy}};
    AddPolygon(out, m, local, 4);
}

int BoxCollider2D::ShapeParams(float* out) const {
    out[0] = size_.x;
    out[1] = size_.y;
    return 2;
}

void CircleCollider2D::BuildShapes(const Affine& m, ShapeSet& out) const {
    // The piece has to stay a circle, so the larger axis scale wins: radius 0.5 under scale (2, 3)
    // becomes 1.5.
    float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
    AddCircle(out, m.Apply(offset_), std::fabs(radius_) * std::max(sx, sy));
}

int CircleCollider2D::ShapeParams(float* out) const {
    out[0] = radius_;
    return 1;
}

void CapsuleCollider2D::BuildShapes(const Affine& m, ShapeSet& out) const {
    Vec2 ax{m.a, m.b}, ay{m.c, m.d};
    float sx = ax.Length(), sy = ay.Length();
    float w = std::fabs(size_.x) * sx, h = std::fabs(size_.y) * sy;
    Vec2 c = m.Apply(offset_);
    bool vertical = direction_ == CapsuleDirection2D::Vertical;
    float length = vertical ? h : w;
    float thickness = vertical ? w : h;
    // An axis scaled to zero has no direction, so a fixed unit vector stands in for it.
    Vec2 u = vertical ? (sy > 0 ? ay / sy : Vec2{0, 1}) : (sx > 0 ? ax / sx : Vec2{1, 0});
    float r = thickness * 0.5f;
    float half = length * 0.5f - r;
    if (half <= 2 * kCapsuleCore) {
        // Hardly longer than it is thick: a plain circle.
        AddCircle(out, c, std::max(length, thickness) * 0.5f);
        return;
    }
    // One rounded piece: a thin box along the axis grown by the rest of the radius, as long and
    // as thick as the capsule.
    Vec2 v{-u.y, u.x};
    // Size (0.5, 1) upright at scale 1 gives r = 0.25 and half = 0.25: the core reaches 0.2515,
    // the radius is 0.2485, and together they end at 0.5, half the full height.
    float reach = half + kCapsuleCore;
    ShapePiece& box = out.Add();
    box.circle = false;
    box.count = 4;
    box.points[0] = c + u * reach + v * kCapsuleCore;
    box.points[1] = c - u * reach + v * kCapsuleCore;
    box.points[2] = c - u * reach - v * kCapsuleCore;
    box.points[3] = c + u * reach - v * kCapsuleCore;
    box.radius = std::max(0.0f, r - kCapsuleCore);
}

// The direction goes in as a number so that switching it alters the signature Physics compares,
// even when the size stays the same.
int CapsuleCollider2D::ShapeParams(float* out) const {
    out[0] = size_.x;
    out[1] = size_.y;
    out[2] = direction_ == CapsuleDirection2D::Vertical ? 0.0f : 1.0f;
    return 3;
}

} // namespace engine
