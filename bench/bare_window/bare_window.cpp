// The baseline a window's CPU is measured against: a bare SDL program presenting a 1280x720 window
// at 60 frames a second and doing nothing else. `surface` (the default) fills the window surface
// and updates it whole each frame, as a software-drawn game would; `renderer` clears and presents
// through SDL's default renderer. Runs until killed or for SECONDS when given.
// Usage: quiver_bare_window [surface|renderer] [SECONDS]
#include <SDL.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const bool useRenderer = argc > 1 && std::strcmp(argv[1], "renderer") == 0;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 0;
    if (useRenderer) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
    else SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, 0);
    if (!w) return 1;
    SDL_Renderer* r = useRenderer ? SDL_CreateRenderer(w, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (useRenderer && !r) return 1;
    const Uint64 freq = SDL_GetPerformanceFrequency(), start = SDL_GetPerformanceCounter();
    for (Uint32 frame = 0;; ++frame) {
        const Uint64 t0 = SDL_GetPerformanceCounter();
        SDL_Event e;
        bool quit = false;
        while (SDL_PollEvent(&e)) quit = quit || e.type == SDL_QUIT;
        if (quit) break;
        if (r) {
            SDL_SetRenderDrawColor(r, 40, 90, static_cast<Uint8>(frame), 255);
            SDL_RenderClear(r);
            SDL_RenderPresent(r);
        } else if (SDL_Surface* s = SDL_GetWindowSurface(w)) {
            SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 40, 90, static_cast<Uint8>(frame)));
            SDL_UpdateWindowSurface(w);
        }
        const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - t0) / static_cast<double>(freq);
        if (elapsed < 1.0 / 60) SDL_Delay(static_cast<Uint32>((1.0 / 60 - elapsed) * 1000.0));
        if (seconds > 0 && static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(freq) >= seconds)
            break;
    }
    if (r) SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
