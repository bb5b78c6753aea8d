#pragma once
// Fits the interface to the screen's shape: screens wider than 16:9 scale the canvas by its height
// (the sides gain room), the rest by its width, but never so far down that text gets hard to read:
// the scale stays at least kLeastScale of the shorter side's share of 720. 4:3 and portrait canvases
// are then narrower than the 1280 design: panels that need the width lay out by CanvasShapeLayout.
#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"

namespace game {

// A panel's placements that follow the canvas's shape and not only its scale (a row that folds in a
// narrow canvas, a box anchored inside the screen): run with the canvas's size in canvas units each
// time MoveMobile fits the canvas, and by the panel itself when its contents change.
class CanvasShapeLayout : public engine::Component {
  public:
    std::function<void(engine::Vec2 canvasSize)> layout;
    // The same object's layout, added if it has none yet; `f` replaces its function.
    static CanvasShapeLayout* On(engine::GameObject& panel, std::function<void(engine::Vec2)> f);
    // Now, with the size of the canvas the panel is under (nothing when it is under none).
    void Apply();
};

class MoveMobile : public engine::Component {
  public:
    static constexpr float kWideAspect = 1.7777778f;
    engine::Canvas* canvas = nullptr; // the canvas on the same object unless set

    // The smallest interface text is 17 canvas units: at this share it is still 14 pixels high on
    // a window 720 pixels on its shorter side.
    static constexpr float kLeastScale = 0.85f;

    // 1 (match height) when width / height exceeds 16:9, else 0 (match width).
    static float MatchFor(int width, int height);
    // MatchFor, moved towards the height as far as the least scale needs.
    static float FitFor(int width, int height);
    // The canvas's scale for a match of `match` (the engine's blend of the two).
    static float ScaleFor(int width, int height, float match);

    void Awake() override;
    // A desktop window can change shape at any time: fit again when it does.
    void Update() override;

  private:
    void Fit();
    void ApplyLayouts();
    int lastW_ = -1, lastH_ = -1;
};

} // namespace game
