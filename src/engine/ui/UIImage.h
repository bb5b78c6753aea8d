#pragma once
// An interface image: a vector picture (by default a rounded rectangle) or a texture stretched over
// the element's rect, tinted by its colour, optionally filled only in part: from one side
// (progress bars) or around the centre clockwise from the top (cooldowns, countdowns).
#include <SDL.h>

#include <vector>

#include "engine/draw/SpriteRenderer.h"
#include "engine/ui/Canvas.h"

namespace engine {

enum class ImageType : uint8_t { Simple, Filled };
enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };
// Where a fill starts. Horizontal: Left or Right; vertical: Bottom or Top; radial: Top (the only
// origin radial fills use here).
enum class FillOrigin : uint8_t { Left, Right, Bottom, Top };

enum class ImageShape : uint8_t {
    RoundedRect, // the rect with cornerRadius (0: square corners)
    Ellipse,     // the ellipse inside the rect (a circle when square)
    Shapes,      // the vector parts in `shapes`
    Texture,     // `texture`, with `uv`
};


class UIImage : public Graphic {
  public:
    ImageShape shape = ImageShape::RoundedRect;
    float cornerRadius = 12; // canvas units; clamped to half the shorter side
    // The parts of a Shapes picture, in a unit box centred on the rect (x and y from -0.5 to 0.5),
    // stretched over the rect (or fitted, with preserveAspect).
    std::vector<ShapePart> shapes;
    bool preserveAspect = false; // Shapes and Texture: fit inside the rect instead of stretching
    // Texture: owned by the caller and made on the renderer that draws this canvas.
    SDL_Texture* texture = nullptr;
    Rect uv{0, 0, 1, 1};
    // A rim drawn inside the edge of RoundedRect and Ellipse images.
    float borderWidth = 0;
    Color borderColor{0, 0, 0, 1};

    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    float fillAmount = 1; // 0..1, used when type is Filled

    void SetFill(FillMethod method, float amount, FillOrigin origin = FillOrigin::Left) {
        type = ImageType::Filled;
        fillMethod = method;
        fillOrigin = origin;
        fillAmount = amount;
    }

    // A new element under `parent` with a rect placed at `anchor`.
    static UIImage* Create(Transform* parent, std::string name, Anchor anchor, Vec2 position, Vec2 size,
                           Color color = {1, 1, 1, 1});

    void Draw(UiDrawContext& ctx) override;

  private:
    void DrawOutlineShape(UiDrawContext& ctx, Rect r, Color c);
    void DrawPartial(UiDrawContext& ctx, Rect r, Color c, float amount);
    void DrawParts(UiDrawContext& ctx, Rect r, Color c);
    void BuildOutline(Rect r, const Affine& toScreen);

    std::vector<Vec2> outline_; // scratch, reused so steady drawing allocates nothing
    std::vector<Vec2> clipped_;
    std::vector<Vec2> tmp_;
};

} // namespace engine
