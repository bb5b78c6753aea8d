/*
 * Draws a rounded ring as three closed polylines, from the outer rim inwards. Draw insets the
 * element's rectangle for each line and Outline rebuilds the shared outline_ points, so each
 * Polyline call must come before the next Outline.
 */
#include "engine/ui/FocusRing.h"

#include <algorithm>
#include <cmath>

namespace engine {

void FocusRing::Outline(Rect r, float radius, const Affine& toScreen) {
    outline_.clear();
    // A 20 by 10 rectangle limits a radius of 18 to 5. Draw subtracts insets from the radius, so
    // it may arrive negative and becomes 0 here.
    float rad = std::clamp(radius, 0.0f, std::min(r.w, r.h) * 0.5f);
    float smin = 1, smax = 1;
    shapes::AxisScales(toScreen, smin, smax);
    int seg = rad > 0 ? std::max(2, shapes::ArcSegments(rad * smax, kPi / 2)) : 0;
    const Vec2 centres[4] = {{r.x + r.w - rad, r.y + rad},
                             {r.x + r.w - rad, r.y + r.h - rad},
                             {r.x + rad, r.y + r.h - rad},
                             {r.x + rad, r.y + rad}};
    for (int k = 0; k < 4; ++k) {
        float start = -kPi / 2 + static_cast<float>(k) * kPi / 2;
        for (int i = 0; i <= seg; ++i) {
            // With square corners seg is 0: each corner gives one point, and the max avoids
            // dividing zero by zero.
            float a = start + (kPi / 2) * static_cast<float>(i) / static_cast<float>(std::max(seg, 1));
            outline_.push_back({centres[k].x + std::cos(a) * rad, centres[k].y + std::sin(a) * rad});
        }
    }
}

void FocusRing::Draw(UiDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    // Too small an element would leave nothing inside the band, or turn the inset rectangles
    // negative.
    if (r.w <= 2 * (width + rimWidth) || r.h <= 2 * (width + rimWidth)) return;
    Color c = DrawColor(ctx);
    Color rim{rimColor.r, rimColor.g, rimColor.b, rimColor.a * ctx.alpha * tint().a};
    Renderer& R = ctx.renderer;
    R.SetTransform(ctx.toScreen);
    // The rim's middle line lies half a rim inside the edge, the band's just inside the rim.
    float rimHalf = rimWidth * 0.5f, bandHalf = width * 0.5f;
    auto inset = [&](float d) { return Rect{r.x + d, r.y + d, r.w - 2 * d, r.h - 2 * d}; };
    Outline(inset(rimHalf), cornerRadius - rimHalf, ctx.toScreen);
    R.Polyline(outline_, rimWidth, rim, true);
    Outline(inset(rimWidth + bandHalf), cornerRadius - rimWidth - bandHalf, ctx.toScreen);
    R.Polyline(outline_, width, c, true);
    // A thin dark line inside the band keeps it apart from a bright button.
    Outline(inset(rimWidth + width + rimHalf * 0.5f), cornerRadius - rimWidth - width, ctx.toScreen);
    R.Polyline(outline_, rimHalf, rim, true);
}

} // namespace engine
