/*
 * Computes the numbers the stores display: bar segments, health with an outfit, and short count
 * texts.
 */
#include "game/progression/StoreStats.h"

#include <cmath>
#include <cstddef>

#include "game/content/GameContent.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/Limits.h"

namespace game {

std::array<int, 10> CaculateProgressDamageAndHPOutfitStore(int target) {
    std::array<int, 10> s{};
    if (target <= 0) return s;
    // The added 1 makes chunk larger than a tenth of target, so n stays below 10 and index n is
    // valid. For 100, chunk is 11 and n is 9, leaving 1 for the last segment.
    const int chunk = target / 10 + 1;
    const int n = target / chunk; // at most 9
    for (int i = 0; i < n; ++i) s[static_cast<size_t>(i)] = chunk;
    s[static_cast<size_t>(n)] = target - n * chunk;
    return s;
}

float ShownHealth(int outfit) {
    const OutfitCatalogue& outfits = GameContent::Get().outfits;
    if (outfit < 0 || outfit >= outfits.size()) return 6;
    std::vector<int> levels = ReadSavedValues(GamePlayVariable::outfitLevel, 0, kOutfitLevelLast);
    int level = static_cast<size_t>(outfit) < levels.size() ? levels[static_cast<size_t>(outfit)] : 0;
    // Level 0 counts as not owned and shows the base 6. Level 1 already includes one upgrade step:
    // 4 added, 2 per level and level 3 give 4 + 6 + 6 = 16.
    if (level < 1) return 6;
    const OutfitTemplate& t = outfits.Get(outfit);
    return static_cast<float>(t.hpAdded) + 6 + t.hpUpgraded * static_cast<float>(level);
}

int RoundForBar(float v) { return static_cast<int>(std::nearbyint(v)); }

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
