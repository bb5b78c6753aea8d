#include "game/match/MatchScene.h"

#include "engine/Canvas.h"
#include "game/content/FighterTemplate.h"
#include "game/content/GameContent.h"
#include "game/match/BarrierController.h"
#include "game/match/Manager.h"
#include "game/match/MatchHud.h"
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
    obj->AddComponent<MatchHud>();
    m->barrier = BarrierController::Create(w, nullptr, {0, 1});

    engine::Canvas* canvas = engine::Canvas::Create(w, "UIManager", 10);
    canvas->gameObject()->AddComponent<UIManager>();
}

} // namespace game
