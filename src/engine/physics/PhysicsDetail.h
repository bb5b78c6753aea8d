#pragma once
// What the physics service's files share: conversions to and from Box2D, a body's frame, and
// pose comparisons. Internal to engine/physics.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"

namespace engine::physics_detail {

inline b2Vec2 B(Vec2 v) { return {v.x, v.y}; }
inline Vec2 V(const b2Vec2& v) { return {v.x, v.y}; }

inline Collider2D* ColliderOf(b2Fixture* f) {
    return f ? reinterpret_cast<Collider2D*>(f->GetUserData().pointer) : nullptr;
}

inline float WrapRadians(float a) {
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
inline Frame FrameOf(const Affine& m, bool withAngle = true) {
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
inline Affine RelTo(const Frame& f, const Affine& m) {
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

inline bool Near(float a, float b, float tol) {
    return std::fabs(a - b) <= tol * std::max(1.0f, std::fabs(a));
}

inline bool PoseMoved(Vec2 p, float angle, Vec2 q, float qAngle) {
    return !Near(p.x, q.x, 1e-6f) || !Near(p.y, q.y, 1e-6f) || std::fabs(WrapRadians(angle - qAngle)) > 1e-6f;
}

// Box2D cannot take polygons thinner than its weld tolerance (it would substitute a unit box).
// A rounded core may come closer to it: its outline is the radius around it.
inline bool UsablePolygon(const ShapePiece& piece) {
    float area = 0;
    float side = piece.radius > 0 ? 0.0028f : 0.005f;
    for (int i = 0; i < piece.count; ++i) {
        Vec2 a = piece.points[i], b = piece.points[(i + 1) % piece.count];
        area += Cross(a, b);
        if ((b - a).SqrLength() < side * side) return false;
    }
    return std::fabs(area) * 0.5f > 0.005f * 0.005f;
}

inline bool HasSensor(const b2Body* b) {
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        if (f->IsSensor()) return true;
    return false;
}

} // namespace engine::physics_detail
