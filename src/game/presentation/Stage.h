#pragma once
// Links from the live state to the stage: scenery and the background music player. GameController's
// start-up reaches them through GameController::stageLinks, which InstallStageLinks fills.
namespace game {

class GameController;

void ShowScenery(GameController& gc);
void HandBackgroundPlayer(GameController& gc);
void InstallStageLinks();

} // namespace game
