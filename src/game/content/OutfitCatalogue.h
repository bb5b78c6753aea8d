#pragma once
// The 20 outfits: vector pieces fastened to a fighter's body parts, a body colour, extra health,
// the upgrade price, the menu skin id, and the mission that earns the outfit. Loaded once from
// assets/data/outfits.json and checked: a bad entry stops start-up naming the outfit and the field.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/draw/SpriteRenderer.h"
#include "game/content/GameTypes.h"

namespace game {

enum class MissionToAchiveOutFit {
    PlayGameNDays = 0,
    ShootNArrow = 1,
    HeadshotNTime = 2,
    KillNEnemy = 3,
    KillNBoss = 4,
    EarnGold = 5,
    None = 6
};

// One drawn shape of a piece, in the piece's own frame.
struct OutfitShape {
    engine::Shape shape;
    engine::Color color;
    int order = 0; // added to the piece's drawing order
};

// One piece, in the frame of the body part it is fastened to (the fighter facing right).
struct OutfitPieceTemplate {
    std::string name;
    BodyPart_StickMan part = BodyPart_StickMan::Head;
    engine::Vec2 at{};
    float rotation = 0; // degrees
    int order = 1;      // above the part it sits on
    std::vector<OutfitShape> shapes;
    // A helmet has a body of its own and stops this many arrows before it falls; -1: no helmet.
    int countBlockArrow = -1;
    float helmetRadius = 0; // its collider, a circle at the piece's origin
};

struct OutfitTemplate {
    int id = 0;
    std::string nameOutfit;
    std::string idAnim;
    engine::Color skin;
    int hpAdded = 0;
    float hpUpgraded = 0;
    int costUpgrade = 0;
    MissionToAchiveOutFit mission = MissionToAchiveOutFit::None;
    int countMission = 0;
    std::vector<OutfitPieceTemplate> pieces;
};

class OutfitCatalogue {
  public:
    static constexpr int kCount = 20;
    // The ordinary outfits (indices 0 to 17) come six to a store page.
    static constexpr int kOrdinary = 18;
    static constexpr int kPerPage = 6;
    static constexpr int kPages = kOrdinary / kPerPage;

    static std::string DefaultPath();
    static OutfitCatalogue LoadFile(const std::string& path);
    static OutfitCatalogue LoadText(std::string_view text, const std::string& file = "outfits.json");

    int size() const { return static_cast<int>(outfits_.size()); }
    const OutfitTemplate& Get(int id) const { return outfits_.at(static_cast<size_t>(id)); }
    const std::vector<OutfitTemplate>& all() const { return outfits_; }
    // Gold the store's random unlock costs on each page of ordinary outfits; 0: a page whose
    // outfits are earned by their missions.
    const std::vector<int>& pagePrices() const { return pagePrices_; }

  private:
    std::vector<OutfitTemplate> outfits_;
    std::vector<int> pagePrices_;
};

std::string_view MissionName(MissionToAchiveOutFit m);

} // namespace game
