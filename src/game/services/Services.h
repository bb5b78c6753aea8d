#pragma once
// game/services: the native part's stand-in, the bridge (videos, interstitials, banners, rating,
// sharing, pages) and the service settings. Uses the engine, content/ and state/.
//
// How the program and the game scene bring the platform services up.
#include <string>

#include "engine/automation/Script.h"
#include "engine/core/World.h"

namespace game {

// The command line's --ads word ("" for the default: video in a window, instant headless), whether
// the game has a window and --offline (no request leaves the machine). Call before the game starts.
void ConfigureServices(const std::string& ads, bool window, bool offline = false);

// Game-scene step: the settings, then the bridge (kept for the launch) with its pages and sharing
// component, the alternative share button's component, and the remote configuration with the
// cross promotion (ServiceController, CrossPromotionController, CrossPromotionManager; the dump's
// "CrossPromotion" section).
void BuildServices(engine::World& world);

// Script verbs:
//   ads succeed|close|error     how the stand-in answers videos from now on (instant success,
//                               closed early, failure); a frame later as always
//   share                       the share button of the result panels (BridgeController.ShareGame)
//   page store|facebook|instagram|privacy|moreGames
//                               the rate, social, privacy or more-games button
void AddServiceVerbs(engine::Script& script);

} // namespace game
