#include "game/frontend/MenuPages.h"

#include <SDL.h>

#include <string_view>

#include "engine/core/Log.h"

namespace game {

namespace {

std::string_view Address(MenuPage page) {
    switch (page) {
    case MenuPage::Terms:
        return "https://quiver-game.example/terms";
    case MenuPage::Privacy:
        return "https://quiver-game.example/privacy";
    case MenuPage::Facebook:
        return "https://www.facebook.com/";
    case MenuPage::Instagram:
        return "https://www.instagram.com/";
    case MenuPage::Rate:
        return "https://quiver-game.example/rate";
    case MenuPage::MoreGame:
        return "https://quiver-game.example/more";
    }
    return {};
}

const char* Name(MenuPage page) {
    switch (page) {
    case MenuPage::Terms:
        return "terms";
    case MenuPage::Privacy:
        return "privacy";
    case MenuPage::Facebook:
        return "facebook";
    case MenuPage::Instagram:
        return "instagram";
    case MenuPage::Rate:
        return "rating";
    case MenuPage::MoreGame:
        return "more games";
    }
    return "page";
}

bool HasRealWindow() {
    // SDL has no current video driver until its video part is started, so this is asked first.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string_view(driver) != "dummy" && std::string_view(driver) != "offscreen";
}

} // namespace

void OpenMenuPage(MenuPage page, const std::function<void()>& done) {
    std::string address(Address(page));
    bool web = address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0;
    // The address itself is not logged: it is a setting.
    engine::LogInfo(std::string("opening the ") + Name(page) + " page");
    // The tests run left to right, so SDL is never called without a web address and a window. A
    // skipped page gives no warning; only a failed SDL call does.
    if (web && HasRealWindow() && SDL_OpenURL(address.c_str()) != 0)
        engine::LogWarning(std::string("could not open the ") + Name(page) + " page");
    if (done) done();
}

} // namespace game
