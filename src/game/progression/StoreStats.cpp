#include "game/progression/StoreStats.h"

#include <cstddef>

namespace game {

std::array<int, 10> CaculateProgressDamageAndHPOutfitStore(int target) {
    std::array<int, 10> s{};
    if (target <= 0) return s;
    const int chunk = target / 10 + 1;
    const int n = target / chunk; // at most 9
    for (int i = 0; i < n; ++i) s[static_cast<size_t>(i)] = chunk;
    s[static_cast<size_t>(n)] = target - n * chunk;
    return s;
}

std::string Numbered(std::string_view word, long long n) {
    std::string s(word);
    s += std::to_string(n);
    return s;
}

std::string ProgressText(long long done, long long target) {
    std::string s = std::to_string(done);
    s += '/';
    s += std::to_string(target);
    return s;
}

} // namespace game
