/*
 * Runs a series of five login gifts on one shared panel. Unless all five are taken, OnStart waits
 * out a running match, then UpdateDateData compares dates and either goes on to ClosingStep or
 * opens the panel with a claim pending. The day counter and date are saved at that opening, so
 * GetGiftDaily reads the raised counter to pick gold or the bow, and ClosingStep follows after a
 * pause. ShowSeriesPanel fills the same widgets from the saved values with nothing to claim;
 * claimOpen tells the two uses apart. Build must come first, as the other methods work on its
 * widgets.
 */
#include "game/progression/DailyGift.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/automation/Automation.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/motion/Tween.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/content/GameContent.h"
#include "game/match/MatchUi.h"
#include "game/match/PanelParts.h"
#include "game/presentation/GoldChange.h"
#include "game/presentation/MenuWidgets.h"
#include "game/progression/SavedDay.h"
#include "game/services/Sdk.h"
#include "game/state/AccessTiers.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/Limits.h"

namespace game {

using engine::Anchor;
using engine::Color;
using engine::GameObject;
using engine::PlayerPrefs;
using engine::Shape;
using engine::Transform;
using engine::UIImage;
using GPV = GamePlayVariable;
using panel::Show;

namespace {

// Gifts opened so far. UpdateDateData raises the stored number when the panel opens, not at the
// claim; 0 means none yet and kDays means the series is over.
int SavedDayCount() { return ReadSaved(GPV::day, 0, 0, DailyGift::kDays); }

// A green disc with a white tick.
void TickIcon(UIImage* i) {
    // Drawn in order: a dark disc, a lighter one 0.08 smaller in radius that leaves a rim, then
    // two strokes that meet at (-0.06, -0.17) to form the tick.
    i->shapes = {{Shape::Circle(0.5f), Color::Rgb(0x2e7d32)},
                 {Shape::Circle(0.42f), Color::Rgb(0x4caf50)},
                 {Shape::Capsule({-0.22f, 0.0f}, {-0.06f, -0.17f}, 0.11f), Color::Rgb(0xffffff)},
                 {Shape::Capsule({-0.06f, -0.17f}, {0.24f, 0.18f}, 0.11f), Color::Rgb(0xffffff)}};
}

} // namespace

void DailyGift::Awake() {
    // The first object to wake keeps the place. A later one returns before registering, so the
    // automation section belongs to the object that OnDestroy removes it for.
    if (!instance) instance = this;
    if (!DailyGiftCheck::instance) DailyGiftCheck::instance = this;
    if (instance != this) return;
    engine::Automation::SetSection("DailyGift", [] {
        nlohmann::json j = nlohmann::json::object();
        DailyGift* g = instance;
        if (!g) return j;
        auto shown = [](GameObject* o) { return o && o->activeInHierarchy(); };
        j["panel"] = shown(g->dailyBonusPanel);
        j["okBtn"] = shown(g->okBtn ? g->okBtn->gameObject() : nullptr);
        j["claimOpen"] = g->claimOpen;
        j["rdBowDailyBonus"] = g->rdBowDailyBonus;
        j["lastOpenedDays"] = g->lastOpenedDays;
        nlohmann::json slots = nlohmann::json::array();
        // No flag stores which tile is selected, so it is read back from the tile's colour. Giving
        // both colours the same value would make every slot report as selected.
        for (int i = 0; i < kDays; ++i)
            slots.push_back({{"selected", g->gift[static_cast<size_t>(i)] &&
                                              g->gift[static_cast<size_t>(i)]->color == g->selectedColor},
                             {"check", shown(g->check[static_cast<size_t>(i)])}});
        j["slots"] = slots;
        j["state"] = shown(g->stateTxt ? g->stateTxt->gameObject() : nullptr) ? g->stateTxt->text : "";
        return j;
    });
}

// Each pointer is cleared only if it still names this object, so destroying a second DailyGift
// leaves the first one's registration alone.
void DailyGift::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
        engine::Automation::RemoveSection("DailyGift");
    }
    if (DailyGiftCheck::instance == this) DailyGiftCheck::instance = nullptr;
}

