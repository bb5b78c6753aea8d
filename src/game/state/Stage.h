#pragma once
// Links from the live state to the stage: scenery, camera edges, the background music player.
namespace game {

class GameController;

void ShowScenery(GameController& gc);
// World x of the right screen edge and world y of the top edge, through the main camera.
void StageEdges(float& width, float& height);
void HandBackgroundPlayer(GameController& gc);

} // namespace game
