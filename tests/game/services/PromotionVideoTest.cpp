#include "engine/draw/Renderer.h"
#include "game/services/PromoCache.h"
#include "game/services/PromoClip.h"
#include "game/services/PromotionFixture.h"

using promotest::PromotionTest;

namespace {

class PromotionVideo : public PromotionTest {
  protected:
    void ServeClip(int frames, int hold) {
        std::filesystem::path clip = cacheHome / "clip.avi";
        ASSERT_EQ(promoclip::Encode(clip, frames, 30, 160, 120, hold), "");
        server.Set("/clip.avi", {200, promoclip::ReadFile(clip)});
    }
    nlohmann::json Video() { return Promo()["manager"]["video"]; }
    engine::Color Centre() {
        auto r = engine::Renderer::CreateOffscreen(1280, 720);
        engine::RenderWorld(*world, *r);
        return r->Capture().GetPixel(640, 360);
    }
};

TEST_F(PromotionVideo, DecodedFramesReachTheOverlayInOrder) {
    const int hold = 10;
    ServeClip(60, hold);
    ServePictures();
    ServeDocument(FullDocument().dump());
    BootWithServer();
    Settle();
    ASSERT_EQ(Video()["overlay"], true);
    EXPECT_EQ(Logged("Video"), 1);
    // The square covers the screen's shorter side.
    auto* player = game::CrossPromotionManager::instance->videoPlayer->GetComponent<engine::RectTransform>();
    EXPECT_NEAR(player->size().x, 720, 0.5f);
    EXPECT_NEAR(player->size().y, 720, 0.5f);
    // Frames arrive as they fall due; the picture at the centre is the frame the dump names.
    int lastFrame = 0, colours = 0;
    engine::Color previous{-1, -1, -1, -1};
    for (int i = 0; i < 3000 && Video()["state"] != "ended"; ++i) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        int frame = Video()["frame"];
        if (frame == lastFrame || frame == 0) continue;
        EXPECT_GT(frame, lastFrame);
        lastFrame = frame;
        engine::Color got = Centre();
        promoclip::Rgb want = promoclip::ColourOf(frame - 1, hold);
        EXPECT_NEAR(got.r * 255, want.r, 24) << "frame " << frame;
        EXPECT_NEAR(got.g * 255, want.g, 24) << "frame " << frame;
        EXPECT_NEAR(got.b * 255, want.b, 24) << "frame " << frame;
        if (std::abs(got.r - previous.r) > 0.2f || std::abs(got.b - previous.b) > 0.2f) ++colours;
        previous = got;
    }
    EXPECT_EQ(Video()["state"], "ended");
    EXPECT_EQ(lastFrame, 60);
    EXPECT_EQ(colours, 6) << "red, green, blue, twice over";
    EXPECT_EQ(Video()["width"], 160);
    // The last frame stays until the close button.
    EXPECT_EQ(Video()["overlay"], true);
    game::CrossPromotionManager::instance->PressedCloseVideo();
    EXPECT_EQ(Video()["overlay"], false);
    EXPECT_TRUE(std::filesystem::exists(game::promocache::PathFor(server.Url("/clip.avi"), "video")));
}

TEST_F(PromotionVideo, AFileThatDoesNotDecodeClosesTheOverlayWithOneLine) {
    ServePictures();
    server.Set("/clip.avi", {200, std::string("RIFF\x10\0\0\0AVI LIST", 16) + std::string(5000, '\x55')});
    ServeDocument(FullDocument().dump());
    BootWithServer();
    Settle();
    for (int i = 0; i < 2000 && Video()["state"] != "failed"; ++i) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(Video()["state"], "failed");
    EXPECT_EQ(Video()["overlay"], false);
    EXPECT_EQ(Logged("promotional video cannot be played"), 1);
    // The game plays on under it.
    EXPECT_TRUE(UI().mainPanel->activeSelf());
}

TEST_F(PromotionVideo, ACachedClipPlaysWithoutDownloadingAgain) {
    ServeClip(12, 4);
    ServePictures();
    ServeDocument(FullDocument().dump());
    BootWithServer();
    Settle();
    EXPECT_EQ(server.Requests("/clip.avi"), 1);
    Close();
    BootWithServer();
    Settle();
    EXPECT_EQ(server.Requests("/clip.avi"), 1);
    EXPECT_EQ(Video()["overlay"], true);
    EXPECT_GE(Video()["frame"].get<int>(), 1);
}

} // namespace
