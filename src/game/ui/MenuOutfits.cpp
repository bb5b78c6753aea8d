// UIManager's half of the home refresh that concerns outfits: outfits earned by missions are
// judged at every return to the main panel and announced one after another on the new-outfit
// panel, whose equip button wears the outfit.
#include <algorithm>

#include "engine/prefs/PlayerPrefs.h"
#include "game/content/GameContent.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/ui/LanguageManager.h"
#include "game/ui/MenuWidgets.h"
#include "game/ui/SoundAndAudioManager.h"
#include "game/ui/UIManager.h"

namespace game {

using engine::Anchor;
using engine::PlayerPrefs;
using GPV = GamePlayVariable;
using namespace menu;

namespace {

constexpr int kOrdinaryOutfits = 18; // store slots 1 to 18; the tier's and Christmas outfits follow flags

// The progress of a mission from its counter.
int Progress(MissionToAchiveOutFit m) {
    switch (m) {
    case MissionToAchiveOutFit::PlayGameNDays:
        return PlayerPrefs::GetInt(GPV::day, 0);
    case MissionToAchiveOutFit::ShootNArrow:
        return PlayerPrefs::GetInt(GPV::arrowShootedCount, 0);
    case MissionToAchiveOutFit::HeadshotNTime:
        return PlayerPrefs::GetInt(GPV::headshotCount, 0);
    case MissionToAchiveOutFit::KillNEnemy:
        return PlayerPrefs::GetInt(GPV::enemyCount, 0);
    case MissionToAchiveOutFit::KillNBoss:
        // The level starts at 1, so one is taken off to start the count at zero: level 4 gives 3.
        return PlayerPrefs::GetInt(GPV::level, 1) - 1;
    case MissionToAchiveOutFit::EarnGold:
        return PlayerPrefs::GetInt(GPV::maxGold, 0);
    case MissionToAchiveOutFit::None:
        return 0;
    }
    return 0;
}

bool Has(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

} // namespace

// Builds the panel hidden and with an empty title and name; GetOutfitUnlockOutfitPanel fills them
// in when it shows an outfit.
void UIManager::BuildNewOutfitPanel() {
    newOutfitPanel = Panel(transform(), "newOutfitPanel");
    engine::Transform* card = Card(newOutfitPanel->transform(), {600, 380}, kGold);
    Label(card, "titleTxt", "", 44, Anchor::Top, {0, -28}, {560, 64}, kGold)->bold = true;
    MakeIcon(card, "icon", Icon::Shirt, Anchor::Center, {0, 30}, {120, 120});
    nameNewOutfit = Label(card, "nameTxt", "", 34, Anchor::Center, {0, -60}, {560, 50});
    MenuButton(card, "equipBtn", Anchor::Bottom, {-130, 30}, {230, 76}, kGreen, "-", 30)
        ->onClick.AddListener([this] { PressedEquipNewOutfitPanel(); });
    MenuButton(card, "okBtn", Anchor::Bottom, {130, 30}, {230, 76}, kBlue, "-", 30)
        ->onClick.AddListener([this] { PressedCloseNewOutfitPanel(); });
    CloseWhenMatchStarts(newOutfitPanel);
    newOutfitPanel->SetActive(false);
    // The buttons are built with "-" as their text, and their labels are handed to the language
    // manager here. The Find paths must match the object names used above, since the results are
    // used directly.
    if (LanguageManager* lm = LanguageManager::instance) {
        lm->equip = LabelOf(
            newOutfitPanel->transform()->Find("card/equipBtn")->gameObject()->GetComponent<engine::Button>());
        lm->ok = LabelOf(
            newOutfitPanel->transform()->Find("card/okBtn")->gameObject()->GetComponent<engine::Button>());
    }
}

// Rebuilds the queue newOutfits with the slot ids whose missions are complete and that are not yet
// owned. The first is announced now, and PressedCloseNewOutfitPanel brings up the others in order.
// The rate panel is opened only when the queue is empty.
void UIManager::UpdateListOutfitUnlockeds() {
    newOutfits.clear();
    const OutfitCatalogue& outfits = GameContent::Get().outfits;
    for (int i = 0; i < kOrdinaryOutfits && i < outfits.size(); ++i) {
        const int id = i + 1;
        const OutfitTemplate& o = outfits.Get(i);
        // Outfits without a mission are won in the store, not here.
        if (Has(outfitUnlockeds, id) || o.mission == MissionToAchiveOutFit::None || o.countMission <= 0)
            continue;
        // countMission is above 0 here; with 0, a counter that never moved would already win the
        // outfit. A mission of 100 is complete at a progress of exactly 100.
        if (Progress(o.mission) >= o.countMission) newOutfits.push_back(id);
    }
    if (!newOutfits.empty())
        GetOutfitUnlockOutfitPanel(newOutfits.front());
    else
        OpenRatePanel();
}

void UIManager::GetOutfitUnlockOutfitPanel(int slotId) {
    const OutfitCatalogue& outfits = GameContent::Get().outfits;
    // Checked before anything is stored, so a bad slot neither enters the saved list nor reaches
    // outfits.Get.
    if (slotId < 1 || slotId > outfits.size()) return;
    GameController* gc = GameController::instance;
    // gc->music is the effects switch, as GameController notes, so this sound follows it and not
    // the background music setting.
    if (SoundAndAudioManager* sm = SoundAndAudioManager::instance; sm && gc && gc->music == 1)
        sm->SetAudioOther(sm->clips().getNewWeapon);
    // The outfit is owned and saved as soon as it is announced, so closing the panel without
    // equipping loses nothing. The check keeps a slot from being listed twice.
    if (!Has(outfitUnlockeds, slotId)) outfitUnlockeds.push_back(slotId);
    PlayerPrefs::SetIntList(GPV::outfitUnlocked, outfitUnlockeds);
    idCurrentOutfitUnlock = slotId;
    if (LanguageManager* lm = LanguageManager::instance)
        if (engine::Transform* t = newOutfitPanel->transform()->Find("card/titleTxt"))
            t->gameObject()->GetComponent<engine::UIText>()->text = lm->Content().notiNewOutfit;
    if (nameNewOutfit) nameNewOutfit->text = outfits.Get(slotId - 1).nameOutfit;
    newOutfitPanel->SetActive(true);
    newOutfitPanel->transform()->SetAsLastSibling();
}

void UIManager::PressedEquipNewOutfitPanel() {
    if (GameController* gc = GameController::instance) {
        // Slots count from 1 but the worn outfit is a catalogue index from 0: slot 5 is saved as
        // 4.
        gc->currentOutfit = idCurrentOutfitUnlock - 1;
        PlayerPrefs::SetInt(GPV::curOutfit, gc->currentOutfit);
    }
    PressedCloseNewOutfitPanel();
}

// The front of the queue is the outfit on screen. With {3, 7}, closing 3 removes it and opens the
// panel again for 7; closing 7 empties the queue, so nothing more is announced from it. OnHome
// runs in either case.
void UIManager::PressedCloseNewOutfitPanel() {
    if (newOutfitPanel) newOutfitPanel->SetActive(false);
    // Outfits completed together are shown one after another.
    if (!newOutfits.empty()) newOutfits.erase(newOutfits.begin());
    if (!newOutfits.empty()) GetOutfitUnlockOutfitPanel(newOutfits.front());
    OnHome();
}

} // namespace game
