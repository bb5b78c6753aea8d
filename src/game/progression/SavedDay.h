#pragma once
// The day-based rewards' one way of counting days: whole days from a saved date to today.
#include <cstdint>

namespace game {

// Days from the date saved under `key` to today. Absent counts as today. A text that cannot be read
// back counts as today too and is written over with today's, so tomorrow is a new day again rather
// than never. A clock set back gives a negative count, which the callers treat as the same day;
// that is logged once per key and launch, naming `feature`.
int64_t DaysSinceSaved(const char* key, const char* feature);

} // namespace game
