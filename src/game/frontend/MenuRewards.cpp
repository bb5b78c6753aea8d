// UIManager's missions and access-tier group: the panels are progression's (DailyMissionPanel,
// VipAccessPanel); this builds them on the interface's canvas, points the menu's buttons at them
// and keeps the operations' names as forwards.
#include "engine/core/World.h"
#include "game/frontend/UIManager.h"
#include "game/presentation/MenuWidgets.h"
#include "game/progression/DailyMissionPanel.h"
#include "game/progression/VipAccessPanel.h"

namespace game {

using engine::Anchor;
using engine::GameObject;

namespace {

// Accepts null, so the callbacks below can pass mainPanel without testing it.
void Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

} // namespace

void UIManager::BuildRewardPanels() {
    dailyMissions = gameObject()->AddComponent<DailyMissionPanel>();
    dailyMissions->Build(transform());
    missionPanel = dailyMissions->dailyMissionPanel;
    // Covers both a missing main panel and a main panel without this button. In either case no dot
    // is made and the panel is given neither the icon nor the dot.
    if (engine::Transform* btn = mainPanel ? mainPanel->transform()->Find("missionBtn") : nullptr) {
        dailyMissions->iconDailyMission = btn->gameObject();
        auto* dot = engine::UIImage::Create(btn, "haveGiftMission", Anchor::TopRight, {6, 6}, {34, 34}, menu::kRed);
        dot->shape = engine::ImageShape::Ellipse;
        dot->borderWidth = 3;
        dot->borderColor = {1, 1, 1, 1};
        // The dot lies over the button's corner; without this it would catch presses meant for the
        // button.
        dot->raycastTarget = false;
        menu::Label(dot->transform(), "mark", "!", 24, Anchor::Center, {0, 1}, {34, 34})->bold = true;
        dailyMissions->haveGiftMission = dot->gameObject();
        // Starts hidden. The panel holds it as haveGiftMission, so it can be switched on from
        // there.
        dot->gameObject()->SetActive(false);
    }
    dailyMissions->onHomeRefresh = [this] {
        UpdateListOutfitUnlockeds();
        OnHome();
    };
    // The counterpart of PressedMissionMainPanel, which hid the main panel. The main panel is
    // shown again first, then earned outfits are judged and the home refresh runs. onHomeRefresh
    // does the same without touching the main panel.
    dailyMissions->onClosed = [this] {
        Show(mainPanel, true);
        UpdateListOutfitUnlockeds();
        OnHome();
    };

    vipAccess = gameObject()->AddComponent<VipAccessPanel>();
    vipAccess->Build(transform());
    vipAccessPanel = vipAccess->vipAccessPanel;
    // goldPanel, the main panel's access entry and the three tier faces are read once, here, so
    // they must be set before this method runs.
    vipAccess->goldPanel = goldPanel;
    vipAccess->vipAccessMainPanel = vipAccessMainPanel;
    vipAccess->faces = {vipAccessContentMainPanel, proAccessContentMainPanel, masterAccessContentMainPanel};
    // The settings' entry is built after this; Start hands it over.
    vipAccess->onClosed = [this] {
        // From the settings the settings stay; from the main panel it comes back.
        if (settingPanel && settingPanel->activeSelf()) return;
        // Undoes the hiding done in PressedVipAccessBtnMainPanel. The settings route returns
        // above, since it never hid the main panel.
        Show(mainPanel, true);
        OnHome();
    };
}

// SetMenuTexts calls this, so it runs again whenever the texts are refilled. The settings' entry
// is handed over before SetTexts so that the panel already has it when its texts are set.
void UIManager::SetRewardTexts() {
    if (vipAccess) vipAccess->vipAccessSettingPanel = vipAccessSettingPanel;
    if (dailyMissions) dailyMissions->SetTexts();
    if (vipAccess) vipAccess->SetTexts();
}

// --- missions ------------------------------------------------------------------------------------

void UIManager::PressedMissionMainPanel() {
    // This test must stay ahead of the hiding. Without a missions panel there would be no onClosed
    // to bring the main panel back, and the player would be left with an empty menu.
    if (!dailyMissions) return;
    Show(mainPanel, false);
    dailyMissions->PressedBtnMissionMainPanel();
}
void UIManager::PressedBackBtnDailyMissionPanel() {
    if (dailyMissions) dailyMissions->PressedBackBtnDailyMissionPanel();
}
void UIManager::LoadDataMission(int day) {
    if (dailyMissions) dailyMissions->LoadDataMission(day);
}
void UIManager::PressedGetGoldMission(int mission) {
    if (dailyMissions) dailyMissions->PressedGetGoldMission(mission);
}
void UIManager::PressedRewardButton() {
    if (dailyMissions) dailyMissions->PressedRewardButton();
}
void UIManager::PressedClaimGiftDailyMission() {
    if (dailyMissions) dailyMissions->PressedClaimGiftDailyMission();
}
void UIManager::UpdateMissionIconOnHome() {
    if (dailyMissions) dailyMissions->UpdateMissionIconOnHome();
}

// --- access tiers --------------------------------------------------------------------------------

void UIManager::PressedVipAccessBtnMainPanel() {
    // Tested before hiding, for the same reason as in PressedMissionMainPanel.
    if (!vipAccess) return;
    Show(mainPanel, false);
    vipAccess->PressedVipAccessBtnMainPanel();
}
// The main panel is left as it is here: onClosed returns early while the settings are active, so
// nothing would show it again.
void UIManager::PressedVipAccessBtnSettingPanel() {
    if (vipAccess) vipAccess->PressedVipAccessBtnSettingPanel();
}
void UIManager::PressedBackBtnVipAccesPanel() {
    if (vipAccess) vipAccess->PressedBackBtnVipAccesPanel();
}
void UIManager::PressedGetVipAccessPanel() {
    if (vipAccess) vipAccess->PressedGetVipAccessPanel();
}

} // namespace game
