#pragma once
// The loading scene's progress bar: a rounded track filled from the left by `fillAmount`, drawn in
// interface pixels at the bottom centre of the screen.
#include "engine/draw/Renderer.h"

namespace game {

class LoadingBar : public engine::Renderable {
  public:
    float fillAmount = 0;       // 0..1
    engine::Vec2 size{640, 22}; // at the 1280×720 reference; scaled with the screen's height
    engine::Color track{1, 1, 1, 0.18f};
    engine::Color fill{1.0f, 0.78f, 0.25f, 1};

    engine::DrawSpace drawSpace() const override { return engine::DrawSpace::Screen; }
    void Render(engine::Renderer& r) override;
};

} // namespace game
