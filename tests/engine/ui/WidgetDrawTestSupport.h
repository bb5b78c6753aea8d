#pragma once
// Widgets drawn by the real offscreen renderer, checked by pixel and against reference images in
// tests/engine/golden/ (QUIVER_UPDATE_GOLDEN=1 rewrites them, as for the renderer's own tests).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/GoldenSupport.h"
#include "engine/draw/Font.h"
#include "engine/draw/Image.h"
#include "engine/draw/Renderer.h"
#include "engine/ui/WidgetTestSupport.h"

namespace widgettest {

namespace fs = std::filesystem;

// Glyph edges may shift by a shade between FreeType builds; shapes must not move.
inline void ExpectMatchesWidgetGolden(const Image& img, const std::string& name) {
    goldentest::ExpectMatchesGolden(img, name, 10, 0.004);
}

// A 640x360 render with the canvas referenced to the same size, so one canvas unit is one pixel.
class WidgetDraw : public WidgetWorld {
  protected:
    static constexpr int kW = 640, kH = 360;
    static void SetUpTestSuite() {
        std::string err;
        ASSERT_TRUE(Fonts::Init(err)) << err;
    }
    void SetUp() override {
        WidgetWorld::SetUp();
        SetScreen(kW, kH);
        canvas->referenceResolution = {kW, kH};
        renderer = Renderer::CreateOffscreen(kW, kH);
        ASSERT_TRUE(renderer);
    }
    void TearDown() override {
        renderer.reset();
        WidgetWorld::TearDown();
    }
    Image Draw(Color background = Color::Rgb(0x203040)) {
        renderer->Clear(background);
        RenderWorld(world, *renderer, false);
        return renderer->Capture();
    }
    static Color Px(const Image& img, int x, int y) { return img.GetPixel(x, y); }

    std::unique_ptr<Renderer> renderer;
};

inline bool ColorNear(Color a, Color b, float tol = 0.03f) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}
inline std::string Str(Color c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.3f, %.3f, %.3f)", c.r, c.g, c.b);
    return buf;
}
#define EXPECT_COLOR_NEAR(actual, expected)                                                                  \
    EXPECT_TRUE(::widgettest::ColorNear(actual, expected))                                                   \
        << "got " << ::widgettest::Str(actual) << ", want " << ::widgettest::Str(expected)

} // namespace widgettest
