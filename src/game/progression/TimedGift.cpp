#include "game/progression/TimedGift.h"

#include <cmath>

#include "engine/automation/Automation.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/motion/Tween.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UIImage.h"
#include "game/presentation/GoldChange.h"
#include "game/state/AccessTiers.h"
#include "game/state/GamePlayVariable.h"

namespace game {

using GPV = GamePlayVariable;

void TimedGift::Awake() {
    if (!instance) instance = this;
    timeGift = engine::PlayerPrefs::GetInt(GPV::timeOfGift, 5);
    engine::PlayerPrefs::DeferKey(GPV::timeGift); // counts every step
    elapsed_ = engine::PlayerPrefs::GetFloat(GPV::timeGift, 0);
    // A damaged value would never run out or would pay at every step.
    if (!std::isfinite(elapsed_) || elapsed_ < 0) elapsed_ = 0;
}

void TimedGift::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    // The video rewards' dump section lives as long as the interface that holds them.
    engine::Automation::RemoveSection("VideoRewards");
}

void TimedGift::Attach(engine::Button* giftBtn, engine::GameObject* menuPanel) {
    giftMainPanel = giftBtn;
    mainPanel = menuPanel;
    if (!giftBtn) return;
    if (engine::Transform* icon = giftBtn->transform()->Find("icon")) {
        // The countdown takes the top of the tile; the box sits lower and a little smaller.
        giftAnim = icon;
        auto* rt = icon->gameObject()->GetComponent<engine::RectTransform>();
        rt->SetAnchoredPosition({0, -38});
        rt->SetSize({70, 62});
    }
    auto* chip = engine::UIImage::Create(giftBtn->transform(), "timeGift", engine::Anchor::Top, {0, -6}, {118, 32},
                                         engine::Color::Rgb(0x1b1f27, 0.85f));
    chip->cornerRadius = 17;
    chip->raycastTarget = false;
    timeGiftTxt = engine::UIText::Create(chip->transform(), "timeGiftTxt", "", 24, engine::Anchor::Center, {0, 0},
                                         {112, 32}, engine::Color::Rgb(0xffd23f));
    timeGiftTxt->bold = true;
}

int TimedGift::SecondsLeft() const {
    return static_cast<int>(std::ceil(static_cast<double>(timeGift) * 60.0 - static_cast<double>(elapsed_)));
}

std::string TimedGift::CountdownText(int left) {
    if (left <= 0) return "00 00";
    const int minutes = left / 60, seconds = left % 60;
    std::string s = left < 600 ? "0" : "";
    s += std::to_string(minutes);
    s += seconds < 10 ? " 0" : " ";
    s += std::to_string(seconds);
    return s;
}

int TimedGift::NextWait(int minutes) { return minutes == 5 ? 10 : minutes == 10 ? 15 : 20; }

void TimedGift::FixedUpdate() { SetTimeGiftText(); }

void TimedGift::SetTimeGiftText() {
    elapsed_ += engine::Time::fixedDeltaTime;
    engine::PlayerPrefs::SetFloat(elapsedSlot_, GPV::timeGift, elapsed_);
    Refresh();
}

void TimedGift::Refresh() {
    if (!mainPanel || !mainPanel->activeInHierarchy()) return;
    const int left = SecondsLeft();
    timeGiftCur = left;
    if (left <= 0) {
        if (stateGift == StateGift::Idle) isRunGiftAnim = false;
        SetGiftBtnMainPanel(true);
    } else {
        if (stateGift == StateGift::Open) isRunGiftAnim = false;
        SetGiftBtnMainPanel(false);
    }
    if (timeGiftTxt) timeGiftTxt->text = CountdownText(left);
}

void TimedGift::SetGiftBtnMainPanel(bool active) {
    if (giftMainPanel) giftMainPanel->interactable = active;
    stateGift = active ? StateGift::Open : StateGift::Idle;
    if (isRunGiftAnim) return;
    isRunGiftAnim = true;
    if (!giftAnim) return;
    // "open": the box shakes and swells, asking to be opened; "idle": it sits still.
    engine::KillTweens(giftAnim);
    giftAnim->SetLocalScale({1, 1, 1});
    giftAnim->SetLocalRotation(0);
    if (active) {
        giftAnim->SetLocalRotation(-8);
        engine::TweenLocalRotate(giftAnim, 8, 0.18f).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
        engine::TweenScale(giftAnim, 1.12f, 0.45f).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
    }
}

void TimedGift::PressedGiftBtnMainPanel() {
    // A press is only for a gift that is ready (a key or a script may press a closed button).
    if (SecondsLeft() > 0) return;
    int a = engine::Random::Range(30, 50);
    a = TierGold(TierReward::TimedGift, a);
    lastGold = a;
    timeGift = NextWait(timeGift);
    elapsed_ = 0;
    // The gold, the next wait and the clock's restart go into the same frame's commit.
    engine::PlayerPrefs::SetInt(GPV::timeOfGift, timeGift);
    engine::PlayerPrefs::SetFloat(GPV::timeGift, 0);
    if (GoldChange::instance) GoldChange::instance->ShowSavedGoldAward(a);
    Refresh();
}

} // namespace game
