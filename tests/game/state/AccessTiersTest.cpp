// The tiers' raised rewards read only the highest tier held.
#include <gtest/gtest.h>

#include "game/state/AccessTiers.h"
#include "game/state/Limits.h"

namespace game {
namespace {

// Checks how the access flags a player holds become one tier, and how that tier raises a gold
// reward. Each table row gives its three flags to HighestTier, and the reward tests hand a tier to
// TierGold with a kind of reward and a base amount. Together the tests pin three rules: the
// highest tier alone sets the rate, fractions of gold are dropped, and the result stops at
// kGoldLimit.
TEST(AccessTiers, TheHighestFlagHeldDecides) {
    struct Case {
        int vip, pro, master;
        AccessTier tier;
    } cases[] = {
        {0, 0, 0, AccessTier::None}, {1, 0, 0, AccessTier::Vip},    {1, 1, 0, AccessTier::Pro},
        {0, 1, 0, AccessTier::Pro},  {1, 1, 1, AccessTier::Master}, {1, 0, 1, AccessTier::Master},
        {0, 0, 1, AccessTier::Master}, {2, 7, -1, AccessTier::None}, // only 1 is held
    };
    for (const Case& c : cases)
        EXPECT_EQ(HighestTier(c.vip, c.pro, c.master), c.tier) << c.vip << c.pro << c.master;
}

// Pro with VIP pays Pro's rate only; Master with any other pays Master's only.
TEST(AccessTiers, EachRewardByFlagsHeld) {
    // Fractions are cut, not rounded: a daily gift of 75 at VIP's 1.3 is 97.5 and pays 97. Stacked
    // VIP and Pro rates would give 146 there instead of 112.
    struct Case {
        TierReward what;
        int gold, vip, pro, master, paid;
    } cases[] = {
        {TierReward::DailyGift, 100, 0, 0, 0, 100}, {TierReward::DailyGift, 100, 1, 0, 0, 130},
        {TierReward::DailyGift, 100, 1, 1, 0, 150}, {TierReward::DailyGift, 100, 1, 1, 1, 200},
        {TierReward::DailyGift, 100, 1, 0, 1, 200}, {TierReward::DailyGift, 75, 1, 0, 0, 97},
        {TierReward::DailyGift, 75, 1, 1, 0, 112},  {TierReward::KillGold, 10, 1, 0, 0, 12},
        {TierReward::KillGold, 10, 1, 1, 0, 13},    {TierReward::KillGold, 10, 1, 1, 1, 15},
        {TierReward::KillGold, 2, 1, 1, 0, 2},      {TierReward::KillGold, 2, 0, 0, 1, 3},
        {TierReward::TimedGift, 49, 0, 0, 0, 49},   {TierReward::TimedGift, 49, 1, 0, 0, 65},
        {TierReward::TimedGift, 49, 1, 1, 0, 73},   {TierReward::TimedGift, 49, 1, 1, 1, 98},
        {TierReward::TimedGift, 30, 1, 0, 0, 40},   {TierReward::TimedGift, 30, 1, 1, 0, 45},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TierGold(c.what, c.gold, HighestTier(c.vip, c.pro, c.master)), c.paid)
            << static_cast<int>(c.what) << " " << c.gold << " tiers " << c.vip << c.pro << c.master;
}

TEST(AccessTiers, RaisedGoldStaysWithinTheLimit) {
    // Master doubles both gifts, so without the cap these would pay twice kGoldLimit.
    EXPECT_EQ(TierGold(TierReward::DailyGift, kGoldLimit, AccessTier::Master), kGoldLimit);
    EXPECT_EQ(TierGold(TierReward::TimedGift, kGoldLimit, AccessTier::Master), kGoldLimit);
}

} // namespace
} // namespace game
