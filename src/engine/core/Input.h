#pragma once
// The current touches, keys and game controllers. The mouse acts as touch 0; touch-screen fingers
// get ids from 1. In headless mode the automation script or a test feeds them through the same
// entry points SDL events use, so the game cannot tell the difference.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

// Keys by their place on the keyboard (W is where W is on a US layout).
// clang-format off
enum class Key : uint8_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Up, Down, Left, Right,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    Space, Return, Escape, Tab, Backspace,
    Count
};
// clang-format on

// Sticks read -1..1 (x to the right, y down, as SDL gives them); triggers 0..1.
enum class GamepadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;      // screen pixels of the render resolution, origin top-left, y down
    Vec2 deltaPosition; // since the last frame
};

// Input's own records.
struct InputKeyState {
    bool held = false, down = false, up = false;
};
struct InputKeyEvent {
    Key key;
    bool down;
};
struct InputPad {
    bool connected = false;
    std::array<float, static_cast<size_t>(GamepadAxis::Count)> axes{};
};

// Sees every key, wheel turn, controller arrival or departure and axis value as it is queued, whatever fed it
// (the window, the script, a test), after the checks that could drop it and with axes clamped.
class InputListener {
  public:
    virtual ~InputListener() = default;
    virtual void OnKey(Key key, bool down) = 0;
    virtual void OnGamepadConnected(int slot, bool connected) = 0;
    virtual void OnGamepadAxis(int slot, GamepadAxis axis, float value) = 0;
    virtual void OnWheel(float notches) = 0;
};

class Input {
  public:
    // A real screen knows a few dozen fingers: a press of yet another finger while this many are
    // down is ignored, so that every frame's work on touches stays small.
    static constexpr int kMaxTouches = 64;
    // Events waiting for a later frame (a finger's release after a press in the same frame, and what
    // follows it); past this, new events are dropped rather than carried from frame to frame.
    static constexpr size_t kMaxQueued = 4096;

    // Raw events, queued until the next frame starts (SDL events, the script, tests).
    static void PressDown(int id, Vec2 screen);
    static void MoveTo(int id, Vec2 screen);
    static void Release(int id, Vec2 screen);
    static void CancelAll();

    // Called by the frame loop at the start of every frame: applies queued events, ages phases.
    static void BeginFrame();
    static void Reset();

    static int touchCount() { return static_cast<int>(touches_.size()); }
    static const Touch& GetTouch(int i) { return touches_[static_cast<size_t>(i)]; }
    static const std::vector<Touch>& touches() { return touches_; }
    static const Touch* FindTouch(int fingerId);
    // Touches down now (not ending this frame), plus presses queued for fingers not yet down.
    static int FingersDown();

    // The primary pointer (the first touch held), for the mouse-style queries.
    static bool GetMouseButton() { return pointerHeld_; }
    static bool GetMouseButtonDown() { return pointerDown_; }
    static bool GetMouseButtonUp() { return pointerUp_; }
    static Vec2 mousePosition() { return pointer_; }

    // Keys: held, pressed this frame, released this frame. A press and a release queued for the same
    // frame are seen as a press now and the release on the next frame, as with touches.
    static void KeyEvent(Key key, bool down);
    // The mouse wheel: notches queued (positive away from the user, or to the right) and the sum
    // seen by this frame.
    static void WheelEvent(float notches);
    static float wheel() { return wheel_; }
    static bool GetKey(Key key) { return keys_[Index(key)].held; }
    static bool GetKeyDown(Key key) { return keys_[Index(key)].down; }
    static bool GetKeyUp(Key key) { return keys_[Index(key)].up; }
    // "LeftShift", "W", "Up", "3"... (case-insensitive); Key::None for an unknown name.
    static Key KeyFromName(std::string_view name);
    static const char* KeyName(Key key);

    // Game controllers by player slot (0 is the first controller, 1 the second).
    static constexpr int kMaxGamepads = 4;
    static void GamepadConnected(int slot, bool connected);
    static void GamepadAxisEvent(int slot, GamepadAxis axis, float value);
    static bool IsGamepadConnected(int slot);
    static float GetGamepadAxis(int slot, GamepadAxis axis);

    // One listener at a time; nullptr for none. Reset() leaves it in place.
    static void SetListener(InputListener* listener) { listener_ = listener; }
    static InputListener* listener() { return listener_; }

  private:
    static size_t Index(Key k) { return static_cast<size_t>(k) < keys_.size() ? static_cast<size_t>(k) : 0; }
    static void ApplyKeys();
    static inline std::array<InputKeyState, static_cast<size_t>(Key::Count)> keys_{};
    static inline std::vector<InputKeyEvent> keyQueue_;
    static inline std::array<InputPad, kMaxGamepads> pads_{}, padsQueued_{};
    static inline InputListener* listener_ = nullptr;

    struct Event {
        enum Kind : uint8_t { Down, Move, Up } kind;
        int id;
        Vec2 pos;
    };
    static inline std::vector<Event> queue_;
    static inline std::vector<Touch> touches_;
    static inline Vec2 pointer_{};
    static inline float wheel_ = 0, wheelQueued_ = 0;
    static inline bool pointerHeld_ = false, pointerDown_ = false, pointerUp_ = false;
};

} // namespace engine
