#pragma once
// One slot of the outfit store: the outfit's small figure, its name and level, and, for an outfit
// earned by a mission, the mission's progress. The slot judges its mission whenever the store or
// the home refresh asks (UpdateMission) and says when it has just been completed.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/content/OutfitCatalogue.h"

namespace game {

class AccessoryUI : public engine::Component {
  public:
    int ID = 0; // outfit index + 1
    std::string IDAnim;
    bool canUse = false;
    bool isVipAccess = false, isNoel = false; // the two special slots
    engine::UIImage* shopSlotImg = nullptr;
    engine::Color lockColor, unLockColor;
    engine::UIImage* character = nullptr;
    MissionToAchiveOutFit missionToAchiveOutFit = MissionToAchiveOutFit::None;
    int countMission = 0;
    engine::UIText* mission = nullptr; // "c/N"; its parent is the mission display
    engine::UIText* nameOutfitTxt = nullptr;
    engine::UIImage* progressBar = nullptr;
    engine::Transform* pick = nullptr; // where the info bubble sits
    std::string nameOutfit;
    engine::GameObject* mask = nullptr; // covers a special slot while it cannot be worn
    engine::UIText* levelOutfitTxt = nullptr;
    // The mission's sentence in English, Russian, German and Chinese.
    std::array<std::string, 4> contentMission;
    int valueCurrent = 0, valueMission = 0; // the progress last read

    // Fills the fields from the outfit's entry and builds the sentences.
    void SetUp(const OutfitTemplate& t);
    // Judges the slot: `isUse` when it is won; `value` is its page's random-unlock price. Returns
    // this slot when its mission has just been completed, else null.
    AccessoryUI* UpdateMission(bool isUse, int value);
    void SetLevelOutfit();
    void SetColorShopSlot();
    const std::string& Sentence(int language) const;
    int Level() const;

    // The level colours: level 0, levels 1 to 5, level 6.
    static engine::Color LevelColor(int level);

  private:
    void Looks(bool won);
    void ShowMission(bool on);
};

} // namespace game
