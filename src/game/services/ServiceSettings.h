#pragma once
// The platform settings authored in assets/data/settings.json: the web addresses of the game's
// store page, the maker's two social pages, the privacy, more-games and terms pages, and under
// "remote" the configuration document's address and the push service's application id. Each can
// be overridden by an environment variable (a packager's or a tester's choice), read when it is
// used. Addresses are never logged in full (see WebPages.h).
#include <array>
#include <string>
#include <string_view>

namespace game {

enum class WebPage { Store, Facebook, Instagram, Privacy, MoreGames, Terms };
inline constexpr int kWebPageCount = 6;

// "store", "facebook", "instagram", "privacy", "moreGames", "terms": the keys of settings.json's
// "pages".
const char* WebPageName(WebPage page);
bool ParseWebPage(std::string_view name, WebPage& page); // the names above, any letter case
// QUIVER_STORE_PAGE, QUIVER_FACEBOOK_PAGE, QUIVER_INSTAGRAM_PAGE, QUIVER_PRIVACY_PAGE,
// QUIVER_MORE_GAMES_PAGE, QUIVER_TERMS_PAGE.
const char* WebPageVariable(WebPage page);

// QUIVER_CONFIG_URL and QUIVER_PUSH_APP_ID override these two.
inline constexpr const char* kConfigUrlVariable = "QUIVER_CONFIG_URL";
inline constexpr const char* kPushAppIdVariable = "QUIVER_PUSH_APP_ID";

class ServiceSettings {
  public:
    std::array<std::string, kWebPageCount> pages; // empty: no address
    std::string configUrl;                        // "remote.configUrl"; empty: nothing is fetched
    std::string pushAppId;                        // "remote.pushAppId"

    // Throws a ContentError naming the file and the field when the file is missing or wrong. A page
    // left out or given as "" is allowed: opening it is then refused.
    static ServiceSettings LoadFile(const std::string& path);
    static ServiceSettings LoadText(const std::string& text, const std::string& file);
    static std::string DefaultPath(); // ContentDir()/data/settings.json

    // The settings of this launch, read from DefaultPath() on first use.
    static const ServiceSettings& Get();
    static void Load() { Get(); }

    // The address to open: the environment variable when set and not empty, else the file's.
    std::string Address(WebPage page) const;
    // The same rule for the remote settings. `fromEnvironment` says where the answer came from.
    std::string ConfigUrl(bool* fromEnvironment = nullptr) const;
    std::string PushAppId() const;
};

} // namespace game
