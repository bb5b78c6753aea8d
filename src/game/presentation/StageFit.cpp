/*
 * Derives the camera's orthographic size from the output's pixel size, on waking and again in any
 * update that finds the width or height changed.
 */
#include "game/presentation/StageFit.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/draw/Camera.h"

namespace game {

float StageFit::OrthographicSizeFor(int width, int height) {
    if (width <= 0 || height <= 0) return kHalfHeight;
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    // The larger need wins: 1000x1000 has aspect 1, so 16 / 1 beats 9; at 2:1 the width needs only
    // 8, so 9 stays.
    return std::max(kHalfHeight, kHalfWidth / aspect);
}

void StageFit::Awake() {
    ticksWhilePaused = true; // a paused frame is still looked at: refit it at once
    camera_ = GetComponent<engine::Camera>();
    Fit();
}

void StageFit::Update() {
    if (engine::Screen::width != lastW_ || engine::Screen::height != lastH_) Fit();
}

void StageFit::Fit() {
    lastW_ = engine::Screen::width;
    lastH_ = engine::Screen::height;
    if (camera_) camera_->orthographicSize = OrthographicSizeFor(lastW_, lastH_);
}

} // namespace game
