/*
 * Draws a list of coloured triangles into a 32-bit SDL surface on the CPU, blending each over what
 * is already there. RasterizeTriangles narrows the clip to the surface, reads the channel shifts
 * from the pixel format and passes each valid index triple on. RasterTriangle then sorts the
 * corners by y, finds the covered pixels of each row and fills them with one colour or an
 * interpolated one. A pixel belongs to a triangle when its centre does, with the left and top
 * limits included and the right and bottom ones excluded.
 */
#include "engine/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

struct Channels {
    int rs, gs, bs, as;
    uint32_t amask;
};

// Divides by 255 with rounding and no division, for x up to 255 * 255. For 255 * 128 = 32640, x +
// 128 is 32768, and (32768 + 128) >> 8 gives 128.
inline uint32_t Div255(uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// A format without alpha has amask 0, which drops the alpha bits here.
inline uint32_t Pack(const Channels& f, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return (r << f.rs) | (g << f.gs) | (b << f.bs) | ((a << f.as) & f.amask);
}

inline uint32_t BlendPixel(const Channels& f, uint32_t d, uint32_t pr, uint32_t pg, uint32_t pb, uint32_t a) {
    // pr/pg/pb are the source channels already multiplied by a.
    uint32_t ia = 255 - a;
    // The sum stays within 255 * a + 255 * ia = 65025, the range Div255 needs.
    uint32_t r = Div255(pr + ((d >> f.rs) & 255) * ia);
    uint32_t g = Div255(pg + ((d >> f.gs) & 255) * ia);
    uint32_t b = Div255(pb + ((d >> f.bs) & 255) * ia);
    // Without an alpha channel the shift is 0 and this picks up colour bits; Pack masks the result
    // away.
    uint32_t da = (d >> f.as) & 255;
    uint32_t na = a + Div255(da * ia);
    return Pack(f, r, g, b, na);
}

void SpanConst(const Channels& f, uint32_t* row, int x0, int x1, SDL_Color c) {
    if (c.a == 0) return;
    if (c.a == 255) {
        std::fill(row + x0, row + x1, Pack(f, c.r, c.g, c.b, 255));
        return;
    }
    // Multiplied once for the whole span, since the colour and alpha are the same at each pixel.
    uint32_t pr = c.r * uint32_t{c.a}, pg = c.g * uint32_t{c.a}, pb = c.b * uint32_t{c.a};
    for (int x = x0; x < x1; ++x) row[x] = BlendPixel(f, row[x], pr, pg, pb, c.a);
}

struct Plane {
    float c0 = 0, dx = 0, dy = 0; // value at vertex 0, and its change per pixel in x and y
};

// ox is the x of vertex 0, but oy is already the distance from vertex 0 down to the row's centre.
void SpanVarying(const Channels& f, uint32_t* row, int x0, int x1, const Plane (&pl)[4], float ox, float oy) {
    int n = x1 - x0;
    int32_t v[4], inc[4];
    for (int k = 0; k < 4; ++k) {
        float start = pl[k].c0 + pl[k].dx * (static_cast<float>(x0) + 0.5f - ox) + pl[k].dy * oy;
        // The value at the centre of the last pixel, which is n - 1 steps from the first.
        float end = start + pl[k].dx * static_cast<float>(n - 1);
        // With both ends held to 0..255, the steps between them stay in range too, so no channel
        // can spill into its neighbour in Pack.
        start = Clamp(start, 0.0f, 255.0f);
        end = Clamp(end, 0.0f, 255.0f);
        // 16.16 fixed point, so the loop only adds integers. Going from 0 to 255 over 4 pixels
        // steps by 85 * 65536 and yields 0, 85, 170, 255.
        v[k] = static_cast<int32_t>(start * 65536.0f);
        inc[k] = n > 1 ? static_cast<int32_t>((end - start) * 65536.0f / static_cast<float>(n - 1)) : 0;
    }
    for (int x = x0; x < x1; ++x) {
        // Adding half of 65536 before the shift rounds to the nearest integer.
        uint32_t a = static_cast<uint32_t>(v[3] + 32768) >> 16;
        if (a >= 255) {
            row[x] = Pack(f, static_cast<uint32_t>(v[0] + 32768) >> 16, static_cast<uint32_t>(v[1] + 32768) >> 16,
                          static_cast<uint32_t>(v[2] + 32768) >> 16, 255);
        } else if (a > 0) {
            uint32_t r = static_cast<uint32_t>(v[0] + 32768) >> 16;
            uint32_t g = static_cast<uint32_t>(v[1] + 32768) >> 16;
            uint32_t b = static_cast<uint32_t>(v[2] + 32768) >> 16;
            row[x] = BlendPixel(f, row[x], r * a, g * a, b * a, a);
        }
        for (int k = 0; k < 4; ++k) v[k] += inc[k];
    }
}

inline bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

struct Edge {
    float x0, y0, slope;
    float At(float y) const { return x0 + (y - y0) * slope; }
};
// Edges are always built from the vertex with the smaller y, so two triangles sharing an edge compute
// exactly the same crossings and split its pixels without overlap.
inline Edge MakeEdge(const SDL_FPoint& p, const SDL_FPoint& q) { return {p.x, p.y, (q.x - p.x) / (q.y - p.y)}; }

void RasterTriangle(const Channels& f, SDL_Surface* s, const SDL_Rect& clip, const SDL_Vertex* tri[3]) {
    // The pointers are sorted in a copy, leaving the caller's array alone. Either winding is
    // drawn, as the sign of the area cancels out in the planes.
    const SDL_Vertex* v[3] = {tri[0], tri[1], tri[2]};
    if (v[1]->position.y < v[0]->position.y) std::swap(v[0], v[1]);
    if (v[2]->position.y < v[1]->position.y) std::swap(v[1], v[2]);
    if (v[1]->position.y < v[0]->position.y) std::swap(v[0], v[1]);
    const SDL_FPoint &p0 = v[0]->position, &p1 = v[1]->position, &p2 = v[2]->position;
    for (const SDL_FPoint* p : {&p0, &p1, &p2})
        if (!std::isfinite(p->x) || !std::isfinite(p->y)) return;
    // Twice the signed area, and the divisor for the colour planes. Rejecting tiny values also
    // removes triangles without height, so longEdge never divides by zero.
    float area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
    if (std::fabs(area) < 1e-6f) return;

    float clipTop = static_cast<float>(clip.y), clipBottom = static_cast<float>(clip.y + clip.h);
    // Rows whose centre lies in [p0.y, p2.y): from 2.5 to 4.5 that is rows 2 and 3. Clamping comes
    // before the cast because a far-off coordinate would not fit an int.
    int yBegin = static_cast<int>(std::ceil(Clamp(p0.y - 0.5f, clipTop, clipBottom)));
    int yEnd = static_cast<int>(std::ceil(Clamp(p2.y - 0.5f, clipTop, clipBottom)));
    if (yBegin >= yEnd) return;

    bool uniform = SameColor(v[0]->color, v[1]->color) && SameColor(v[1]->color, v[2]->color);
    if (uniform && v[0]->color.a == 0) return;
    Plane pl[4] = {};
    bool rowConstant = true;
    if (!uniform) {
        float inv = 1.0f / area;
        // Solves for the plane through one channel's three corner values. With corners (0,0),
        // (10,0), (0,10) and values 0, 255, 0 the area is 100, dx is 25.5 and dy is 0.
        auto plane = [&](float c0, float c1, float c2) {
            Plane p;
            p.c0 = c0;
            p.dx = ((c1 - c0) * (p2.y - p0.y) - (c2 - c0) * (p1.y - p0.y)) * inv;
            p.dy = ((c2 - c0) * (p1.x - p0.x) - (c1 - c0) * (p2.x - p0.x)) * inv;
            return p;
        };
        const SDL_Color &c0 = v[0]->color, &c1 = v[1]->color, &c2 = v[2]->color;
        pl[0] = plane(c0.r, c1.r, c2.r);
        pl[1] = plane(c0.g, c1.g, c2.g);
        pl[2] = plane(c0.b, c1.b, c2.b);
        pl[3] = plane(c0.a, c1.a, c2.a);
        // A purely vertical gradient has one colour per row, so the cheaper SpanConst can fill it.
        for (auto& p : pl) rowConstant = rowConstant && std::fabs(p.dx) < 1e-5f;
    }

    Edge longEdge = MakeEdge(p0, p2);
    // A flat side gets no edge, since MakeEdge would divide by zero. The row test against p1.y
    // then always picks the other one.
    bool hasTop = p1.y > p0.y, hasBottom = p2.y > p1.y;
    Edge top = hasTop ? MakeEdge(p0, p1) : Edge{}, bottom = hasBottom ? MakeEdge(p1, p2) : Edge{};
    float clipLeft = static_cast<float>(clip.x), clipRight = static_cast<float>(clip.x + clip.w);
    auto* pixels = static_cast<uint8_t*>(s->pixels);
    for (int y = yBegin; y < yEnd; ++y) {
        float yc = static_cast<float>(y) + 0.5f;
        float xa = longEdge.At(yc);
        float xb = yc < p1.y ? top.At(yc) : bottom.At(yc);
        // The middle vertex may lie on either side of the long edge, so left and right are settled
        // per row.
        float xl = std::min(xa, xb), xr = std::max(xa, xb);
        int x0 = static_cast<int>(std::ceil(Clamp(xl - 0.5f, clipLeft, clipRight)));
        int x1 = static_cast<int>(std::ceil(Clamp(xr - 0.5f, clipLeft, clipRight)));
        if (x0 >= x1) continue;
        auto* row = reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * s->pitch);
        if (uniform) {
            SpanConst(f, row, x0, x1, v[0]->color);
        } else if (rowConstant) {
            float dy = yc - p0.y;
            auto at = [&](const Plane& p) {
                return static_cast<Uint8>(Clamp(p.c0 + p.dx * (static_cast<float>(x0) + 0.5f - p0.x) + p.dy * dy,
                                                0.0f, 255.0f) + 0.5f);
            };
            SpanConst(f, row, x0, x1, SDL_Color{at(pl[0]), at(pl[1]), at(pl[2]), at(pl[3])});
        } else {
            SpanVarying(f, row, x0, x1, pl, p0.x, yc - p0.y);
        }
    }
}

} // namespace

