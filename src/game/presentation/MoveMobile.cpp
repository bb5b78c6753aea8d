#include "game/presentation/MoveMobile.h"

#include "engine/core/Screen.h"

namespace game {

float MoveMobile::MatchFor(int width, int height) {
    if (height <= 0) return 0;
    return static_cast<float>(width) / static_cast<float>(height) > kWideAspect ? 1.0f : 0.0f;
}

void MoveMobile::Awake() {
    ticksWhilePaused = true; // the pause panel is refitted at once too
    if (!canvas) canvas = GetComponent<engine::Canvas>();
    Fit();
}

void MoveMobile::Update() {
    if (engine::Screen::width != lastW_ || engine::Screen::height != lastH_) Fit();
}

void MoveMobile::Fit() {
    lastW_ = engine::Screen::width;
    lastH_ = engine::Screen::height;
    if (canvas) canvas->matchWidthOrHeight = MatchFor(lastW_, lastH_);
}

} // namespace game
