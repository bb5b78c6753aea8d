/*
 * Turns shapes into triangles appended to a DrawList. Filled shapes write an outline to `s.local`,
 * ToScreen carries it into `s.loop`, and ConvexScreen fringes and fills it; line shapes put screen
 * points in the `stroke*` buffers and go through Stroke, which builds its own outline in `s.loop`.
 * Both routes end in FeatherLoop, which lays vertices down in inner/outer pairs, so the fill code
 * finds inner vertex i at base + 2i. Quad skips all this and writes four plain vertices. The
 * scratch is overwritten by each shape, so one ShapeScratch can't serve two shapes at once.
 */
#include "engine/draw/Shapes.h"

#include <algorithm>
#include <cmath>

namespace engine::shapes {

namespace {

// Squared to avoid a square root: points within 0.001 pixel of each other are merged, since a
// direction taken between them would be mostly rounding noise.
constexpr float kMinSeparation2 = 1e-6f; // squared pixels: closer points count as one
// Longest miter, as a multiple of the offset distance. Without a cap, the corner of a
// near-reversal would shoot off towards infinity.
constexpr float kMaxMiter = 4.0f;

SDL_Color Scaled(Color c, float alphaScale) { return ToSdlColor(c.WithAlpha(c.a * alphaScale)); }

// Walks past coincident points, which do occur in outlines: a rounded rect whose radius is half
// its side has arcs that share end points. The walk wraps round, so callers with an open line must
// not ask for the direction beyond an end. Returns a zero vector when all points coincide, which
// Miter accepts.
inline Vec2 DirTo(const Vec2* p, int n, int i, int step) {
    // Direction from i to the nearest distinct neighbour `step` (+1/-1) away, as travelled forward.
    for (int k = 1; k < n; ++k) {
        // `%` keeps the sign of its left operand, hence the second wrap: with n = 5, i = 0, step =
        // -1, k = 1, it goes -1, then 4.
        int j = ((i + step * k) % n + n) % n;
        Vec2 d = step > 0 ? p[j] - p[i] : p[i] - p[j];
        float l2 = d.SqrLength();
        if (l2 > kMinSeparation2) return d / std::sqrt(l2);
    }
    return {};
}

// Outward miter at a joint whose incoming and outgoing directions are ein/eout (filled side to the left).
inline Vec2 Miter(Vec2 ein, Vec2 eout) {
    // A zero direction means there is no neighbour on that side, as at the end of an open stroke;
    // borrowing the other one gives a plain perpendicular, so the end is cut square. If both are
    // zero the result is zero and the vertex stays put.
    if (ein.SqrLength() == 0) ein = eout;
    if (eout.SqrLength() == 0) eout = ein;
    Vec2 nin{ein.y, -ein.x}, nout{eout.y, -eout.x};
    float d = 1.0f + Dot(nin, nout);
    Vec2 m = nin + nout;
    // The sum of the two unit normals has length sqrt(2d), so m / d has length sqrt(2 / d), which
    // is what keeps both edges at the full offset. A right-angle turn has d = 1 and length 1.41.
    // The cap of 4 is reached at d = 2/16 = 0.125; sharper turns keep the direction but are held
    // to length 4, and an exact reversal, where the normals cancel, falls back to the incoming
    // normal.
    if (d > 2.0f / (kMaxMiter * kMaxMiter)) return m / d;
    float l = m.Length();
    return l > 1e-6f ? m * (kMaxMiter / l) : nin;
}

// One closed outline with its fringe. Inner vertex i is at base + 2i (pulled in by inset[i]); its
// alpha-0 twin at base + 2i + 1 lies `outset` outside. The caller fills the inside with inner vertices.
// `orient` is +1 when the filled side is to the left of the direction of travel, -1 otherwise.
int FeatherLoop(DrawList& dl, const Vec2* p, const SDL_Color* col, const float* inset, int n, float outset,
                float orient) {
    int base = static_cast<int>(dl.vertices.size());
    for (int i = 0; i < n; ++i) {
        Vec2 m = Miter(DirTo(p, n, i, -1) * orient, DirTo(p, n, i, +1) * orient);
        dl.AddVertex(p[i] - m * inset[i], col[i]);
        // The twin keeps the colour and drops only the alpha, so the fringe fades out without
        // shifting towards another colour.
        SDL_Color clear = col[i];
        clear.a = 0;
        dl.AddVertex(p[i] + m * outset, clear);
    }
    // With no feather the twins are still added, because callers count on two vertices per point;
    // only the fringe quads are left out.
    if (outset > 0) {
        for (int i = 0; i < n; ++i) {
            int a = base + 2 * i, b = base + 2 * ((i + 1) % n);
            dl.AddQuad(a, a + 1, b + 1, b);
        }
    }
    return base;
}

// Shoelace sum: positive when the points run counter-clockwise with y up, negative when clockwise.
// Convex uses the sign for winding and the size to reject flat polygons.
float SignedArea(const Vec2* p, int n) {
    float a = 0;
    for (int i = 0; i < n; ++i) a += Cross(p[i], p[(i + 1) % n]);
    return a * 0.5f;
}

// Determinant of the linear part. A negative value means the transform mirrors, which turns a
// counter-clockwise outline clockwise and so flips `orient`.
float Det(const Affine& m) { return m.a * m.d - m.b * m.c; }

// The fan-filled convex outline already in screen pixels, `halfExtent` its thinnest half size there.
void ConvexScreen(DrawList& dl, ShapeScratch& s, int n, Color c, float halfExtent, float orient,
                  float feather) {
    // Expects `s.loop` to hold exactly n screen points already, in convex order.
    const Vec2* p = s.loop.data();
    float h = feather * 0.5f;
    float alpha = halfExtent < h ? ThinCoverage(2 * halfExtent, feather) : 1.0f;
    s.loopColors.assign(static_cast<size_t>(n), Scaled(c, alpha));
    // The inset stops at the half size, so the inner vertices of a very thin shape meet in the
    // middle instead of crossing over and turning it inside out. The lowered alpha above makes up
    // for the fringe then being wider than the shape.
    s.loopInset.assign(static_cast<size_t>(n), std::min(h, halfExtent));
    int base = FeatherLoop(dl, p, s.loopColors.data(), s.loopInset.data(), n, h, orient);
    // Zig-zag from the topmost vertex: the triangles stack in horizontal bands, so the rasterizer
    // walks about two spans per row instead of one per fan triangle.
    int top = 0;
    // Screen y grows downwards, so the smallest y is the top.
    for (int i = 1; i < n; ++i)
        if (p[i].y < p[top].y) top = i;
    auto at = [&](int k) { return base + 2 * (((top + k) % n + n) % n); };
    int prev2 = at(0), prev1 = at(1);
    for (int k = 2; k < n; ++k) {
        // Alternates between the two sides of the outline, each step sharing the last two
        // vertices. For n = 6 the order from the top is 0, 1, -1, 2, -2, 3, giving n - 2 = 4
        // triangles that cover the polygon once. This relies on convexity.
        int cur = (k % 2 == 0) ? at(-(k / 2)) : at((k + 1) / 2);
        dl.AddTriangle(prev2, prev1, cur);
        prev2 = prev1;
        prev1 = cur;
    }
}

void ToScreen(ShapeScratch& s, const Affine& xf) {
    s.loop.resize(s.local.size());
    for (size_t i = 0; i < s.local.size(); ++i) s.loop[i] = xf.Apply(s.local[i]);
}

// Both ends are included, so this adds segments + 1 points. `segments` must be at least 1, which
// ArcSegments guarantees; a1 below a0 runs the arc the other way.
void AppendArc(std::vector<Vec2>& out, Vec2 c, float r, float a0, float a1, int segments) {
    for (int i = 0; i <= segments; ++i) {
        float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
}

// Geometric mean of the two axis stretches: scales of 2 and 8 give 4. Strokes use it because they
// carry one width per point, whatever the direction, so a stretched ring keeps an even band.
float MeanScale(const Affine& xf) { return std::sqrt(std::fabs(Det(xf))); }

} // namespace

int ArcSegments(float radiusPx, float sweepRad) {
    sweepRad = std::fabs(sweepRad);
    constexpr float kTolerance = 0.125f;
    // A chord spanning angle t strays r * (1 - cos(t / 2)) from its arc; solving for the tolerance
    // gives this step. At 10 pixels it is about 0.317 radians, so a full circle needs 20 segments.
    // Radii at or below the tolerance would push acos out of its useful range and take half a turn
    // instead.
    float step = radiusPx > kTolerance ? 2.0f * std::acos(1.0f - kTolerance / radiusPx) : kPi;
    int n = static_cast<int>(std::ceil(sweepRad / std::max(step, 1e-3f)));
    // At least eight segments per full turn, so tiny circles still look round. The clamp below
    // also yields 1 for a zero sweep, and its limit of 512 outranks the tolerance on huge radii.
    int floor = static_cast<int>(std::ceil(8.0f * sweepRad / (2 * kPi)));
    n = std::clamp(std::max(n, floor), 1, 512);
    // Whole circles get a multiple of four so they look the same mirrored either way.
    if (sweepRad >= 2 * kPi - 1e-4f) n = (n + 3) / 4 * 4;
    return n;
}

// These are the singular values of the 2x2 part: their squares add up to e and multiply to det
// squared, so they are the roots of a quadratic. Scales of 3 and 2 give e = 13, det = 6, root = 5,
// hence sqrt(9) and sqrt(4). The max calls stop rounding from feeding a negative number to sqrt.
void AxisScales(const Affine& m, float& smin, float& smax) {
    float e = m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d;
    float det = Det(m);
    float root = std::sqrt(std::max(0.0f, e * e - 4 * det * det));
    smax = std::sqrt(std::max(0.0f, (e + root) * 0.5f));
    smin = std::sqrt(std::max(0.0f, (e - root) * 0.5f));
}

// A shape of width w no wider than the fringe has a tent-shaped profile with base w + feather; its
// area equals w when the peak is 2w / (w + feather). Half a pixel wide with feather 1 gives 1 /
// 1.5 = 0.67. The factor reaches 1 at w = feather, so there is no jump where thin shapes turn into
// normal ones.
float ThinCoverage(float widthPx, float feather) {
    if (feather <= 0) return 1.0f;
    return Clamp01(2.0f * widthPx / (widthPx + feather));
}

void Convex(DrawList& dl, ShapeScratch& s, const Affine& xf, const Vec2* pts, int n, Color c, float feather) {
    if (n < 3 || c.a <= 0) return;
    s.local.assign(pts, pts + n);
    float area = SignedArea(pts, n);
    // A flat polygon has no inside and its winding sign would be noise, so nothing is drawn.
    if (std::fabs(area) < 1e-12f) return;
    ToScreen(s, xf);
    // Thinnest half size, for hairline polygons: distance from the centroid to the nearest edge.
    Vec2 centroid{};
    for (const Vec2& p : s.loop) centroid += p;
    centroid = centroid / static_cast<float>(n);
    float halfExtent = 1e30f;
    for (int i = 0; i < n; ++i) {
        Vec2 a = s.loop[static_cast<size_t>(i)], b = s.loop[static_cast<size_t>((i + 1) % n)];
        Vec2 e = b - a;
        float l = e.Length();
        if (l > 1e-6f) halfExtent = std::min(halfExtent, std::fabs(Cross(e, centroid - a)) / l);
    }
    // The caller's winding and a mirroring transform each flip the filled side, and two flips
    // cancel: clockwise points through a mirroring transform give +1 again.
    float orient = (area > 0) == (Det(xf) > 0) ? 1.0f : -1.0f;
    ConvexScreen(dl, s, n, c, halfExtent, orient, feather);
}

void Circle(DrawList& dl, ShapeScratch& s, const Affine& xf, Vec2 centre, float radius, Color c,
            float feather) {
    if (radius <= 0 || c.a <= 0) return;
    float smin, smax;
    // The larger scale sets the segment count, so the stretched axis stays smooth; the smaller one
    // sets the thinnest half size, so a squashed circle fades correctly.
    AxisScales(xf, smin, smax);
    int n = std::max(ArcSegments(radius * smax, 2 * kPi), 3);
    s.local.clear();
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        s.local.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    ToScreen(s, xf);
    ConvexScreen(dl, s, n, c, radius * smin, Det(xf) > 0 ? 1.0f : -1.0f, feather);
}

void Capsule(DrawList& dl, ShapeScratch& s, const Affine& xf, Vec2 a, Vec2 b, float radius, Color c,
             float feather) {
    if (radius <= 0 || c.a <= 0) return;
    Vec2 d = b - a;
    // Coincident ends have no direction to aim the caps along.
    if (d.SqrLength() < 1e-12f) {
        Circle(dl, s, xf, a, radius, c, feather);
        return;
    }
    float smin, smax;
    AxisScales(xf, smin, smax);
    int seg = ArcSegments(radius * smax, kPi);
    float dir = std::atan2(d.y, d.x);
    s.local.clear();
    // Half a turn round b, then half a turn round a. The straight sides are simply the outline
    // edges joining the arcs, and the whole runs counter-clockwise in local space, so only the
    // transform's sign decides `orient`.
    AppendArc(s.local, b, radius, dir - kPi / 2, dir + kPi / 2, seg);
    AppendArc(s.local, a, radius, dir + kPi / 2, dir + 3 * kPi / 2, seg);
    ToScreen(s, xf);
    ConvexScreen(dl, s, static_cast<int>(s.loop.size()), c, radius * smin, Det(xf) > 0 ? 1.0f : -1.0f,
                 feather);
}

void RoundedRect(DrawList& dl, ShapeScratch& s, const Affine& xf, Rect r, float cornerRadius, Color c,
                 float feather) {
    if (r.w <= 0 || r.h <= 0 || c.a <= 0) return;
    float smin, smax;
    AxisScales(xf, smin, smax);
    // Limited to half the shorter side, beyond which opposite corners would overlap.
    float rr = std::clamp(cornerRadius, 0.0f, std::min(r.w, r.h) * 0.5f);
    s.local.clear();
    // Rounding under a quarter of a pixel can't be seen, so four corners do. They run
    // counter-clockwise like the arcs below, which the `orient` argument depends on.
    if (rr * smax < 0.25f) {
        s.local.insert(s.local.end(),
                       {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}});
    } else {
        int seg = ArcSegments(rr * smax, kPi / 2);
        AppendArc(s.local, {r.x + r.w - rr, r.y + rr}, rr, -kPi / 2, 0, seg);
        AppendArc(s.local, {r.x + r.w - rr, r.y + r.h - rr}, rr, 0, kPi / 2, seg);
        AppendArc(s.local, {r.x + rr, r.y + r.h - rr}, rr, kPi / 2, kPi, seg);
        AppendArc(s.local, {r.x + rr, r.y + rr}, rr, kPi, 3 * kPi / 2, seg);
    }
    ToScreen(s, xf);
    ConvexScreen(dl, s, static_cast<int>(s.loop.size()), c, std::min(r.w, r.h) * 0.5f * smin,
                 Det(xf) > 0 ? 1.0f : -1.0f, feather);
}

void Stroke(DrawList& dl, ShapeScratch& s, const Vec2* pts, const float* hw, const Color* colors, int n,
            bool closed, LineCap cap, float feather) {
    // Drop repeated points, which have no direction.
    s.centre.clear();
    s.halfWidth.clear();
    s.colors.clear();
    for (int i = 0; i < n; ++i) {
        // Nothing has been added to the draw list yet, so one NaN or infinite point drops the
        // whole stroke without leaving half of it behind.
        if (!IsFinite(pts[i])) return;
        // Compares with the last point kept, not the last one read, so a run of tiny steps still
        // counts once it adds up. The first of a merged group supplies the width and colour.
        if (!s.centre.empty() && (pts[i] - s.centre.back()).SqrLength() <= kMinSeparation2) continue;
        s.centre.push_back(pts[i]);
        s.halfWidth.push_back(std::max(0.0f, hw[i]));
        s.colors.push_back(colors[i]);
    }
    // A closed outline may repeat its first point at the end; the wrap already supplies that edge.
    if (closed && s.centre.size() > 2 &&
        (s.centre.back() - s.centre.front()).SqrLength() <= kMinSeparation2) {
        s.centre.pop_back();
        s.halfWidth.pop_back();
        s.colors.pop_back();
    }
    int m = static_cast<int>(s.centre.size());
    if (m < 2 || (closed && m < 3)) return;
    const Vec2* c = s.centre.data();
    float h = feather * 0.5f;

    // Alpha and inset per point: strokes thinner than the fringe fade rather than fatten.
    s.alpha.resize(static_cast<size_t>(m));
    for (int i = 0; i < m; ++i) {
        float w = s.halfWidth[static_cast<size_t>(i)];
        s.alpha[static_cast<size_t>(i)] = w < h ? ThinCoverage(2 * w, feather) : 1.0f;
    }

    // Sides: right side forward, then (for open strokes) end cap, left side backward, start cap, so the
    // stroke lies to the left of travel along the outline.
    s.loop.clear();
    s.loopColors.clear();
    s.loopInset.clear();
    // Each outline point takes its colour, alpha and inset from centre point i, so `loop`,
    // `loopColors` and `loopInset` must grow together.
    auto push = [&](Vec2 p, int i) {
        size_t k = static_cast<size_t>(i);
        s.loop.push_back(p);
        s.loopColors.push_back(Scaled(s.colors[k], s.alpha[k]));
        s.loopInset.push_back(std::min(h, s.halfWidth[k]));
    };
    auto sideMiter = [&](int i) {
        // At the ends of an open stroke the missing direction stays zero, because DirTo would wrap
        // round to the far end of the line.
        Vec2 ein = (i > 0 || closed) ? DirTo(c, m, i, -1) : Vec2{};
        Vec2 eout = (i < m - 1 || closed) ? DirTo(c, m, i, +1) : Vec2{};
        return -Miter(ein, eout); // points to the left of travel
    };
    // Adds only the points strictly between the two sides, whose own end points are already in the
    // outline. The end cap swings from right through forward to left, the start cap from left
    // through backward to right, continuing the direction of travel. The returned count is needed
    // to locate the later vertices.
    auto capPoints = [&](int i, Vec2 forward, bool atEnd) {
        float w = s.halfWidth[static_cast<size_t>(i)];
        int seg = ArcSegments(w, kPi);
        Vec2 left{-forward.y, forward.x};
        for (int k = 1; k < seg; ++k) {
            float phi = kPi * static_cast<float>(k) / static_cast<float>(seg);
            Vec2 off = atEnd ? (left * -std::cos(phi) + forward * std::sin(phi))
                             : (left * std::cos(phi) - forward * std::sin(phi));
            push(c[i] + off * w, i);
        }
        return seg - 1;
    };

    int endCap = 0, startCap = 0;
    for (int i = 0; i < m; ++i) push(c[i] - sideMiter(i) * s.halfWidth[static_cast<size_t>(i)], i);
    // A closed stroke has two separate outlines, each with its own fringe. The left one is walked
    // backwards so that the band again lies to the left of travel and both can use orient +1.
    if (closed) {
        int base = FeatherLoop(dl, s.loop.data(), s.loopColors.data(), s.loopInset.data(), m, h, 1.0f);
        s.loop.clear();
        s.loopColors.clear();
        s.loopInset.clear();
        for (int i = m - 1; i >= 0; --i) push(c[i] + sideMiter(i) * s.halfWidth[static_cast<size_t>(i)], i);
        int baseL = FeatherLoop(dl, s.loop.data(), s.loopColors.data(), s.loopInset.data(), m, h, 1.0f);
        for (int i = 0; i < m; ++i) {
            int j = (i + 1) % m;
            // The left outline is stored in reverse, so point i sits in slot m - 1 - i: with m =
            // 4, right slots 0 and 1 pair with left slots 3 and 2.
            dl.AddQuad(base + 2 * i, base + 2 * j, baseL + 2 * (m - 1 - j), baseL + 2 * (m - 1 - i));
        }
        return;
    }
    Vec2 endDir = DirTo(c, m, m - 1, -1), startDir = DirTo(c, m, 0, +1);
    // The push order fixes the layout: m right points, the end cap, m left points in reverse, then
    // the start cap. `left` and the cap loops compute their indices from it. With m = 3 and butt
    // ends, left(2) is base + 6 and left(0) is base + 10.
    if (cap == LineCap::Round) endCap = capPoints(m - 1, endDir, true);
    for (int i = m - 1; i >= 0; --i) push(c[i] + sideMiter(i) * s.halfWidth[static_cast<size_t>(i)], i);
    if (cap == LineCap::Round) startCap = capPoints(0, startDir, false);
    int total = static_cast<int>(s.loop.size());
    int base = FeatherLoop(dl, s.loop.data(), s.loopColors.data(), s.loopInset.data(), total, h, 1.0f);
    auto right = [&](int i) { return base + 2 * i; };
    auto left = [&](int i) { return base + 2 * (m + endCap + (m - 1 - i)); };
    for (int i = 0; i + 1 < m; ++i) dl.AddQuad(right(i), right(i + 1), left(i + 1), left(i));
    if (cap == LineCap::Round) {
        // Each cap fans from the middle of the strip's inset end, so fan and strip meet on one line.
        auto mid = [&](int a, int b) {
            const SDL_FPoint &p = dl.vertices[static_cast<size_t>(a)].position,
                             &q = dl.vertices[static_cast<size_t>(b)].position;
            return Vec2{(p.x + q.x) * 0.5f, (p.y + q.y) * 0.5f};
        };
        // The fan centres come after the whole outline and have no fringe twin, so they don't
        // disturb the paired indices. Their colour comes from `loopColors`, where thin-stroke
        // fading is already applied; `mid` returns a copy, since adding a vertex may move the
        // vertex storage.
        int ce = dl.AddVertex(mid(right(m - 1), left(m - 1)), s.loopColors[static_cast<size_t>(m - 1)]);
        int prev = right(m - 1);
        for (int k = 0; k < endCap; ++k) {
            int cur = base + 2 * (m + k);
            dl.AddTriangle(ce, prev, cur);
            prev = cur;
        }
        dl.AddTriangle(ce, prev, left(m - 1));
        int cs = dl.AddVertex(mid(right(0), left(0)), s.loopColors[0]);
        prev = left(0);
        for (int k = 0; k < startCap; ++k) {
            // The start cap's points follow both sides and the end cap, and run from left(0) round
            // to right(0).
            int cur = base + 2 * (m + endCap + m + k);
            dl.AddTriangle(cs, prev, cur);
            prev = cur;
        }
        dl.AddTriangle(cs, prev, right(0));
    }
}

void Ring(DrawList& dl, ShapeScratch& s, const Affine& xf, Vec2 centre, float radius, float thickness,
          Color c, float feather) {
    if (radius <= 0 || thickness <= 0 || c.a <= 0) return;
    float smin, smax;
    AxisScales(xf, smin, smax);
    int n = std::max(ArcSegments((radius + thickness / 2) * smax, 2 * kPi), 3);
    // The inputs need buffers of their own: Stroke clears `centre`, `halfWidth`, `colors` and the
    // loop buffers before it reads its arguments, so passing any of those would wipe the input.
    s.strokePts.clear();
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        s.strokePts.push_back(xf.Apply({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)}));
    }
    s.strokeHalfWidth.assign(static_cast<size_t>(n), thickness * 0.5f * MeanScale(xf));
    s.strokeColors.assign(static_cast<size_t>(n), c);
    Stroke(dl, s, s.strokePts.data(), s.strokeHalfWidth.data(), s.strokeColors.data(), n, true, LineCap::Butt,
           feather);
}

