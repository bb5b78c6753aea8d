#include "app/Frontend.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"

namespace app {

GameFrontend::GameFrontend(SDL_Window* window, bool headless) : window_(window), headless_(headless) {
    current_ = this;
    if (!window_) return;
    renderer_ = engine::Renderer::CreateForWindow(window_);
    int w = 1280, h = 720;
    SDL_GetWindowSize(window_, &w, &h);
    engine::Screen::ApplyWindowSize(w, h);
}

GameFrontend::~GameFrontend() {
    if (current_ == this) current_ = nullptr;
}

void GameFrontend::ApplyRenderSize() {
    using engine::Screen;
    if (Screen::width == renderW_ && Screen::height == renderH_) return;
    renderW_ = Screen::width;
    renderH_ = Screen::height;
    // Drawing happens at the render resolution and SDL scales it to the window.
    SDL_RenderSetLogicalSize(renderer_->sdl(), renderW_, renderH_);
}

void GameFrontend::Draw(engine::World& world) {
    if (!renderer_) return;
    ApplyRenderSize();
    engine::RenderWorld(world, *renderer_);
}

void GameFrontend::Present() {
    if (renderer_) renderer_->Present();
}

void GameFrontend::Pace(uint64_t frameStart, double freq) {
    int fps = engine::Application::targetFrameRate > 0 ? engine::Application::targetFrameRate : 60;
    double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / freq;
    double target = 1.0 / fps;
    if (elapsed + 0.001 < target) SDL_Delay(static_cast<Uint32>((target - elapsed) * 1000.0));
}

bool GameFrontend::Screenshot(engine::World& world, const std::filesystem::path& file, std::string& error) {
    if (renderer_) {
        // In a window the picture is what the player sees, scaled to the window.
        ApplyRenderSize();
        engine::RenderWorld(world, *renderer_);
        engine::Image shot = renderer_->Capture();
        if (shot.empty()) {
            error = "cannot read the window's frame back";
            return false;
        }
        return shot.SavePng(file, &error);
    }
    int w = engine::Screen::width, h = engine::Screen::height;
    if (!offscreen_ || offscreen_->width() != w || offscreen_->height() != h)
        offscreen_ = engine::Renderer::CreateOffscreen(w, h);
    if (!offscreen_) {
        error = "cannot make an offscreen surface for the screenshot";
        return false;
    }
    engine::RenderWorld(world, *offscreen_);
    engine::Image img = offscreen_->Capture();
    if (img.empty()) {
        error = "cannot read the frame back";
        return false;
    }
    return img.SavePng(file, &error);
}

} // namespace app
