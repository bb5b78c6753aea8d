#pragma once
// What the command line can ask for before the game scene is up; done on its first frame.
namespace game {

struct LaunchRequest {
    bool startCampaign = false;
    bool demo = false; // the campaign played by the AutoPlayer in the window
};

} // namespace game