void Arc(DrawList& dl, ShapeScratch& s, const Affine& xf, Vec2 centre, float radius, float startDeg,
         float endDeg, float thickness, Color c, LineCap cap, float feather) {
    if (radius <= 0 || thickness <= 0 || c.a <= 0) return;
    float sweep = (endDeg - startDeg) * kDeg2Rad;
    // A full turn or more becomes a closed ring, so there are no ends to meet in a seam and `cap`
    // has no effect. A zero sweep yields two equal points, which Stroke merges and then drops.
    if (std::fabs(sweep) >= 2 * kPi - 1e-4f) {
        Ring(dl, s, xf, centre, radius, thickness, c, feather);
        return;
    }
    float smin, smax;
    AxisScales(xf, smin, smax);
    int seg = ArcSegments(radius * smax, sweep);
    s.local.clear();
    AppendArc(s.local, centre, radius, startDeg * kDeg2Rad, endDeg * kDeg2Rad, seg);
    int n = static_cast<int>(s.local.size());
    s.strokePts.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        s.strokePts[static_cast<size_t>(i)] = xf.Apply(s.local[static_cast<size_t>(i)]);
    s.strokeHalfWidth.assign(static_cast<size_t>(n), thickness * 0.5f * MeanScale(xf));
    s.strokeColors.assign(static_cast<size_t>(n), c);
    Stroke(dl, s, s.strokePts.data(), s.strokeHalfWidth.data(), s.strokeColors.data(), n, false, cap,
           feather);
}

