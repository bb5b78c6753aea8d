/*
 * Feeds touch, key and controller events to the engine's static input state and checks what each
 * frame makes of them. Events go into a queue first, and BeginFrame applies them, so the tests
 * alternate between queueing, starting a frame and reading the state of that frame. A press and
 * its release cannot both show in one frame, which is why a quick tap spreads over two. Since the
 * state belongs to the process rather than to an object, the fixture resets it around every test.
 */
#include <gtest/gtest.h>

#include <cmath>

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

    // A frame with nothing queued still moves the touch on: Began lasts for one frame, or a held
    // finger would count as a new press again and again.
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    // The delta is measured from the previous frame's position: 15 - 10 = 5 in x, and nothing in
    // y.
    Input::MoveTo(0, {15, 20});
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (engine::Vec2{5, 0}));
    EXPECT_TRUE(Input::GetMouseButton());

    // The release brings its own position, and the mouse reports (16, 21) although no MoveTo went
    // there. The touch stays readable for this frame so that callers can see where it ended.
    Input::Release(0, {16, 21});
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp());
    EXPECT_EQ(Input::mousePosition(), (engine::Vec2{16, 21}));

    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TapWithinOneFrameIsSeenBeganThenEnded) {
    // With both events already queued, the first BeginFrame takes the press and leaves the release
    // for the second. Applying both at once would hide the tap from code that polls once a frame.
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
    // One finger moves while the other lifts in the same frame. The checks look touches up by id,
    // so they hold whatever index each finger has.
    Input::MoveTo(2, {880, 120});
    Input::Release(1, {100, 100});
    Input::BeginFrame();
    EXPECT_EQ(Input::FindTouch(1)->phase, TouchPhase::Ended);
    EXPECT_EQ(Input::FindTouch(2)->phase, TouchPhase::Moved);
    EXPECT_EQ(Input::FindTouch(2)->position, (engine::Vec2{880, 120}));
}

using engine::GamepadAxis;
using engine::Key;

TEST_F(InputTest, AKeyIsDownHeldAndUpFrameByFrame) {
    struct Step {
        const char* events; // 'd' press, 'u' release, queued before the frame
        // A key changes state at most once a frame, and surplus events wait. "dud" therefore reads
        // as pressed, released and pressed again over three frames, the last two of which queue
        // nothing new.
        bool down, held, up;
    } steps[] = {
        {"d", true, true, false},   {"", false, true, false},
        {"d", false, true, false}, // a repeat is no new press
        {"u", false, false, true},  {"", false, false, false},
        {"u", false, false, false}, {"du", true, true, false},
        {"", false, false, true}, // a tap within one frame is still seen
        {"dud", true, true, false}, {"", false, false, true},
        {"", true, true, false},
    };
    int frame = 0;
    for (const Step& s : steps) {
        for (const char* c = s.events; *c; ++c) Input::KeyEvent(Key::LeftShift, *c == 'd');
        Input::BeginFrame();
        EXPECT_EQ(Input::GetKeyDown(Key::LeftShift), s.down) << "frame " << frame;
        EXPECT_EQ(Input::GetKey(Key::LeftShift), s.held) << "frame " << frame;
        EXPECT_EQ(Input::GetKeyUp(Key::LeftShift), s.up) << "frame " << frame;
        // The left and right shift keys are separate, so events for one must not show on the
        // other.
        EXPECT_FALSE(Input::GetKey(Key::RightShift)) << "frame " << frame;
        ++frame;
    }
}

TEST_F(InputTest, KeysAreNamedWithoutRegardToCase) {
    struct Case {
        const char* name;
        // Key::None is also the answer for a name that matches nothing: "Shift" says neither left
        // nor right and gets it.
        Key key;
    } cases[] = {{"LeftShift", Key::LeftShift},
                 {"leftshift", Key::LeftShift},
                 {"RIGHTSHIFT", Key::RightShift},
                 {"w", Key::W},
                 {"Up", Key::Up},
                 {"7", Key::Num7},
                 {"Shift", Key::None},
                 {"", Key::None},
                 {"None", Key::None}};
    for (const Case& c : cases) EXPECT_EQ(Input::KeyFromName(c.name), c.key) << c.name;
    // The round trip runs up to Key::Count, so it also catches a key without a name, or two keys
    // sharing one, where the lookup could return just one of them.
    for (int k = 1; k < static_cast<int>(Key::Count); ++k)
        EXPECT_EQ(Input::KeyFromName(Input::KeyName(static_cast<Key>(k))), static_cast<Key>(k)) << k;
}

