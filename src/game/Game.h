#pragma once
// The game's entry points for the program: its scenes, its automation sections and script verbs.
#include "engine/automation/Script.h"
#include "engine/core/World.h"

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

// What the command line can ask for before the game scene is up; done on its first frame.
struct LaunchRequest {
    bool startCampaign = false;
    bool demo = false; // the campaign played by the AutoPlayer in the window
};
void RequestAtLaunch(const LaunchRequest& request);

// The campaign button, as a person presses it on the main panel. False (with `error`) when the
// game scene is not up or a match is already running.
bool StartCampaign(std::string& error);
// The AutoPlayer on or off, `error` world units of aim error per shot.
void EnableAutoPlay(bool on, float error);

} // namespace game