void RasterizeTriangles(SDL_Surface* surface, const SDL_Rect& clip, const DrawList& list) {
    if (!surface || surface->format->BytesPerPixel != 4 || list.empty()) return;
    SDL_Rect bounds{0, 0, surface->w, surface->h}, c;
    if (!SDL_IntersectRect(&bounds, &clip, &c)) return;
    const SDL_PixelFormat* pf = surface->format;
    Channels f{pf->Rshift, pf->Gshift, pf->Bshift, pf->Amask ? pf->Ashift : 0, pf->Amask};
    bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
    const int nv = static_cast<int>(list.vertices.size());
    // A trailing incomplete triple is ignored: 7 indices draw two triangles. A triple with an
    // index out of range is skipped and the rest still drawn.
    for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        int a = list.indices[i], b = list.indices[i + 1], d = list.indices[i + 2];
        if (a < 0 || b < 0 || d < 0 || a >= nv || b >= nv || d >= nv) continue;
        const SDL_Vertex* tri[3] = {&list.vertices[static_cast<size_t>(a)], &list.vertices[static_cast<size_t>(b)],
                                    &list.vertices[static_cast<size_t>(d)]};
        RasterTriangle(f, surface, c, tri);
    }
    if (locked) SDL_UnlockSurface(surface);
}

} // namespace engine
