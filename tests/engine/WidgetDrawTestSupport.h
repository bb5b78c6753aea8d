#pragma once
// Widgets drawn by the real offscreen renderer, checked by pixel and against reference images in
// tests/engine/golden/ (QUIVER_UPDATE_GOLDEN=1 rewrites them, as for the renderer's own tests).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "WidgetTestSupport.h"
#include "engine/Font.h"
#include "engine/Image.h"
#include "engine/Renderer.h"

namespace widgettest {

namespace fs = std::filesystem;

inline fs::path WidgetGoldenDir() { return fs::path(__FILE__).parent_path() / "golden"; }

inline void ExpectMatchesWidgetGolden(const Image& img, const std::string& name) {
    fs::path golden = WidgetGoldenDir() / (name + ".png");
    const char* update = std::getenv("QUIVER_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::string err;
        ASSERT_TRUE(img.SavePng(golden, &err)) << err;
        return;
    }
    std::string err;
    auto ref = Image::LoadPng(golden, Image::Format::RGB, 8192, &err);
    ASSERT_TRUE(ref) << err << " (run with QUIVER_UPDATE_GOLDEN=1 to create it)";
    std::string why;
    // Glyph edges may shift by a shade between FreeType builds; shapes must not move.
    if (!ImagesMatch(img, *ref, 10, 0.004, &why)) {
        fs::path dir = fs::temp_directory_path() / ("quiver_widgets_actual_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        img.SavePng(dir / (name + ".png"));
        ADD_FAILURE() << name << ": " << why << "; this run's image is at " << (dir / (name + ".png"));
    }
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
