// Any window shape keeps both archers and the campaign display in view; a picture per shape goes
// to build/.../shots/ to be looked at.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/draw/Camera.h"
#include "engine/draw/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "game/combat/FighterBuilder.h"
#include "game/match/MatchFixture.h"
#include "game/presentation/StageFit.h"

using namespace game;
using engine::PlayerPrefs;
using GPV = GamePlayVariable;

namespace {

TEST(StageFitSize, WideWindowsKeepTheHeightNarrowOnesGrowTaller) {
    struct Case {
        int w, h;
        float size;
    } cases[] = {{1280, 720, 9}, {1920, 1080, 9}, {2560, 1080, 9},
                 {960, 720, 12}, {800, 600, 12},  {720, 1280, 28.444f}};
    // From 16:9 upwards the half height stays 9. Narrower windows hold the half width at 16
    // instead, so the size is 16 * h / w: 12 for 960x720 and 28.444 for 720x1280.
    for (const Case& c : cases)
        EXPECT_NEAR(StageFit::OrthographicSizeFor(c.w, c.h), c.size, 1e-3f) << c.w << "x" << c.h;
}

class StageFitShapes : public matchtest::MatchTest,
                       public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(StageFitShapes, BothArchersAndTheDisplayAreInView) {
    auto [w, h] = GetParam();
    engine::Screen::ApplyWindowSize(w, h);
    // The window shape and the saved level are both set before Boot, so the game starts up with
    // them already in place.
    PlayerPrefs::SetInt(GPV::level, 31); // two enemies: the widest placement
    Boot();
    engine::Random::ForceInts({99, 99});
    UI().PressedModeCampainBtnMainPanel();
    Frames(3);
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    // Projects a world point to window pixels and accepts the borders themselves. It uses a
    // non-fatal check, so one run reports every point that is out of view.
    auto inView = [&](engine::Vec3 world, const char* what) {
        engine::Vec3 s = cam->WorldToScreenPoint(world);
        EXPECT_TRUE(s.x >= 0 && s.x <= w && s.y >= 0 && s.y <= h)
            << what << " at (" << world.x << ", " << world.y << ") is off a " << w << "x" << h << " window";
    };
    int fighters = 0;
    for (engine::Transform* c : M().characterTF->children()) {
        auto* rig = c->gameObject()->GetComponent<FighterParts>();
        // The parent may hold children that are not archers; those without the parts component are
        // skipped and not counted.
        if (!rig) continue;
        ++fighters;
        // The head's own position is lifted by 0.95 units, so that space above it has to be in
        // view as well.
        inView(rig->Part(BodyPart_StickMan::Head)->position() + engine::Vec3{0, 0.95f, 0}, "a head");
        inView(rig->Part(BodyPart_StickMan::L_Foot)->position(), "a foot");
        inView(rig->Part(BodyPart_StickMan::R_Foot)->position(), "a foot");
    }
    // The player and two enemies. Without this count the loop could find no archers and still
    // pass.
    EXPECT_EQ(fighters, 3);
    for (engine::UIText* t : {UI().scoreTxtModeCampainPanel, UI().levelTxtModeCampainPanel,
                              UI().healTxtModeCampainPanel, UI().shieldTxtModeCampainPanel}) {
        engine::Rect r = t->GetComponent<engine::RectTransform>()->ScreenRect();
        // One pixel of slack on each side allows for rounding in the scaled layout.
        EXPECT_TRUE(r.x >= -1 && r.y >= -1 && r.x + r.w <= w + 1 && r.y + r.h <= h + 1)
            << t->gameObject()->name << " is cut off";
    }
    auto r = engine::Renderer::CreateOffscreen(w, h);
    engine::RenderWorld(*world, *r);
    std::filesystem::path dir = std::filesystem::path(QUIVER_BINARY).parent_path() / "shots";
    std::filesystem::create_directories(dir);
    std::string err;
    // The size is part of the file name, so the shapes do not overwrite one another's pictures.
    EXPECT_TRUE(r->Capture().SavePng(
        dir / ("campaign_" + std::to_string(w) + "x" + std::to_string(h) + ".png"), &err));
}

INSTANTIATE_TEST_SUITE_P(Windows, StageFitShapes,
                         ::testing::Values(std::pair{1280, 720}, std::pair{960, 720}, std::pair{800, 600},
                                           std::pair{1920, 1080}, std::pair{720, 1280}, std::pair{1024, 768},
                                           std::pair{2560, 1080}),
                         [](const auto& i) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them unique, hence forms such as 1280x720.
                             return std::to_string(i.param.first) + "x" + std::to_string(i.param.second);
                         });

} // namespace
