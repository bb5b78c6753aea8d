/*
 * Runs the revive offer from OnStart to one of three ends: the countdown in Update runs out, the
 * player refuses, or a video succeeds. The first two lose the level through MatchUi and then
 * Manager, the last calls Manager's Revive, and each end stops the countdown and hides the panel.
 * Within this class only OnStart sets the countdown going, so after a video without success the
 * offer waits for the player.
 */
#include "game/match/ReviveController.h"

#include <cmath>

#include "engine/automation/Automation.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/match/Manager.h"
#include "game/match/PanelParts.h"
#include "game/services/CrossPromotionManager.h"
#include "game/services/Sdk.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/Limits.h"
#include "game/match/MatchUi.h"

namespace game {

void ReviveController::Awake() {
    if (instance) return;
    instance = this;
    engine::Automation::SetSection("ReviveController", [] {
        nlohmann::json j = nlohmann::json::object();
        ReviveController* rc = instance;
        if (!rc) return j;
        j["shown"] = rc->revivePanel && rc->revivePanel->activeInHierarchy();
        j["isCountDown"] = rc->isCountDown;
        j["curTime"] = rc->curTime;
        j["timeTxt"] = rc->time ? rc->time->text : "";
        j["noThankBtn"] = rc->noThankBtn && rc->noThankBtn->activeSelf();
        return j;
    });
}

void ReviveController::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    engine::Automation::RemoveSection("ReviveController");
}

void ReviveController::OnStart() {
    // A new number makes answers to a video asked for in an earlier offer recognisably old.
    ++offer_;
    CrossPromotionManager::OfferIcon("sprIconRevive");
    if (level && GameController::instance) level->text = panel::LevelText(GameController::instance->level);
    // An earlier offer may have left the refusal button showing, so it is hidden again for the
    // first three seconds.
    if (noThankBtn) noThankBtn->SetActive(false);
    if (revivePanel) revivePanel->SetActive(true);
    if (progress) progress->fillAmount = 1;
    if (time) time->text = std::to_string(static_cast<int>(std::ceil(timeCountDown)));
    curTime = 0;
    isCountDown = true;
    ZQ::Sdk::hideBanner();
}

void ReviveController::Update() {
    if (!isCountDown) return;
    curTime += engine::Time::deltaTime;
    if (curTime > timeCountDown) {
        isCountDown = false;
        if (MatchUi::instance) MatchUi::instance->OnLoseGameModeCampain();
        if (Manager::instance) Manager::instance->OnEndLoseGameCampain();
        Hide();
        return;
    }
    if (curTime >= 3 && noThankBtn) noThankBtn->SetActive(true);
    // With 3.2 of 10 seconds gone the ring is 0.68 full and the number is 6.8 rounded up, 7.
    // Rounding up keeps a 1 on show through the last second.
    if (progress) progress->fillAmount = (timeCountDown - curTime) / timeCountDown;
    if (time) time->text = std::to_string(static_cast<int>(std::ceil(timeCountDown - curTime)));
}

void ReviveController::PressedReviveBtn() {
    // The answer comes in a later frame, when the controller may be gone or showing another offer.
    // The reference covers the first case and the copied offer number the second.
    engine::Ref<ReviveController> self(this);
    int offer = offer_;
    ZQ::Sdk::showVideo(WhileShown(revivePanel, [self, offer](AdState s) {
        ReviveController* rc = self.get();
        if (rc && rc->offer_ == offer) rc->OnVideoAnswer(s);
    }));
}

// Each state other than success stops the countdown, but only a closed or failed video brings the
// refusal button forward.
void ReviveController::OnVideoAnswer(AdState state) {
    if (state != AdState::SUCC) {
        // The countdown pauses while the video plays and stays paused if it fails.
        isCountDown = false;
        // A video that ended without success must not strand the player on a paused offer whose
        // refusal button has not appeared yet.
        if ((state == AdState::CLOSE || state == AdState::ERROR) && noThankBtn) noThankBtn->SetActive(true);
        return;
    }
    engine::LogInfo("Watch Ads revive");
    // Only a video watched to success is added to the saved count.
    AddToSavedCount(GamePlayVariable::countWatchAds, 1);
    isCountDown = false;
    if (Manager::instance) Manager::instance->Revive();
    Hide();
}

void ReviveController::NoThanksBtn() {
    isCountDown = false;
    if (MatchUi::instance) MatchUi::instance->OnLoseGameModeCampain();
    if (Manager::instance) Manager::instance->OnEndLoseGameCampain();
    Hide();
}

void ReviveController::Hide() {
    if (revivePanel) revivePanel->SetActive(false);
}

} // namespace game