void DailyGift::Build(Transform* canvas) {
    if (dailyBonusPanel || !canvas) return;
    dailyBonusPanel = menu::Panel(canvas, "dailyBonusPanel");
    menu::CloseWhenMatchStarts(dailyBonusPanel);
    Transform* card = menu::Card(dailyBonusPanel->transform(), {960, 540}, menu::kGold);
    titleTxt = menu::Label(card, "titleTxt", "", 50, Anchor::Top, {0, -22}, {880, 64}, menu::kGold);
    titleTxt->bold = true;
    infoTxt = menu::Label(card, "infoTxt", "", 26, Anchor::Top, {0, -86}, {880, 40});
    for (int i = 0; i < kDays; ++i) {
        const std::string n = std::to_string(i + 1);
        // Tile centres lie at -356, -178, 0, 178 and 356, so the 164-wide tiles stand 14 apart,
        // centred on the card.
        UIImage* tile = UIImage::Create(card, "gift" + n, Anchor::Center, {(static_cast<float>(i) - 2) * 178, 8},
                                        {164, 230}, defaultColor);
        tile->cornerRadius = 20;
        tile->borderWidth = 3;
        tile->borderColor = Color::Rgb(0xffffff, 0.25f);
        tile->raycastTarget = false;
        gift[static_cast<size_t>(i)] = tile;
        Transform* t = tile->transform();
        dayTxt[static_cast<size_t>(i)] = menu::Label(t, "dayTxt", "", 26, Anchor::Top, {0, -10}, {150, 36});
        dayTxt[static_cast<size_t>(i)]->bold = true;
        // Tiles 0 to 3 show a coin and an amount, matching the four entries of goldBonus; the last
        // tile holds the bow preview instead.
        if (i < 4) {
            panel::CoinIcon(panel::Icon(t, "coin", Anchor::Center, {0, 6}, 84));
            goldTxt[static_cast<size_t>(i)] =
                menu::Label(t, "goldTxt", "", 30, Anchor::Bottom, {0, 14}, {150, 40}, menu::kGold);
            goldTxt[static_cast<size_t>(i)]->bold = true;
        } else {
            GameObject* holder = world()->CreateObject("bowDailyBonus", t);
            holder->AddComponent<engine::RectTransform>()->Place(Anchor::Center, {0, 6}, {120, 120});
            bowDailyBonus = holder->transform();
            bowTxt = menu::Label(t, "bowTxt", "", 22, Anchor::Bottom, {0, 16}, {150, 36}, menu::kGold);
            bowTxt->bold = true;
        }
        UIImage* mark = panel::Icon(t, "check", Anchor::TopRight, {14, 14}, 52);
        TickIcon(mark);
        check[static_cast<size_t>(i)] = mark->gameObject();
    }
    stateTxt = menu::Label(card, "stateTxt", "", 26, Anchor::Bottom, {0, 120}, {880, 40});
    okBtn = menu::MenuButton(card, "okBtn", Anchor::Bottom, {0, 26}, {260, 80}, menu::kGreen, "-", 34);
    // One listener serves both views: PressedOkBtn looks at claimOpen to decide between claiming
    // and only closing.
    okBtn->onClick.AddListener([this] { PressedOkBtn(); });
    okBtn->MarkDefault();
    okBtn->MarkCancel();
    dailyBonusPanel->SetActive(false);
}

void DailyGift::SetLanguageTxt() {
    const ContentLanguage& c = panel::Words();
    if (titleTxt) titleTxt->text = c.dailyReward;
    if (infoTxt) infoTxt->text = c.comeBackDailyToGiftBetterReward;
    const std::string* days[kDays] = {&c.day1, &c.day2, &c.day3, &c.day4, &c.day5};
    for (int i = 0; i < kDays; ++i)
        if (dayTxt[static_cast<size_t>(i)]) dayTxt[static_cast<size_t>(i)]->text = *days[i];
    for (size_t i = 0; i < goldTxt.size(); ++i)
        if (goldTxt[i]) {
            std::string amount = "+";
            // The same TierGold call as in GetGiftDaily, so the tile shows the raised amount and
            // not the base one. Change both together.
            amount += std::to_string(TierGold(TierReward::DailyGift, goldBonus[i]));
            goldTxt[i]->text = amount;
        }
    if (bowTxt) bowTxt->text = panel::Extra("randomBow");
    if (engine::UIText* t = okBtn ? menu::LabelOf(okBtn) : nullptr) t->text = c.ok;
    // The state line is worded by ShowSeriesPanel, so an open menu view is filled again on a
    // language change. With a claim pending this is skipped, which keeps that panel's highlight
    // and bow as they are.
    if (stateTxt && dailyBonusPanel && dailyBonusPanel->activeSelf() && !claimOpen) ShowSeriesPanel();
}

