/*
 * Holds numbers within given limits and applies this to values kept in PlayerPrefs. Clamped does
 * the work for single numbers, value lists and counters; id lists are filtered instead, since the
 * nearest id would be a different item.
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
    static std::vector<std::string> logged;
    if (std::find(logged.begin(), logged.end(), name) == logged.end()) {
        logged.emplace_back(name);
        engine::LogWarning(std::string(name) + " " + std::to_string(value) +
                           " is out of its range; held at " + std::to_string(held));
    }
    return held;
}

int ReadSaved(const char* key, int def, int lo, int hi) {
    int saved = engine::PlayerPrefs::GetInt(key, def), v = Clamped(saved, lo, hi, key);
    // Written back only when changed: a level saved as -5 with the range 1 to 100000 is returned
    // and stored as 1.
    if (v != saved) engine::PlayerPrefs::SetInt(key, v);
    return v;
}

std::vector<int> ReadSavedIds(const char* key, int lo, int hi) {
    std::vector<int> ids = engine::PlayerPrefs::GetIntList(key);
    auto outside = [&](int id) { return id < lo || id > hi; };
    auto first = std::find_if(ids.begin(), ids.end(), outside);
    if (first == ids.end()) return ids;
    static std::vector<std::string> logged;
    if (std::find(logged.begin(), logged.end(), key) == logged.end()) {
        logged.emplace_back(key);
        engine::LogWarning(std::string(key) + " holds " + std::to_string(*first) + ", no item from " +
                           std::to_string(lo) + " to " + std::to_string(hi) + "; ignored");
    }
    // Only the returned list is filtered: {0, 40, 32} with the range 0 to 34 gives {0, 32}, and
    // the saved list stays as it was.
    ids.erase(std::remove_if(ids.begin(), ids.end(), outside), ids.end());
    return ids;
}

std::vector<int> ReadSavedValues(const char* key, int lo, int hi) {
    std::vector<int> values = engine::PlayerPrefs::GetIntList(key);
    for (int& v : values) v = Clamped(v, lo, hi, key);
    return values;
}

int AddToSavedCount(const char* key, int delta) {
    // 1,999,999,999 plus 5 is summed in 64 bits and held at 2,000,000,000; a negative delta stops
    // at 0.
    int count = AddCount(engine::PlayerPrefs::GetInt(key, 0), delta, key);
    engine::PlayerPrefs::SetInt(key, count);
    return count;
}

} // namespace game
