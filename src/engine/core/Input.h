#pragma once
// The current touches. The mouse acts as touch 0; touch-screen fingers get ids from 1. In headless
// mode the automation script or a test feeds touches through the same entry points SDL events use,
// so the game cannot tell the difference.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;      // screen pixels of the render resolution, origin top-left, y down
    Vec2 deltaPosition; // since the last frame
};

class Input {
  public:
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

    // The primary pointer (the first touch held), for the mouse-style queries.
    static bool GetMouseButton() { return pointerHeld_; }
    static bool GetMouseButtonDown() { return pointerDown_; }
    static bool GetMouseButtonUp() { return pointerUp_; }
    static Vec2 mousePosition() { return pointer_; }

  private:
    struct Event {
        enum Kind : uint8_t { Down, Move, Up } kind;
        int id;
        Vec2 pos;
    };
    static inline std::vector<Event> queue_;
    static inline std::vector<Touch> touches_;
    static inline Vec2 pointer_{};
    static inline bool pointerHeld_ = false, pointerDown_ = false, pointerUp_ = false;
};

} // namespace engine
