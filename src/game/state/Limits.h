#pragma once
// The ranges of the saved numbers that play keeps raising: gold, scores, counters and the level. A
// long play or an edited save can reach them, so sums are worked out in 64 bits and held within the
// range rather than wrapping round (a wrapped gold balance turns negative). The first time each value
// is held at a limit it is logged.
#include <cstdint>

namespace game {

inline constexpr int kGoldLimit = 2'000'000'000;
inline constexpr int kScoreLimit = 2'000'000'000;
inline constexpr int kCountLimit = 2'000'000'000;
inline constexpr int kLevelFirst = 1;
inline constexpr int kLevelLast = 100'000;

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

} // namespace game
