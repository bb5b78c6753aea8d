#pragma once
// The match's objects of the game scene: Manager (with the in-match texts' holder), the barrier
// and the ground. The interface's canvas is the scene assembly's.
#include <string>

#include "engine/core/World.h"

namespace game {

void BuildMatchObjects(engine::World& w);

// The campaign button, as a person presses it on the main panel (or a result panel's way on).
// False (with `error`) when the game scene is not up or a match is already running.
bool StartCampaign(std::string& error);
// The AutoPlayer on or off, `error` world units of aim error per shot.
void EnableAutoPlay(bool on, float error);

} // namespace game
