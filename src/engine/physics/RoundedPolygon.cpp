/*
 * Answers ray casts, point tests and mass queries for polygons whose radius is part of their
 * shape, and passes other shapes to Box2D's own calls. A query is carried into the shape's frame,
 * where the rounded polygon is the set of points no farther than the radius from the core polygon,
 * and a hit normal is turned back into world space. The world cast walks Box2D's broad phase and
 * picks one of the two tests per fixture. No state is kept between calls.
 */
#include "engine/physics/RoundedPolygon.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace engine::rounded {

namespace {

const b2PolygonShape* RoundedOf(const b2Fixture* f) {
    const b2Shape* s = f->GetShape();
    return IsRounded(s) ? static_cast<const b2PolygonShape*>(s) : nullptr;
}

// Distance from a point to the core polygon (0 inside it), in the shape's frame.
float CoreDistance(const b2PolygonShape& s, b2Vec2 p) {
    // A point is inside when it lies in front of no edge normal. Distances stay squared until the
    // end, so one square root is enough.
    bool inside = true;
    float best = FLT_MAX;
    for (int i = 0; i < s.m_count; ++i) {
        b2Vec2 a = s.m_vertices[i], b = s.m_vertices[(i + 1) % s.m_count];
        if (b2Dot(s.m_normals[i], p - a) > 0) inside = false;
        b2Vec2 e = b - a;
        // t is the nearest point along the edge, held between its two ends; FLT_MIN keeps a
        // zero-length edge from dividing by zero.
        float t = std::clamp(b2Dot(p - a, e) / std::max(b2Dot(e, e), FLT_MIN), 0.0f, 1.0f);
        best = std::min(best, (p - (a + t * e)).LengthSquared());
    }
    return inside ? 0.0f : std::sqrt(best);
}

// The first point where the segment p + t d (0 <= t <= maxT) enters the rounded polygon, in its frame.
bool EnterAt(const b2PolygonShape& s, b2Vec2 p, b2Vec2 d, float maxT, float* tOut, b2Vec2* nOut) {
    // The outline is the flat sides moved out by the radius plus a circle on each vertex. Both
    // loops lower `best`, so the earliest entry wins whichever part it lies on.
    const float r = s.m_radius;
    if (CoreDistance(s, p) <= r) return false; // starts inside
    float best = maxT;
    bool hit = false;
    // The flat sides, each pushed out by the radius.
    for (int i = 0; i < s.m_count; ++i) {
        b2Vec2 n = s.m_normals[i];
        float den = b2Dot(n, d);
        // The ray runs along this side or outwards through it, so it cannot enter here; this also
        // keeps den from being zero below.
        if (den >= 0) continue;
        b2Vec2 a = s.m_vertices[i] + r * n, b = s.m_vertices[(i + 1) % s.m_count] + r * n;
        float t = b2Dot(n, a - p) / den;
        if (t < 0 || t > best) continue;
        b2Vec2 e = b - a;
        // u is the hit's place along the side times the side's squared length, so the range check
        // needs no division.
        float u = b2Dot(p + t * d - a, e);
        if (u < 0 || u > b2Dot(e, e)) continue;
        best = t;
        *nOut = n;
        hit = true;
    }
    // The round corners.
    float dd = b2Dot(d, d);
    // A ray of no length enters nothing, and dd is a divisor below.
    if (dd <= 0) return false;
    for (int i = 0; i < s.m_count; ++i) {
        b2Vec2 m = p - s.m_vertices[i];
        float b = b2Dot(m, d);
        float c = b2Dot(m, m) - r * r;
        // Solves |m + t d|² = r² with the factor 2 left out of b. For m = (-3, 0), d = (2, 0), r =
        // 1: b = -6, dd = 4, c = 8, disc = 4, so t = (6 - 2) / 4 = 1, the point (-1, 0) on the
        // circle.
        float disc = b * b - dd * c;
        if (c <= 0 || b >= 0 || disc < 0) continue;
        float t = (-b - std::sqrt(disc)) / dd;
        if (t < 0 || t > best) continue;
        best = t;
        b2Vec2 n = m + t * d;
        n.Normalize();
        *nOut = n;
        hit = true;
    }
    if (hit) *tOut = best;
    return hit;
}

} // namespace

bool IsRounded(const b2Shape* s) {
    // Ordinary Box2D polygons carry b2_polygonRadius themselves; the factor leaves a margin so
    // that they do not count as rounded.
    return s->GetType() == b2Shape::e_polygon && s->m_radius > 1.5f * b2_polygonRadius;
}

bool RayCast(const b2Fixture* f, const b2RayCastInput& in, b2RayCastOutput* out) {
    if (!RoundedOf(f)) return f->RayCast(out, in, 0);
    return RayCast(f->GetShape(), f->GetBody()->GetTransform(), in, out);
}

