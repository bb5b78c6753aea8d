#pragma once
// The real game booted headless in-process against a configuration server the test runs on
// 127.0.0.1, with its own cache directory. The fetch runs on the network worker, so waiting for it
// takes real time: Settle() runs frames until the launch's requests have ended.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/automation/Automation.h"
#include "engine/core/Log.h"
#include "engine/draw/Image.h"
#include "engine/net/TestHttpServer.h"
#include "game/match/MatchFixture.h"
#include "game/services/CrossPromotionController.h"
#include "game/services/CrossPromotionManager.h"
#include "game/services/DesktopNative.h"
#include "game/services/ServiceController.h"

namespace promotest {

// A small PNG of w x h in one colour, made by SDL2_image.
inline std::string Png(int w, int h, engine::Color c = engine::Color::Rgb(0x30a0f0)) {
    engine::Image img(w, h, engine::Image::Format::RGBA);
    img.Fill(c);
    std::string out;
    engine::EncodePng(img, out);
    return out;
}

class PromotionTest : public matchtest::MatchTest {
  protected:
    void SetUp() override {
        MatchTest::SetUp();
        cacheHome = std::filesystem::temp_directory_path() /
                    ("quiver-promo-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(cacheHome);
        std::filesystem::create_directories(cacheHome);
        ::setenv("XDG_CACHE_HOME", cacheHome.c_str(), 1);
        savedConfig = game::DesktopNative::config;
        engine::SetLogSink([this](engine::LogLevel, std::string_view m) { log.emplace_back(m); });
    }
    void TearDown() override {
        MatchTest::TearDown();
        ::unsetenv("QUIVER_CONFIG_URL");
        ::unsetenv("XDG_CACHE_HOME");
        engine::SetLogSink({});
        game::DesktopNative::config = savedConfig;
        std::filesystem::remove_all(cacheHome);
    }

    // The whole document, every member set: icon, banner and video from the server, all shown.
    nlohmann::json FullDocument() {
        return {{"iconUrl", server.Url("/icon.png")},     {"bannerUrl", server.Url("/banner.png")},
                {"videoUrl", server.Url("/clip.avi")},    {"androidApp", "https://store.example/a"},
                {"iosApp", "https://store.example/i"},    {"startShowVideo", 1},
                {"menuShowIcon", 1},                      {"settingShowBanner", 1},
                {"endgameShow", 1},                       {"enableCrossPromotion", 1},
                {"quickLink", "https://promo.example/game"}};
    }
    void ServeDocument(const std::string& text) { server.Set("/config.json", {200, text}); }
    void ServePictures() {
        server.Set("/icon.png", {200, Png(64, 64)});
        server.Set("/banner.png", {200, Png(300, 80, engine::Color::Rgb(0xf0a030))});
    }
    void BootWithServer() {
        ::setenv("QUIVER_CONFIG_URL", server.Url("/config.json").c_str(), 1);
        Boot();
    }

    // The game closed, as between two launches.
    void Close() {
        world.reset();
        engine::World::SetCurrent(nullptr);
    }

    static bool Pending() {
        game::ServiceController* s = game::ServiceController::instance;
        if (!s || s->state == "fetching") return true;
        if (auto* c = game::CrossPromotionController::instance) {
            nlohmann::json d = c->Dump();
            if (d["appIcon"]["state"] == "downloading" || d["appBanner"]["state"] == "downloading") return true;
        }
        auto* m = game::CrossPromotionManager::instance;
        return m && m->videoState() == "loading";
    }
    // Frames, a millisecond apart, until nothing is on its way (at most about five seconds).
    void Settle() {
        for (int i = 0; i < 5000 && Pending(); ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Frames(2);
    }

    static nlohmann::json Promo() { return engine::Automation::Snapshot()["CrossPromotion"]; }
    static bool Shown(const char* widget) { return Promo()["manager"]["widgets"][widget]["shown"] == true; }
    int Logged(const std::string& part) const {
        int n = 0;
        for (const std::string& l : log)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }

    testhttp::Server server;
    std::filesystem::path cacheHome;
    std::vector<std::string> log;
    game::NativeConfig savedConfig;
};

} // namespace promotest