void Polyline(DrawList& dl, ShapeScratch& s, const Affine& xf, const Vec2* pts, int n, float thickness,
              Color c0, Color c1, bool closed, LineCap cap, float feather) {
    if (n < 2 || thickness <= 0) return;
    s.strokePts.resize(static_cast<size_t>(n));
    // Length is measured on screen, after the transform, and needs a first pass because each
    // colour depends on the total. Points at 0, 30 and 100 pixels get 0, 0.3 and 1 of the way from
    // c0 to c1. The closing edge of a closed line isn't counted; along it the colour runs back
    // from c1 to c0.
    float total = 0;
    for (int i = 0; i < n; ++i) {
        s.strokePts[static_cast<size_t>(i)] = xf.Apply(pts[i]);
        if (i > 0)
            total += Distance(s.strokePts[static_cast<size_t>(i)], s.strokePts[static_cast<size_t>(i - 1)]);
    }
    s.strokeHalfWidth.assign(static_cast<size_t>(n), thickness * 0.5f * MeanScale(xf));
    s.strokeColors.resize(static_cast<size_t>(n));
    float run = 0;
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            run += Distance(s.strokePts[static_cast<size_t>(i)], s.strokePts[static_cast<size_t>(i - 1)]);
        // When all points coincide the total is zero, and the test avoids dividing by it.
        s.strokeColors[static_cast<size_t>(i)] = Lerp(c0, c1, total > 0 ? run / total : 0.0f);
    }
    Stroke(dl, s, s.strokePts.data(), s.strokeHalfWidth.data(), s.strokeColors.data(), n, closed, cap,
           feather);
}

// Corners must go round the outline, not zig-zag. There are no fringe twins here, so the vertices
// are consecutive rather than two apart.
void Quad(DrawList& dl, const Affine& xf, const Vec2 (&corners)[4], const Color (&colors)[4]) {
    int base = static_cast<int>(dl.vertices.size());
    for (int i = 0; i < 4; ++i) dl.AddVertex(xf.Apply(corners[i]), ToSdlColor(colors[i]));
    dl.AddQuad(base, base + 1, base + 2, base + 3);
}

} // namespace engine::shapes
