#pragma once
// Web pages the menu opens: the terms and privacy pages, the maker's social pages and the rating
// page. This is the one place to change when the native bridge takes them over.
#include <functional>
#include <string>

namespace game {

enum class MenuPage { Terms, Privacy, Facebook, Instagram, Rate, MoreGame };

// Opens the page (http/https only, never through a shell; nothing opens without a real window:
// headless runs and tests only log it), then runs `done` as the native part's completion event would.
void OpenMenuPage(MenuPage page, const std::function<void()>& done = {});

} // namespace game