// --- the day check at the end of the first match ---------------------------------------------------

void DailyGift::OnStart() { StartSequence(OnStartDaily()); }

engine::Sequence DailyGift::OnStartDaily() {
    co_await engine::Wait(0.5f);
    // A match started in that half second (the demo, a script) gets the gift after it, not over it.
    while (GameController::instance && GameController::instance->stateGame == StateGame::RunningGame)
        co_await engine::NextFrame();
    if (SavedDayCount() > 4) co_return;
    UpdateDateData();
    // Hidden until EndDailyBonus brings it back half a second after the opening.
    Show(okBtn ? okBtn->gameObject() : nullptr, false);
}

void DailyGift::UpdateDateData() {
    // The flag is 0 until the first gift opens. Before that there is no gift date to compare with,
    // so the first gift counts as due at once.
    if (PlayerPrefs::GetInt(GPV::isFirstGetGift, 0) != 0) {
        // Only the sign matters: a gap of 12 days becomes 1, so missed days neither skip a gift
        // nor restart the series. Zero or less means no new gift, and the flow goes on to
        // ClosingStep.
        lastOpenedDays = static_cast<int>(std::clamp<int64_t>(DaysSinceSaved(GPV::lastOpenDay, "daily gift"),
                                                              -1, 1));
        if (lastOpenedDays <= 0) {
            ClosingStep();
            return;
        }
    } else {
        PlayerPrefs::SetInt(GPV::isFirstGetGift, 1);
        lastOpenedDays = 1;
    }
    // Drawn once and kept: the preview and the claim both use this number, so the player gets the
    // bow that was shown.
    rdBowDailyBonus = engine::Random::Range(1, 6);
    ShowBowPreview(GameContent::Get().bows.Find(rdBowDailyBonus));
    // Set before SetLanguageTxt, which would otherwise take an already open panel for the menu's
    // view and refill it through ShowSeriesPanel.
    claimOpen = true;
    Show(stateTxt ? stateTxt->gameObject() : nullptr, false);
    SetLanguageTxt();
    if (dailyBonusPanel) {
        dailyBonusPanel->transform()->SetAsLastSibling();
        dailyBonusPanel->SetActive(true);
    }
    ZQ::Sdk::hideBanner();
    ZQ::Sdk::showInter();
    // Used up now, before the claim: a restart cannot offer this day again.
    const int day = SavedDayCount() + 1;
    PlayerPrefs::SetInt(GPV::day, day);
    PlayerPrefs::SetDate(GPV::lastOpenDay, engine::Clock::Today());
    ShowSlots(day);
    StartSequence(EndDailyBonus());
}

engine::Sequence DailyGift::EndDailyBonus() {
    co_await engine::Wait(0.5f);
    Show(okBtn ? okBtn->gameObject() : nullptr, true);
}

// Here `day` counts the gifts opened, including one just opened: 3 ticks tiles 0 to 2 and
// highlights tile 2, while 0 ticks and highlights nothing.
void DailyGift::ShowSlots(int day) {
    for (int i = 0; i < kDays; ++i) {
        if (UIImage* g = gift[static_cast<size_t>(i)]) g->color = i == day - 1 ? selectedColor : defaultColor;
        Show(check[static_cast<size_t>(i)], i <= day - 1);
    }
}

void DailyGift::ShowBowPreview(const BowTemplate* bow) {
    if (!bowDailyBonus) return;
    for (Transform* c : bowDailyBonus->children()) {
        c->SetParent(nullptr, false);
        c->gameObject()->SetActive(false);
        world()->Destroy(c->gameObject());
    }
    UIImage* shown = panel::Icon(bowDailyBonus, "bow", Anchor::Center, {0, 0}, 112);
    // Before the day comes the bow is not drawn yet: a plain one stands for it.
    if (bow)
        panel::BowIcon(shown, bow->look.bowColor, bow->look.arrowColor);
    else
        panel::BowIcon(shown, Color::Rgb(0x9aa5b1), Color::Rgb(0xd0d6dc));
    shown->transform()->SetLocalRotation(45);
}

