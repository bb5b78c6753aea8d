/*
 * Chooses how far the canvas scale follows the screen's width or its height, then lets the panels
 * beneath lay themselves out in the resulting size. Update compares the screen with the last
 * fitted size and calls Fit on a change. Fit sets the match before ApplyLayouts refreshes the
 * canvas and passes its size on, so layouts see the new shape.
 */
#include "game/presentation/MoveMobile.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"

namespace game {

float MoveMobile::MatchFor(int width, int height) {
    if (height <= 0) return 0;
    return static_cast<float>(width) / static_cast<float>(height) > kWideAspect ? 1.0f : 0.0f;
}

float MoveMobile::ScaleFor(int width, int height, float match) {
    const float w = static_cast<float>(width) / 1280.0f, h = static_cast<float>(height) / 720.0f;
    // The blend runs on logarithms, so it is a weighted geometric mean, and both sizes must be
    // above zero. At 960x720, match 0 gives 0.75 and match 1 gives 1.
    return std::exp((1 - match) * std::log(w) + match * std::log(h));
}

float MoveMobile::FitFor(int width, int height) {
    const float match = MatchFor(width, height);
    if (width <= 0 || height <= 0) return match;
    const float least = kLeastScale * static_cast<float>(std::min(width, height)) / 720.0f;
    if (ScaleFor(width, height, match) >= least) return match;
    // Narrower than 16:9 and the width alone would shrink the text: blend in the height, which is
    // the larger share there, just enough.
    const float lw = std::log(static_cast<float>(width) / 1280.0f), lh = std::log(static_cast<float>(height) / 720.0f);
    if (lh <= lw) return match;
    // Solves ScaleFor for the match that gives exactly `least`. At 960x720 that is (ln 0.85 - ln
    // 0.75) / (ln 1 - ln 0.75), about 0.44.
    return std::clamp((std::log(least) - lw) / (lh - lw), 0.0f, 1.0f);
}

void MoveMobile::Awake() {
    ticksWhilePaused = true; // the pause panel is refitted at once too
    if (!canvas) canvas = GetComponent<engine::Canvas>();
    Fit();
}

void MoveMobile::Update() {
    if (engine::Screen::width != lastW_ || engine::Screen::height != lastH_) Fit();
}

void MoveMobile::Fit() {
    lastW_ = engine::Screen::width;
    lastH_ = engine::Screen::height;
    if (canvas) canvas->matchWidthOrHeight = FitFor(lastW_, lastH_);
    ApplyLayouts();
}

void MoveMobile::ApplyLayouts() {
    if (!canvas) return;
    canvas->Refresh();
    std::vector<CanvasShapeLayout*> layouts;
    canvas->gameObject()->GetComponentsInChildren(layouts, true);
    for (CanvasShapeLayout* l : layouts)
        if (l->layout) l->layout(canvas->size());
}

CanvasShapeLayout* CanvasShapeLayout::On(engine::GameObject& panel, std::function<void(engine::Vec2)> f) {
    auto* l = panel.GetComponent<CanvasShapeLayout>();
    if (!l) l = panel.AddComponent<CanvasShapeLayout>();
    l->layout = std::move(f);
    return l;
}

void CanvasShapeLayout::Apply() {
    auto* rt = GetComponent<engine::RectTransform>();
    engine::Canvas* c = rt ? rt->canvas() : nullptr;
    if (!c || !layout) return;
    c->Refresh();
    layout(c->size());
}

} // namespace game
