/*
 * Fills a store slot from its outfit template, then decides whether it shows as won, as locked, or
 * as locked with mission progress. SetUp must come before UpdateMission, which reads the mission
 * and its count. The verdict is kept in canUse, which SetLevelOutfit and SetColorShopSlot read
 * later to choose colours.
 */
#include "game/progression/AccessoryUI.h"

#include "game/match/PanelParts.h"

#include <algorithm>

#include "engine/prefs/PlayerPrefs.h"
#include "game/progression/OutfitMissions.h"
#include "game/progression/StoreStats.h"
#include "game/progression/UpgradeManager.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/Limits.h"

namespace game {

engine::Color AccessoryUI::LevelColor(int level) {
    static constexpr engine::Color kTiers[] = {engine::Color::Rgb(0x2b3440), engine::Color::Rgb(0x1f7a3a),
                                               engine::Color::Rgb(0x8e24aa)};
    // Level 0 gives 4 / 5 = 0, levels 1 and 5 give 5 / 5 and 9 / 5 = 1, and level 6 gives 10 / 5 =
    // 2, the last entry of kTiers.
    int tier = (std::clamp(level, 0, 6) + 4) / 5; // ceil(level / 5)
    return kTiers[tier];
}

void AccessoryUI::SetUp(const OutfitTemplate& t) {
    // ID counts from 1, so Level() subtracts 1 to get back to the outfit's index.
    ID = t.id + 1;
    IDAnim = t.idAnim;
    nameOutfit = panel::OutfitName(t.id);
    missionToAchiveOutFit = t.mission;
    countMission = t.countMission;
    for (int l = 0; l < 4; ++l) contentMission[static_cast<size_t>(l)] = MissionSentence(t.mission, t.countMission, l);
    if (nameOutfitTxt) nameOutfitTxt->text = nameOutfit;
}

const std::string& AccessoryUI::Sentence(int language) const {
    return contentMission[static_cast<size_t>(std::clamp(language, 0, 3))];
}

int AccessoryUI::Level() const {
    // Without a live UpgradeManager the level comes from the saved values, and an ID outside that
    // list reads as level 0.
    if (UpgradeManager* u = UpgradeManager::instance) return u->OutfitLevelOf(ID - 1);
    std::vector<int> levels = ReadSavedValues(GamePlayVariable::outfitLevel, 0, kOutfitLevelLast);
    return ID >= 1 && static_cast<size_t>(ID) <= levels.size() ? levels[static_cast<size_t>(ID - 1)] : 0;
}

void AccessoryUI::Looks(bool won) {
    // A won slot is light with a dark name; a locked one the other way round.
    if (shopSlotImg) shopSlotImg->color = won ? unLockColor : lockColor;
    if (nameOutfitTxt) nameOutfitTxt->color = won ? lockColor : unLockColor;
}

void AccessoryUI::ShowMission(bool on) {
    // Switches the text's parent, so whatever else sits under it is hidden too.
    if (mission && mission->transform()->parent()) mission->transform()->parent()->gameObject()->SetActive(on);
}

AccessoryUI* AccessoryUI::UpdateMission(bool isUse, int value) {
    if (character) character->transform()->SetLocalScale({1, 1, 1});
    if (isUse) {
        canUse = true;
        Looks(true);
        ShowMission(false);
    } else if (value > 0 || missionToAchiveOutFit == MissionToAchiveOutFit::None) {
        // Sold by its page's random unlock, or given by something else: no mission to show.
        Looks(false);
        ShowMission(false);
    } else {
        const int c = MissionProgress(missionToAchiveOutFit);
        valueCurrent = c;
        valueMission = countMission;
        // A mission count of 0 or less counts as complete, which also avoids dividing by zero.
        const float done = countMission > 0 ? static_cast<float>(c) / static_cast<float>(countMission) : 1.0f;
        if (progressBar) progressBar->fillAmount = std::clamp(done, 0.0f, 1.0f);
        // canUse stays true once set, so later calls return this slot again until the caller
        // passes isUse as true.
        if (done >= 1 || canUse) {
            // Saved as won when it is announced.
            canUse = true;
            ShowMission(false);
            Looks(true);
            // Must follow Looks, which paints the name in lockColor; this replaces it with the
            // level's colour.
            SetLevelOutfit();
            return this;
        }
        // Room for the progress under a smaller figure.
        if (character) character->transform()->SetLocalScale({0.7f, 0.7f, 1});
        ShowMission(true);
        if (mission) mission->text = ProgressText(c, countMission);
        Looks(false);
    }
    // Slots with an ID above kOrdinary get no level text here and keep the name colour from Looks.
    if (ID <= OutfitCatalogue::kOrdinary) SetLevelOutfit();
    return nullptr;
}

void AccessoryUI::SetLevelOutfit() {
    if (!canUse) {
        if (levelOutfitTxt) levelOutfitTxt->gameObject()->SetActive(false);
        if (nameOutfitTxt) nameOutfitTxt->color = unLockColor;
        return;
    }
    const int level = Level();
    const engine::Color c = LevelColor(level);
    if (levelOutfitTxt) {
        levelOutfitTxt->text = Numbered("+", level);
        levelOutfitTxt->color = c;
        levelOutfitTxt->gameObject()->SetActive(true);
    }
    if (nameOutfitTxt) nameOutfitTxt->color = c;
}

void AccessoryUI::SetColorShopSlot() { Looks(canUse); }

} // namespace game
