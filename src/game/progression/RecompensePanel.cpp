/*
 * Pays a one-time gift of heals, shields and gold and shows it on a card with a single OK button.
 * Build makes the panel hidden, CheckRecompense decides whether to pay and opens it, and the OK
 * press closes it. Gold moves in two steps: it is earned as the panel opens, while goldToCount
 * keeps the amount the counter still has to show.
 */
#include "game/progression/RecompensePanel.h"

#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/match/MatchUi.h"
#include "game/match/PanelParts.h"
#include "game/presentation/GoldChange.h"
#include "game/presentation/MenuWidgets.h"
#include "game/progression/RewardParts.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"

namespace game {

using engine::Anchor;
using engine::Transform;
using GPV = GamePlayVariable;

RecompensePanel* RecompensePanel::Build(Transform* root) {
    engine::GameObject* p = menu::Panel(root, "recompensePanel");
    auto* self = p->AddComponent<RecompensePanel>();
    instance = self;
    self->recompensePanel = p;
    Transform* card = menu::Card(p->transform(), {660, 480}, menu::kGold);
    reward::Label(card, "titleTxt", 46, Anchor::Top, {0, -22}, {600, 64}, menu::kGold)->bold = true;
    reward::Label(card, "bodyTxt", 28, Anchor::Top, {0, -96}, {600, 80});
    reward::ItemChip(card, "heal", {-170, -16}, 90, panel::HealIcon)->text = reward::Amount('x', kHeals);
    reward::ItemChip(card, "shield", {0, -16}, 90, panel::ShieldIcon)->text = reward::Amount('x', kShields);
    reward::ItemChip(card, "gold", {170, -16}, 90, panel::CoinIcon)->text = reward::Amount('+', kGold);
    engine::Button* ok = reward::TextButton(card, "okBtn", Anchor::Bottom, {0, 30}, {260, 84}, menu::kGreen, 34);
    ok->onClick.AddListener([self] { self->PressedOkRecompensePanel(); });
    // Enter and back both lead to OK, because the gift is already paid and there is nothing to
    // refuse.
    ok->MarkDefault()->MarkCancel();
    p->SetActive(false);
    return self;
}

void RecompensePanel::OnDestroy() {
    // Clears the pointer only if it still names this panel, so a newer one stays reachable.
    if (instance == this) instance = nullptr;
}

void RecompensePanel::CheckRecompense() {
    GameController* gc = GameController::instance;
    const bool due = engine::PlayerPrefs::GetInt(GPV::isReceiveRecompense, 0) == 0 && gc && gc->level > 1;
    // Set even when nothing is due, so a player at level 1 on the first check gets no gift after
    // reaching level 2. The old value has to be read into due before this write.
    engine::PlayerPrefs::SetInt(GPV::isReceiveRecompense, 1);
    if (!due || !recompensePanel) return;
    // Paid with the mark in the same frame: a quit before OK neither loses the gift nor pays it
    // again. The counter counts the gold up when the panel is closed.
    reward::AddItems(kHeals, kShields);
    if (GoldChange::instance) GoldChange::instance->EarnGoldInFlight(kGold);
    goldToCount = kGold;
    recompensePanel->transform()->SetAsLastSibling();
    recompensePanel->SetActive(true);
}

void RecompensePanel::PressedOkRecompensePanel() {
    if (!recompensePanel || !recompensePanel->activeSelf()) return;
    if (goldToCount != 0 && GoldChange::instance) GoldChange::instance->LandGoldInFlight(goldToCount, true);
    // Zeroed so that the same 500 gold cannot land on the counter twice.
    goldToCount = 0;
    recompensePanel->SetActive(false);
    if (MatchUi* ui = MatchUi::instance) {
        ui->UpdateListOutfitUnlockeds();
        ui->OnHome();
    }
}

// Looks the texts up by path from this object, so the names must match those in Build.
void RecompensePanel::SetTexts() {
    auto text = [this](const char* path) {
        Transform* t = transform()->Find(path);
        return t ? t->gameObject()->GetComponent<engine::UIText>() : nullptr;
    };
    reward::SetText(text("card/titleTxt"), reward::Extra("recompenseTitle"));
    reward::SetText(text("card/bodyTxt"), reward::Extra("recompenseBody"));
    reward::SetText(text("card/okBtn/Text"), panel::Words().ok);
}

} // namespace game
