#pragma once
// Where frames go: the window's renderer, or nothing in headless mode (an offscreen surface is made
// only when a screenshot is asked for).
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/draw/Renderer.h"

namespace app {

class GameFrontend {
  public:
    GameFrontend(SDL_Window* window, bool headless);
    ~GameFrontend();
    GameFrontend(const GameFrontend&) = delete;
    GameFrontend& operator=(const GameFrontend&) = delete;

    void Draw(engine::World& world);
    void Present();
    // Keeps a window without vsync near the target frame rate; `frameStart` from the performance counter.
    void Pace(uint64_t frameStart, double counterFrequency);
    // The world as it stands, drawn at the render resolution into a PNG.
    bool Screenshot(engine::World& world, const std::filesystem::path& file, std::string& error);

    static GameFrontend* current() { return current_; }

  private:
    void ApplyRenderSize();
    static inline GameFrontend* current_ = nullptr;
    SDL_Window* window_;
    bool headless_;
    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<engine::Renderer> offscreen_;
    int renderW_ = 0, renderH_ = 0;
};

} // namespace app
