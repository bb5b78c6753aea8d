// The window's software path on SDL's dummy video driver, whose windows have a real surface.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/Frontend.h"
#include "engine/core/Screen.h"
#include "engine/draw/Camera.h"
#include "engine/draw/SpriteRenderer.h"

using namespace engine;

namespace {

class SoftwareWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        oldRule = Screen::resolutionRule;
        Screen::resolutionRule = nullptr;
        window = SDL_CreateWindow("test", 0, 0, 320, 180, SDL_WINDOW_RESIZABLE);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        GameObject* cam = world.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>()->backgroundColor = Color::Rgb(0x2040c0);
        // A square six units wide: a third of the view's 18-unit height, whatever the window.
        GameObject* box = world.CreateObject("box");
        box->AddComponent<SpriteRenderer>(Shape::Box({6, 6}), Color::Rgb(0xff0000));
    }
    void TearDown() override {
        Screen::resolutionRule = oldRule;
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // The window's pixel at a fraction of its size, as 0xRRGGBB.
    uint32_t At(float fx, float fy) const {
        SDL_Surface* s = SDL_GetWindowSurface(window);
        const int x = static_cast<int>(fx * (s->w - 1)), y = static_cast<int>(fy * (s->h - 1));
        Uint32 px = 0;
        SDL_memcpy(&px, static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4, 4);
        Uint8 r, g, b;
        SDL_GetRGB(px, s->format, &r, &g, &b);
        return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
    }
    // The background reaches every corner, and the square is square at a third of the height.
    void ExpectPicture(const char* when) {
        SDL_Surface* s = SDL_GetWindowSurface(window);
        for (float fx : {0.f, 1.f})
            for (float fy : {0.f, 1.f})
                EXPECT_EQ(At(fx, fy), 0x2040c0u) << when << " corner " << fx << "," << fy;
        int across = 0, down = 0;
        for (int x = 0; x < s->w; ++x) across += At(static_cast<float>(x) / (s->w - 1), 0.5f) == 0xff0000u;
        for (int y = 0; y < s->h; ++y) down += At(0.5f, static_cast<float>(y) / (s->h - 1)) == 0xff0000u;
        EXPECT_NEAR(down, s->h / 3, 2) << when;
        EXPECT_NEAR(across, down, 2) << when;
    }
    void Frame(app::GameFrontend& f) {
        f.Draw(world);
        f.Present();
    }
    void Resize(int w, int h) {
        SDL_SetWindowSize(window, w, h);
        Screen::ApplyWindowSize(w, h); // what the app does on the resize event
    }
    decltype(Screen::resolutionRule) oldRule;
    SDL_Window* window = nullptr;
    World world;
};

TEST_F(SoftwareWindow, FillsTheWindowAndRefitsAfterResizes) {
    app::GameFrontend frontend(window, false, true);
    ASSERT_TRUE(frontend.softwarePath());
    EXPECT_EQ(SDL_GetRenderer(window), nullptr); // no SDL renderer on the window at all
    Frame(frontend);
    ExpectPicture("at first");
    Resize(500, 400); // another shape: the picture follows it
    Frame(frontend);
    SDL_Surface* s = SDL_GetWindowSurface(window);
    ASSERT_EQ(s->w, 500);
    ASSERT_EQ(s->h, 400);
    ExpectPicture("after a resize");
    // A render resolution below the window's is stretched over all of it.
    Screen::resolutionRule = [](int w, int h, int& rw, int& rh) {
        rw = w / 2;
        rh = h / 2;
    };
    Resize(640, 360);
    Frame(frontend);
    EXPECT_EQ(Screen::width, 320);
    ExpectPicture("stretched");
}

} // namespace
