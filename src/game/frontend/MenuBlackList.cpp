// UIManager's black-list group: the panels are progression's (BlackListPanel,
// CompleteBlackListPanel); these are the short forwards by their operation names, and the wiring
// the panels need of the menu.
#include "game/frontend/UIManager.h"
#include "game/progression/BlackListPanel.h"
#include "game/progression/CompleteBlackListPanel.h"
#include "game/state/GameController.h"

namespace game {

// The tests on blackList and completeBlackList in the forwards below make any operation called
// before this has run do nothing.
void UIManager::BuildBlackListPanels() {
    blackList = BlackListPanel::Build(transform());
    blackList->mainPanel = mainPanel;
    // PressedRewardBlackListPanel looks up completeBlackList when the reward is pressed, so this
    // can be wired before that panel is built.
    blackList->onReward = [this] { PressedRewardBlackListPanel(); };
    blackListPanel = blackList->gameObject();
    completeBlackList = CompleteBlackListPanel::Build(transform());
    completeBlackList->randomBlackList = [this] { RandomBlackList(); };
    // Outfits are judged before the home refresh. UpdateListOutfitUnlockeds announces at once only
    // if no other panel is up; otherwise Update announces them later.
    completeBlackList->homeRefresh = [this] {
        UpdateListOutfitUnlockeds();
        OnHome();
    };
    // OtherPanelUp looks at this object and at blackListPanel, so an outfit announcement waits
    // while either one is active.
    completeBlackListPanel = completeBlackList->gameObject();
}

void UIManager::RandomBlackList() {
    // The game:: is needed: inside the class the plain name finds this member, which takes no
    // arguments and hides the free function. Without a controller nothing is drawn.
    if (GameController* gc = GameController::instance) game::RandomBlackList(*gc, *this);
}

void UIManager::OnStartBlackListPanel(bool isComplete) {
    if (blackList) blackList->OnStartBlackListPanel(isComplete);
}
void UIManager::PressedBackBtnBlackListPanel() {
    if (blackList) blackList->PressedBackBtnBlackListPanel();
}
// The reward press on the first panel leads to the second one, through the same call that opens or
// closes it.
void UIManager::PressedRewardBlackListPanel() { OnCompleteBlackListPanel(true); }
void UIManager::OnCompleteBlackListPanel(bool isOpen) {
    if (completeBlackList) completeBlackList->OnCompleteBlackListPanel(isOpen);
}
void UIManager::PressedRefreshBtnCompleteBlackListPanel() {
    if (completeBlackList) completeBlackList->PressedRefreshBtnCompleteBlackListPanel();
}
void UIManager::RefreshBonus() {
    if (completeBlackList) completeBlackList->RefreshBonus();
}
void UIManager::PressedClaimBtnCompleteBlackList() {
    if (completeBlackList) completeBlackList->PressedClaimBtnCompleteBlackList();
}
void UIManager::PressedYesTrade() {
    if (completeBlackList) completeBlackList->PressedYesTrade();
}
void UIManager::PressedNoTrade() {
    if (completeBlackList) completeBlackList->PressedNoTrade();
}
void UIManager::PressedSpinAgainCompleteBlackListPanel() {
    if (completeBlackList) completeBlackList->PressedSpinAgainCompleteBlackListPanel();
}
void UIManager::PressedBackBtnCompleteBlackListPanel() {
    if (completeBlackList) completeBlackList->PressedBackBtnCompleteBlackListPanel();
}

} // namespace game
