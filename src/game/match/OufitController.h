#pragma once
// An outfit on a fighter: its pieces are fastened to the fighter's body parts, it recolours the
// body, its head piece with a body of its own becomes the helmet, and it adds health. The same
// outfit can be drawn over the interface on a menu figure.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/content/OutfitCatalogue.h"
#include "game/content/GameTypes.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class StickMan;

struct OutfitPart {
    BodyPart_StickMan bodyPart_StickMan = BodyPart_StickMan::Head;
    engine::Transform* bodyPart = nullptr;
    engine::SpriteRenderer* sprite = nullptr;    // the first shape
    std::vector<engine::SpriteRenderer*> shapes; // every shape, `sprite` first
    std::vector<int> shapeOrders;                // each shape's order above the piece's own
    engine::Vec2 at{};                           // where it sits in its body part's frame
    float rotation = 0;
    int order = 1; // above the body part it sits on
};

class OufitController : public engine::Component {
  public:
    static constexpr const char* LAYER_NAME = "UI";

    engine::GameObject* outfitUI = nullptr;
    std::string idAnim;
    std::vector<OutfitPart> outfitParts;
    engine::Color skin;
    engine::Transform* stickMan = nullptr; // the fighter's root, set when dressing
    std::string nameOutfit;
    int hpAdded = 0;
    float hpUpgraded = 0;
    int costUpgrade = 0;

    // The outfit object, its pieces still unfastened, under `parent` (the fighter's root).
    static OufitController* Create(const OutfitTemplate& t, engine::Transform* parent);

    void SetOutfit();
    void SetSkinStickMan();
    void AddHelmet();
    void AddHp();
    void SetOutfitUI(int sortingLayer);
    void DeactiveOutfitUI();
    void DestroyOutfit();
    void ReleaseOutfit();

  private:
    void Fasten(bool ui, int raise);
    StickMan* Wearer() const;
    int templateId_ = -1;
};

// One entry of the outfit list the match dresses from.
class OutfitOfPlayer {
  public:
    const OutfitTemplate* outfit = nullptr;
};

// The 20 entries, built once from the outfit catalogue.
const std::vector<OutfitOfPlayer*>& OutfitsOfPlayers();

// Dresses `fighter` in `t` (pieces, colour, helmet); the player also gets the health.
OufitController* DressFighter(StickMan* fighter, const OutfitTemplate& t, bool addHealth, int upgradeLevel);

} // namespace game
