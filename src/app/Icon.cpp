#include "app/Icon.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/draw/Renderer.h"

namespace app {
namespace {

using engine::Color;
using engine::Vec2;

// The meadow's sky and grass, the first bow's wood and the fletching's red.
constexpr Color kSkyTop = Color::Rgb(0x3f8fe0), kSkyBottom = Color::Rgb(0xb4dcff);
constexpr Color kGrass = Color::Rgb(0x6fae62), kGrassDark = Color::Rgb(0x4f8f3a);
constexpr Color kWood = Color::Rgb(0x8b5a2b), kGrip = Color::Rgb(0xd9b382), kShaft = Color::Rgb(0xc8a27a);
constexpr Color kInk = Color::Rgb(0x2a1a0e), kString = Color::Rgb(0xf6f2e6), kSteel = Color::Rgb(0xe3e9f0);
constexpr Color kFletch = Color::Rgb(0xe0483e), kSun = Color::Rgb(0xfff4c2);

constexpr float kEdge = 0.03f, kCorner = 0.21f; // the rounded square, in units of the icon's side

// The rounded square's outline, clockwise in screen space (y down), densely enough to pass for round.
std::vector<Vec2> RoundedSquare(float inset) {
    const float lo = kEdge + inset, hi = 1 - kEdge - inset, r = kCorner - inset;
    const Vec2 centres[4] = {{hi - r, lo + r}, {hi - r, hi - r}, {lo + r, hi - r}, {lo + r, lo + r}};
    std::vector<Vec2> pts;
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= 12; ++i) {
            float a = (-90.0f + 90.0f * c + 90.0f * i / 12) * engine::kDeg2Rad;
            pts.push_back(centres[c] + Vec2{std::cos(a), std::sin(a)} * r);
        }
    return pts;
}

// The part of a convex outline between two heights (Sutherland-Hodgman against each).
std::vector<Vec2> Band(const std::vector<Vec2>& outline, float lo, float hi) {
    auto clip = [](const std::vector<Vec2>& in, float y, bool keepBelow) {
        std::vector<Vec2> out;
        auto inside = [&](Vec2 p) { return keepBelow ? p.y <= y : p.y >= y; };
        for (size_t i = 0; i < in.size(); ++i) {
            Vec2 a = in[i], b = in[(i + 1) % in.size()];
            if (inside(a)) out.push_back(a);
            if (inside(a) != inside(b)) out.push_back(Lerp(a, b, (y - a.y) / (b.y - a.y)));
        }
        return out;
    };
    return clip(clip(outline, lo, false), hi, true);
}

// The convex region inside both the outline and the disc, as a convex outline.
std::vector<Vec2> InsideDisc(const std::vector<Vec2>& outline, Vec2 centre, float radius, Vec2 inner) {
    std::vector<Vec2> pts;
    for (Vec2 p : outline)
        if ((p - centre).Length() <= radius) pts.push_back(p);
    auto insideOutline = [&](Vec2 q) {
        for (size_t i = 0; i < outline.size(); ++i) {
            Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
            if ((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x) < 0) return false;
        }
        return true;
    };
    for (int i = 0; i < 256; ++i) {
        float a = engine::kPi * 2 * i / 256;
        Vec2 q = centre + Vec2{std::cos(a), std::sin(a)} * radius;
        if (insideOutline(q)) pts.push_back(q);
    }
    std::sort(pts.begin(), pts.end(), [&](Vec2 p, Vec2 q) {
        return std::atan2(p.y - inner.y, p.x - inner.x) < std::atan2(q.y - inner.y, q.x - inner.x);
    });
    return pts;
}

void DrawIcon(engine::Renderer& r, float size) {
    const float px = 1.0f / size; // one output pixel, in icon units: thin lines never go below it
    // Small sizes keep only the bow and the arrow, with a lighter outline, or they turn to mud.
    const bool small = size < 32;
    const float outline = small ? 0.7f * px : std::max(0.028f, 1.4f * px);
    const std::vector<Vec2> square = RoundedSquare(0);

    // Sky: the soft-edged square in bands of the gradient's colour (so the rim matches the sky beside
    // it), then the gradient itself just inside the soft rim, hiding the bands' seams.
    auto skyAt = [](float y) {
        return Lerp(kSkyTop, kSkyBottom, std::clamp((y - kEdge) / (1 - 2 * kEdge), 0.0f, 1.0f));
    };
    constexpr int kBands = 8;
    for (int b = 0; b < kBands; ++b) {
        const float lo = kEdge + (1 - 2 * kEdge) * b / kBands,
                    hi = kEdge + (1 - 2 * kEdge) * (b + 1) / kBands;
        r.Polygon(Band(square, b == 0 ? 0 : lo, b == kBands - 1 ? 1 : hi), skyAt((lo + hi) / 2));
    }
    const std::vector<Vec2> inner = RoundedSquare(0.6f * px);
    std::vector<Vec2> fan{{0.5f, 0.5f}};
    fan.insert(fan.end(), inner.begin(), inner.end());
    std::vector<Color> colours;
    for (Vec2 p : fan) colours.push_back(skyAt(p.y));
    std::vector<int> indices;
    for (int i = 1; i < static_cast<int>(fan.size()); ++i)
        indices.insert(indices.end(), {0, i, i + 1 < static_cast<int>(fan.size()) ? i + 1 : 1});
    r.Triangles(fan, colours, indices);
    // The sun, a far hill and the near one, each hill a dome cut by the square.
    if (!small) {
        r.Circle({0.27f, 0.27f}, 0.12f, kSun.WithAlpha(0.95f));
        r.Polygon(InsideDisc(square, {0.95f, 1.55f}, 0.80f, {0.8f, 0.92f}), kGrass);
    }
    r.Polygon(InsideDisc(square, {0.30f, 1.75f}, 0.90f, {0.3f, 0.93f}), kGrassDark);

    // The bow drawn at full stretch, its arrow flying up to the right.
    const Vec2 d = Vec2{1, -1}.Normalized(), n{-d.y, d.x};
    const Vec2 grip{0.58f, 0.45f};
    const float radius = 0.37f, reach = 64.0f;
    const Vec2 centre = grip - d * radius;
    const float aim = std::atan2(d.y, d.x) * engine::kRad2Deg;
    std::vector<Vec2> limb;
    std::vector<float> widths, inkWidths;
    for (int i = 0; i <= 24; ++i) {
        float t = -1 + 2.0f * i / 24;
        float a = (aim + t * reach) * engine::kDeg2Rad;
        limb.push_back(centre + Vec2{std::cos(a), std::sin(a)} * radius);
        float w = std::max(0.030f + 0.055f * (1 - t * t), 1.2f * px);
        widths.push_back(w);
        inkWidths.push_back(w + outline);
    }
    const Vec2 nock = grip - d * 0.47f;
    const Vec2 tips[2] = {limb.front(), limb.back()};
    const Vec2 string[3] = {tips[0], nock, tips[1]};
    r.Polyline(string, std::max(0.018f, 0.9f * px), kString, false, engine::LineCap::Round);

    const Vec2 tail = nock - d * 0.02f, headBase = grip + d * 0.17f, point = headBase + d * 0.14f;
    const float shaft = std::max(0.034f, 1.1f * px), ink = outline;
    // Fletching under the shaft, one vane either side.
    for (float side : {1.0f, -1.0f}) {
        const Vec2 vane[4] = {tail + d * 0.17f, tail + d * 0.05f + n * (0.075f * side),
                              tail - d * 0.02f + n * (0.075f * side), tail + d * 0.01f};
        r.Polygon(vane, kFletch);
    }
    r.Capsule(tail, headBase, shaft + ink, kInk);
    r.Capsule(tail, headBase, shaft, kShaft);

    const std::vector<Color> inkColours(limb.size(), kInk), woodColours(limb.size(), kWood);
    r.Stroke(limb, inkWidths, inkColours, engine::LineCap::Round);
    r.Stroke(limb, widths, woodColours, engine::LineCap::Round);
    r.Capsule(grip - n * 0.055f, grip + n * 0.055f, std::max(0.07f, 1.5f * px), kGrip);

    const Vec2 head[3] = {point, headBase + n * 0.075f, headBase - n * 0.075f};
    const Vec2 headInk[3] = {point + d * (ink * 0.9f), headBase + n * (0.075f + ink) - d * (ink * 0.5f),
                             headBase - n * (0.075f + ink) - d * (ink * 0.5f)};
    r.Polygon(headInk, kInk);
    r.Polygon(head, kSteel);
}

} // namespace

