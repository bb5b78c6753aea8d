// Retained drawing against whole frames, over a scripted minute of play: the main menu at rest and
// animating, a campaign match played by the AutoPlayer, its pause panel. The retained renderer draws
// in a window's channel order and only where the picture changed; every compared frame must equal,
// bit for bit, the same world drawn whole into an RGBA surface.
#include <gtest/gtest.h>

#include <string>

#include "engine/draw/Renderer.h"
#include "game/match/MatchScene.h"
#include "game/match/PausePanel.h"
#include "game/match/MatchFixture.h"
#include "game/frontend/UIManager.h"
#include "game/progression/BowStorePanel.h"
#include "game/progression/SuperScrollUI.h"

namespace {

using matchtest::MatchTest;

class RetainedDrawTest : public MatchTest {
  protected:
    static constexpr int kW = 960, kH = 540;

    void SetUp() override {
        MatchTest::SetUp();
        engine::Screen::ApplyWindowSize(kW, kH);
        // A window surface's channel order (X11's), for both: SDL blends text one level apart in
        // different orders, so the whole frame it is compared with is drawn in the same one.
        retained = engine::Renderer::CreateOffscreen(kW, kH, SDL_PIXELFORMAT_RGB888);
        whole = engine::Renderer::CreateOffscreen(kW, kH, SDL_PIXELFORMAT_RGB888);
        ASSERT_TRUE(retained && whole);
        retained->SetRetained(true);
    }

    // One frame: the world steps, the retained renderer draws it; every `every`-th frame the whole
    // frame is drawn too and both pictures compared.
    void Play(int frames, int every, const std::string& what) {
        for (int f = 0; f < frames; ++f) {
            world->Frame(matchtest::kFrame);
            engine::RenderWorld(*world, *retained);
            ++drawn;
            if (retained->frameChanged() && retained->damage().pixels < kW * kH / 2) ++partial;
            if (!retained->frameChanged()) ++still;
            if (f % every != 0) continue;
            engine::RenderWorld(*world, *whole);
            engine::Image a = retained->Capture(), b = whole->Capture();
            ASSERT_FALSE(a.empty());
            ASSERT_EQ(a.pixels().size(), b.pixels().size());
            if (a.pixels() != b.pixels()) {
                size_t at = 0;
                while (a.pixels()[at] == b.pixels()[at]) ++at;
                const size_t px = at / 3;
                FAIL() << what << ", frame " << f << ": first differing pixel at x " << px % kW << ", y "
                       << px / kW;
            }
        }
    }

    std::unique_ptr<engine::Renderer> retained, whole;
    int drawn = 0, partial = 0, still = 0;
};

TEST_F(RetainedDrawTest, AMinuteOfMenuAndMatchDrawsAsWholeFramesDo) {
    Boot();
    Play(20 * 60, 17, "main menu");
    // The menu's clouds and sun move; the rest of the frame is kept.
    EXPECT_GT(partial, drawn / 2);
    std::string error;
    ASSERT_TRUE(game::StartCampaign(error)) << error;
    game::EnableAutoPlay(true, 0.5f);
    Play(35 * 60, 17, "campaign match");
    ASSERT_TRUE(game::PausePanel::instance && game::PausePanel::instance->Pause());
    still = 0;
    Play(5 * 60, 17, "pause panel");
    // Once the panel has opened the picture stands: those frames draw nothing.
    EXPECT_GT(still, 3 * 60);
}

// The menu's panels over the moving sky: each opened from the main panel and left animating (the
// stores' previews and figures, the lottery's highlight, the clocks). A panel whose clipped texts
// left their clip on the window surface once kept the sky from being put back under the dim.
TEST_F(RetainedDrawTest, TheMenusPanelsDrawAsWholeFramesDo) {
    engine::PlayerPrefs::SetInt(game::GamePlayVariable::gold, 5000);
    Boot();
    game::UIManager& ui = *game::UIManager::instance;
    Play(60, 7, "main menu");
    ui.PressedBowStoreBtnMainPanel();
    Play(3 * 60, 7, "bow store");
    ui.bowStore->scroll->PressedUnlockBowBtn();
    Play(5 * 60, 7, "bow store's lottery");
    ui.PressedNoThankGetNewWeaponPanel();
    ui.PressedBackBtnBowStorePanel();
    Play(30, 7, "main menu again");
    ui.PressedOutFitBtnMainPanel();
    Play(2 * 60, 7, "outfit store");
    ui.PressedBackBtnOutFitPanel();
    ui.PressedBlackListBtnMainPanel();
    Play(2 * 60, 7, "black list");
    ui.PressedBackBtnBlackListPanel();
    ui.PressedMissionMainPanel();
    Play(60, 7, "missions");
    ui.PressedBackBtnDailyMissionPanel();
    ui.PressedCoinStoreMainPanel();
    Play(60, 7, "coin store");
    ui.PressedBackBtnCoinStorePanel();
    ui.PressedDailyGiftBtnMainPanel();
    Play(60, 7, "login gift");
}

// Panels whose texts grow as they open: a text settles on a picture size over its draws, and the
// whole frame drawn second in the same frame once took a size of its own (a line one pixel off).
TEST_F(RetainedDrawTest, OpeningPanelsWithGrowingTextsDrawAsWholeFramesDo) {
    Boot();
    game::UIManager& ui = *game::UIManager::instance;
    Play(30, 7, "main menu");
    ui.PressedVipAccessBtnMainPanel();
    Play(30, 1, "access tiers opening");
    Play(60, 7, "access tiers");
    ui.PressedBackBtnVipAccesPanel();
    Play(30, 7, "main menu again");
    ui.PressedWatchAdsBonusMainPanel();
    Play(30, 2, "chests opening");
    Play(2 * 60, 7, "chests pulsing");
}

} // namespace
