#pragma once
// The video rewards' panels, built together and wired to one another: the chest ladder, its reward
// panel, the compensation gift, the coin store, the starter pack and the timed gift. The front end
// holds them and hands over what they show on its own panels.
#include "engine/core/Object.h"

namespace game {

class WatchAdsBonusPanel;
class GetVideoRewardPanel;
class RecompensePanel;
class CoinStorePanel;
class StarterPackPanel;
class TimedGift;

struct VideoRewards {
    WatchAdsBonusPanel* chests = nullptr;
    GetVideoRewardPanel* reward = nullptr;
    RecompensePanel* recompense = nullptr;
    CoinStorePanel* coinStore = nullptr; // built apart, when first opened (CoinStorePanel::Build)
    StarterPackPanel* starterPack = nullptr;
    TimedGift* timedGift = nullptr;

    // Every panel's texts in the current language.
    void SetTexts() const;
};

// Builds them but the coin store under `root` (the interface's canvas object, which also carries
// the timed gift), in the order they lie on one another, and adds their part of the automation dump ("VideoRewards").
VideoRewards BuildVideoRewards(engine::Transform* root);

} // namespace game
