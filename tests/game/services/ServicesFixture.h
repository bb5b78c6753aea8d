#pragma once
// A bare world with the desktop native part and nothing else, driven frame by frame; the log lines
// of the test are kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "game/services/DesktopNative.h"
#include "game/services/Sdk.h"

namespace servicestest {

inline constexpr engine::Ticks kFrame = engine::kTicksPerSecond / 60;

class ServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = game::DesktopNative::config;
        game::DesktopNative::config = {game::AdsMode::Instant, false};
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        engine::Input::Reset();
        world = std::make_unique<engine::World>();
        engine::World::SetCurrent(world.get());
        engine::SetLogSink([this](engine::LogLevel, std::string_view m) { log.emplace_back(m); });
    }
    void TearDown() override {
        world.reset();
        engine::World::SetCurrent(nullptr);
        engine::SetLogSink({});
        engine::Input::Reset();
        game::DesktopNative::config = saved_;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Input::BeginFrame();
            world->Frame(kFrame);
        }
    }
    game::DesktopNative& Native() { return world->Service<game::DesktopNative>(); }
    // A callback that writes down every state it is given.
    game::ZQ::Sdk::Callback Recorder(std::vector<game::AdState>& into) {
        return [&into](game::AdState s) { into.push_back(s); };
    }
    bool Logged(const std::string& part) const {
        for (const std::string& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<engine::World> world;
    std::vector<std::string> log;

  private:
    game::NativeConfig saved_;
};

} // namespace servicestest
