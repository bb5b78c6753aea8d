#include "game/match/ReviveController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/match/Manager.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/Limits.h"
#include "game/ui/UIManager.h"

namespace game {

void ReviveController::Awake() {
    if (!instance) instance = this;
}

void ReviveController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ReviveController::OnStart() {
    if (level && GameController::instance) {
        std::string word = UIManager::instance ? UIManager::instance->levelWord : "Level";
        level->text = word + " " + std::to_string(GameController::instance->level);
    }
    if (noThankBtn) noThankBtn->SetActive(false);
    if (revivePanel) revivePanel->SetActive(true);
    if (progress) progress->fillAmount = 1;
    curTime = 0;
    isCountDown = true;
}

void ReviveController::Update() {
    if (!isCountDown) return;
    curTime += engine::Time::deltaTime;
    if (curTime > timeCountDown) {
        isCountDown = false;
        if (UIManager::instance) UIManager::instance->OnLoseGameModeCampain();
        if (Manager::instance) Manager::instance->OnEndLoseGameCampain();
        Hide();
        return;
    }
    if (curTime >= 3 && noThankBtn) noThankBtn->SetActive(true);
    if (progress) progress->fillAmount = (timeCountDown - curTime) / timeCountDown;
    if (time) time->text = std::to_string(static_cast<int>(std::ceil(timeCountDown - curTime)));
}

void ReviveController::PressedReviveBtn(AdState answer) { OnVideoAnswer(answer); }

void ReviveController::OnVideoAnswer(AdState state) {
    if (state != AdState::SUCC) {
        // The countdown pauses while the video plays and stays paused if it fails.
        isCountDown = false;
        return;
    }
    engine::LogInfo("Watch Ads revive");
    AddToSavedCount(GamePlayVariable::countWatchAds, 1);
    isCountDown = false;
    if (Manager::instance) Manager::instance->Revive();
    Hide();
}

void ReviveController::NoThanksBtn() {
    isCountDown = false;
    if (UIManager::instance) UIManager::instance->OnLoseGameModeCampain();
    if (Manager::instance) Manager::instance->OnEndLoseGameCampain();
    Hide();
}

void ReviveController::Hide() {
    if (revivePanel) revivePanel->SetActive(false);
}

} // namespace game