TEST_F(InputTest, GamepadAxesArriveWithTheFrameAndRestWhenItGoes) {
    Input::GamepadConnected(1, true);
    Input::GamepadAxisEvent(1, GamepadAxis::RightTrigger, 0.8f);
    Input::GamepadAxisEvent(1, GamepadAxis::LeftY, -3.0f);       // clamped
    Input::GamepadAxisEvent(1, GamepadAxis::LeftTrigger, -0.5f); // a trigger never reads below rest
    EXPECT_FALSE(Input::IsGamepadConnected(1)) << "nothing before the frame starts";
    Input::BeginFrame();
    EXPECT_TRUE(Input::IsGamepadConnected(1));
    EXPECT_FALSE(Input::IsGamepadConnected(0));
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(1, GamepadAxis::RightTrigger), 0.8f);
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(1, GamepadAxis::LeftY), -1.0f);
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(1, GamepadAxis::LeftTrigger), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(0, GamepadAxis::RightTrigger), 0.0f);
    // The right trigger still stood at 0.8 when the controller went. After the reconnection no
    // axis event arrives, so a remembered value would show up here as 0.8.
    Input::GamepadConnected(1, false);
    Input::BeginFrame();
    EXPECT_FALSE(Input::IsGamepadConnected(1));
    Input::GamepadConnected(1, true);
    Input::BeginFrame();
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(1, GamepadAxis::RightTrigger), 0.0f)
        << "a returning controller starts at rest";
    // Out of range slots and values are ignored.
    Input::GamepadAxisEvent(7, GamepadAxis::LeftX, 1);
    // NaN compares false with both ends of a range, so a plain clamp could let it through; the
    // axis has to keep its 0.
    Input::GamepadAxisEvent(1, GamepadAxis::LeftX, std::nanf(""));
    Input::BeginFrame();
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(1, GamepadAxis::LeftX), 0.0f);
}

// A press of a 65th finger while 64 are down is ignored; one lifted makes room again. Events past
// the queue's bound are dropped rather than carried along frame after frame.
TEST_F(InputTest, AtMostSixtyFourFingersAreDownAndTheQueueIsBounded) {
    for (int id = 1; id <= Input::kMaxTouches + 1; ++id) Input::PressDown(id, {1, 1});
    // FingersDown counts presses still in the queue, so it gives one more than touchCount does
    // after the frame has turned the last finger away.
    EXPECT_EQ(Input::FingersDown(), Input::kMaxTouches + 1); // queued, not yet applied
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), Input::kMaxTouches);
    EXPECT_EQ(Input::FindTouch(Input::kMaxTouches + 1), nullptr);
    Input::Release(1, {1, 1});
    // The first frame shows finger 1 as Ended, still among the touches; the second removes it and
    // frees its place for the next press.
    Input::BeginFrame();
    Input::BeginFrame();
    Input::PressDown(Input::kMaxTouches + 1, {2, 2});
    Input::BeginFrame();
    EXPECT_NE(Input::FindTouch(Input::kMaxTouches + 1), nullptr);
    EXPECT_EQ(Input::FingersDown(), Input::kMaxTouches);

    // One finger pressed and let go many times in one frame: each frame takes one press and release.
    Input::Reset();
    for (size_t i = 0; i < 3 * Input::kMaxQueued; ++i) {
        Input::PressDown(7, {1, 1});
        Input::Release(7, {1, 1});
    }
    // The limit on frames proves that events were dropped: at one press and release a frame,
    // keeping all 3 * kMaxQueued pairs would take about three times as many frames as allowed. It
    // also ends the loop if the queue never drains.
    int frames = 0;
    while (Input::FingersDown() > 0 || Input::FindTouch(7)) {
        Input::BeginFrame();
        ASSERT_LT(++frames, static_cast<int>(Input::kMaxQueued) + 4);
    }
}
