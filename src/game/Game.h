#pragma once
// The game's entry points for the program: its scenes, its automation sections and script verbs.
#include "engine/Script.h"
#include "engine/World.h"

namespace game {

inline constexpr int kLoadingScene = 0;
inline constexpr int kGameScene = 1;

// Registers the loading and game scenes (the program then loads scene 0) and the dump sections.
void InstallGame(engine::World& world);
void AddScriptVerbs(engine::Script& script);

} // namespace game
