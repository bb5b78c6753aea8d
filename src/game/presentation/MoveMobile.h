#pragma once
// Fits the interface to the screen's shape: screens wider than 16:9 scale the canvas by its height
// (the sides gain room), the rest by its width.
#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"

namespace game {

class MoveMobile : public engine::Component {
  public:
    static constexpr float kWideAspect = 1.7777778f;
    engine::Canvas* canvas = nullptr; // the canvas on the same object unless set

    // 1 (match height) when width / height exceeds 16:9, else 0 (match width).
    static float MatchFor(int width, int height);

    void Awake() override;
    // A desktop window can change shape at any time: fit again when it does.
    void Update() override;

  private:
    void Fit();
    int lastW_ = -1, lastH_ = -1;
};

} // namespace game
