// UpgradeManager's outfit levels: "OutfitLevel", one entry per outfit index, raised by the outfit
// store's gold upgrade.
#include <algorithm>

#include "engine/prefs/PlayerPrefs.h"
#include "game/progression/UpgradeManager.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/Limits.h"

namespace game {

using engine::PlayerPrefs;
using GPV = GamePlayVariable;

void UpgradeManager::RebuildOutfits(int outfitCount) {
    outfitCount_ = std::max(outfitCount, 0);
    outfitLevel = ReadLevels(GPV::outfitLevel, outfitCount_, kOutfitLevelMax);
}

int UpgradeManager::OutfitLevelOf(int index) const {
    return index >= 0 && index < outfitCount_ ? outfitLevel[static_cast<size_t>(index)] : 0;
}

bool UpgradeManager::UpgradeOutfit(int ID) {
    if (ID < 0 || ID >= outfitCount_ || OutfitLevelOf(ID) >= kOutfitLevelMax) return false;
    ++outfitLevel[static_cast<size_t>(ID)];
    PlayerPrefs::SetIntList(GPV::outfitLevel, outfitLevel);
    return true;
}

} // namespace game
