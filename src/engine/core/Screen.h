#pragma once
// The output the game draws into. `width`/`height` are the render resolution in pixels (what
// screen positions are measured in); the window may be larger and is filled by scaling.
#include <functional>

namespace engine {

struct Screen {
    static inline int width = 1280;
    static inline int height = 720;
    static inline int windowWidth = 1280; // the window or display the render is scaled to
    static inline int windowHeight = 720;
    static inline bool fullScreen = false;
    // The game's rule for turning a window size into a render resolution; the app applies it at
    // start and on every resize. Unset: render at the window's size.
    static inline std::function<void(int windowW, int windowH, int& renderW, int& renderH)> resolutionRule;

    static void ApplyWindowSize(int w, int h) {
        windowWidth = w;
        windowHeight = h;
        int rw = w, rh = h;
        if (resolutionRule) resolutionRule(w, h, rw, rh);
        width = rw;
        height = rh;
    }
};

struct Application {
    static inline int targetFrameRate = 60;
    static inline bool quitRequested = false;
    static void Quit() { quitRequested = true; }
};

} // namespace engine
