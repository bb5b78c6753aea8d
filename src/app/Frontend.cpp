#include "app/Frontend.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>

#include "app/FramePacing.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"

namespace app {

namespace {

constexpr unsigned kGlRenderer = 0x1F01; // GL_RENDERER
constexpr int kProbeTimeoutMs = 3000;

// The child's whole life: a hidden window, a context, one string, and out without cleaning up.
[[noreturn]] void RunProbe(int fd) {
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
        SDL_Window* w = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        SDL_GLContext ctx = w ? SDL_GL_CreateContext(w) : nullptr;
        using GetString = const unsigned char* (*)(unsigned);
        auto get = ctx ? reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")) : nullptr;
        const unsigned char* name = get ? get(kGlRenderer) : nullptr;
        if (name) {
            const std::string_view text(reinterpret_cast<const char*>(name));
            for (size_t done = 0; done < text.size();) {
                const ssize_t n = write(fd, text.data() + done, text.size() - done);
                if (n <= 0) break;
                done += static_cast<size_t>(n);
            }
        }
    }
    _exit(0);
}

} // namespace

GlProbe::~GlProbe() { Finish(); }

void GlProbe::Start() {
    if (pid_ > 0) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        RunProbe(fds[1]);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return;
    }
    pid_ = pid;
    fd_ = fds[0];
}

std::string GlProbe::Finish() {
    std::string out;
    if (pid_ <= 0) return out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kProbeTimeoutMs);
    bool timedOut = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fd_, POLLIN, 0};
        const int ready = left.count() > 0 ? poll(&p, 1, static_cast<int>(left.count())) : 0;
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            timedOut = true;
            break;
        }
        char buf[256];
        const ssize_t n = read(fd_, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    if (timedOut) {
        kill(pid_, SIGKILL);
        out.clear();
    }
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    close(fd_);
    pid_ = -1;
    fd_ = -1;
    return out;
}

