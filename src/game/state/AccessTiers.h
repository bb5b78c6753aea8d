#pragma once
// The access tiers' raised rewards. Each reward reads only the highest tier held, so holding VIP
// and Pro pays Pro's rate and nothing on top.
namespace game {

enum class AccessTier { None = 0, Vip = 1, Pro = 2, Master = 3 };

// The rewards a tier raises, each by its own rate.
enum class TierReward {
    KillGold,  // + 20 % / 30 % / 50 %, the integer part added
    DailyGift, // × 1.3 / 1.5 / 2, truncated
    TimedGift, // + a / 3, a / 2, a (integer division)
};

// Master decides over Pro, Pro over VIP; a flag counts only when it is 1.
AccessTier HighestTier(int vip, int pro, int master);
// The tier the live GameController holds (None before it exists).
AccessTier HeldTier();

// `gold` of the reward `what` as the tier raises it, held within the gold limit.
int TierGold(TierReward what, int gold, AccessTier tier);
inline int TierGold(TierReward what, int gold) { return TierGold(what, gold, HeldTier()); }

} // namespace game
