/*
 * Shows the bow and the two extras a chest has paid, and lets the player take that bow in hand.
 * Build makes the panel hidden and wires its buttons, while chests and recompense stay null until
 * a caller sets them. OnStartGetVideoRewardPanel fills and opens it and keeps the bow's id in
 * idBowShown. Either button hides it and ends in Leave, which passes control to the chests or to
 * the compensation check. Nothing is paid here: the one thing saved is the choice of current bow.
 */
#include "game/progression/GetVideoRewardPanel.h"

#include "engine/core/World.h"
#include "engine/motion/Tween.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/content/GameContent.h"
#include "game/match/MatchUi.h"
#include "game/match/PanelParts.h"
#include "game/presentation/MenuWidgets.h"
#include "game/progression/RecompensePanel.h"
#include "game/progression/RewardParts.h"
#include "game/progression/WatchAdsBonusPanel.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"

namespace game {

using engine::Anchor;
using engine::Color;
using engine::GameObject;
using engine::Transform;
using GPV = GamePlayVariable;
using panel::Show;

namespace {

// Chest n's pictures (coin 1, shield, coin 2, heal) and its two texts.
struct Look {
    bool coin1, shield, coin2, heal;
    const char *shieldText, *healText;
};
// In every row one of coin1 and shield and one of coin2 and heal is set, because each pair shares
// a place on the card. The texts belong to the places, not to the pictures: chest 0 shows coin 1
// with +35 on the left and the heal with x1 on the right. They are captions, so a change here does
// not change what a chest pays.
constexpr Look kLooks[WatchAdsBonusPanel::kChests] = {{true, false, false, true, "+35", "x1"},
                                                      {false, true, true, false, "x1", "+50"},
                                                      {false, true, false, true, "x1", "x1"},
                                                      {false, true, false, true, "x2", "x2"},
                                                      {false, true, true, false, "x3", "+200"}};

} // namespace

GetVideoRewardPanel* GetVideoRewardPanel::Build(Transform* root) {
    GameObject* p = menu::Panel(root, "getVideoRewardPanel");
    auto* self = p->AddComponent<GetVideoRewardPanel>();
    instance = self;
    self->getVideoRewardPanel = p;
    engine::World& w = *p->world();
    Transform* card = menu::Card(p->transform(), {640, 580}, menu::kGold);
    self->titleGetVideoRewardPanel = reward::Label(card, "titleTxt", 46, Anchor::Top, {0, -20}, {580, 64}, menu::kGold);
    self->titleGetVideoRewardPanel->bold = true;
    GameObject* holder = w.CreateObject("bowParentGetVideoRewardPanel", card);
    holder->AddComponent<engine::RectTransform>()->Place(Anchor::Top, {0, -96}, {200, 200});
    self->bowParentGetVideoRewardPanel = holder->transform();
    self->bowNameGetVideoRewardPanel = reward::Label(card, "bowNameTxt", 30, Anchor::Top, {0, -300}, {560, 44});
    self->bowNameGetVideoRewardPanel->bold = true;
    // Two places: the left one holds coin 1 or the shield, the right one coin 2 or the heal.
    auto picture = [&](const char* name, float x, void (*icon)(engine::UIImage*)) {
        engine::UIImage* i = reward::Picture(card, name, Anchor::Top, {x, -344}, 72);
        icon(i);
        return i->gameObject();
    };
    self->coin1GetVideoRewardPanel = picture("coin1", -110, panel::CoinIcon);
    self->shieldGetVideoRewardPanel = picture("shield", -110, panel::ShieldIcon);
    self->coin2GetVideoRewardPanel = picture("coin2", 110, panel::CoinIcon);
    self->healGetVideoRewardPanel = picture("heal", 110, panel::HealIcon);
    self->shieldBonusGetVideoRewardPanel =
        reward::Label(card, "shieldBonusTxt", 32, Anchor::Top, {-110, -414}, {160, 44}, menu::kGold);
    self->healBonusGetVideoRewardPanel =
        reward::Label(card, "healBonusTxt", 32, Anchor::Top, {110, -414}, {160, 44}, menu::kGold);
    self->shieldBonusGetVideoRewardPanel->bold = self->healBonusGetVideoRewardPanel->bold = true;

    // SetTexts finds this button and the next by the names given here, so a rename has to be made
    // in both places.
    engine::Button* equip =
        reward::TextButton(card, "equipBtn", Anchor::Bottom, {-140, 26}, {250, 80}, Color::Rgb(0x3fa34d), 32);
    equip->onClick.AddListener([self] { self->PressedEquipGetVideoRewardPanel(); });
    equip->MarkDefault();
    engine::Button* no =
        reward::TextButton(card, "noThanksBtn", Anchor::Bottom, {140, 26}, {250, 80}, Color::Rgb(0x5a6878), 28);
    no->onClick.AddListener([self] { self->PressedNoThanksGetVideoRewardPanel(); });
    no->MarkCancel();
    p->SetActive(false);
    return self;
}

// Build hands instance to the newest panel; the check keeps an older one from clearing it when it
// is destroyed.
void GetVideoRewardPanel::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// An n outside the table returns before anything is touched, so idBowShown still names the earlier
// bow.
void GetVideoRewardPanel::OnStartGetVideoRewardPanel(int n, int idBow) {
    if (n < 0 || n >= WatchAdsBonusPanel::kChests) return;
    const Look& look = kLooks[n];
    Show(coin1GetVideoRewardPanel, look.coin1);
    Show(shieldGetVideoRewardPanel, look.shield);
    Show(coin2GetVideoRewardPanel, look.coin2);
    Show(healGetVideoRewardPanel, look.heal);
    reward::SetText(shieldBonusGetVideoRewardPanel, look.shieldText);
    reward::SetText(healBonusGetVideoRewardPanel, look.healText);
    reward::ShowBow(bowParentGetVideoRewardPanel, idBow, 200);
    const BowTemplate* b = GameContent::Get().bows.Find(idBow);
    // An id the content does not know leaves the name blank, but the panel still opens.
    reward::SetText(bowNameGetVideoRewardPanel, b ? b->nameBow : "");
    idBowShown = idBow;
    if (getVideoRewardPanel) {
        getVideoRewardPanel->transform()->SetAsLastSibling();
        getVideoRewardPanel->SetActive(true);
        if (Transform* card = getVideoRewardPanel->transform()->Find("card")) {
            // Every opening starts again from 0.7, which gives the card its pop; OutBack runs a
            // little past 1.0 before it settles.
            card->SetLocalScale({0.7f, 0.7f, 1});
            engine::TweenScale(card, 1.0f, 0.25f).SetEase(engine::Ease::OutBack);
        }
    }
    panel::PlayOther(&SoundBank::getNewWeapon);
}

void GetVideoRewardPanel::PressedEquipGetVideoRewardPanel() {
    // A press that arrives when the panel is already hidden must not equip or leave a second time.
    if (!getVideoRewardPanel || !getVideoRewardPanel->activeSelf()) return;
    Show(getVideoRewardPanel, false);
    if (idBowShown >= 0) {
        // The running game and the saved choice are both set, and before Leave, so that the home
        // refresh there comes after the new bow is in place.
        if (GameController* gc = GameController::instance) gc->currentBow = idBowShown;
        engine::PlayerPrefs::SetInt(GPV::curBow, idBowShown);
    }
    Leave();
}

void GetVideoRewardPanel::PressedNoThanksGetVideoRewardPanel() {
    if (!getVideoRewardPanel || !getVideoRewardPanel->activeSelf()) return;
    Show(getVideoRewardPanel, false);
    Leave();
}

// The home refresh comes first, and the panel that follows opens after it. The chests need both
// the open flag and the pointer; if either is missing, or there is no MatchUi, the compensation
// check runs instead.
void GetVideoRewardPanel::Leave() {
    panel::ClearHolder(bowParentGetVideoRewardPanel);
    MatchUi* ui = MatchUi::instance;
    if (ui) ui->OnHome();
    if (ui && ui->isOpenWatchAdsPanel && chests)
        chests->OnStartWatchAdsBonusPanel();
    else if (recompense)
        recompense->CheckRecompense();
}

void GetVideoRewardPanel::SetTexts() {
    reward::SetText(titleGetVideoRewardPanel, reward::Extra("chestOpened"));
    if (!getVideoRewardPanel) return;
    auto label = [this](const char* path) {
        Transform* t = getVideoRewardPanel->transform()->Find(path);
        return t ? menu::LabelOf(t->gameObject()->GetComponent<engine::Button>()) : nullptr;
    };
    reward::SetText(label("card/equipBtn"), panel::Words().equip);
    reward::SetText(label("card/noThanksBtn"), panel::Words().noThank);
}

} // namespace game
