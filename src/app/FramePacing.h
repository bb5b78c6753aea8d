#pragma once
// How long a window's frame loop waits between frames. At 60 Hz while the picture moves; once it
// has stood still for a few frames (a panel at rest, the pause panel), or while the window is
// minimised or hidden, the loop sleeps until an event comes or the next slow tick, so an idle
// game costs next to nothing.
#include <SDL.h>

#include <cstdint>

#include "app/Frontend.h"

namespace app {

class FramePacing {
  public:
    // After a frame that began at `frameStart` (performance counter).
    void AfterFrame(GameFrontend& frontend, SDL_Window* window, uint64_t frameStart, double counterFrequency);
    bool idle() const { return idle_; }

  private:
    int stillFrames_ = 0;
    bool idle_ = false;
};

// Minimised or hidden: nothing of it can be seen.
bool WindowOutOfSight(SDL_Window* window);

} // namespace app
