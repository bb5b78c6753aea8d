#pragma once
#include "engine/core/World.h"

namespace game {

// Scene 0 "loading" (the loading bar) and scene 1 "game" (built in steps while the bar fills).
void RegisterGameScenes(engine::World& world);

} // namespace game
