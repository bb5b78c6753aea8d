#pragma once
// The keyboard focus's look: a white rounded band with a dark rim outside it, so it reads over pale
// and dark panels alike, drawn along the edge of its element (the event system stretches it a
// little beyond the focused button). It takes no touches.
#include <vector>

#include "engine/ui/Canvas.h"

namespace engine {

class FocusRing : public Graphic {
  public:
    FocusRing() {
        raycastTarget = false;
        color = Color::Rgb(0xffffff);
    }
    float cornerRadius = 18;
    float width = 4;       // the bright band, canvas units
    float rimWidth = 2.5f; // the dark rim outside it
    Color rimColor{0.05f, 0.07f, 0.1f, 0.85f};

    void Draw(UiDrawContext& ctx) override;
    bool Hit(Vec2) const override { return false; }

  private:
    void Outline(Rect r, float radius, const Affine& toScreen);
    std::vector<Vec2> outline_; // scratch, reused
};

} // namespace engine
