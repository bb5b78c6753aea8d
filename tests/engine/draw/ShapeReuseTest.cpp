// Retained frames copy a shape from the last frame when it is drawn from the same inputs. Each row
// changes one input of one shape between frames; the retained picture must follow it exactly as a
// whole frame does (a copied stale shape would leave the old pixels).
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/draw/Renderer.h"

using namespace engine;

namespace {

constexpr int kW = 160, kH = 100;

struct Row {
    // Shown through SCOPED_TRACE, so a failure names the input that was changed.
    const char* name;
    // Draws the row's shape with one of two values for a single input. It is called once per frame
    // on both renderers with the same flag, so the pictures compared come from the same calls.
    std::function<void(Renderer&, bool changed)> draw;
};

// Sets the drawing state afresh before anything is drawn, because a row may leave its own
// transform or feather behind and the next frame must not start from it.
void Frame(Renderer& r, const Row& row, bool changed) {
    r.UseScreenSpace();
    r.ResetTransform();
    r.SetFeather(1);
    r.Clear(Color::Rgb(0x203040));
    // Covers x 10..70 and y 10..50 at half opacity. The circle rows paint over part of it (x
    // 35..65, y 35..65), so wrong order or blending would show in the pixels too.
    r.RoundedRect({10, 10, 60, 40}, 8, Color(1, 1, 1, 0.5f)); // stands still under every row
    row.draw(r, changed);
    // Undoes the shift of the "transform" row, which would otherwise move the circle below as
    // well.
    r.ResetTransform();
    r.Circle({120, 70}, 12, Color(0.2f, 0.9f, 0.4f, 1)); // after the changed one, unchanged itself
    r.FinishFrame();
}

TEST(ShapeReuse, OneChangedInputRedrawsTheShapeAsAWholeFrameDoes) {
    const std::vector<Vec2> line{{20, 60}, {60, 80}, {100, 62}};
    const std::vector<Vec2> moved{{20, 60}, {60, 83}, {100, 62}};
    const std::vector<float> widths{4, 6, 4}, wider{4, 9, 4};
    const std::vector<Color> colors{Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)};
    const std::vector<int> tri{0, 1, 2};
    // The lambdas marked [&] refer to the vectors above rather than copying them, so those must
    // outlive the rows.
    const Row rows[] = {
        {"transform", [](Renderer& r, bool c) {
             // Moves the centre from x = 50 to 50.4. The circle's own arguments stay equal, so the
             // change can be noticed only through the transform.
             r.SetTransform(Affine::Trs({c ? 0.4f : 0.0f, 0}, 0, {1, 1}));
             r.Circle({50, 50}, 15, Color(0.9f, 0.5f, 0.1f, 0.9f));
         }},
        {"fringe", [](Renderer& r, bool c) {
             r.SetFeather(c ? 2.5f : 1.0f);
             r.Circle({50, 50}, 15, Color(0.9f, 0.5f, 0.1f, 0.9f));
         }},
        {"clip", [](Renderer& r, bool c) {
             // The circle spans x 35..65: a clip 80 wide leaves it whole, one 52 wide cuts its
             // right side off.
             r.PushClipRect({0, 0, c ? 52 : 80, kH});
             r.Circle({50, 50}, 15, Color(0.9f, 0.5f, 0.1f, 0.9f));
             // Without this the last circle, at x 108..132, would fall outside the clip.
             r.PopClipRect();
         }},
        {"colour", [](Renderer& r, bool c) { r.Circle({50, 50}, 15, Color(0.9f, 0.5f, 0.1f, c ? 0.6f : 0.9f)); }},
        {"circle radius", [](Renderer& r, bool c) { r.Circle({50, 50}, c ? 15.3f : 15, Color(1, 1, 0, 1)); }},
        {"ring thickness", [](Renderer& r, bool c) { r.Ring({50, 50}, 18, c ? 5 : 3, Color(1, 1, 0, 1)); }},
        {"capsule end", [](Renderer& r, bool c) { r.Capsule({20, 40}, {c ? 91.0f : 90.0f, 60}, 8, Color(1, 0, 1, 1)); }},
        {"arc end", [](Renderer& r, bool c) { r.Arc({60, 50}, 25, 10, c ? 170.0f : 160.0f, 4, Color(0, 1, 1, 1)); }},
        {"arc cap", [](Renderer& r, bool c) {
             r.Arc({60, 50}, 25, 10, 160, 6, Color(0, 1, 1, 1), c ? LineCap::Butt : LineCap::Round);
         }},
        {"corner", [](Renderer& r, bool c) { r.RoundedRect({30, 30, 70, 40}, c ? 14.0f : 4.0f, Color(0, 0, 1, 0.7f)); }},
        {"gradient", [](Renderer& r, bool c) {
             r.GradientRect({30, 30, 70, 40}, Color(1, 0, 0, 1), c ? Color(0, 1, 0, 1) : Color(0, 0, 1, 1));
         }},
        {"polygon point", [](Renderer& r, bool c) {
             r.Polygon(std::vector<Vec2>{{30, 30}, {90, 35}, {c ? 70.0f : 60.0f, 80}}, Color(1, 0.5f, 0, 1));
         }},
        {"polyline point", [&](Renderer& r, bool c) { r.Polyline(c ? moved : line, 3, Color(1, 1, 1, 1)); }},
        {"polyline closed", [&](Renderer& r, bool c) { r.Polyline(line, 3, Color(1, 1, 1, 1), c, LineCap::Butt); }},
        {"stroke width", [&](Renderer& r, bool c) { r.Stroke(line, c ? wider : widths, colors); }},
        {"triangles", [&](Renderer& r, bool c) {
             // Point count, colours and indices stay equal; one y goes from 80 to 83.
             r.Triangles(c ? moved : line, colors, tri);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // New renderers for each row, so no shape from an earlier row can be reused.
        auto retained = Renderer::CreateOffscreen(kW, kH);
        auto whole = Renderer::CreateOffscreen(kW, kH);
        ASSERT_TRUE(retained && whole);
        retained->SetRetained(true);
        // Unchanged, changed, changed again (now copied), and back.
        const bool steps[] = {false, false, true, true, false};
        for (size_t f = 0; f < std::size(steps); ++f) {
            Frame(*retained, row, steps[f]);
            Frame(*whole, row, steps[f]);
            if (f > 0) {
                // Expected for frames 1 to 4: false, true, false, true. Frame 0 has no earlier
                // step to compare with.
                EXPECT_EQ(retained->frameChanged(), steps[f] != steps[f - 1]) << "frame " << f;
            }
            // Exact equality, with no tolerance. A mismatch ends the whole test, so later rows do
            // not run.
            ASSERT_EQ(retained->Capture().pixels(), whole->Capture().pixels()) << "frame " << f;
        }
    }
}

} // namespace
