#pragma once
// Tessellation of the vector shapes into triangles with soft edges. Every outline gets a one-pixel
// fringe in screen space: the solid part stops half a pixel inside the true edge and the fringe fades
// to alpha 0 half a pixel outside it, so the 50% contour sits on the edge whatever the zoom. Shapes
// are built in their local space, taken to screen pixels by `xf` and feathered there, so scale,
// rotation and mirroring all keep the fringe one pixel wide.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/draw/DrawList.h"

namespace engine {

enum class LineCap : uint8_t { Butt, Round };

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), w(w_), h(h_) {}
    static constexpr Rect Centered(Vec2 c, Vec2 size) {
        return {c.x - size.x / 2, c.y - size.y / 2, size.x, size.y};
    }
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + w, y + h}; }
    constexpr Vec2 center() const { return {x + w / 2, y + h / 2}; }
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    constexpr bool operator==(const Rect&) const = default;
};

// The axis-aligned bounds of `r` carried through `m` (rotated or mirrored rects included).
inline Rect TransformedBounds(const Affine& m, Rect r) {
    const Vec2 pts[4] = {m.Apply(r.min()), m.Apply({r.x + r.w, r.y}), m.Apply(r.max()),
                         m.Apply({r.x, r.y + r.h})};
    Vec2 lo = pts[0], hi = pts[0];
    for (const Vec2& q : pts) {
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Buffers reused from shape to shape so that steady drawing allocates nothing.
struct ShapeScratch {
    std::vector<Vec2> local;
    std::vector<Vec2> centre;
    std::vector<float> halfWidth;
    std::vector<Color> colors;
    std::vector<float> alpha;
    std::vector<Vec2> loop;
    std::vector<SDL_Color> loopColors;
    std::vector<float> loopInset;
    std::vector<Vec2> strokePts; // inputs the built-in strokes hand to Stroke
    std::vector<float> strokeHalfWidth;
    std::vector<Color> strokeColors;
};

namespace shapes {

// Segments for a circular sweep of `sweepRad` radians at `radiusPx` screen pixels, keeping the chord
// within an eighth of a pixel of the curve.
int ArcSegments(float radiusPx, float sweepRad);
// Smallest and largest stretch of a unit vector under m's linear part.
void AxisScales(const Affine& m, float& smin, float& smax);
// Alpha factor for a stroke or blob thinner than the fringe: keeps the ink roughly proportional to
// the real width instead of drawing every hairline a full pixel wide.
float ThinCoverage(float widthPx, float feather);

// Closed convex polygon in local space (either winding).
void Convex(DrawList& dl, ShapeScratch& s, const Affine& xf, const Vec2* pts, int n, Color c, float feather);
void Circle(DrawList& dl, ShapeScratch& s, const Affine& xf, Vec2 centre, float radius, Color c,
            float feather);
// A segment with round ends, `radius` being half its thickness.
void Capsule(DrawList& dl, ShapeScratch& s, const Affine& xf, Vec2 a, Vec2 b, float radius, Color c,
             float feather);
void RoundedRect(DrawList& dl, ShapeScratch& s, const Affine& xf, Rect r, float cornerRadius, Color c,
                 float feather);
// A band of `thickness` centred on a circle of `radius`.
void Ring(DrawList& dl, ShapeScratch& s, const Affine& xf, Vec2 centre, float radius, float thickness,
          Color c, float feather);
// A band centred on the circle of `radius` from startDeg to endDeg (counter-clockwise in local space).
void Arc(DrawList& dl, ShapeScratch& s, const Affine& xf, Vec2 centre, float radius, float startDeg,
         float endDeg, float thickness, Color c, LineCap cap, float feather);
// A polyline of constant thickness whose colour runs from c0 to c1 along its length.
void Polyline(DrawList& dl, ShapeScratch& s, const Affine& xf, const Vec2* pts, int n, float thickness,
              Color c0, Color c1, bool closed, LineCap cap, float feather);
// A stroke already in screen pixels, with a half width and a colour per point (trails).
void Stroke(DrawList& dl, ShapeScratch& s, const Vec2* screenPts, const float* halfWidthPx,
            const Color* colors, int n, bool closed, LineCap cap, float feather);
// Four corners with a colour each, hard edged (backdrops reach the screen's edges).
void Quad(DrawList& dl, const Affine& xf, const Vec2 (&corners)[4], const Color (&colors)[4]);

} // namespace shapes
} // namespace engine
