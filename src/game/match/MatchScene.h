#pragma once
// The match's objects of the game scene: Manager (with the in-match texts' holder) and the
// interface's UIManager canvas.
#include "engine/core/World.h"

namespace game {

void BuildMatchObjects(engine::World& w);

} // namespace game
