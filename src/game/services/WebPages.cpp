/*
 * Checks a web address, hands it to the desktop's browser and reports how that went. OpenWebPage
 * looks up a page's name and address and passes them to OpenWebAddress, which goes through the
 * check, the headless case, the browser search and SDL_OpenURL in that order. The first step that
 * settles the matter ends the call. Each outcome is logged and recorded with the host alone, and
 * in all but the headless case the player gets a toast.
 */
#include "game/services/WebPages.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "game/services/DesktopNative.h"
#include "game/services/Toast.h"

namespace game {

namespace {

// ASCII only and independent of the locale; other bytes pass unchanged, and HostChar then rejects
// them.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only s is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (Lower(s[i]) != prefix[i]) return false;
    return true;
}

bool HostChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// Takes the host, not the address, so that the rest of the address stays out of the dump. With no
// DesktopNative the entry is dropped.
void Record(const std::string& page, const std::string& host, const char* result, const std::string& why = {}) {
    nlohmann::json e{{"page", page}, {"host", host}, {"result", result}};
    if (!why.empty()) e["why"] = why;
    if (DesktopNative* n = DesktopNative::Current()) n->NoteOpened(std::move(e));
}

// The player sees what happened too: a browser may open behind the window, or not at all.
void Tell(const std::string& message) {
    if (DesktopNative* n = DesktopNative::Current()) n->ShowToast(message);
}

} // namespace

bool BrowserAvailable() {
#if defined(__linux__) || defined(__FreeBSD__)
    // SDL hands the address to xdg-open in a process it does not wait for, so a missing opener
    // would fail unseen: look for it on the PATH as exec would.
    const char* path = std::getenv("PATH");
    if (!path || !*path) return false;
    std::string_view rest(path);
    while (true) {
        size_t colon = rest.find(':');
        std::string_view dir = rest.substr(0, colon);
        // Empty entries, as between two colons, are skipped.
        if (!dir.empty()) {
            std::string file = std::string(dir) + "/xdg-open";
            // With the error code, a directory that can't be read counts as no match instead of
            // throwing. The regular-file test is needed because a directory can pass X_OK too.
            std::error_code ec;
            if (std::filesystem::is_regular_file(file, ec) && access(file.c_str(), X_OK) == 0) return true;
        }
        // The last entry has no colon. Leave before remove_prefix: npos + 1 wraps to 0, nothing
        // would be removed and the loop would not end.
        if (colon == std::string_view::npos) return false;
        rest.remove_prefix(colon + 1);
    }
#else
    // No search here; a failure shows in SDL_OpenURL's result instead.
    return true;
#endif
}

// ok stays false until the end, so each early return is a refusal with its reason in why and an
// empty host.
WebAddressCheck CheckWebAddress(std::string_view a) {
    WebAddressCheck r;
    if (a.empty()) {
        r.why = "no address";
        return r;
    }
    if (a.size() > 2048) {
        r.why = "the address is too long";
        return r;
    }
    // The cast matters: as signed chars, bytes from 0x80 up would be negative and count as control
    // characters. They may stand in the path, but not in the host.
    for (char c : a)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) {
            r.why = "the address holds spaces or control characters";
            return r;
        }
    size_t rest = 0;
    if (StartsWithNoCase(a, "https://"))
        rest = 8;
    else if (StartsWithNoCase(a, "http://"))
        rest = 7;
    else {
        r.why = "not an http or https address";
        return r;
    }
    // Browsers read a backslash as a slash, and a user before '@' hides the real host from the eye:
    // either would make the host logged here another than the one opened.
    if (a.find('\\') != std::string_view::npos) {
        r.why = "the address holds a backslash";
        return r;
    }
    // Ends at the first slash, question mark or hash, or at the end of the address if there is
    // none. An '@' further on is therefore allowed.
    std::string_view authority = a.substr(rest, a.find_first_of("/?#", rest) - rest);
    if (authority.find('@') != std::string_view::npos) {
        r.why = "the address carries a login before its host";
        return r;
    }
    std::string_view port;
    // "Ab.c:80" splits into "Ab.c" and "80". An IPv6 host in brackets is split at its first colon
    // and refused by the port check below.
    if (size_t colon = authority.find(':'); colon != std::string_view::npos) {
        port = authority.substr(colon + 1);
        authority = authority.substr(0, colon);
    }
    for (char c : port)
        if (c < '0' || c > '9') {
            r.why = "the port is not a number";
            return r;
        }
    std::string host;
    for (char c : authority) {
        c = Lower(c);
        if (!HostChar(c)) {
            r.why = "the host name holds characters a host name cannot have";
            return r;
        }
        host += c;
    }
    if (host.empty() || host.front() == '.' || host.front() == '-' || host.find("..") != std::string::npos) {
        r.why = "no host name";
        return r;
    }
    r.ok = true;
    r.host = std::move(host);
    return r;
}

bool OpenWebAddress(const std::string& name, const std::string& address) {
    WebAddressCheck check = CheckWebAddress(address);
    if (!check.ok) {
        engine::LogWarning("page " + name + " refused: " + check.why);
        Record(name, "", "refused", check.why);
        Tell(Toast::Words("pageNoAddress"));
        return false;
    }
    // Comes after the check, so a bad address is refused headless too.
    if (!DesktopNative::config.window) {
        engine::LogInfo("page " + name + " (" + check.host + "): not opened without a window");
        Record(name, check.host, "headless");
        return true;
    }
    if (!BrowserAvailable()) {
        engine::LogWarning("page " + name + " (" + check.host + ") not opened: no web browser (xdg-open) found");
        Record(name, check.host, "failed", "no web browser found");
        Tell(Toast::Words("pageNoBrowser", check.host));
        return false;
    }
    // SDL returns 0 once the address is handed over, which does not mean the page has loaded.
    if (SDL_OpenURL(address.c_str()) != 0) {
        // Copied at once, because a later SDL call may overwrite the message.
        std::string why = SDL_GetError();
        engine::LogWarning("page " + name + " (" + check.host + ") could not be opened: " + why);
        Record(name, check.host, "failed", why);
        Tell(Toast::Words("pageFailed", check.host));
        return false;
    }
    engine::LogInfo("page " + name + " opened (" + check.host + ")");
    Record(name, check.host, "opened");
    Tell(Toast::Words("pageOpened", check.host));
    return true;
}

bool OpenWebPage(WebPage page) { return OpenWebAddress(WebPageName(page), ServiceSettings::Get().Address(page)); }

} // namespace game
