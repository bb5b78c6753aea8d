#pragma once
// The ranges of the saved numbers that play keeps raising: gold, scores, counters and the level. A
// long play or an edited save can reach them, so sums are worked out in 64 bits and held within the
// range rather than wrapping round (a wrapped gold balance turns negative). The first time each value
// is held at a limit it is logged.
#include <cstdint>
#include <vector>

namespace game {

inline constexpr int kGoldLimit = 2'000'000'000;
inline constexpr int kScoreLimit = 2'000'000'000;
inline constexpr int kCountLimit = 2'000'000'000;
inline constexpr int kLevelFirst = 1;
inline constexpr int kLevelLast = 100'000;
// The catalogues' ids as saved: bows 0 to 34, outfits by slot 1 to 20 (index + 1).
inline constexpr int kBowLast = 34;
inline constexpr int kOutfitLast = 20;
// Levels of upgrade a bow or an outfit can hold.
inline constexpr int kBowLevelLast = 6;
inline constexpr int kOutfitLevelLast = 6;

// `value` held within [lo, hi]; `name` (a saved key or a field) goes into the log line.
int Clamped(int64_t value, int lo, int hi, const char* name);

inline int AddGold(int64_t gold, int64_t delta, const char* name = "Gold") {
    return Clamped(gold + delta, 0, kGoldLimit, name);
}
inline int AddScore(int64_t score, int64_t delta, const char* name = "CurScore") {
    return Clamped(score + delta, 0, kScoreLimit, name);
}
inline int AddCount(int64_t count, int64_t delta, const char* name) {
    return Clamped(count + delta, 0, kCountLimit, name);
}
inline int AddLevel(int64_t level, int64_t delta) {
    return Clamped(level + delta, kLevelFirst, kLevelLast, "Level");
}

// Adds `delta` to the saved counter `key` and returns what was saved.
int AddToSavedCount(const char* key, int delta);

// Saved numbers as play may use them. An edited or damaged save can hold anything (INT_MIN in a
// level), so every read has the key's range: a number outside is held at the nearer end, logged
// once, and saved held so that the key and the game agree.
int ReadSaved(const char* key, int def, int lo, int hi);
// A saved list of ids (bows, outfits): an id outside [lo, hi] is no item of the catalogue and is
// left out, logged once.
std::vector<int> ReadSavedIds(const char* key, int lo, int hi);
// A saved list of values by place (a bow's level at its index): each is held within [lo, hi].
std::vector<int> ReadSavedValues(const char* key, int lo, int hi);

} // namespace game
