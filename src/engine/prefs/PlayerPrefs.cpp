#include "engine/prefs/PlayerPrefs.h"

#include "engine/core/Log.h"

namespace engine {

Prefs& PlayerPrefs::Store() {
    // Before the app installs a store (tools, some tests) values live in memory only.
    if (!store_) {
        static Prefs fallback;
        static bool opened = (fallback.OpenInMemory(), true);
        (void)opened;
        store_ = &fallback;
    }
    return *store_;
}

Date PlayerPrefs::GetDate(const std::string& k) {
    if (!HasKey(k)) return Clock::Today();
    std::string text = GetString(k);
    if (auto d = Date::Parse(text)) return *d;
    LogWarning("saved date under \"" + k + "\" cannot be read (\"" + text + "\"); using today");
    return Clock::Today();
}

} // namespace engine