// --- the claim -----------------------------------------------------------------------------------

void DailyGift::PressedOkBtn() {
    if (claimOpen) {
        GetGiftDaily();
        return;
    }
    Show(dailyBonusPanel, false);
}

void DailyGift::GetGiftDaily() {
    if (!claimOpen || !dailyBonusPanel || !dailyBonusPanel->activeSelf()) return;
    // Cleared before the reward goes out, so a second press finds no claim open and cannot take
    // the gift twice.
    claimOpen = false;
    const int day = SavedDayCount();
    // The counter already includes this gift: 1 picks goldBonus[0], 4 picks goldBonus[3], and 5
    // gives the bow.
    if (day >= 1 && day <= 4) {
        const int amount = TierGold(TierReward::DailyGift, goldBonus[static_cast<size_t>(day - 1)]);
        if (GoldChange::instance) GoldChange::instance->ShowSavedGoldAward(amount);
    } else if (day > 4 && MatchUi::instance) {
        MatchUi::instance->GetBowUnlockBowStorePanel(rdBowDailyBonus);
    }
    dailyBonusPanel->SetActive(false);
    StartSequence(CompleteDailyBonus());
    ZQ::Sdk::hideInter();
    ZQ::Sdk::hideBanner();
}

engine::Sequence DailyGift::CompleteDailyBonus() {
    // The gift panel is already hidden; the pause puts off ClosingStep, which moves the player to
    // another screen.
    co_await engine::Wait(2.25f);
    ClosingStep();
}

void DailyGift::ClosingStep() {
    GameController* gc = GameController::instance;
    MatchUi* ui = MatchUi::instance;
    if (!gc || !ui) return;
    // With endLv 10, reaching level 11 means the list is beaten and its completion panel opens; at
    // level 10 the player goes home.
    if (gc->endLv < gc->level) {
        ui->OnCompleteBlackListPanel(true);
    } else {
        ui->UpdateListOutfitUnlockeds();
        ui->OnHome();
    }
}

// --- the main menu's view --------------------------------------------------------------------------

void DailyGift::ShowSeriesPanel() {
    if (!dailyBonusPanel) return;
    // A gift panel a match closed is gone with its day, as one left open at quitting is.
    if (claimOpen && !dailyBonusPanel->activeSelf()) claimOpen = false;
    if (claimOpen) return;
    const int day = SavedDayCount();
    // The next gift's day, unless today's has been opened already or all five are taken.
    const bool due = day < kDays && (PlayerPrefs::GetInt(GPV::isFirstGetGift, 0) == 0 ||
                                     DaysSinceSaved(GPV::lastOpenDay, "daily gift") > 0);
    ShowSlots(day);
    // ShowSlots highlights the last gift taken, but a due gift moves the highlight one tile on.
    // With two taken, tiles 0 and 1 keep their ticks, tile 2 lights up and tile 1 goes back to the
    // default colour.
    if (due) {
        for (int i = 0; i < kDays; ++i) Show(check[static_cast<size_t>(i)], i < day);
        if (UIImage* g = gift[static_cast<size_t>(day)]) g->color = selectedColor;
        if (UIImage* g = day >= 1 ? gift[static_cast<size_t>(day - 1)] : nullptr) g->color = defaultColor;
    }
    ShowBowPreview(nullptr);
    if (stateTxt) {
        // The finished series is tested first, since `due` is false for it too and would read as a
        // gift for tomorrow.
        const char* key = day >= kDays ? "dailyGiftDone" : due ? "dailyGiftToday" : "dailyGiftTomorrow";
        stateTxt->text = panel::Extra(key);
        stateTxt->gameObject()->SetActive(true);
    }
    // The day check may have left the button hidden, and this view needs it to close.
    Show(okBtn ? okBtn->gameObject() : nullptr, true);
    // SetLanguageTxt and this method call each other. The texts are set while the panel is still
    // inactive, so that call does not come back here; on a language change the panel is active and
    // this block is skipped.
    if (!dailyBonusPanel->activeSelf()) {
        SetLanguageTxt();
        dailyBonusPanel->transform()->SetAsLastSibling();
        dailyBonusPanel->SetActive(true);
    }
}

} // namespace game
