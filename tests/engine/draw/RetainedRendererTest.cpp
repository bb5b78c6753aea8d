// Retained frames on the real offscreen renderer: what a frame draws again, and that the regions
// it draws again come out as a whole frame would draw them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/draw/Renderer.h"

using namespace engine;

namespace {

constexpr int kW = 200, kH = 120;

using Scene = std::function<void(Renderer&, int frame)>;

void Draw(Renderer& r, const Scene& scene, int frame) {
    r.UseScreenSpace();
    r.Clear(Color::Rgb(0x3070b0));
    scene(r, frame);
    r.FinishFrame();
}

// A soft gradient, a panel with a feathered edge and a moving disc drawn over both.
void Stage(Renderer& r, int frame, float dx) {
    r.GradientRect({0, 0, kW, kH}, Color::Rgb(0x80c0f0), Color::Rgb(0x205080));
    r.RoundedRect({20, 20, 90, 60}, 12, Color(1, 1, 1, 0.6f));
    r.Circle({40.3f + dx * static_cast<float>(frame), 50.7f}, 14.5f, Color(0.9f, 0.4f, 0.1f, 0.8f));
    r.Polygon(std::vector<Vec2>{{150, 90}, {190, 100}, {170, 118}}, Color(0.2f, 0.8f, 0.3f, 1));
}

TEST(RetainedRenderer, AFrameEqualToTheLastDrawsNothing) {
    auto r = Renderer::CreateOffscreen(kW, kH);
    ASSERT_TRUE(r);
    r->SetRetained(true);
    const Scene still = [](Renderer& rr, int f) { Stage(rr, f, 0); };
    Draw(*r, still, 0);
    EXPECT_TRUE(r->frameChanged()); // the first frame is drawn whole
    EXPECT_EQ(r->damage().pixels, kW * kH);
    for (int f = 1; f < 4; ++f) {
        Draw(*r, still, f);
        EXPECT_FALSE(r->frameChanged()) << "frame " << f;
        EXPECT_TRUE(r->damage().rects.empty());
    }
    r->Invalidate();
    Draw(*r, still, 4);
    EXPECT_EQ(r->damage().pixels, kW * kH);
}

TEST(RetainedRenderer, AMovingShapeDamagesOnlyAroundItAndMatchesAWholeFrame) {
    // Sub-pixel steps, whole steps, and a shape that leaves the surface.
    for (float dx : {0.37f, 3.0f, 23.0f}) {
        SCOPED_TRACE("step " + std::to_string(dx));
        auto retained = Renderer::CreateOffscreen(kW, kH, SDL_PIXELFORMAT_RGB888);
        auto whole = Renderer::CreateOffscreen(kW, kH, SDL_PIXELFORMAT_RGB888);
        ASSERT_TRUE(retained && whole);
        retained->SetRetained(true);
        const Scene moving = [dx](Renderer& rr, int f) { Stage(rr, f, dx); };
        for (int f = 0; f < 12; ++f) {
            Draw(*retained, moving, f);
            Draw(*whole, moving, f);
            // Once the disc has left the surface its moves change no pixel, and draw nothing.
            const bool seen = 40.3f + dx * static_cast<float>(f - 1) - 14.5f < kW;
            EXPECT_EQ(retained->frameChanged(), f == 0 || seen) << "frame " << f;
            if (f > 0) {
                // The disc's old and new places, on 16-pixel tiles: far from the whole frame.
                EXPECT_LT(retained->damage().pixels, kW * kH / 2) << "frame " << f;
            }
            Image a = retained->Capture(), b = whole->Capture();
            ASSERT_EQ(a.pixels(), b.pixels()) << "frame " << f;
        }
    }
}

TEST(RetainedRenderer, StaticLayersKeptUnderMovingShapesStayExact) {
    // Layers that stand still for half a second are kept as pixels; then a layer among them
    // changes colour once, and a text-like soft quad moves across everything.
    auto retained = Renderer::CreateOffscreen(kW, kH, SDL_PIXELFORMAT_RGB888);
    auto whole = Renderer::CreateOffscreen(kW, kH, SDL_PIXELFORMAT_RGB888);
    ASSERT_TRUE(retained && whole);
    retained->SetRetained(true);
    const Scene layered = [](Renderer& rr, int f) {
        rr.GradientRect({0, 0, kW, kH}, Color::Rgb(0x80c0f0), Color::Rgb(0x205080));
        for (int i = 0; i < 6; ++i)
            rr.Circle({30.0f + 28.0f * static_cast<float>(i), 40.5f}, 18.0f,
                      Color(1, 1, 1, f >= 70 && i == 3 ? 0.5f : 0.3f));
        rr.Circle({10.0f + 1.7f * static_cast<float>(f), 60.2f}, 22.0f, Color(0.9f, 0.5f, 0.2f, 0.7f));
        const Vec2 q[4] = {{5.0f + 2.3f * static_cast<float>(f), 80}, {60.0f + 2.3f * static_cast<float>(f), 84},
                           {58.0f + 2.3f * static_cast<float>(f), 110}, {7.0f + 2.3f * static_cast<float>(f), 106}};
        const Color c[4] = {Color(0, 0, 0, 0.6f), Color(0, 0, 0, 0.1f), Color(0, 0, 0, 0.6f), Color(0, 0, 0, 0.2f)};
        rr.Quad(q, c);
    };
    int baked = 0; // frames after the first drawn whole: those that made the kept layers
    for (int f = 0; f < 100; ++f) {
        Draw(*retained, layered, f);
        Draw(*whole, layered, f);
        if (f > 0 && retained->damage().pixels == kW * kH) ++baked;
        Image a = retained->Capture(), b = whole->Capture();
        ASSERT_EQ(a.pixels(), b.pixels()) << "frame " << f;
    }
    EXPECT_EQ(baked, 2); // after half a second, and again once the changed layer stood still
}

TEST(RetainedRenderer, ChangingTheBackgroundOrTheSizeDrawsTheFrameWhole) {
    auto r = Renderer::CreateOffscreen(kW, kH);
    ASSERT_TRUE(r);
    r->SetRetained(true);
    const Scene still = [](Renderer& rr, int f) { Stage(rr, f, 0); };
    Draw(*r, still, 0);
    r->UseScreenSpace();
    r->Clear(Color::Rgb(0x102030));
    Stage(*r, 0, 0);
    r->FinishFrame();
    EXPECT_EQ(r->damage().pixels, kW * kH);
    ASSERT_TRUE(r->ResizeOffscreen(kW / 2, kH / 2));
    Draw(*r, still, 0);
    EXPECT_EQ(r->damage().pixels, kW * kH / 4);
}

} // namespace
