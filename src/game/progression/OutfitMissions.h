#pragma once
// The missions that earn outfits: how far the player has come on each kind (read from the saved
// counter the kind names) and the sentence that asks for it, in each language of the table.
#include <string>
#include <vector>

#include "game/content/OutfitCatalogue.h"

namespace game {

// The counter a mission of `kind` reads: days played, arrows shot, headshots, enemies killed,
// bosses beaten (levels won) or gold ever earned. 0 for None.
int MissionProgress(MissionToAchiveOutFit kind);

// The ordinary outfits (ids from 1) whose mission is complete and that `held` lacks, in id order:
// what the home refresh announces. Outfits of a page sold by the random unlock have no mission.
std::vector<int> OutfitsEarnedByMissions(const std::vector<int>& held);

// "Shoot 50 arrows" in language `language` (0 English, 1 Russian, 2 German, 3 Chinese); empty
// for None.
std::string MissionSentence(MissionToAchiveOutFit kind, int target, int language);

} // namespace game
