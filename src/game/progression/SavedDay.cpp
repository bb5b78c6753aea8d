/*
 * Turns a saved date into a count of days up to today, repairing a date that cannot be parsed.
 */
#include "game/progression/SavedDay.h"

#include <set>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace game {

using engine::PlayerPrefs;

int64_t DaysSinceSaved(const char* key, const char* feature) {
    const engine::Date today = engine::Clock::Today();
    // A missing key is not written here; storing the first date is left to the caller.
    if (!PlayerPrefs::HasKey(key)) return 0;
    const std::string text = PlayerPrefs::GetString(key);
    const auto saved = engine::Date::Parse(text);
    if (!saved) {
        engine::LogWarning(std::string(feature) + ": saved date \"" + text + "\" under " + key +
                           " cannot be read; counted as today and saved as " + today.ToString());
        PlayerPrefs::SetDate(key, today);
        return 0;
    }
    const int64_t days = engine::DaysBetween(*saved, today);
    // Lives as long as the process. The key is inserted only when the count is negative, and
    // insert reports true just the first time.
    static std::set<std::string> logged;
    if (days < 0 && logged.insert(key).second)
        engine::LogWarning(std::string(feature) + ": today " + today.ToString() + " is before the saved " +
                           text + " (" + key + "); counted as the same day");
    return days;
}

} // namespace game
