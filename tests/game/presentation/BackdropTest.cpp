// Each authored scenery drawn by the real offscreen renderer.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/draw/Camera.h"
#include "engine/draw/Renderer.h"
#include "game/content/SceneryCatalogue.h"
#include "game/presentation/Backdrop.h"
#include "game/presentation/StageEffects.h"

using namespace game;
using engine::Color;

namespace {

// Renders each scenery of the shipped catalogue offscreen and compares single pixels with the
// colours its definition asks for. The fixture keeps one camera, backdrop and cloud, and Draw
// points them at the next scenery before taking the picture. Closeness is the sum of the red,
// green and blue differences, with alpha left out, so a limit of 0.08 covers all three channels
// together.
float Distance(Color a, Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

class SceneryLook : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Screen::ApplyWindowSize(1280, 720);
        engine::World::SetCurrent(&world);
        engine::GameObject* cam = world.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<engine::Camera>()->orthographicSize = 9;
        backdrop = world.CreateObject("bgImg")->AddComponent<Backdrop>();
        cloud = world.CreateObject("cloudImg1")->AddComponent<CloudSprite>();
        // The cloud is fixed here so that the test's probe at (8, 6.3) falls inside it, whatever
        // the scenery.
        cloud->transform()->SetPosition({8, 6, 0});
        cloud->width = 5;
        cloud->sortingOrder = Backdrop::kCloudOrder;
        r = engine::Renderer::CreateOffscreen(1280, 720);
    }
    void TearDown() override { engine::World::SetCurrent(nullptr); }
    engine::Image Draw(const SceneryDef& s) {
        // Backdrop and cloud are handed pointers into the scenery, so it must stay alive while the
        // world is rendered.
        backdrop->sprite = &s;
        cloud->style = &s.cloud1;
        engine::RenderWorld(world, *r);
        return r->Capture();
    }
    engine::World world;
    Backdrop* backdrop = nullptr;
    CloudSprite* cloud = nullptr;
    std::unique_ptr<engine::Renderer> r;
};

TEST_F(SceneryLook, EverySceneryShowsSkySunCloudsLandAndGround) {
    const SceneryCatalogue cat = SceneryCatalogue::LoadFile(SceneryCatalogue::DefaultPath());
    ASSERT_GE(cat.sceneries().size(), 3u);
    for (const SceneryDef& s : cat.sceneries()) {
        engine::Image img = Draw(s);
        // Takes a world point through the main camera to the pixel that shows it.
        auto px = [&](float wx, float wy) {
            engine::Vec2 p = engine::Camera::main()->WorldToScreenPoint({wx, wy, 0}).xy();
            return img.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
        };
        // Row 0 is the top of the picture and row 719 the bottom, so these probes read the ends of
        // the sky and ground gradients.
        EXPECT_LT(Distance(img.GetPixel(640, 0), s.skyTop), 0.08f) << s.name;
        EXPECT_LT(Distance(px(s.sunPos.x, s.sunPos.y), s.sunColor), 0.08f) << s.name;
        EXPECT_LT(Distance(px(8, 6.3f), s.cloud1.color), 0.12f) << s.name;
        EXPECT_LT(Distance(img.GetPixel(640, 719), s.groundBottom), 0.08f) << s.name;
        // Just above the ground line: one of the hills, not the sky.
        Color land = px(0, s.groundY + 0.3f);
        // Starts above any distance between ordinary colours, so a scenery without hills fails the
        // check below.
        float toHill = 10;
        for (const HillLayer& h : s.hills) toHill = std::min(toHill, Distance(land, h.color));
        // Needs no exact match: the pixel only has to be nearer to some hill's colour than to the
        // lower sky's.
        EXPECT_LT(toHill, Distance(land, s.skyBottom)) << s.name;
    }
}

} // namespace
