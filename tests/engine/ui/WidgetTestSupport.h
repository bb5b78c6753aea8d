#pragma once
// A world with one overlay canvas at a chosen render resolution, driven frame by frame with the
// touches a test feeds; shared by the widget tests.
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace widgettest {

using namespace engine;

inline constexpr Ticks kFrame = kTicksPerSecond / 60;

class WidgetWorld : public ::testing::Test {
  protected:
    void SetUp() override {
        savedW_ = Screen::width;
        savedH_ = Screen::height;
        SetScreen(1280, 720);
        Input::Reset();
        World::SetCurrent(&world);
        canvas = Canvas::Create(world, "UI");
    }
    void TearDown() override {
        Input::Reset();
        World::SetCurrent(nullptr);
        Screen::width = savedW_;
        Screen::height = savedH_;
    }
    static void SetScreen(int w, int h) {
        Screen::width = w;
        Screen::height = h;
    }
    void Frame() {
        Input::BeginFrame();
        world.Frame(kFrame);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // A whole tap: press in one frame, release in the next.
    void Tap(Vec2 p, int id = 0) {
        Input::PressDown(id, p);
        Frame();
        Input::Release(id, p);
        Frame();
    }
    // Press, move in `steps` frames to `to`, release in the frame after.
    void Drag(Vec2 from, Vec2 to, int steps, int id = 0) {
        Input::PressDown(id, from);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            Input::MoveTo(id, Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
            Frame();
        }
        Input::Release(id, to);
        Frame();
    }

    World world;
    Canvas* canvas = nullptr;

  private:
    int savedW_ = 1280, savedH_ = 720;
};

inline void ExpectRectNear(Rect got, Rect want, float tol = 0.01f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.w, want.w, tol);
    EXPECT_NEAR(got.h, want.h, tol);
}

} // namespace widgettest
