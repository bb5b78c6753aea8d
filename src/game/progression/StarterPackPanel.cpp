/*
 * Offers a pack of a bow, items and gold for one rewarded video, and remembers in the preferences
 * that it was taken. Build lays out the hidden panel, and OnStartStarterPackPanel raises it and
 * asks for an interstitial. The buy button requests the video, whose successful answer pays
 * everything, sets the mark and removes both the panel and its icon. Taken reads that mark and
 * guards the payment.
 */
#include "game/progression/StarterPackPanel.h"

#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/content/GameContent.h"
#include "game/match/MatchUi.h"
#include "game/match/PanelParts.h"
#include "game/presentation/GoldChange.h"
#include "game/presentation/MenuWidgets.h"
#include "game/progression/RewardParts.h"
#include "game/services/Sdk.h"
#include "game/state/GamePlayVariable.h"

namespace game {

using engine::Anchor;
using engine::Color;
using engine::Transform;
using GPV = GamePlayVariable;
using panel::Show;

StarterPackPanel* StarterPackPanel::Build(Transform* root) {
    engine::GameObject* p = menu::Panel(root, "starterPackPanel");
    auto* self = p->AddComponent<StarterPackPanel>();
    instance = self;
    self->starterPackPanel = p;
    engine::World& w = *p->world();
    Transform* card = menu::Card(p->transform(), {820, 560}, menu::kOrange);
    reward::Label(card, "titleTxt", 50, Anchor::Top, {0, -20}, {620, 66}, menu::kGold)->bold = true;
    engine::Button* back = menu::MenuButton(card, "backBtn", Anchor::TopLeft, {20, -20}, {76, 76}, menu::kGrey, "");
    menu::MakeIcon(back->transform(), "icon", menu::Icon::Back, Anchor::Center, {0, 0}, {44, 44});
    back->onClick.AddListener([self] { self->PressedBackBtnStarterPanel(); });
    back->MarkCancel();

    // The bow on the left, the items and gold beside it.
    auto* glow = engine::UIImage::Create(card, "bowBack", Anchor::Left, {50, 40}, {260, 260}, Color::Rgb(0xffd23f, 0.18f));
    glow->shape = engine::ImageShape::Ellipse;
    // The glow is only decoration and must not catch taps.
    glow->raycastTarget = false;
    engine::GameObject* holder = w.CreateObject("bowParent", card);
    holder->AddComponent<engine::RectTransform>()->Place(Anchor::Left, {60, 40}, {240, 240});
    reward::ShowBow(holder->transform(), kBow, 220);
    const BowTemplate* bow = GameContent::Get().bows.Find(kBow);
    // The name comes from the bow's template; an unknown id gives an empty label instead of a null
    // access.
    reward::Label(card, "bowNameTxt", 28, Anchor::Left, {40, -118}, {280, 40})->text = bow ? bow->nameBow : "";
    reward::ItemChip(card, "heal", {60, 100}, 100, panel::HealIcon)->text = reward::Amount('x', kHeals);
    reward::ItemChip(card, "shield", {230, 100}, 100, panel::ShieldIcon)->text = reward::Amount('x', kShields);
    reward::ItemChip(card, "gold", {145, -46}, 100, panel::CoinIcon)->text = reward::Amount('+', kGold);

    engine::Button* buy = reward::VideoButton(card, "buyNowBtn", Anchor::Bottom, {0, 30}, {360, 86}, menu::kGreen, 32);
    buy->onClick.AddListener([self] { self->PressedBuyNowStarterPackPanel(); });
    buy->MarkDefault();
    reward::Pulse(buy->transform(), true);
    p->SetActive(false);
    return self;
}

void StarterPackPanel::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// An absent mark reads as 0, so a new player has not taken the pack.
bool StarterPackPanel::Taken() { return engine::PlayerPrefs::GetInt(GPV::isStarterPack, 0) == 1; }

void StarterPackPanel::OnStartStarterPackPanel() {
    if (starterPackPanel) {
        starterPackPanel->transform()->SetAsLastSibling();
        starterPackPanel->SetActive(true);
        // Hiding the panel stops its tweens: the button's pulse starts again with it.
        if (Transform* b = starterPackPanel->transform()->Find("card/buyNowBtn")) reward::Pulse(b, true);
    }
    // Asked for after the panel is up, and independent of it: the request goes out even when
    // starterPackPanel is null.
    ZQ::Sdk::showInter(BannerAfterInter());
}

void StarterPackPanel::PressedBackBtnStarterPanel() {
    Show(starterPackPanel, false);
    // Takes down what opening the panel may have put up, the interstitial and the banner after it.
    ZQ::Sdk::hideInter();
    ZQ::Sdk::hideBanner();
}

void StarterPackPanel::PressedBuyNowStarterPackPanel() {
    if (Taken()) return;
    ZQ::Sdk::showVideo(reward::PayOnSuccess(starterPackPanel, [this] {
        // Checked again because time passes between the press and the answer. Two presses before
        // the first answer make two requests, each with its own paid flag, so that flag alone
        // would not stop the second from paying.
        if (Taken()) return;
        // The pack and its mark in one frame's commit.
        reward::AddItems(kHeals, kShields);
        if (GoldChange::instance) GoldChange::instance->EffectCoinMoneyPanel(kGold);
        Show(starterPackPanel, false);
        engine::PlayerPrefs::SetInt(GPV::isStarterPack, 1);
        Show(iconStarterPack, false);
        // The bow is granted last, once the mark is set and the panel and icon are told to hide.
        // Without a MatchUi this step is skipped while the rest stays paid.
        if (MatchUi* ui = MatchUi::instance) ui->GetBowUnlockBowStorePanel(kBow);
    }));
}

// Fills the two translated texts by their path below this object; renaming a child in Build
// without changing it here would leave its text unset.
void StarterPackPanel::SetTexts() {
    auto text = [this](const char* path) {
        Transform* t = transform()->Find(path);
        return t ? t->gameObject()->GetComponent<engine::UIText>() : nullptr;
    };
    reward::SetText(text("card/titleTxt"), reward::Extra("starterPack"));
    reward::SetText(text("card/buyNowBtn/Text"), reward::Extra("getFree"));
}

} // namespace game
