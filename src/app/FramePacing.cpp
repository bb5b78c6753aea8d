#include "app/FramePacing.h"

#include <algorithm>

namespace app {

namespace {

// Frames of an unchanged picture before the loop slows down: a tween's last steps can leave a
// frame or two equal while the next one moves again.
constexpr int kStillBeforeIdle = 3;
// The slow tick: the loop's longest frame (dt is capped at 0.1 s), so timed things keep time.
constexpr double kIdleTick = 0.1;

} // namespace

bool WindowOutOfSight(SDL_Window* window) {
    return window && (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

void FramePacing::AfterFrame(GameFrontend& frontend, SDL_Window* window, uint64_t frameStart, double freq) {
    stillFrames_ = frontend.pictureStill() ? stillFrames_ + 1 : 0;
    idle_ = WindowOutOfSight(window) || stillFrames_ >= kStillBeforeIdle;
    if (!idle_) {
        frontend.Pace(frameStart, freq);
        return;
    }
    const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / freq;
    const int ms = static_cast<int>((kIdleTick - elapsed) * 1000.0);
    // Returns as soon as an event is queued (it stays queued for the loop).
    if (ms > 0) SDL_WaitEventTimeout(nullptr, ms);
}

} // namespace app
