/*
 * Connects the game to the program that runs it: the scenes and a dump go to the world, the
 * command line's wishes are kept in a static of Manager, and script verbs are added beside those
 * of the services, panels and pause. For the verbs written here, one function checks the arguments
 * and a second acts, both returning an empty string for success and a message otherwise. An action
 * that comes too early sets `again` on its ScriptPause, so the script waits instead of failing.
 */
#include "game/Game.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Parse.h"
#include "game/match/AutoPlayer.h"
#include "game/match/Manager.h"
#include "game/match/MatchPanels.h"
#include "game/match/PausePanel.h"
#include "game/match/ReviveController.h"
#include "game/services/DesktopNative.h"
#include "game/services/Services.h"
#include "game/state/GameController.h"
#include "game/GameScenes.h"
#include "game/frontend/UIManager.h"

namespace game {

void InstallGame(engine::World& world) {
    RegisterGameScenes(world);
    DesktopNative::RegisterDump();
}

namespace {

// Both instances may be null, so they are tested before anything is read through them.
bool MatchRunning() {
    GameController* gc = GameController::instance;
    return gc && Manager::instance && gc->stateGame == StateGame::RunningGame &&
           !Manager::instance->isEndGame;
}

} // namespace

void RequestAtLaunch(const LaunchRequest& request) {
    // Copied to a static because no Manager object needs to exist yet. The copy comes before the
    // demo test: made afterwards, it would overwrite the forced startCampaign.
    Manager::launchRequest = request;
    if (request.demo) Manager::launchRequest.startCampaign = true;
}

void AddScriptVerbs(engine::Script& script) {
    using Args = std::vector<std::string>;
    AddServiceVerbs(script);
    AddMatchPanelVerbs(script);
    AddPauseVerbs(script);
    script.AddVerb("start", {1, 1,
                             [](const Args& a) -> std::string {
                                 return a[0] == "campaign" ? "" : "start needs \"campaign\"";
                             },
                             [](const Args&, engine::ScriptPause& p) -> std::string {
                                 std::string error;
                                 if (StartCampaign(error)) return "";
                                 // Still loading: wait for the game scene rather than fail.
                                 p.again = !GameController::instance || !Manager::instance;
                                 // With both instances present `again` is false, so a refusal from
                                 // StartCampaign stands as the verb's error.
                                 return error;
                             }});
    script.AddVerb("autoplay",
                   {1, 2,
                    [](const Args& a) -> std::string {
                        if (a[0] != "on" && a[0] != "off") return "autoplay needs on or off";
                        if (a.size() == 2 && !engine::ParseNumber<float>(a[1], 0, 100))
                            return "autoplay's error must be a number of world units, 0 to 100";
                        return "";
                    },
                    [](const Args& a, engine::ScriptPause&) -> std::string {
                        // The check has already parsed this text with the same bounds, so the
                        // fallback to 0 is only a formality. "on 2.5" gives 2.5; plain "on" gives
                        // 0.
                        float e = a.size() == 2 ? engine::ParseNumber<float>(a[1], 0, 100).value_or(0) : 0.0f;
                        EnableAutoPlay(a[0] == "on", e);
                        return "";
                    }});
    script.AddVerb("revive", {1, 1,
                              [](const Args& a) -> std::string {
                                  return a[0] == "yes" || a[0] == "no" ? "" : "revive needs yes or no";
                              },
                              [](const Args& a, engine::ScriptPause& p) -> std::string {
                                  ReviveController* rc = ReviveController::instance;
                                  if (!rc || !rc->revivePanel || !rc->revivePanel->activeSelf()) {
                                      // During a match the offer comes at the player's death: wait
                                      // for it (up to ten minutes of play).
                                      p.again = MatchRunning();
                                      // 36000 frames, which is 600 seconds at 60 frames a second.
                                      p.retryFrames = 60 * 600;
                                      return "revive: no revive offer is showing";
                                  }
                                  // The check lets only yes and no through, so the other branch
                                  // means no.
                                  if (a[0] == "yes")
                                      rc->PressedReviveBtn();
                                  else
                                      rc->NoThanksBtn();
                                  return "";
                              }});
}

} // namespace game
