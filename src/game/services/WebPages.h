#pragma once
// Opening the game's web pages. Only http and https addresses with a plain host name (letters,
// digits, dots and hyphens; no user, no backslash anywhere) are opened,
// through SDL_OpenURL (which hands the address to the desktop as one argument, never to a shell);
// anything else, or a page with no address, is refused with a log line. Log lines and the dump name
// the page and its host only: an address may carry a token. Headless, nothing is opened: the request
// is logged and kept for the dump. A toast tells the player the page was opened (by its host), or
// why not: no address, no browser, or the desktop refused.
#include <string>
#include <string_view>

#include "game/services/ServiceSettings.h"

namespace game {

struct WebAddressCheck {
    bool ok = false;
    std::string host; // lower case, without the port
    std::string why;  // when refused
};

WebAddressCheck CheckWebAddress(std::string_view address);

// Whether the desktop has a way to hand an address to a browser (xdg-open on the PATH on Linux).
bool BrowserAvailable();

// Opens the page's address (see ServiceSettings::Address). True when it was opened, or would have
// been in a window.
bool OpenWebPage(WebPage page);
// The same for any address (the promoted game's link): `name` stands for it in the log and dump.
bool OpenWebAddress(const std::string& name, const std::string& address);

} // namespace game
