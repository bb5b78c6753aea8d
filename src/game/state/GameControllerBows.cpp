/*
 * Copies the bow templates out of the loaded catalogue and replaces the controller's five
 * firing-family lists with a fresh sorting of them.
 */
#include "game/content/GameContent.h"
#include "game/state/GameController.h"

namespace game {

void GameController::BuildBowFamilies() {
    bows = GameContent::Get().bows.Templates();
    BowFamilies f = SortBowFamilies(bows);
    bow1 = std::move(f.bow1);
    bow2Together = std::move(f.bow2Together);
    bow2Discrete = std::move(f.bow2Discrete);
    bow3Discrete = std::move(f.bow3Discrete);
    bow3Together = std::move(f.bow3Together);
}

} // namespace game
