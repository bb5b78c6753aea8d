#include "engine/draw/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// Bit positions of the surface's channels. An amask of 0 means no alpha channel, and Pack then
// drops the alpha bits.
struct Channels {
    int rs, gs, bs, as;
    uint32_t amask;
};

inline uint32_t Pack(const Channels& f, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return (r << f.rs) | (g << f.gs) | (b << f.bs) | ((a << f.as) & f.amask);
}

// Source-over on a whole 32-bit pixel, two channels per multiply (each in a 16-bit lane). The source
// comes premultiplied by its alpha a, with its alpha byte set to 255 so that the same sum yields
// a + dstA * (1 - a). Every lane stays below 65536, so no carry crosses into its neighbour.
struct PremulSource {
    // The lanes follow byte positions, not colours: rb holds bytes 0 and 2, ag bytes 1 and 3,
    // whichever channels the surface keeps there. ia is 255 - a.
    uint32_t rb, ag, ia;
};
inline PremulSource Premultiply(uint32_t packedOpaque, uint32_t a) {
    return {(packedOpaque & 0x00ff00ffu) * a, ((packedOpaque >> 8) & 0x00ff00ffu) * a, 255 - a};
}
inline uint32_t Div255Lanes(uint32_t x) {
    // Rounded division by 255 in both lanes without a divide. For 128 * 255 = 32640, t is 32768,
    // and (32768 + 128) >> 8 gives 128. The largest input, 65025, reaches only 65407 on the way.
    uint32_t t = x + 0x00800080u;
    return ((t + ((t >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}
// Destination 100 under source 200 at alpha 128: 100 * 127 + 200 * 128 = 38300, which divides to
// 150.
inline uint32_t BlendPixel(uint32_t d, const PremulSource& s) {
    uint32_t rb = Div255Lanes((d & 0x00ff00ffu) * s.ia + s.rb);
    uint32_t ag = Div255Lanes(((d >> 8) & 0x00ff00ffu) * s.ia + s.ag);
    return rb | (ag << 8);
}

// Ceiling for values already clamped to the surface's range; std::ceil is a library call on the
// baseline x86-64 target, and this runs several times per row.
inline int CeilToInt(float v) {
    int i = static_cast<int>(v);
    return i + (v > static_cast<float>(i) ? 1 : 0);
}

void FillSpan(uint32_t* row, int x0, int x1, uint32_t value) {
#if defined(__SSE2__)
    // Long runs (backdrops) bypass the cache: nothing reads them back before the next shapes land.
    if (x1 - x0 >= 256) {
        // Streaming stores need a 16-byte aligned address, so single pixels are written up to the
        // first boundary and again for the tail. These stores are weakly ordered, which is why
        // RasterizeTriangles ends with a fence.
        uint32_t* p = row + x0;
        uint32_t* end = row + x1;
        while ((reinterpret_cast<uintptr_t>(p) & 15) != 0) *p++ = value;
        const __m128i v = _mm_set1_epi32(static_cast<int>(value));
        for (; p + 4 <= end; p += 4) _mm_stream_si128(reinterpret_cast<__m128i*>(p), v);
        while (p < end) *p++ = value;
        return;
    }
#endif
    std::fill(row + x0, row + x1, value);
}

// Fills [x0, x1) with one straight-alpha colour: alpha 0 leaves the row alone, 255 overwrites
// without reading it, and anything between blends.
void SpanConst(const Channels& f, uint32_t* row, int x0, int x1, SDL_Color c) {
    if (c.a == 0) return;
    uint32_t opaque = Pack(f, c.r, c.g, c.b, 255);
    if (c.a == 255) {
        FillSpan(row, x0, x1, opaque);
        return;
    }
    PremulSource src = Premultiply(opaque, c.a);
    int x = x0;
#if defined(__SSE2__)
    // Four pixels at a time in 16-bit lanes; the same arithmetic as BlendPixel.
    const __m128i zero = _mm_setzero_si128();
    const __m128i ia = _mm_set1_epi16(static_cast<short>(src.ia));
    const __m128i bias = _mm_set1_epi16(128);
    // The source premultiplied per channel, laid out like two unpacked pixels.
    const __m128i s8 = _mm_set1_epi32(static_cast<int>(opaque));
    // mullo keeps the low 16 bits, enough for 255 * 255 = 65025. Such lanes look negative as
    // signed values, so the shifts in blend must stay logical.
    const __m128i sLane =
        _mm_mullo_epi16(_mm_unpacklo_epi8(s8, zero), _mm_set1_epi16(static_cast<short>(c.a)));
    auto blend = [&](__m128i d16) {
        __m128i t = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(d16, ia), sLane), bias);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    for (; x + 4 <= x1; x += 4) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        __m128i lo = blend(_mm_unpacklo_epi8(d, zero)), hi = blend(_mm_unpackhi_epi8(d, zero));
        // packus reads its lanes as signed and saturates; after the division they are at most 255,
        // so they pack unchanged.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(lo, hi));
    }
#endif
    // The last one to three pixels, or the whole span without SSE2.
    for (; x < x1; ++x) row[x] = BlendPixel(row[x], src);
}

struct Plane {
    float c0 = 0, dx = 0, dy = 0; // value at vertex 0, and its change per pixel in x and y
};

// The span's colours are laid out over [sx0, sx1) whatever part of it is written ([wx0, wx1)), so a
// region drawn again alone gets exactly the pixels a whole frame would.
void SpanVarying(const Channels& f, uint32_t* row, int sx0, int sx1, int wx0, int wx1, const Plane (&pl)[4],
                 float ox, float oy) {
    int n = sx1 - sx0;
    int32_t v[4], inc[4];
    for (int k = 0; k < 4; ++k) {
        float start = pl[k].c0 + pl[k].dx * (static_cast<float>(sx0) + 0.5f - ox) + pl[k].dy * oy;
        float end = start + pl[k].dx * static_cast<float>(n - 1);
        start = Clamp(start, 0.0f, 255.0f);
        end = Clamp(end, 0.0f, 255.0f);
        v[k] = static_cast<int32_t>(start * 65536.0f);
        inc[k] = n > 1 ? static_cast<int32_t>((end - start) * 65536.0f / static_cast<float>(n - 1)) : 0;
        v[k] = static_cast<int32_t>(v[k] + static_cast<int64_t>(inc[k]) * (wx0 - sx0));
    }
    for (int x = wx0; x < wx1; ++x) {
        uint32_t a = static_cast<uint32_t>(v[3] + 32768) >> 16;
        if (a > 0) {
            uint32_t opaque =
                Pack(f, static_cast<uint32_t>(v[0] + 32768) >> 16, static_cast<uint32_t>(v[1] + 32768) >> 16,
                     static_cast<uint32_t>(v[2] + 32768) >> 16, 255);
            row[x] = a >= 255 ? opaque : BlendPixel(row[x], Premultiply(opaque, a));
        }
        for (int k = 0; k < 4; ++k) v[k] += inc[k];
    }
}

inline bool SameColor(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

struct Edge {
    float x0, y0, slope;
    float At(float y) const { return x0 + (y - y0) * slope; }
};
// Edges are always built from the vertex with the smaller y, so two triangles sharing an edge compute
// exactly the same crossings and split its pixels without overlap.
inline Edge MakeEdge(const SDL_FPoint& p, const SDL_FPoint& q) {
    // Divides by the height, so a horizontal edge must not get here; RasterTriangle checks the two
    // short edges, and a non-zero area guarantees the long one.
    return {p.x, p.y, (q.x - p.x) / (q.y - p.y)};
}

void RasterTriangle(const Channels& f, SDL_Surface* s, const SDL_Rect& clip, const SDL_Rect& limit,
                    const SDL_Vertex* tri[3]) {
    const SDL_Vertex* v[3] = {tri[0], tri[1], tri[2]};
    if (v[1]->position.y < v[0]->position.y) std::swap(v[0], v[1]);
    if (v[2]->position.y < v[1]->position.y) std::swap(v[1], v[2]);
    if (v[1]->position.y < v[0]->position.y) std::swap(v[0], v[1]);
    const SDL_FPoint &p0 = v[0]->position, &p1 = v[1]->position, &p2 = v[2]->position;
    for (const SDL_FPoint* p : {&p0, &p1, &p2})
        if (!std::isfinite(p->x) || !std::isfinite(p->y)) return;
    float area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
    if (std::fabs(area) < 1e-6f) return;
    // Wholly left or right of what may be written (a damaged region beside it): no row can land.
    if (std::max({p0.x, p1.x, p2.x}) + 0.5f < static_cast<float>(limit.x) ||
        std::min({p0.x, p1.x, p2.x}) - 0.5f > static_cast<float>(limit.x + limit.w))
        return;

    float clipTop = static_cast<float>(clip.y), clipBottom = static_cast<float>(clip.y + clip.h);
    int yBegin = std::max(CeilToInt(Clamp(p0.y - 0.5f, clipTop, clipBottom)), limit.y);
    int yEnd = std::min(CeilToInt(Clamp(p2.y - 0.5f, clipTop, clipBottom)), limit.y + limit.h);
    if (yBegin >= yEnd) return;

    bool uniform = SameColor(v[0]->color, v[1]->color) && SameColor(v[1]->color, v[2]->color);
    if (uniform && v[0]->color.a == 0) return;
    Plane pl[4] = {};
    bool rowConstant = true;
    if (!uniform) {
        float inv = 1.0f / area;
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
        for (auto& p : pl) rowConstant = rowConstant && std::fabs(p.dx) < 1e-5f;
    }

    Edge longEdge = MakeEdge(p0, p2);
    bool hasTop = p1.y > p0.y, hasBottom = p2.y > p1.y;
    Edge top = hasTop ? MakeEdge(p0, p1) : Edge{}, bottom = hasBottom ? MakeEdge(p1, p2) : Edge{};
    float clipLeft = static_cast<float>(clip.x), clipRight = static_cast<float>(clip.x + clip.w);
    auto* pixels = static_cast<uint8_t*>(s->pixels);
    for (int y = yBegin; y < yEnd; ++y) {
        float yc = static_cast<float>(y) + 0.5f;
        float xa = longEdge.At(yc);
        float xb = yc < p1.y ? top.At(yc) : bottom.At(yc);
        float xl = std::min(xa, xb), xr = std::max(xa, xb);
        int sx0 = CeilToInt(Clamp(xl - 0.5f, clipLeft, clipRight));
        int sx1 = CeilToInt(Clamp(xr - 0.5f, clipLeft, clipRight));
        int x0 = std::max(sx0, limit.x), x1 = std::min(sx1, limit.x + limit.w);
        if (x0 >= x1) continue;
        auto* row = reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * s->pitch);
        if (uniform) {
            SpanConst(f, row, x0, x1, v[0]->color);
        } else if (rowConstant) {
            float dy = yc - p0.y;
            auto at = [&](const Plane& p) {
                return static_cast<Uint8>(
                    Clamp(p.c0 + p.dx * (static_cast<float>(sx0) + 0.5f - p0.x) + p.dy * dy, 0.0f, 255.0f) +
                    0.5f);
            };
            SpanConst(f, row, x0, x1, SDL_Color{at(pl[0]), at(pl[1]), at(pl[2]), at(pl[3])});
        } else {
            SpanVarying(f, row, sx0, sx1, x0, x1, pl, p0.x, yc - p0.y);
        }
    }
}

} // namespace

void RasterizeTriangles(SDL_Surface* surface, const SDL_Rect& clip, const DrawList& list) {
    RasterizeTriangles(surface, clip, clip, list.vertices.data(), static_cast<int>(list.vertices.size()),
                       list.indices.data(), static_cast<int>(list.indices.size()));
}

void RasterizeTriangles(SDL_Surface* surface, const SDL_Rect& clip, const SDL_Rect& limit,
                        const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount) {
    if (!surface || surface->format->BytesPerPixel != 4 || indexCount < 3) return;
    SDL_Rect bounds{0, 0, surface->w, surface->h}, c, l;
    if (!SDL_IntersectRect(&bounds, &clip, &c) || !SDL_IntersectRect(&c, &limit, &l)) return;
    const SDL_PixelFormat* pf = surface->format;
    Channels f{pf->Rshift, pf->Gshift, pf->Bshift, pf->Amask ? pf->Ashift : 0, pf->Amask};
    bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
    const int nv = vertexCount;
    const float left = static_cast<float>(l.x), right = static_cast<float>(l.x + l.w);
    const float top = static_cast<float>(l.y), bottom = static_cast<float>(l.y + l.h);
    for (int i = 0; i + 2 < indexCount; i += 3) {
        int a = indices[i], b = indices[i + 1], d = indices[i + 2];
        if (a < 0 || b < 0 || d < 0 || a >= nv || b >= nv || d >= nv) continue;
        const SDL_Vertex* tri[3] = {&vertices[a], &vertices[b], &vertices[d]};
        // A damaged region is often a small part of an item: most of its triangles miss it, and
        // this is far cheaper than the setup RasterTriangle would do before finding no row.
        const SDL_FPoint &p = tri[0]->position, &q = tri[1]->position, &r = tri[2]->position;
        if (std::max({p.y, q.y, r.y}) + 0.5f < top || std::min({p.y, q.y, r.y}) - 0.5f > bottom ||
            std::max({p.x, q.x, r.x}) + 0.5f < left || std::min({p.x, q.x, r.x}) - 0.5f > right)
            continue;
        RasterTriangle(f, surface, c, l, tri);
    }
#if defined(__SSE2__)
    _mm_sfence(); // make the streamed stores visible before anyone reads the surface
#endif
    if (locked) SDL_UnlockSurface(surface);
}

} // namespace engine