engine::Image RenderIcon(int size) {
    if (size < 16 || size > 1024) return {};
    auto r = engine::Renderer::CreateOffscreen(size, size);
    if (!r) return {};
    r->Clear({0, 0, 0, 0});
    r->UseScreenSpace();
    r->SetTransform({static_cast<float>(size), 0, 0, static_cast<float>(size), 0, 0});
    DrawIcon(*r, static_cast<float>(size));
    r->Flush();
    SDL_Surface* s = r->surface();
    engine::Image img(size, size, engine::Image::Format::RGBA);
    if (SDL_ConvertPixels(size, size, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGBA32,
                          img.pixels().data(), img.pitch()) != 0)
        return {};
    // Blending onto transparent black leaves colour premultiplied by coverage; icons are stored plain.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* p = img.At(x, y);
            if (p[3] == 0 || p[3] == 255) continue;
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<uint8_t>(std::min(255, (p[c] * 255 + p[3] / 2) / p[3]));
        }
    return img;
}

bool SetWindowIcon(SDL_Window* window) {
    // Title bars show 16 to 32 pixels; docks and switchers scale this down well enough.
    engine::Image img = RenderIcon(64);
    SDL_Surface* s = img.empty()
                         ? nullptr
                         : SDL_CreateRGBSurfaceWithFormatFrom(img.pixels().data(), img.width(), img.height(),
                                                              32, img.pitch(), SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        engine::LogWarning("cannot make the window's icon");
        return false;
    }
    SDL_SetWindowIcon(window, s); // SDL keeps its own copy
    SDL_FreeSurface(s);
    return true;
}

} // namespace app
