/*
 * Paints one scenery in two passes: sky and sun from the backdrop itself, then hills, trees and
 * ground from a child made in Awake. The child reads the scenery through its pointer back at each
 * draw, so changing sprite changes both passes together. No picture state is kept between frames:
 * hills come from a formula and trees from a generator seeded afresh for each draw.
 */
#include "game/presentation/Backdrop.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace game {

using engine::Color;
using engine::Vec2;

// Two sines whose weights add up to 1, so the height stays within baseY plus or minus amplitude.
// The 2.13 ratio keeps the outline from repeating at every wavelength, which must not be zero.
float Backdrop::HillY(const HillLayer& h, float x) {
    constexpr float kTau = 6.2831853f;
    float u = kTau * x / h.wavelength + h.phase;
    return h.baseY + h.amplitude * (0.62f * std::sin(u) + 0.38f * std::sin(2.13f * u + 1.7f * h.phase));
}

namespace {

// A deterministic scatter of trees, the same every frame for one scenery.
struct TreeRng {
    uint32_t s;
    // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result runs from 0 up
    // to just below 1.
    float Next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
};

void DrawTree(engine::Renderer& r, const SceneryDef& s, Vec2 base, float height) {
    float trunkH = height * 0.28f;
    r.Capsule(base, {base.x, base.y + trunkH}, height * 0.09f, s.trunkColor);
    if (s.treesSnowy) {
        // A pine: three stacked tiers, each capped with snow.
        for (int tier = 0; tier < 3; ++tier) {
            // Half-widths shrink from 0.42 to 0.32 to 0.22 of the height. Tiers start 0.24 apart
            // but stand 0.38 tall, so each overlaps the one below.
            float w = height * (0.42f - 0.1f * static_cast<float>(tier));
            float y0 = base.y + trunkH * 0.7f + height * 0.24f * static_cast<float>(tier);
            float y1 = y0 + height * 0.38f;
            const Vec2 tri[3] = {{base.x - w, y0}, {base.x + w, y0}, {base.x, y1}};
            r.Polygon(tri, s.treeColor);
            const Vec2 cap[3] = {{base.x - w * 0.35f, y1 - (y1 - y0) * 0.35f},
                                 {base.x + w * 0.35f, y1 - (y1 - y0) * 0.35f},
                                 {base.x, y1}};
            r.Polygon(cap, s.treeSnow);
        }
    } else {
        float crown = height * 0.3f;
        Vec2 c{base.x, base.y + trunkH + crown * 0.8f};
        r.Circle({c.x - crown * 0.55f, c.y - crown * 0.2f}, crown * 0.72f, s.treeColor);
        r.Circle({c.x + crown * 0.55f, c.y - crown * 0.15f}, crown * 0.7f, s.treeColor);
        r.Circle({c.x, c.y + crown * 0.35f}, crown * 0.85f, s.treeColor);
        Color light = engine::Lerp(s.treeColor, Color{1, 1, 1, 1}, 0.12f);
        r.Circle({c.x - crown * 0.2f, c.y + crown * 0.55f}, crown * 0.35f, light);
    }
}

} // namespace

namespace {
struct ViewBounds {
    float left, right, bottom, top;
};
// Half a unit beyond the view on each side, so shapes cut at these bounds end out of sight.
ViewBounds Bounds(engine::Renderer& r) {
    const engine::CameraView& view = r.camera();
    float halfW = view.halfWidth() + 0.5f, halfH = view.orthographicSize + 0.5f;
    return {view.position.x - halfW, view.position.x + halfW, view.position.y - halfH,
            view.position.y + halfH};
}
} // namespace

void Backdrop::Awake() {
    if (transform()->Find("land")) return;
    engine::GameObject* land = world()->CreateObject("land", transform());
    land->AddComponent<BackdropLand>()->sky = this;
}

void Backdrop::Render(engine::Renderer& r) {
    if (!sprite) return;
    const SceneryDef& s = *sprite;
    auto [left, right, bottom, top] = Bounds(r);
    // Down to the ground line only: the ground covers the rest, and every pixel filled twice is
    // time on the software renderer.
    float horizon = std::max(bottom, s.groundY - 0.1f);
    r.GradientRect({left, horizon, right - left, top - horizon}, s.skyBottom, s.skyTop);

    // The sun with a soft glow of a few fading rings.
    for (int i = 4; i >= 1; --i) {
        // Largest and faintest first: i = 4 gives 2.8 times the sun's radius at alpha 0.07, i = 1
        // gives 1.45 times at 0.28.
        Color g = s.sunGlow;
        g.a = 0.07f * static_cast<float>(5 - i);
        r.Circle(s.sunPos, s.sunRadius * (1.0f + 0.45f * static_cast<float>(i)), g);
    }
    r.Circle(s.sunPos, s.sunRadius, s.sunColor);
}

void BackdropLand::Render(engine::Renderer& r) {
    if (!sky || !sky->sprite) return;
    const SceneryDef& s = *sky->sprite;
    auto [left, right, bottom, top] = Bounds(r);
    (void)top;

    constexpr float kStep = 0.25f;
    const float foot = std::max(bottom, s.groundY - 0.1f); // hills end behind the ground
    for (const HillLayer& h : s.hills) {
        Vec2 prev{left, std::max(foot, Backdrop::HillY(h, left))};
        // Runs one step past the right edge so the last strip still covers it.
        for (float x = left + kStep; x <= right + kStep; x += kStep) {
            Vec2 cur{x, std::max(foot, Backdrop::HillY(h, x))};
            const Vec2 quad[4] = {{prev.x, foot}, {cur.x, foot}, cur, prev};
            const Color cols[4] = {h.color, h.color, h.color, h.color};
            r.Quad(quad, cols);
            prev = cur;
        }
    }

    // Each tree takes three numbers in a fixed order: place, height, root. An extra or reordered
    // call would rearrange the trees.
    TreeRng rng{static_cast<uint32_t>(s.treeSeed) * 2654435761u + 17u};
    for (int i = 0; i < s.treeCount; ++i) {
        // One tree per equal slot of the 30 units, kept to the slot's middle 60%: with 10 trees
        // the slots are 3 wide and the first stands between -14.4 and -12.6.
        float x = -15.0f + 30.0f * (static_cast<float>(i) + 0.2f + 0.6f * rng.Next()) /
                               static_cast<float>(s.treeCount);
        float h = s.treeHeight * (0.75f + 0.5f * rng.Next());
        // Rooted a little into the nearest hill, never hanging over a dip in it.
        float y = s.treeBaseY + 0.3f * rng.Next();
        if (!s.hills.empty()) y = std::min(y, Backdrop::HillY(s.hills.back(), x) - 0.15f);
        DrawTree(r, s, {x, y}, h);
    }

    // Drawn after hills and trees, so it covers whatever reaches below the ground line.
    r.GradientRect({left, bottom, right - left, s.groundY - bottom}, s.groundBottom, s.groundTop);
    Color edge = engine::Lerp(s.groundTop, Color{0, 0, 0, 1}, 0.12f);
    const Vec2 line[2] = {{left, s.groundY}, {right, s.groundY}};
    r.Polyline(line, 0.08f, edge);
}

} // namespace game
