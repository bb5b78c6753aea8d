#pragma once
// A diagnostic overlay: the smoothed frame time and its rate, in yellow at the top left.
#include <array>
#include <string_view>

#include "engine/draw/Renderer.h"

namespace game {

class ShowFps : public engine::Renderable {
  public:
    ShowFps();
    float deltaTime = 0; // smoothed unscaled frame time, seconds

    void Update() override;
    engine::DrawSpace drawSpace() const override { return engine::DrawSpace::Screen; }
    void Render(engine::Renderer& r) override;

    // "16.7 ms (60 fps)" for a frame time in seconds.
    static std::string_view Format(float frameSeconds, std::array<char, 48>& buffer);
    // Pixel height of the text on a screen this tall.
    static int FontSizeFor(int screenHeight);

  private:
    std::array<char, 48> text_{};
};

} // namespace game
