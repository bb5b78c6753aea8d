// The least a start-up can cost: SDL on its dummy video driver with a software renderer on a
// surface, the saved-state file opened, the font face opened, then exit. bench_startup measures
// the game against this. Usage: quiver_floor DATA_DIR
#include <SDL.h>
#include <SDL_ttf.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quiver_floor DATA_DIR\n");
        return 2;
    }
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return 1;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) return 1;
    SDL_RenderClear(renderer);

    sqlite3* db = nullptr;
    const std::string file = std::string(argv[1]) + "/floor.sqlite";
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return 1;
    sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS t(k TEXT PRIMARY KEY, v)", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    if (TTF_Init() != 0) return 1;
    TTF_Font* font = TTF_OpenFontIndex("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 28, 2);
    if (!font) font = TTF_OpenFont("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 28);
    if (!font) return 1;
    TTF_CloseFont(font);
    TTF_Quit();

    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    SDL_Quit();
    return 0;
}
