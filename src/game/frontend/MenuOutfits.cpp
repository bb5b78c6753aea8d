// UIManager's half of the home refresh that concerns outfits: outfits earned by missions (judged
// by the outfit store) are announced one after another on the new-item panel
// (match/NewItemPanel.cpp), whose equip button wears the outfit; and the outfit store's forwards.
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
#include "game/progression/OutfitMissions.h"
#include "game/progression/OutfitStorePanel.h"

namespace game {

using engine::Anchor;
using engine::PlayerPrefs;
using GPV = GamePlayVariable;
using namespace menu;

void UIManager::UpdateListOutfitUnlockeds() {
    // The store judges the missions (progression/OutfitStorePanel); the queue waits here for the
    // other panels to close.
    if (outfitStore) outfitStore->UpdateListOutfitUnlockeds();
    else newOutfits = OutfitsEarnedByMissions(outfitUnlockeds); // no slots to mark yet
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

void UIManager::PressedBackBtnOutFitPanel() {
    if (OutfitStorePanel* s = OutfitStore()) s->PressedBackBtnOutFitPanel();
}
void UIManager::PressedUpgradeOutfitStore() {
    if (OutfitStorePanel* s = OutfitStore()) s->PressedUpgradeOutfitStore();
}
void UIManager::PressedWatchVideooutfitPanel() {
    if (OutfitStorePanel* s = OutfitStore()) s->PressedWatchVideooutfitPanel();
}

bool UIManager::OtherPanelUp() const {
    const engine::GameObject* panels[] = {endLoseModeCampainPanel, endWinModeCampainPanel, endgamePvPPanel,
                                          revivePanel, getNewWeaponPanel, settingPanel, ratePanel,
                                          goldChange ? goldChange->EffectGoldGiftPanel : nullptr, pausePanel,
                                          bowStorePanel, outfitPanel, blackListPanel, coinStorePanel, giftPanel,
                                          watchAdsBonusPanel, starterPackPanel, missionPanel, vipAccessPanel,
                                          completeBlackListPanel};
    for (const engine::GameObject* p : panels)
        if (p && p->activeInHierarchy()) return true;
    if (RewardPanelUp()) return true;
    return false;
}

} // namespace game
