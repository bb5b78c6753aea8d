/*
 * Creates the objects a match needs in the game scene and wires them together. Manager gets its
 * fighter templates, bows and outfits from the loaded data, shares its object with the floating
 * texts and keeps the barrier. The ground collider is placed from the scenery data, and the
 * interface canvas with UIManager comes last.
 */
#include "game/match/MatchScene.h"

#include <algorithm>

#include "engine/physics/Collider2D.h"
#include "engine/ui/Canvas.h"
#include "game/content/FighterTemplate.h"
#include "game/content/GameContent.h"
#include "game/match/BarrierController.h"
#include "game/match/Manager.h"
#include "game/match/MatchHud.h"
#include "game/match/OufitController.h"
#include "game/ui/UIManager.h"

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
    // One slab serves every scenery, so the highest ground line wins, with -5 as the least: lines
    // of -6 and -3.5 give -3.5.
    for (const SceneryDef& s : GameContent::Get().sceneries.sceneries())
        groundY = std::max(groundY, s.groundY);
    engine::GameObject* ground = w.CreateObject("Ground");
    ground->tag = "Ground";
    // The box is 2 high, so its centre lies 1 below the ground line: for -3.5 the centre is -4.5
    // and the top -3.5.
    ground->transform()->SetPosition({0, groundY - 1, 0});
    ground->AddComponent<engine::BoxCollider2D>()->size = {120, 2};
    ground->transform()->ReserveChildren(128); // the arrows that miss stick here

    engine::Canvas* canvas = engine::Canvas::Create(w, "UIManager", 10);
    canvas->gameObject()->AddComponent<UIManager>();
}

} // namespace game