bool RayCast(const b2Shape* shape, const b2Transform& xf, const b2RayCastInput& in, b2RayCastOutput* out) {
    if (!IsRounded(shape)) return shape->RayCast(out, in, xf, 0);
    const auto* s = static_cast<const b2PolygonShape*>(shape);
    b2Vec2 p = b2MulT(xf, in.p1);
    // A direction is turned but not moved, and its length is kept, so t in the shape's frame is
    // the same fraction in the world.
    b2Vec2 d = b2MulT(xf.q, in.p2 - in.p1);
    float t = 0;
    b2Vec2 n(0, 0);
    if (!EnterAt(*s, p, d, in.maxFraction, &t, &n)) return false;
    out->fraction = t;
    out->normal = b2Mul(xf.q, n);
    return true;
}

bool TestPoint(const b2Fixture* f, b2Vec2 p) {
    if (!RoundedOf(f)) return f->TestPoint(p);
    return TestPoint(f->GetShape(), f->GetBody()->GetTransform(), p);
}

bool TestPoint(const b2Shape* shape, const b2Transform& xf, b2Vec2 p) {
    if (!IsRounded(shape)) return shape->TestPoint(xf, p);
    const auto* s = static_cast<const b2PolygonShape*>(shape);
    return CoreDistance(*s, b2MulT(xf, p)) <= s->m_radius;
}

void CapsuleMass(const b2PolygonShape& s, float density, b2MassData* out) {
    // The core is a thin box along the capsule's axis, as long as the capsule less its radius on
    // each end: its long side gives the axis, its short side what the radius leaves out.
    b2Vec2 axis(1, 0);
    float longSide = 0, shortSide = FLT_MAX;
    for (int i = 0; i < s.m_count; ++i) {
        b2Vec2 e = s.m_vertices[(i + 1) % s.m_count] - s.m_vertices[i];
        float len = e.Length();
        if (len > longSide) {
            longSide = len;
            axis = (1.0f / std::max(len, FLT_MIN)) * e;
        }
        shortSide = std::min(shortSide, len);
    }
    const b2Vec2 c = s.m_centroid;
    // A core of 2 by 0.2 with radius 0.4 gives r = 0.5 and half = 0.9: the end circles reach 0.9 +
    // 0.5 = 1.4 from the centre, just as the grown core does with 1 + 0.4.
    const float r = s.m_radius + 0.5f * shortSide;
    const float half = 0.5f * longSide - 0.5f * shortSide; // the end circles' centres
    // A box of 2·half by 2r about c, and a circle of radius r on each end (about the shape origin).
    float boxMass = density * (2 * half) * (2 * r);
    float boxI = boxMass * ((2 * half) * (2 * half) + (2 * r) * (2 * r)) / 12.0f + boxMass * b2Dot(c, c);
    float circleMass = density * b2_pi * r * r;
    b2Vec2 e1 = c + half * axis, e2 = c - half * axis;
    float circleI = circleMass * (r * r + b2Dot(e1, e1) + b2Dot(e2, e2)); // two of 0.5 r² + |p|²
    out->mass = boxMass + 2 * circleMass;
    out->center = c;
    out->I = boxI + circleI;
}

void BodyMass(const b2Body* b, b2MassData* out) {
    out->mass = 0;
    out->center.SetZero();
    out->I = 0;
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        if (f->GetDensity() == 0) continue;
        b2MassData md;
        if (const b2PolygonShape* s = RoundedOf(f))
            CapsuleMass(*s, f->GetDensity(), &md);
        else
            f->GetMassData(&md);
        out->mass += md.mass;
        // Centres are summed weighted by mass and divided at the end; the inertias add up directly
        // because each is about the body's origin. Without any mass the centre stays at zero.
        out->center += md.mass * md.center;
        out->I += md.I;
    }
    if (out->mass > 0) out->center *= 1.0f / out->mass;
}

namespace {

// The broad phase calls this for each proxy the ray may touch. Returning input.maxFraction leaves
// the ray as long as it was, which is how a skipped or missed fixture is passed over.
struct Cast {
    const b2BroadPhase* broadPhase;
    b2RayCastCallback* callback;
    bool (*skip)(const void*, const b2Fixture*);
    const void* context;
    float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
        auto* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
        b2Fixture* f = proxy->fixture;
        if (skip && skip(context, f)) return input.maxFraction;
        b2RayCastOutput out;
        bool hit = RoundedOf(f) ? RayCast(f, input, &out) : f->RayCast(&out, input, proxy->childIndex);
        if (!hit) return input.maxFraction;
        float t = out.fraction;
        // The callback's answer becomes the cast's new limit: 0 ends it, a fraction shortens the
        // ray, and a negative value leaves it alone.
        return callback->ReportFixture(f, (1.0f - t) * input.p1 + t * input.p2, out.normal, t);
    }
};

} // namespace

void WorldRayCast(const b2World& w, b2RayCastCallback* cb, b2Vec2 from, b2Vec2 to,
                  bool (*skip)(const void*, const b2Fixture*), const void* context) {
    Cast cast{&w.GetContactManager().m_broadPhase, cb, skip, context};
    b2RayCastInput input;
    input.p1 = from;
    input.p2 = to;
    input.maxFraction = 1.0f;
    cast.broadPhase->RayCast(&cast, input);
}

} // namespace engine::rounded
