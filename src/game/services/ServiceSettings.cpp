/*
 * Reads the settings file into a ServiceSettings and answers questions about addresses from it.
 * LoadFile and LoadText both go through FromJson, and Get keeps one parsed copy for the launch.
 * The getters look at an environment variable on each call and fall back to the stored member, so
 * the variables never alter the parsed copy. WebPageName gives both the JSON keys and the words
 * ParseWebPage accepts.
 */
#include "game/services/ServiceSettings.h"

#include <cstdlib>
#include <memory>

#include "game/content/ContentDir.h"
#include "game/content/JsonRead.h"

namespace game {

namespace {

// FromJson and ParseWebPage both walk this list, so a new page has to be added here as well as to
// the count, the two switches and the keys allowed under "pages".
constexpr WebPage kPages[kWebPageCount] = {WebPage::Store, WebPage::Facebook, WebPage::Instagram,
                                           WebPage::Privacy, WebPage::MoreGames, WebPage::Terms};

bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Folds only A to Z, independent of the locale: 'S' - 'A' + 'a' is 's', so "Store" equals
        // "store".
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y) return false;
    }
    return true;
}

ServiceSettings FromJson(const nlohmann::json& doc, const std::string& file) {
    // Other platform settings may sit beside "pages"; only the pages are read here.
    JsonFields top(doc, file, "the file");
    JsonFields pages = top.Object("pages");
    pages.AllowOnly({"store", "facebook", "instagram", "privacy", "moreGames", "terms"});
    ServiceSettings s;
    // The enum value is the index into pages, so the enumerators must stay within 0 to
    // kWebPageCount - 1.
    for (WebPage p : kPages) s.pages[static_cast<size_t>(p)] = pages.StringOr(WebPageName(p), "");
    // The "remote" object is optional; without it both of its strings stay empty.
    if (top.Has("remote")) {
        JsonFields remote = top.Object("remote");
        remote.AllowOnly({"configUrl", "pushAppId"});
        s.configUrl = remote.StringOr("configUrl", "");
        s.pushAppId = remote.StringOr("pushAppId", "");
    }
    return s;
}

std::unique_ptr<ServiceSettings> g_settings;

} // namespace

const char* WebPageName(WebPage page) {
    switch (page) {
    case WebPage::Store:
        return "store";
    case WebPage::Facebook:
        return "facebook";
    case WebPage::Instagram:
        return "instagram";
    case WebPage::Privacy:
        return "privacy";
    case WebPage::MoreGames:
        return "moreGames";
    case WebPage::Terms:
        return "terms";
    }
    return "?";
}

bool ParseWebPage(std::string_view name, WebPage& page) {
    for (WebPage p : kPages)
        if (SameWord(name, WebPageName(p))) {
            page = p;
            return true;
        }
    // On a miss, page keeps the value the caller gave it.
    return false;
}

const char* WebPageVariable(WebPage page) {
    switch (page) {
    case WebPage::Store:
        return "QUIVER_STORE_PAGE";
    case WebPage::Facebook:
        return "QUIVER_FACEBOOK_PAGE";
    case WebPage::Instagram:
        return "QUIVER_INSTAGRAM_PAGE";
    case WebPage::Privacy:
        return "QUIVER_PRIVACY_PAGE";
    case WebPage::MoreGames:
        return "QUIVER_MORE_GAMES_PAGE";
    case WebPage::Terms:
        return "QUIVER_TERMS_PAGE";
    }
    return "";
}

ServiceSettings ServiceSettings::LoadFile(const std::string& path) {
    return FromJson(ReadJsonFile(path), path);
}

ServiceSettings ServiceSettings::LoadText(const std::string& text, const std::string& file) {
    return FromJson(ParseJsonText(text, file), file);
}

std::string ServiceSettings::DefaultPath() { return ContentPath("data/settings.json"); }

const ServiceSettings& ServiceSettings::Get() {
    // If loading throws, the pointer stays empty and the next call reads the file again.
    if (!g_settings) g_settings = std::make_unique<ServiceSettings>(LoadFile(DefaultPath()));
    return *g_settings;
}

namespace {
std::string FromEnvironment(const char* variable, const std::string& fallback, bool* fromEnvironment) {
    const char* env = std::getenv(variable);
    // A variable set to "" counts as unset, so it cannot blank out an address from the file;
    // fromEnvironment is then false.
    bool set = env && *env;
    if (fromEnvironment) *fromEnvironment = set;
    return set ? env : fallback;
}
} // namespace

std::string ServiceSettings::ConfigUrl(bool* fromEnvironment) const {
    return FromEnvironment(kConfigUrlVariable, configUrl, fromEnvironment);
}

std::string ServiceSettings::PushAppId() const { return FromEnvironment(kPushAppIdVariable, pushAppId, nullptr); }

std::string ServiceSettings::Address(WebPage page) const {
    if (const char* env = std::getenv(WebPageVariable(page)); env && *env) return env;
    return pages[static_cast<size_t>(page)];
}

} // namespace game
