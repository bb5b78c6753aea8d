#pragma once
// What both stores show of a bow or an outfit in numbers: the stat bars of ten segments and the
// health a worn outfit gives.
#include <array>

namespace game {

// A value split over ten segments: the first n hold value / 10 + 1 each, the next the rest.
std::array<int, 10> CaculateProgressDamageAndHPOutfitStore(int target);

// Health the player shows with the worn outfit (`outfit` < 0: none) at its saved level.
float ShownHealth(int outfit);

// Rounded as the bars read it: halves to the even neighbour.
int RoundForBar(float v);

} // namespace game
