/*
 * Picks the highest access tier from the three flags and works out how much gold a reward pays at
 * that tier.
 */
#include "game/state/AccessTiers.h"

#include <cstdint>

#include "game/state/GameController.h"
#include "game/state/Limits.h"

namespace game {

AccessTier HighestTier(int vip, int pro, int master) {
    if (master == 1) return AccessTier::Master;
    if (pro == 1) return AccessTier::Pro;
    if (vip == 1) return AccessTier::Vip;
    return AccessTier::None;
}

AccessTier HeldTier() {
    const GameController* gc = GameController::instance;
    return gc ? HighestTier(gc->isVipAccess, gc->isProAccess, gc->isMasterAccess) : AccessTier::None;
}

int TierGold(TierReward what, int gold, AccessTier tier) {
    const int t = static_cast<int>(tier);
    // 64 bits keep the products below from overflowing before the result is clamped.
    const int64_t g = gold;
    int64_t paid = g;
    switch (what) {
    case TierReward::KillGold: {
        // Indexed by AccessTier's values. This is the part added: 7 gold at Vip pays 7 + 1 = 8.
        static constexpr int64_t percent[] = {0, 20, 30, 50};
        paid = g + g * percent[t] / 100;
        break;
    }
    case TierReward::DailyGift: {
        // Here the percentage is the whole payment, hence 100 for None.
        static constexpr int64_t percent[] = {100, 130, 150, 200};
        paid = g * percent[t] / 100;
        break;
    }
    case TierReward::TimedGift: {
        static constexpr int64_t divisor[] = {0, 3, 2, 1};
        // A divisor of 0 means no raise and must be tested before dividing.
        paid = divisor[t] ? g + g / divisor[t] : g;
        break;
    }
    }
    return Clamped(paid, 0, kGoldLimit, "tier reward");
}

} // namespace game
