#pragma once
// What both stores show of a bow or an outfit in numbers: the stat bars of ten segments, the
// health a worn outfit gives, and the small number texts of their slots.
#include <array>
#include <string>
#include <string_view>

namespace game {

// chunk = value / 10 + 1; the first value / chunk segments hold chunk each, the next the rest, the
// others 0 (25: 3,3,3,3,3,3,3,3,1,0). A value of 0 or below gives ten empty segments.
std::array<int, 10> CaculateProgressDamageAndHPOutfitStore(int target);

// Health the player shows with the worn outfit (`outfit` < 0: none) at its saved level.
float ShownHealth(int outfit);

// Rounded as the bars read it: halves to the even neighbour.
int RoundForBar(float v);

// "slot7", "+70": a word and a number; "12/50": progress towards a target.
std::string Numbered(std::string_view word, long long n);
std::string ProgressText(long long done, long long target);

} // namespace game
