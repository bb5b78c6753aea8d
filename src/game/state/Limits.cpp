/*
 * Holds numbers within their limits, warning once per name, and applies that to saved counters.
 */
#include "game/state/Limits.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace game {

int Clamped(int64_t value, int lo, int hi, const char* name) {
    if (value >= lo && value <= hi) return static_cast<int>(value);
    int held = value < lo ? lo : hi;
    // Kept for the whole run and keyed by name alone, so hitting the other limit later stays
    // quiet.
    static std::vector<std::string> logged;
    if (std::find(logged.begin(), logged.end(), name) == logged.end()) {
        logged.emplace_back(name);
        engine::LogWarning(std::string(name) + " " + std::to_string(value) +
                           " is out of its range; held at " + std::to_string(held));
    }
    return held;
}

// A saved 1,999,999,999 plus 5 is stored and returned as 2,000,000,000.
int AddToSavedCount(const char* key, int delta) {
    int count = AddCount(engine::PlayerPrefs::GetInt(key, 0), delta, key);
    engine::PlayerPrefs::SetInt(key, count);
    return count;
}

} // namespace game
