#pragma once
// progression/: the stores and what they sell (bows, outfits), rewards and events. May include the
// engine and content, state, services, presentation, combat and match.
//
// UpgradeManager: the pieces held of each bow and the level each is upgraded to. Pieces are counted
// from "BowUnlocked" (one entry per piece) at start-up; levels are "BowLevel", one per bow id.
// Outfit levels are "OutfitLevel", one per outfit index (progression/UpgradeManagerOutfits.cpp).
#include <vector>

#include "engine/core/Component.h"
#include "game/state/Limits.h"

namespace game {

class UpgradeManager : public engine::Component {
  public:
    static inline UpgradeManager* instance = nullptr;
    static constexpr float kDamagePerLevel = 0.3f;

    // Level per bow id. A save from a longer catalogue keeps its extra entries (written back as
    // they were); only the first `bowCount` are played.
    std::vector<int> bowLevel;
    std::vector<int> bowPiece; // pieces held per bow id; not saved

    void Awake() override;
    void OnDestroy() override;

    // Reads both lists for a catalogue of `bowCount` bows. A missing or shorter "BowLevel" is
    // padded with zeros and saved.
    void Rebuild(int bowCount);

    // A piece just saved to "BowUnlocked" (the new-item panel tells of each).
    void AddPiece(int id) {
        if (Known(id)) ++bowPiece[static_cast<size_t>(id)];
    }
    // Some bow has the spare pieces for its next level: the main panel's badge.
    bool AnyUpgradeReady() const;

    int bowCount() const { return bowCount_; }
    int Level(int id) const;
    int Pieces(int id) const;
    // Spare pieces the step from `level` to the next costs (the first piece is never spent).
    static int PiecesForNextLevel(int level) { return 3 * level + 3; }
    bool CanUpgradeBow(int id) const;
    // Spends the pieces of one level and raises it; both lists are saved in the same frame, so
    // they reach the file in one commit. False, changing nothing, when it cannot be upgraded.
    bool UpgradeBow(int id);

    static float UpgradedDamage(float base, int level) {
        return base + base * (static_cast<float>(level) * kDamagePerLevel);
    }
    float BowDamage(int id, float base) const { return UpgradedDamage(base, Level(id)); }

    // --- outfits (progression/UpgradeManagerOutfits.cpp) -------------------------------------------
    static constexpr int kOutfitLevelMax = kOutfitLevelLast;
    // Level per outfit index, kept like bowLevel (padded, a longer save kept whole).
    std::vector<int> outfitLevel;
    void RebuildOutfits(int outfitCount);
    int outfitCount() const { return outfitCount_; }
    int OutfitLevelOf(int index) const;
    // Gold the step from `level` to the next costs: the first upgrade's price, doubled each level.
    static long long OutfitUpgradePrice(int costUpgrade, int level) {
        return static_cast<long long>(costUpgrade) << (level < 0 ? 0 : level > 30 ? 30 : level);
    }
    // Level + 1, saved. The caller spends the gold in the same frame, so both land in one commit.
    // False, changing nothing, for an unknown outfit or one at the last level.
    bool UpgradeOutfit(int ID);

  private:
    // A saved level list held to 0..`last` and brought to `count` entries: a missing or shorter
    // one is padded with zeros and saved, every saved level kept; a longer one stays whole.
    static std::vector<int> ReadLevels(const char* key, int count, int last);
    bool Known(int id) const { return id >= 0 && id < bowCount_; }
    int bowCount_ = 0;
    int outfitCount_ = 0;
};

} // namespace game
