#pragma once
// A diagnostic overlay: the smoothed frame time and its rate, in yellow at the top left. The game's
// own counter starts hidden (shown with --show-fps) and F3 shows or hides it.
#include <array>
#include <string_view>

#include "engine/draw/Renderer.h"

namespace game {

class ShowFps : public engine::Renderable {
  public:
    static inline ShowFps* instance = nullptr;
    // Whether the game scene's counter starts shown (--show-fps).
    static inline bool shownAtStart = false;

    ShowFps();
    float deltaTime = 0; // smoothed unscaled frame time, seconds
    bool shown = true;   // drawn; it measures either way

    // Shows or hides the game's counter (F3); false when there is none.
    static bool Toggle();

    void Awake() override;
    void OnDestroy() override;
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
