#include "game/match/MatchScene.h"

#include <algorithm>

#include "engine/physics/Collider2D.h"
#include "game/content/FighterTemplate.h"
#include "game/content/GameContent.h"
#include "game/match/BarrierController.h"
#include "game/match/AutoPlayer.h"
#include "game/match/Manager.h"
#include "game/match/MatchUi.h"
#include "game/state/GameController.h"
#include "game/presentation/MatchHud.h"
#include "game/presentation/StageEffects.h"
#include "game/match/OufitController.h"
#include "game/match/GiftNoel.h"

namespace game {

void BuildMatchObjects(engine::World& w) {
    engine::GameObject* obj = w.CreateObject("Manager");
    auto* m = obj->AddComponent<Manager>();
    const CombatData& data = CombatData::Get();
    m->playerPrefab = data.Find("player");
    m->enemyPrefab = data.Find("enemy");
    m->bossPrefab = data.Find("boss");
    m->bows = GameContent::Get().bows.Templates();
    m->outfitOfPlayers = OutfitsOfPlayers();
    obj->AddComponent<MatchHud>();
    m->barrier = BarrierController::Create(w, nullptr, {0, 1});

    // The land arrows stick in when they miss: a wide slab whose top is the scenery's ground line.
    float groundY = -5;
    for (const SceneryDef& s : GameContent::Get().sceneries.sceneries())
        groundY = std::max(groundY, s.groundY);
    engine::GameObject* ground = w.CreateObject("Ground");
    ground->tag = "Ground";
    ground->transform()->SetPosition({0, groundY - 1, 0});
    ground->AddComponent<engine::BoxCollider2D>()->SetSize({120, 2});
    ground->transform()->ReserveChildren(128); // the arrows that miss stick here
    // The Christmas gifts fall to the land's top.
    obj->AddComponent<NoelDrops>()->maxX.y = groundY + 0.7f;
    // Bodies, knocked-off helmets and coins stay on the stage.
    w.CreateObject("CreateEdge")->AddComponent<CreateEdge>();
}

bool StartCampaign(std::string& error) {
    GameController* gc = GameController::instance;
    if (!gc || !MatchUi::instance || !Manager::instance) {
        error = "start campaign: the game scene did not come up";
        return false;
    }
    if (gc->stateGame == StateGame::RunningGame) {
        error = "start campaign: a match is already running";
        return false;
    }
    // From a result panel the way on is its own button; from the main panel the campaign button.
    if (MatchUi::instance->endLoseModeCampainPanel &&
        MatchUi::instance->endLoseModeCampainPanel->activeSelf())
        MatchUi::instance->PressedRestartLoseGameModeCampain();
    else if (MatchUi::instance->endWinModeCampainPanel &&
             MatchUi::instance->endWinModeCampainPanel->activeSelf())
        MatchUi::instance->PressedResumeWinGameModeCampain();
    else
        MatchUi::instance->PressedModeCampainBtnMainPanel();
    return true;
}

void EnableAutoPlay(bool on, float error) { AutoPlayer::SetEnabled(on, error); }

} // namespace game
