/*
 * Reads outfit missions against the saved counters. MissionProgress turns a mission kind into a
 * number, OutfitsEarnedByMissions compares it with each outfit's target, and MissionSentence puts
 * the target into the translated text. Nothing here writes saved state.
 */
#include "game/progression/OutfitMissions.h"

#include <algorithm>

#include "game/content/GameContent.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/Limits.h"

namespace game {

using GPV = GamePlayVariable;

int MissionProgress(MissionToAchiveOutFit kind) {
    switch (kind) {
    case MissionToAchiveOutFit::PlayGameNDays:
        return ReadSaved(GPV::day, 0, 0, kCountLimit);
    case MissionToAchiveOutFit::ShootNArrow:
        return ReadSaved(GPV::arrowShootedCount, 0, 0, kCountLimit);
    case MissionToAchiveOutFit::HeadshotNTime:
        return ReadSaved(GPV::headshotCount, 0, 0, kCountLimit);
    case MissionToAchiveOutFit::KillNEnemy:
        return ReadSaved(GPV::enemyCount, 0, 0, kCountLimit);
    // The saved level starts at 1 with nothing won, hence the subtraction: level 4 means three
    // bosses beaten.
    case MissionToAchiveOutFit::KillNBoss:
        // One boss beaten per level won.
        return ReadSaved(GPV::level, 1, kLevelFirst, kLevelLast) - 1;
    case MissionToAchiveOutFit::EarnGold:
        return ReadSaved(GPV::maxGold, 0, 0, kGoldLimit);
    case MissionToAchiveOutFit::None:
        return 0;
    }
    return 0;
}

std::vector<int> OutfitsEarnedByMissions(const std::vector<int>& held) {
    const OutfitCatalogue& outfits = GameContent::Get().outfits;
    const std::vector<int>& prices = outfits.pagePrices();
    std::vector<int> earned;
    for (int i = 0; i < std::min(outfits.size(), OutfitCatalogue::kOrdinary); ++i) {
        const OutfitTemplate& t = outfits.Get(i);
        const int id = i + 1;
        const size_t page = static_cast<size_t>(i / OutfitCatalogue::kPerPage);
        if (std::find(held.begin(), held.end(), id) != held.end()) continue;
        // A page past the end of the price list counts as unpriced, so its missions still apply.
        if ((page < prices.size() && prices[page] > 0) || t.mission == MissionToAchiveOutFit::None) continue;
        // A target of zero or less is met at once, whatever the counter says.
        if (t.countMission <= 0 || MissionProgress(t.mission) >= t.countMission) earned.push_back(id);
    }
    return earned;
}

std::string MissionSentence(MissionToAchiveOutFit kind, int target, int language) {
    if (kind == MissionToAchiveOutFit::None) return {};
    std::string key = "mission" + std::string(MissionName(kind));
    std::string s = GameContent::Get().languages.Extra(language, key);
    // Only the first "{0}" is filled in; a text without one is returned as it stands.
    if (size_t at = s.find("{0}"); at != std::string::npos) s.replace(at, 3, std::to_string(target));
    return s;
}

} // namespace game
