#pragma once
// Where frames go: the window's renderer, or nothing in headless mode (an offscreen surface is made
// only when a screenshot is asked for). A window draws either through SDL's accelerated renderer
// or, where OpenGL is only a software rasterizer, with the game's own span renderer into an
// offscreen surface copied to the window's surface (faster there, and none of the rasterizer's
// libraries in memory).
#include <SDL.h>
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/draw/Renderer.h"

namespace app {

// Which OpenGL a window would get, asked in a child process: a software rasterizer's libraries
// stay resident once loaded (tens of megabytes, never unloaded), so this process must not load
// them just to find out. Start() forks, so call it before SDL starts or any thread exists.
class GlProbe {
  public:
    GlProbe() = default;
    ~GlProbe();
    GlProbe(const GlProbe&) = delete;
    GlProbe& operator=(const GlProbe&) = delete;
    void Start();
    // The GL_RENDERER string; "" when no OpenGL context could be made or the answer took too long.
    std::string Finish();

  private:
    pid_t pid_ = -1;
    int fd_ = -1;
};

// llvmpipe, softpipe, swrast, SWR and the like; "" (no OpenGL at all) counts as one too.
bool IsSoftwareRasterizer(std::string_view glRenderer);

class GameFrontend {
  public:
    // `softwarePath` (windows only): draw with the game's own renderer into the window's surface.
    GameFrontend(SDL_Window* window, bool headless, bool softwarePath = false);
    ~GameFrontend();
    GameFrontend(const GameFrontend&) = delete;
    GameFrontend& operator=(const GameFrontend&) = delete;

    void Draw(engine::World& world);
    void Present();
    // Keeps a window without vsync near the target frame rate; `frameStart` from the performance counter.
    void Pace(uint64_t frameStart, double counterFrequency);
    // The world as it stands, drawn at the render resolution into a PNG.
    bool Screenshot(engine::World& world, const std::filesystem::path& file, std::string& error);
    bool softwarePath() const { return software_; }
    // The last frame drew nothing new: the window shows the same picture as before.
    bool pictureStill() const;

    static GameFrontend* current() { return current_; }

  private:
    void ApplyRenderSize();
    void PresentToWindowSurface();
    static int WatchWindow(void* self, SDL_Event* e);
    static inline GameFrontend* current_ = nullptr;
    SDL_Window* window_;
    bool headless_;
    bool software_ = false;
    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<engine::Renderer> offscreen_;
    SDL_Surface* stage_ = nullptr; // the frame in the window's pixel format, when it must be scaled
    SDL_Surface* shownOn_ = nullptr; // the window surface the last frame went to
    bool windowLost_ = true;         // the window's pixels must be given again
    int renderW_ = 0, renderH_ = 0;
};

} // namespace app
