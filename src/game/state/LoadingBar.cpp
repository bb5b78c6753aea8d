/*
 * Draws the loading bar and the bow emblem from plain shapes, working out every position from the
 * current screen size on each call.
 */
#include "game/state/LoadingBar.h"

#include <algorithm>

namespace game {

void LoadingBar::Render(engine::Renderer& r) {
    // Sizes are authored for a height of 720: at 1080 the scale is 1.5, so the 640×22 bar becomes
    // 960×33.
    float scale = static_cast<float>(r.height()) / 720.0f;
    float w = size.x * scale, h = size.y * scale;
    float x = (static_cast<float>(r.width()) - w) / 2, y = static_cast<float>(r.height()) * 0.78f;
    r.RoundedRect({x - 4 * scale, y - 4 * scale, w + 8 * scale, h + 8 * scale}, (h + 8 * scale) / 2,
                  engine::Color{0, 0, 0, 0.35f});
    r.RoundedRect({x, y, w, h}, h / 2, track);
    float f = std::clamp(fillAmount, 0.0f, 1.0f);
    // Never narrower than the bar is high, so the rounded ends keep their shape: at 1% of 640 the
    // width is 22, not 6.4. At zero nothing is drawn.
    if (f > 0) r.RoundedRect({x, y, std::max(h, w * f), h}, h / 2, fill);

    // A bow and a nocked arrow above the bar, drawn from shapes: the game's emblem.
    engine::Vec2 c{static_cast<float>(r.width()) / 2, static_cast<float>(r.height()) * 0.42f};
    float u = 90 * scale;
    engine::Color wood = engine::Color::Rgb(0xf2c14e), string{1, 1, 1, 0.9f};
    r.Arc(c, u, 100, 260, 12 * scale, wood); // screen space is y down: this opens to the right
    // The factors are the cosine and sine of 100 degrees, which puts the string's ends on the ends
    // of the arc.
    engine::Vec2 top{c.x + u * -0.1736f, c.y - u * 0.9848f}, bottom{c.x + u * -0.1736f, c.y + u * 0.9848f};
    engine::Vec2 nock{c.x + u * 0.35f, c.y};
    r.Capsule(top, nock, 3 * scale, string);
    r.Capsule(nock, bottom, 3 * scale, string);
    r.Capsule({nock.x, c.y}, {c.x - u * 1.25f, c.y}, 6 * scale, engine::Color::Rgb(0xe8e8e8));
    const engine::Vec2 head[3] = {{c.x - u * 1.25f - 22 * scale, c.y},
                                  {c.x - u * 1.25f, c.y - 12 * scale},
                                  {c.x - u * 1.25f, c.y + 12 * scale}};
    r.Polygon(head, engine::Color::Rgb(0xd0d6dc));
}

} // namespace game
