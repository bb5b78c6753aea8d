/*
 * Draws the boss list for the current level, saves it, and shows it as a row of cards on a panel.
 * RandomBlackList puts the level range in the GameController and the bow and outfit ids in the
 * MatchUi, and opening the panel reads them back from there, so a list must be in place before the
 * panel opens. Build makes the panel once and leaves it inactive. The cards are different: every
 * opening clears the old row and builds a new one, then starts the slides and, for beaten bosses,
 * the stamps.
 */
#include "game/progression/BlackListPanel.h"

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "game/match/MatchUi.h"
#include "game/match/PanelParts.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/MenuWidgets.h"
#include "game/presentation/MoveMobile.h"
#include "game/progression/BlackList.h"
#include "game/progression/BlackListUI.h"
#include "game/services/Sdk.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"

namespace game {

using engine::Anchor;
using engine::Color;
using engine::PlayerPrefs;
using engine::Transform;
using engine::Vec2;
using GPV = GamePlayVariable;

// The range and both id lists come from one draw and are written together to the live state and to
// the saved prefs. Keep all of these writes in step: card i is labelled startLv + i, so a range
// saved without its lists would put wrong levels on the bosses.
void RandomBlackList(GameController& gc, MatchUi& ui) {
    BlackListDraw d = DrawBlackList(FamiliesOf(gc), gc.level);
    gc.startLv = d.startLv;
    gc.endLv = d.endLv;
    PlayerPrefs::SetInt(GPV::startLv, d.startLv);
    PlayerPrefs::SetInt(GPV::endLv, d.endLv);
    ui.bowBlackLists = d.bows;
    ui.outfitBlackLists = d.outfits;
    PlayerPrefs::SetIntList(GPV::bowBoss, d.bows);
    PlayerPrefs::SetIntList(GPV::outfitBoss, d.outfits);
}

// One scale serves both axes, so the card keeps its proportions, and the 1.0 in the minimum stops
// it from growing on large canvases. The 24 is the room left over in each direction. A 1080 x 600
// card on a 960 x 640 canvas gets min(1, 936/1080, 616/600), about 0.867.
void FitCardToCanvas(engine::GameObject& panel, Transform* card, Vec2 size) {
    CanvasShapeLayout::On(panel, [card, size](Vec2 canvas) {
        float s = std::min({1.0f, (canvas.x - 24) / size.x, (canvas.y - 24) / size.y});
        card->SetLocalScale({s, s, 1});
    });
}

void ClearBlackListCards(Transform* parent) {
    if (!parent) return;
    // The loop walks a copy because detaching a card changes the parent's own list of children.
    std::vector<Transform*> cards = parent->children();
    for (Transform* c : cards) {
        // Detached and switched off before Destroy, so the row is empty and the old card hidden at
        // whatever moment the destruction takes effect.
        c->SetParent(nullptr, false);
        c->gameObject()->SetActive(false);
        c->gameObject()->world()->Destroy(c->gameObject());
    }
}

std::vector<BlackListUI*> BuildBlackListCards(Transform* parent, const std::vector<int>& bows,
                                              const std::vector<int>& outfits, int startLv, float width,
                                              float height) {
    std::vector<BlackListUI*> made;
    size_t n = std::min(bows.size(), outfits.size());
    // Without this return, n - 1 would wrap around, as n is unsigned, and the width would be
    // divided by zero.
    if (n == 0) return made;
    constexpr float kGap = 16;
    // Cards share the width left after the gaps but are no wider than 0.9 of their height. In a
    // 1020 x 320 row, five cards get (1020 - 64) / 5 = 191.2 each, while three would get 329.3 and
    // are held to 288.
    float w = std::min(height * 0.9f, (width - kGap * static_cast<float>(n - 1)) / static_cast<float>(n));
    for (size_t i = 0; i < n; ++i) {
        // Offsets are centred on the row: three cards of width 288 sit at -304, 0 and 304.
        float x = (static_cast<float>(i) - static_cast<float>(n - 1) / 2) * (w + kGap);
        made.push_back(BlackListUI::Create(parent, static_cast<int>(i), bows[i], outfits[i],
                                           startLv + static_cast<int>(i), {x, 0}, {w, height}));
    }
    return made;
}

// The dashes and empty strings are placeholders until SetTexts runs. mainPanel and onReward are
// not set here; both are checked before use.
BlackListPanel* BlackListPanel::Build(Transform* parent) {
    engine::GameObject* p = menu::Panel(parent, "blackListPanel");
    auto* self = p->AddComponent<BlackListPanel>();
    self->blackListPanel = p;
    Transform* card = menu::Card(p->transform(), {1080, 600}, menu::kRed);
    FitCardToCanvas(*p, card, {1080, 600});
    self->titleTxt = menu::Label(card, "titleTxt", "", 52, Anchor::Top, {0, -24}, {900, 70}, menu::kGold);
    self->titleTxt->bold = true;
    self->listTxt = menu::Label(card, "listTxt", "", 30, Anchor::Top, {0, -92}, {900, 44});
    engine::GameObject* row = p->world()->CreateObject("contentParentBlackList", card);
    row->AddComponent<engine::RectTransform>()->Place(Anchor::Center, {0, -10}, {1020, 330});
    self->contentParentBlackList = row->transform();
    engine::Button* reward =
        menu::MenuButton(card, "rewardBtnBlackList", Anchor::Bottom, {200, 30}, {300, 80}, menu::kGreen, "-", 30);
    reward->onClick.AddListener([self] { self->PressedRewardBlackListPanel(); });
    self->rewardBtnBlackList = reward->gameObject();
    engine::Button* back =
        menu::MenuButton(card, "backBtn", Anchor::Bottom, {0, 30}, {260, 80}, menu::kBlue, "-", 30);
    back->MarkCancel();
    back->onClick.AddListener([self] { self->PressedBackBtnBlackListPanel(); });
    if (LanguageManager* lm = LanguageManager::instance) {
        lm->blackListBlackListPanel = self->titleTxt;
        lm->list = self->listTxt;
    }
    p->SetActive(false);
    return self;
}

void BlackListPanel::SetTexts() {
    GameController* gc = GameController::instance;
    if (titleTxt) titleTxt->text = panel::Words().blackList;
    if (listTxt && gc) {
        // The translated text carries the marks {0} and {1}; put swaps the three characters of a
        // mark for a level, and leaves the text as it is when the mark is absent.
        std::string range = panel::Extra("blackListRange");
        auto put = [&range](const char* at, int v) {
            if (size_t k = range.find(at); k != std::string::npos) range.replace(k, 3, std::to_string(v));
        };
        put("{0}", gc->startLv);
        put("{1}", gc->endLv);
        listTxt->text = range;
    }
    // The back button is not kept in a field but looked up by name, so "backBtn" here must match
    // the name given in Build.
    Transform* card = blackListPanel ? blackListPanel->transform()->Find("card") : nullptr;
    if (engine::UIText* t = card ? menu::LabelOf(card->Find("backBtn")->gameObject()->GetComponent<engine::Button>())
                                 : nullptr)
        t->text = panel::Extra("close");
    if (engine::UIText* t = rewardBtnBlackList ? menu::LabelOf(rewardBtnBlackList->GetComponent<engine::Button>())
                                               : nullptr)
        t->text = panel::Words().getAReward;
}

void BlackListPanel::OnStartBlackListPanel(bool) {
    GameController* gc = GameController::instance;
    MatchUi* ui = MatchUi::instance;
    if (!gc || !ui) return;
    if (mainPanel) mainPanel->SetActive(false);
    blackListPanel->SetActive(true);
    ZQ::Sdk::showInter(BannerAfterInter());
    panel::Show(rewardBtnBlackList, false);
    ClearBlackListCards(contentParentBlackList);
    SetTexts();
    // Both ends of the range count: levels 10 to 13 make n = 4.
    int n = gc->endLv - gc->startLv + 1;
    int m = BlackListBeaten(gc->level, gc->startLv, gc->endLv);
    cards = BuildBlackListCards(contentParentBlackList, ui->bowBlackLists, ui->outfitBlackLists, gc->startLv, 1020,
                                320);
    // The first m cards are the beaten bosses. Slides start 0.25 s apart, and stamps begin only
    // after the row is in: with n = 4 the last slide starts at 0.75 s, the first stamp falls at
    // 1.25 s and the second at 1.5 s.
    for (size_t i = 0; i < cards.size(); ++i) {
        float fi = static_cast<float>(i);
        if (static_cast<int>(i) >= m)
            cards[i]->HideDefeat();
        else
            cards[i]->SetBossDefeat(static_cast<float>(n + 1) * 0.25f + fi * 0.25f);
        cards[i]->OnStartBlackList(fi * 0.25f);
    }
}

void BlackListPanel::PressedBackBtnBlackListPanel() {
    blackListPanel->SetActive(false);
    if (mainPanel) mainPanel->SetActive(true);
    ZQ::Sdk::hideInter();
    ZQ::Sdk::hideBanner();
}

void BlackListPanel::PressedRewardBlackListPanel() {
    if (onReward) onReward();
}

} // namespace game
