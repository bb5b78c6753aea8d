/*
 * Turns the saved bow lists into counts and levels held in memory, and writes upgrades back. Awake
 * sizes everything from the catalogue, so the queries answer from the arrays and give 0 for an id
 * outside it. UpgradeBow checks the arrays first, then counts again in the saved list, which has
 * the last word.
 */
#include "game/progression/UpgradeManager.h"

#include <algorithm>

#include "engine/prefs/PlayerPrefs.h"
#include "game/content/GameContent.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/Limits.h"

namespace game {

using engine::PlayerPrefs;
using GPV = GamePlayVariable;

void UpgradeManager::Awake() {
    if (!instance) instance = this;
    Rebuild(GameContent::Get().bows.size());
    RebuildOutfits(GameContent::Get().outfits.size());
}

void UpgradeManager::OnDestroy() {
    // Only the registered instance clears the pointer, so destroying a second one leaves the first
    // reachable.
    if (instance == this) instance = nullptr;
}

void UpgradeManager::Rebuild(int bowCount) {
    bowCount_ = std::max(bowCount, 0);
    bowPiece.assign(static_cast<size_t>(bowCount_), 0);
    for (int id : ReadSavedIds(GPV::bowUnlocked, 0, bowCount_ - 1)) ++bowPiece[static_cast<size_t>(id)];

    bowLevel = ReadLevels(GPV::bowLevel, bowCount_, kBowLevelLast);
}

std::vector<int> UpgradeManager::ReadLevels(const char* key, int count, int last) {
    const bool saved = PlayerPrefs::HasKey(key);
    std::vector<int> levels = ReadSavedValues(key, 0, last);
    // The test for a missing key matters when `count` is 0: no list is too short then, yet the key
    // is still written.
    if (!saved || levels.size() < static_cast<size_t>(count)) {
        levels.resize(static_cast<size_t>(count), 0);
        PlayerPrefs::SetIntList(key, levels);
    }
    return levels;
}

int UpgradeManager::Level(int id) const { return Known(id) ? bowLevel[static_cast<size_t>(id)] : 0; }

int UpgradeManager::Pieces(int id) const { return Known(id) ? bowPiece[static_cast<size_t>(id)] : 0; }

bool UpgradeManager::CanUpgradeBow(int id) const {
    int level = Level(id);
    // One piece is set aside before comparing: level 1 asks for 6 spare pieces, so 7 must be held.
    return Known(id) && level < kBowLevelLast && Pieces(id) - 1 >= PiecesForNextLevel(level);
}

bool UpgradeManager::AnyUpgradeReady() const {
    for (int id = 0; id < bowCount_; ++id)
        if (CanUpgradeBow(id)) return true;
    return false;
}

bool UpgradeManager::UpgradeBow(int id) {
    if (!CanUpgradeBow(id)) return false;
    // Pieces are spent from the saved list itself: whatever granted a piece since start-up has
    // saved it there, and entries the catalogue does not know stay in the file untouched.
    std::vector<int> unlocked = PlayerPrefs::GetIntList(GPV::bowUnlocked);
    int held = static_cast<int>(std::count(unlocked.begin(), unlocked.end(), id));
    int cost = PiecesForNextLevel(Level(id));
    if (held - 1 < cost) {
        // The saved list disagrees with the count in memory, so the count is corrected and nothing
        // is spent.
        bowPiece[static_cast<size_t>(id)] = held;
        return false;
    }
    // The first `cost` entries of this bow, from the front.
    std::vector<int> kept;
    kept.reserve(unlocked.size());
    int toSpend = cost;
    for (int entry : unlocked) {
        if (entry == id && toSpend > 0)
            --toSpend;
        else
            kept.push_back(entry);
    }
    // With 8 held at level 1, 6 are spent and 2 remain.
    bowPiece[static_cast<size_t>(id)] = held - cost;
    ++bowLevel[static_cast<size_t>(id)];
    PlayerPrefs::SetIntList(GPV::bowLevel, bowLevel);
    PlayerPrefs::SetIntList(GPV::bowUnlocked, kept);
    return true;
}

} // namespace game
