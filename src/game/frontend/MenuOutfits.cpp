// UIManager's half of the home refresh that concerns outfits: outfits earned by missions are
// judged at every return to the main panel and announced one after another on the new-item panel
// (match/NewItemPanel.cpp), whose equip button wears the outfit.
#include <algorithm>

#include "engine/core/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/content/GameContent.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/Limits.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/MenuWidgets.h"
#include "game/presentation/SoundAndAudioManager.h"
#include "game/frontend/UIManager.h"
#include "game/presentation/GoldChange.h"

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
        return ReadSaved(GPV::day, 0, 0, kCountLimit);
    case MissionToAchiveOutFit::ShootNArrow:
        return ReadSaved(GPV::arrowShootedCount, 0, 0, kCountLimit);
    case MissionToAchiveOutFit::HeadshotNTime:
        return ReadSaved(GPV::headshotCount, 0, 0, kCountLimit);
    case MissionToAchiveOutFit::KillNEnemy:
        return ReadSaved(GPV::enemyCount, 0, 0, kCountLimit);
    case MissionToAchiveOutFit::KillNBoss:
        return ReadSaved(GPV::level, 1, kLevelFirst, kLevelLast) - 1;
    case MissionToAchiveOutFit::EarnGold:
        return ReadSaved(GPV::maxGold, 0, 0, kGoldLimit);
    case MissionToAchiveOutFit::None:
        return 0;
    }
    return 0;
}

bool Has(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

} // namespace

void UIManager::UpdateListOutfitUnlockeds() {
    newOutfits.clear();
    const OutfitCatalogue& outfits = GameContent::Get().outfits;
    for (int i = 0; i < kOrdinaryOutfits && i < outfits.size(); ++i) {
        const int id = i + 1;
        const OutfitTemplate& o = outfits.Get(i);
        // Outfits without a mission are won in the store, not here.
        if (Has(outfitUnlockeds, id) || o.mission == MissionToAchiveOutFit::None || o.countMission <= 0)
            continue;
        if (Progress(o.mission) >= o.countMission) newOutfits.push_back(id);
    }
    // Never over another panel: it waits until the main panel is the only one up.
    announcementWaiting = true;
    if (!OtherPanelUp() && MenuShown()) Announce();
}

void UIManager::Announce() {
    announcementWaiting = false;
    if (!newOutfits.empty())
        GetOutfitUnlockOutfitPanel(newOutfits.front());
    else
        OpenRatePanel();
}

void UIManager::Update() {
    if (announcementWaiting && startedUp && MenuShown() && !OtherPanelUp()) Announce();
    // The mouse is touch 0; a touch screen's fingers count from 1. Once one is seen the texts that
    // tell the player to press a button speak of tapping it.
    if (!touchScreenSeen && startedUp)
        for (const engine::Touch& t : engine::Input::touches())
            if (t.fingerId >= 1) {
                touchScreenSeen = true;
                SetMenuTexts();
                break;
            }
}

bool UIManager::OtherPanelUp() const {
    const engine::GameObject* panels[] = {endLoseModeCampainPanel, endWinModeCampainPanel, endgamePvPPanel,
                                          revivePanel, getNewWeaponPanel, settingPanel, ratePanel,
                                          goldChange ? goldChange->EffectGoldGiftPanel : nullptr, pausePanel,
                                          bowStorePanel, outfitPanel, blackListPanel, coinStorePanel, giftPanel,
                                          watchAdsBonusPanel, starterPackPanel, missionPanel, vipAccessPanel};
    for (const engine::GameObject* p : panels)
        if (p && p->activeInHierarchy()) return true;
    if (RewardPanelUp()) return true;
    return false;
}

} // namespace game
