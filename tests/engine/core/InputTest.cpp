#include <gtest/gtest.h>

#include "engine/core/Input.h"

using engine::Input;
using engine::TouchPhase;

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, TouchGoesThroughItsPhases) {
    Input::PressDown(0, {10, 20});
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown());

    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    Input::MoveTo(0, {15, 20});
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (engine::Vec2{5, 0}));
    EXPECT_TRUE(Input::GetMouseButton());

    Input::Release(0, {16, 21});
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp());
    EXPECT_EQ(Input::mousePosition(), (engine::Vec2{16, 21}));

    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TapWithinOneFrameIsSeenBeganThenEnded) {
    Input::PressDown(0, {1, 1});
    Input::Release(0, {1, 1});
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, TwoFingersAreTrackedApart) {
    Input::PressDown(1, {100, 100});
    Input::PressDown(2, {900, 100});
    Input::BeginFrame();
    Input::MoveTo(2, {880, 120});
    Input::Release(1, {100, 100});
    Input::BeginFrame();
    EXPECT_EQ(Input::FindTouch(1)->phase, TouchPhase::Ended);
    EXPECT_EQ(Input::FindTouch(2)->phase, TouchPhase::Moved);
    EXPECT_EQ(Input::FindTouch(2)->position, (engine::Vec2{880, 120}));
}
