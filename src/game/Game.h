#pragma once
// src/game: the scene assembly (Game.cpp, GameScenes.cpp), the top of the game: it builds the
// scenes, hands each layer the interfaces it needs, and may use every game layer.
//
// The game's entry points for the program: its scenes, its automation sections and script verbs.
#include "engine/automation/Script.h"
#include "engine/core/World.h"
#include "game/match/MatchScene.h"
#include "game/state/LaunchRequest.h"

namespace game {

inline constexpr int kLoadingScene = 0;
inline constexpr int kGameScene = 1;

// Registers the loading and game scenes (the program then loads scene 0) and the dump sections.
void InstallGame(engine::World& world);
// Game verbs: `start campaign`, `autoplay on|off [error]`, `revive yes|no` (during a match it waits
// for the offer), `unlock bow|outfit ID` (game/match/MatchPanels.h), `pause` (as losing the window's focus
// does), and the services' `ads`,
// `share` and `page` (game/services/Services.h).
void AddScriptVerbs(engine::Script& script);

// What the command line asked for (state/LaunchRequest.h), done on the game scene's first frame.
void RequestAtLaunch(const LaunchRequest& request);

// StartCampaign and EnableAutoPlay, for the command line and the script: game/match/MatchScene.h.

} // namespace game