bool IsSoftwareRasterizer(std::string_view glRenderer) {
    std::string lower(glRenderer);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.empty()) return true;
    for (const char* word : {"llvmpipe", "softpipe", "swrast", "software", "swr"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

GameFrontend::GameFrontend(SDL_Window* window, bool headless, bool softwarePath)
    : window_(window), headless_(headless) {
    current_ = this;
    if (!window_) return;
    int w = 1280, h = 720;
    SDL_GetWindowSize(window_, &w, &h);
    engine::Screen::ApplyWindowSize(w, h);
    if (softwarePath) {
        // Left to itself SDL backs a window surface with an OpenGL texture, which would load the
        // very rasterizer this path avoids; the window system's own buffer (XShm on X11) it is.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // Drawn in the window surface's own channel order, so presenting is a copy.
        SDL_Surface* win = SDL_GetWindowSurface(window_);
        renderer_ = engine::Renderer::CreateOffscreen(engine::Screen::width, engine::Screen::height,
                                                      win ? win->format->format : static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
        software_ = renderer_ != nullptr;
        if (software_) {
            renderer_->SetRetained(true);
            SDL_AddEventWatch(&GameFrontend::WatchWindow, this);
            renderW_ = engine::Screen::width;
            renderH_ = engine::Screen::height;
            engine::LogInfo("drawing with the game's software renderer into the window");
            return;
        }
    }
    renderer_ = engine::Renderer::CreateForWindow(window_);
    if (renderer_) {
        renderer_->SetRetained(true);
        SDL_AddEventWatch(&GameFrontend::WatchWindow, this);
    }
}

GameFrontend::~GameFrontend() {
    if (window_) SDL_DelEventWatch(&GameFrontend::WatchWindow, this);
    if (current_ == this) current_ = nullptr;
    if (stage_) SDL_FreeSurface(stage_);
}

void GameFrontend::ApplyRenderSize() {
    using engine::Screen;
    if (Screen::width == renderW_ && Screen::height == renderH_) return;
    if (software_ && !renderer_->ResizeOffscreen(Screen::width, Screen::height)) return;
    renderW_ = Screen::width;
    renderH_ = Screen::height;
    // Drawing happens at the render resolution and SDL scales it to the window.
    if (!software_) SDL_RenderSetLogicalSize(renderer_->sdl(), renderW_, renderH_);
}

// The frame fills the window (the render resolution keeps the window's shape, and pointer
// positions are mapped on that understanding).
void GameFrontend::PresentToWindowSurface() {
    SDL_Surface* win = SDL_GetWindowSurface(window_); // remade by SDL after a resize
    SDL_Surface* frame = renderer_->surface();
    if (!win || !frame) return;
    const bool whole = win != shownOn_ || windowLost_;
    if (!whole && !renderer_->frameChanged()) return; // the window still shows this very picture
    shownOn_ = win;
    windowLost_ = false;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceBlendMode(frame, &mode);
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE); // a copy, not a blend over the last frame
    if (frame->w == win->w && frame->h == win->h) {
        if (whole) {
            SDL_BlitSurface(frame, nullptr, win, nullptr);
            SDL_UpdateWindowSurface(window_);
        } else {
            // Only what was drawn again; in the same pixel format each is a plain copy.
            const std::vector<SDL_Rect>& rects = renderer_->damage().rects;
            for (const SDL_Rect& r : rects) {
                SDL_Rect dst = r;
                SDL_BlitSurface(frame, &r, win, &dst);
            }
            SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
        }
    } else {
        // Converting and stretching in one blit is SDL's slow path: convert, then stretch within
        // one format.
        if (!stage_ || stage_->w != frame->w || stage_->h != frame->h ||
            stage_->format->format != win->format->format) {
            if (stage_) SDL_FreeSurface(stage_);
            stage_ = SDL_CreateRGBSurfaceWithFormat(0, frame->w, frame->h, 32, win->format->format);
        }
        if (stage_ && SDL_BlitSurface(frame, nullptr, stage_, nullptr) == 0)
            SDL_SoftStretchLinear(stage_, nullptr, win, nullptr);
        SDL_UpdateWindowSurface(window_);
    }
    SDL_SetSurfaceBlendMode(frame, mode);
}

int GameFrontend::WatchWindow(void* self, SDL_Event* e) {
    // Shown again, uncovered or resized: what the window showed may be gone.
    if (e->type == SDL_WINDOWEVENT &&
        (e->window.event == SDL_WINDOWEVENT_EXPOSED || e->window.event == SDL_WINDOWEVENT_SHOWN ||
         e->window.event == SDL_WINDOWEVENT_RESTORED || e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
        auto* f = static_cast<GameFrontend*>(self);
        f->windowLost_ = true;
        if (f->renderer_ && !f->software_) f->renderer_->Invalidate();
    }
    return 0;
}

void GameFrontend::Draw(engine::World& world) {
    // Nothing of a minimised window can be seen; it is drawn again when it comes back.
    if (!renderer_ || WindowOutOfSight(window_)) return;
    ApplyRenderSize();
    engine::RenderWorld(world, *renderer_);
}

void GameFrontend::Present() {
    if (!renderer_ || WindowOutOfSight(window_)) return;
    if (software_) {
        renderer_->Present(); // offscreen, this only settles SDL's queued drawing into the surface
        PresentToWindowSurface();
        return;
    }
    // A frame equal to the one on screen is not presented again.
    if (!renderer_->frameChanged() && !windowLost_) return;
    windowLost_ = false;
    renderer_->Present();
}

bool GameFrontend::pictureStill() const { return renderer_ && !renderer_->frameChanged() && !windowLost_; }

void GameFrontend::Pace(uint64_t frameStart, double freq) {
    int fps = engine::Application::targetFrameRate > 0 ? engine::Application::targetFrameRate : 60;
    double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / freq;
    double target = 1.0 / fps;
    if (elapsed + 0.001 < target) SDL_Delay(static_cast<Uint32>((target - elapsed) * 1000.0));
}

bool GameFrontend::Screenshot(engine::World& world, const std::filesystem::path& file, std::string& error) {
    if (renderer_) {
        // In a window the picture is what the player sees, scaled to the window; a window's back
        // buffer keeps nothing, so the frame is drawn whole.
        ApplyRenderSize();
        if (!software_) renderer_->Invalidate();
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
