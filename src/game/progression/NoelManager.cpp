/*
 * Keeps three gift boxes on saved clocks and pays gold when an open one is pressed. Each fixed
 * step adds its time to the clock of every box that still has claims left, works out the seconds
 * remaining and moves the box between idle and open. A press is honoured only in the open state;
 * it counts the claim, zeroes the clock and draws the next amount. Counts, clocks and amounts live
 * in PlayerPrefs, while the open state and the animation flag live in memory and are worked out
 * again by stepping. Stepping and claiming also run without the widgets that Build makes, since
 * each pointer is tested first.
 */
#include "game/progression/NoelManager.h"

#include <cmath>
#include <string>

#include "engine/automation/Automation.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/motion/Tween.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/match/MatchUi.h"
#include "game/presentation/GoldChange.h"
#include "game/presentation/MenuWidgets.h"
#include "game/progression/SavedDay.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/Limits.h"

namespace game {

using engine::Anchor;
using engine::Color;
using engine::PlayerPrefs;
using GPV = GamePlayVariable;

namespace {

// The saved keys are indexed by gift - 1: the methods number the gifts 1 to 3, the arrays from 0.
constexpr const char* kCount[] = {GPV::countGiftNoel1, GPV::countGiftNoel2, GPV::countGiftNoel3};
constexpr const char* kAmount[] = {GPV::giftNoel1, GPV::giftNoel2, GPV::giftNoel3};
constexpr const char* kTime[] = {GPV::timeGift1, GPV::timeGift2, GPV::timeGift3};
// Waits in minutes and gold drawn, per box: the small box often, the big one rarely.
constexpr int kWait[] = {5, 15, 30};
// The upper bound is left out of the draw, so the first box offers 35 to 49 gold and the last 125
// to 199.
constexpr int kLo[] = {35, 50, 125}, kHi[] = {50, 100, 200};

// Each text sits on a backing strip made in Build, so switching the parent takes strip and text
// together. A null text or one with no parent is passed over.
void ShowParent(engine::UIText* t, bool on) {
    if (t && t->transform()->parent()) t->transform()->parent()->gameObject()->SetActive(on);
}

} // namespace

void NoelManager::Awake() {
    if (!instance) instance = this;
    // The wait and the bounds must be in the boxes before Start, which may draw an amount from lo
    // and hi.
    for (int i = 0; i < kBoxes; ++i) {
        boxes[static_cast<size_t>(i)].timeGift = kWait[i];
        boxes[static_cast<size_t>(i)].lo = kLo[i];
        boxes[static_cast<size_t>(i)].hi = kHi[i];
        PlayerPrefs::DeferKey(kTime[i]); // counts every step
    }
    // The dump section goes by one name and reads through `instance`, so only the component that
    // holds the instance registers it.
    if (instance == this) RegisterDump();
}

void NoelManager::OnDestroy() {
    // A second copy being destroyed must leave the live instance and its dump section in place.
    if (instance != this) return;
    instance = nullptr;
    engine::Automation::RemoveSection("NoelManager");
}

int NoelManager::Count(int gift) const { return ReadSaved(kCount[gift - 1], 0, 0, kCountLimit); }

// Runs every fixed step, so it reads through the slot kept in the box. A raw value of -1, for
// example, is out of range and goes to Count instead.
int NoelManager::StepCount(Box& b, int gift) {
    // A count in range reads as it stands; anything else takes the full read, which mends it.
    const int raw = PlayerPrefs::GetInt(b.countSlot, kCount[gift - 1], 0);
    return raw >= 0 && raw <= kCountLimit ? raw : Count(gift);
}

void NoelManager::Build(engine::Transform* mainPanel) {
    // Safe to call again: once the first box has its button the row exists, and a second call
    // builds nothing.
    if (!mainPanel || boxes[0].giftAnim) return;
    engine::World& w = *world();
    engine::GameObject* row = w.CreateObject("noelGifts", mainPanel);
    row->AddComponent<engine::RectTransform>()->Place(Anchor::Bottom, {0, 12}, {336, 112});
    for (int i = 0; i < kBoxes; ++i) {
        Box& b = boxes[static_cast<size_t>(i)];
        const std::string n = std::to_string(i + 1);
        // Centres fall at -112, 0 and 112, so three cells of 112 fill the row's width of 336.
        const float x = (static_cast<float>(i) - 1) * 112;
        b.giftAnim = menu::MenuButton(row->transform(), "giftAnim" + n, Anchor::Bottom, {x, 0}, {100, 100},
                                      Color::Rgb(0x1f6f4a), "");
        b.giftAnim->GetComponent<engine::UIImage>()->cornerRadius = 22;
        menu::MakeIcon(b.giftAnim->transform(), "icon", menu::Icon::Gift, Anchor::Center, {0, 8},
                       {58 + 8.0f * static_cast<float>(i), 58 + 8.0f * static_cast<float>(i)});
        // The listener keeps its own copy of the number, counted from 1 as PressedGiftBtnNoel
        // expects.
        const int gift = i + 1;
        b.giftAnim->onClick.AddListener([this, gift] { PressedGiftBtnNoel(gift); });

        auto* timeBack = engine::UIImage::Create(b.giftAnim->transform(), "timeGift", Anchor::Bottom, {0, 4},
                                                 {90, 28}, menu::kStrip);
        timeBack->cornerRadius = 14;
        // The strip lies over the button, so it lets presses through to it; the amount's strip
        // does the same.
        timeBack->raycastTarget = false;
        b.timeGiftTxt = menu::Label(timeBack->transform(), "timeGiftTxt", "", 22, Anchor::Center, {0, 0}, {88, 26});
        b.timeGiftTxt->bold = true;
        b.timeGiftTxt->bestFit = false; // "00 00" always fits; shrunk it would be too small to read
        auto* amountBack = engine::UIImage::Create(b.giftAnim->transform(), "gift", Anchor::TopRight, {14, 12},
                                                   {64, 30}, Color::Rgb(0xb8860b));
        amountBack->cornerRadius = 15;
        amountBack->raycastTarget = false;
        b.giftTxt = menu::Label(amountBack->transform(), "giftTxt", "", 22, Anchor::Center, {0, 0}, {60, 28},
                                menu::kGold);
        b.giftTxt->bold = true;
        b.giftTxt->bestFit = false;
    }
}

// --- the calendar ----------------------------------------------------------------------------------

void NoelManager::UpdateDate() {
    // On the very first run there is no saved date to measure from, so it counts as a new day and
    // falls through to the reset, which writes the first date.
    if (PlayerPrefs::GetInt(GPV::isFirstGetGiftNoel, 0) == 0) {
        PlayerPrefs::SetInt(GPV::isFirstGetGiftNoel, 1);
        lastOpenedDays = 1;
    } else {
        const int64_t days = DaysSinceSaved(GPV::lastOpenDayNoel, "Christmas boxes");
        // The difference is clamped before it is narrowed to int: 3 days gives 1 and resets the
        // counts. With 0 days, or a clock set back, the method returns and leaves both the counts
        // and the saved date alone.
        lastOpenedDays = static_cast<int>(std::clamp<int64_t>(days, -1, 1));
        if (days <= 0) return;
    }
    // Only the claim counts go back to 0; the clocks and the amounts on offer carry on into the
    // new day. Storing today's date keeps a later check on the same day from clearing the counts
    // again.
    for (const char* key : kCount) PlayerPrefs::SetInt(key, 0);
    PlayerPrefs::SetInt(GPV::countGiftNoelIngame, 0);
    PlayerPrefs::SetDate(GPV::lastOpenDayNoel, engine::Clock::Today());
}

void NoelManager::Start() {
    // The date check goes first, so the counts read below are already those of the current day.
    UpdateDate();
    for (int i = 0; i < kBoxes; ++i) {
        Box& b = boxes[static_cast<size_t>(i)];
        // An amount saved by an earlier claim is kept over a restart; 0 means none is saved, and
        // one is drawn.
        b.giftNoel = ReadSaved(kAmount[i], 0, 0, kGoldLimit);
        if (b.giftNoel == 0) b.giftNoel = engine::Random::Range(b.lo, b.hi);
        // The step closes a spent box only when isRunGiftAnim is set, and it starts false, so a
        // box with all five claims used is closed here.
        if (Count(i + 1) > kClaimsPerDay - 1) CloseBox(b);
    }
}

// --- the boxes ---------------------------------------------------------------------------------------

void NoelManager::Play(Box& b, bool open) {
    if (!b.giftAnim) return;
    engine::Transform* icon = b.giftAnim->transform()->Find("icon");
    if (!icon) return;
    // The looping tweens never end by themselves and may stop in mid-swing, so they are killed and
    // the pose reset before the new look is set.
    engine::KillTweens(icon);
    icon->SetLocalRotation(0);
    icon->SetLocalScale({1, 1, 1});
    if (auto* img = icon->gameObject()->GetComponent<engine::UIImage>())
        img->color = open ? Color{1, 1, 1, 1} : Color{0.6f, 0.6f, 0.6f, 0.85f};
    // Ready: the box rocks and swells, calling to be opened; waiting, it stands still and dim.
    if (open) {
        // Starting at -8 makes the yoyo to 8 swing evenly to both sides of upright.
        icon->SetLocalRotation(-8);
        engine::TweenLocalRotate(icon, 8, 0.35f).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
        engine::TweenScale(icon, 1.12f, 0.7f).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
    }
}

void NoelManager::CloseBox(Box& b) {
    if (b.giftAnim) b.giftAnim->interactable = false;
    ShowParent(b.timeGiftTxt, false);
    ShowParent(b.giftTxt, false);
    Play(b, false);
}

void NoelManager::FixedUpdate() {
    // A second copy stepping too would add the same time to the shared saved clocks twice.
    if (instance != this) return;
    for (int gift = 1; gift <= kBoxes; ++gift) SetTimeGiftText(gift);
}

void NoelManager::SetTimeGiftText(int gift) {
    Box& b = boxes[static_cast<size_t>(gift - 1)];
    // The fifth claim makes the count 5, which is above 4: from then on the clock stands still.
    // The flag lets CloseBox run once and not at every step.
    if (StepCount(b, gift) > kClaimsPerDay - 1) {
        if (b.isRunGiftAnim) {
            CloseBox(b);
            b.isRunGiftAnim = false;
        }
        return;
    }
    const char* key = kTime[gift - 1];
    const float seconds = PlayerPrefs::GetFloat(b.timeSlot, key, 0) + engine::Time::fixedDeltaTime;
    PlayerPrefs::SetFloat(b.timeSlot, key, seconds);
    const MatchUi* ui = MatchUi::instance;
    // The clock is stored before this test, so the wait runs on while the menu is hidden; the
    // texts and the open state catch up at the first step with the menu shown.
    if (ui && !ui->MenuShown()) return;
    // Rounding up keeps a box shut until the whole wait has passed: with 5 minutes, 299.5 seconds
    // leave 0.5, shown as 1. Past the wait the value goes below zero and the box stays open.
    b.timeGiftCur = static_cast<int>(std::ceil(static_cast<double>(b.timeGift) * 60 - seconds));
    if (b.giftTxt) {
        std::string amount = "+";
        amount += std::to_string(b.giftNoel);
        if (b.giftTxt->text != amount) b.giftTxt->text = amount;
    }
    std::string countdown;
    // The animation flag is dropped only when the state is about to change, so SetGiftBtnNoel
    // starts the new look once and later steps leave the running tweens alone.
    if (b.timeGiftCur <= 0) {
        if (b.stateGift == StateGift::Idle) b.isRunGiftAnim = false;
        SetGiftBtnNoel(true, gift);
        countdown = "00 00";
    } else {
        if (b.stateGift == StateGift::Open) b.isRunGiftAnim = false;
        SetGiftBtnNoel(false, gift);
        countdown = CountdownText(b.timeGiftCur);
    }
    if (b.timeGiftTxt && b.timeGiftTxt->text != countdown) b.timeGiftTxt->text = countdown;
}

// Works on whole seconds from 0 up: 59 gives "00 59", 600 gives "10 00" and 605 gives "10 05".
std::string NoelManager::CountdownText(int left) {
    std::string t = left < 600 ? "0" : "";
    t += std::to_string(left / 60);
    t += left % 60 < 10 ? " 0" : " ";
    t += std::to_string(left % 60);
    return t;
}

void NoelManager::SetGiftBtnNoel(bool isActive, int gift) {
    Box& b = boxes[static_cast<size_t>(gift - 1)];
    if (b.giftAnim) b.giftAnim->interactable = isActive;
    b.stateGift = isActive ? StateGift::Open : StateGift::Idle;
    // The flag says that the icon already shows the current state; whoever changes the state
    // clears it to have Play run again.
    if (!b.isRunGiftAnim) {
        Play(b, isActive);
        b.isRunGiftAnim = true;
    }
}

void NoelManager::PressedGiftBtnNoel(int gift) {
    if (gift < 1 || gift > kBoxes) return;
    Box& b = boxes[static_cast<size_t>(gift - 1)];
    // Only an open box pays; a press that reaches a closed one (a key, a script) does nothing.
    if (b.stateGift != StateGift::Open || Count(gift) > kClaimsPerDay - 1) return;
    // The amount is kept aside because giftNoel is overwritten with the next draw before the gold
    // is paid out.
    const int amount = b.giftNoel;
    // The claim is counted before the gold is awarded, and the new total decides whether the box
    // closes for the day.
    const int count = AddToSavedCount(kCount[gift - 1], 1);
    if (count > kClaimsPerDay - 1) CloseBox(b);
    // The refill starts over from zero; time run past the wait is not carried into the next one.
    PlayerPrefs::SetFloat(kTime[gift - 1], 0);
    b.giftNoel = engine::Random::Range(b.lo, b.hi);
    PlayerPrefs::SetInt(kAmount[gift - 1], b.giftNoel);
    // Idle at once: a second press in the same frame finds nothing to take.
    b.stateGift = StateGift::Idle;
    b.isRunGiftAnim = false;
    if (b.giftAnim) b.giftAnim->interactable = false;
    if (GoldChange::instance) GoldChange::instance->ShowSavedGoldAward(amount);
    // Checked after the claim is counted, so a claim made just past midnight belongs to the old
    // day and is cleared with it: a count of 2 becomes 3, then 0.
    UpdateDate();
}

void NoelManager::RegisterDump() {
    engine::Automation::SetSection("NoelManager", [] {
        nlohmann::json j = nlohmann::json::object();
        // The instance is looked up when the dump is asked for, not captured, so the callback
        // holds no pointer to a manager that has gone; without one it returns an empty object.
        NoelManager* m = instance;
        if (!m) return j;
        nlohmann::json list = nlohmann::json::array();
        for (const Box& b : m->boxes) {
            // CloseBox hides the strips and not the texts, so it is the parent's own active flag
            // that tells whether a text is shown.
            auto parentShown = [](engine::UIText* t) {
                return t && t->transform()->parent() && t->transform()->parent()->gameObject()->activeSelf();
            };
            list.push_back({{"open", b.stateGift == StateGift::Open},
                            {"interactable", b.giftAnim && b.giftAnim->interactable},
                            {"giftNoel", b.giftNoel},
                            {"timeGiftCur", b.timeGiftCur},
                            {"timeGiftTxt", b.timeGiftTxt ? b.timeGiftTxt->text : ""},
                            {"giftTxt", b.giftTxt ? b.giftTxt->text : ""},
                            {"textsShown", parentShown(b.timeGiftTxt) && parentShown(b.giftTxt)}});
        }
        j["boxes"] = list;
        j["lastOpenedDays"] = m->lastOpenedDays;
        return j;
    });
}

} // namespace game
