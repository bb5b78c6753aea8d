#pragma once
// The stores' stat bars: a value shown as ten segments, each holding a share of it.
#include <array>
#include <string>
#include <string_view>

namespace game {

// chunk = value / 10 + 1; the first value / chunk segments hold chunk each, the next the rest, the
// others 0 (25: 3,3,3,3,3,3,3,3,1,0). A value below 0 gives ten empty segments.
std::array<int, 10> CaculateProgressDamageAndHPOutfitStore(int target);

// "slot7", "+70": a word and a number; "12/50": progress towards a target.
std::string Numbered(std::string_view word, long long n);
std::string ProgressText(long long done, long long target);

} // namespace game
