#include "game/Game.h"

#include "game/state/GameScenes.h"

namespace game {

void InstallGame(engine::World& world) { RegisterGameScenes(world); }

void AddScriptVerbs(engine::Script&) {}

} // namespace game
