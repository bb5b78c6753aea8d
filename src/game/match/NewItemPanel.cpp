// MatchUi's new-item panel: every bow piece and outfit won, whatever gave it, is saved and shown
// here, to wear at once or to leave for later. Outfits won together wait in `newOutfits` and are
// shown one after another. The panel lies above every other panel when it opens.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/motion/Tween.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/content/GameContent.h"
#include "game/match/PanelParts.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/Limits.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/MenuWidgets.h"
#include "game/presentation/SkeletonGraphicAnimtion.h"
#include "game/match/MatchUi.h"

namespace game {

using engine::Anchor;
using engine::Color;
using engine::GameObject;
using engine::PlayerPrefs;
using engine::Shape;
using engine::Transform;
using engine::UIImage;
using engine::UIText;
using GPV = GamePlayVariable;
using panel::ClearHolder;
using panel::Show;

namespace {

constexpr engine::Vec2 kFigureSize{230, 260};
constexpr float kFirstShot = 1; // seconds before a won bow is first shot

// The menu figures' ids of what the player has on: "0" for no outfit or no bow known.
std::string WornOutfitAnim() {
    GameController* gc = GameController::instance;
    const OutfitCatalogue& outfits = GameContent::Get().outfits;
    if (!gc || gc->currentOutfit < 0 || gc->currentOutfit >= outfits.size()) return "0";
    return outfits.Get(gc->currentOutfit).idAnim;
}

std::string EquippedBowAnim() {
    GameController* gc = GameController::instance;
    const BowTemplate* bow = gc ? GameContent::Get().bows.Find(gc->currentBow) : nullptr;
    return bow ? bow->idAnim : "0";
}

// The figure's body, not its feet, in the middle of the rays.
void RaiseToTheGlow(GameObject* box) {
    if (auto* rt = box->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition({0, 30});
}

// Rays turning slowly behind the item.
void Rays(UIImage* i) {
    i->shapes.clear();
    for (int k = 0; k < 12; ++k) {
        float a = static_cast<float>(k) * 3.14159265f / 6;
        float w = 0.09f;
        auto at = [&](float r, float da) { return engine::Vec2{r * std::cos(a + da), r * std::sin(a + da)}; };
        i->shapes.push_back(
            {Shape::Polygon({at(0.05f, 0), at(0.5f, -w), at(0.5f, w)}), Color::Rgb(0xffe680, 0.55f)});
    }
    // Wide enough to light the whole archer standing in it.
    i->shapes.push_back({Shape::Circle(0.34f), Color::Rgb(0xfff3b0, 0.5f)});
}

} // namespace

void MatchUi::BuildNewItemPanel() {
    engine::World& w = *world();
    getNewWeaponPanel = panel::Stretched(w, transform(), "getNewWeaponPanel");
    // An announcement still open when a match starts would take the player's touches.
    menu::CloseWhenMatchStarts(getNewWeaponPanel);
    Transform* card = panel::Card(getNewWeaponPanel->transform(), {600, 560}, Color::Rgb(0xffd23f));
    titleGetNewWeaponPanel =
        panel::Label(card, "title", 56, Anchor::Top, {0, -22}, {560, 72}, Color::Rgb(0xffd23f));
    titleGetNewWeaponPanel->bold = true;

    newBowPanel = w.CreateObject("newBowPanel", card);
    newBowPanel->AddComponent<engine::RectTransform>()->Place(Anchor::Top, {0, -100}, {300, 260});
    UIImage* rays = panel::Icon(newBowPanel->transform(), "effectNewBow", Anchor::Center, {0, 0}, 300);
    Rays(rays);
    effectNewBow = rays->gameObject();
    GameObject* holder = w.CreateObject("newBowGetNewWeaponPanel", newBowPanel->transform());
    holder->AddComponent<engine::RectTransform>()->Place(Anchor::Center, {0, 0}, {220, 220});
    newBowGetNewWeaponPanel = holder->transform();
    figureGetNewWeapon = CreateMenuFigure(newBowPanel->transform(), kFigureSize, false);
    animGetNewWeapon = figureGetNewWeapon->transform()->parent()->gameObject();
    RaiseToTheGlow(animGetNewWeapon);
    animGetNewWeapon->name = "animGetNewWeapon";
    animGetNewWeapon->SetActive(false);

    nameNewWeapon = panel::Label(card, "nameNewWeapon", 38, Anchor::Top, {0, -368}, {560, 50});
    nameNewWeapon->bold = true;
    engine::Button* equip = engine::Button::Create(card, "equipBtn", Anchor::Bottom, {-140, 34}, {250, 84},
                                                   Color::Rgb(0x3fa34d), "", 34);
    equip->GetComponent<UIImage>()->cornerRadius = 26;
    UIText* equipTxt = panel::Label(equip->transform(), "Text", 34, Anchor::Center, {0, 0}, {236, 76});
    equipTxt->bold = true;
    equipTxt->bestFit = true;
    equipTxt->minSize = 16;
    equip->onClick.AddListener([this] { PressedEquipGetNewWeaponPanel(); });
    equip->MarkDefault();
    engine::Button* no = engine::Button::Create(card, "noThankBtn", Anchor::Bottom, {140, 34}, {250, 84},
                                                Color::Rgb(0x5a6878), "", 30);
    no->GetComponent<UIImage>()->cornerRadius = 26;
    UIText* noTxt = panel::Label(no->transform(), "Text", 30, Anchor::Center, {0, 0}, {236, 76});
    noTxt->bestFit = true;
    noTxt->minSize = 16;
    no->onClick.AddListener([this] { PressedNoThankGetNewWeaponPanel(); });
    no->MarkCancel();
    if (LanguageManager* lm = LanguageManager::instance) {
        lm->equip = equipTxt;
        lm->noThank = noTxt;
    }
    equipTxt->text = panel::Words().equip;
    noTxt->text = panel::Words().noThank;
    getNewWeaponPanel->SetActive(false);
}

namespace {

void OpenPanel(MatchUi& ui, const std::string& title, const std::string& name) {
    if (ui.titleGetNewWeaponPanel) ui.titleGetNewWeaponPanel->text = title;
    if (ui.nameNewWeapon) ui.nameNewWeapon->text = name;
    Show(ui.newBowPanel, true);
    Show(ui.effectNewBow, true);
    if (ui.effectNewBow) {
        engine::KillTweens(ui.effectNewBow);
        engine::TweenLocalRotate(ui.effectNewBow->transform(), -360, 12)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1);
    }
    if (ui.getNewWeaponPanel) {
        ui.getNewWeaponPanel->transform()->SetAsLastSibling(); // over whatever panel asked
        ui.getNewWeaponPanel->SetActive(true);
        Transform* card = ui.getNewWeaponPanel->transform()->Find("card");
        if (card) {
            card->SetLocalScale({0.7f, 0.7f, 1});
            engine::TweenScale(card, 1.0f, 0.25f).SetEase(engine::Ease::OutBack);
        }
    }
    panel::PlayOther(&SoundBank::getNewWeapon);
}

} // namespace

void MatchUi::GetBowUnlockBowStorePanel(int idBow) {
    if (SaveBowPiece(idBow)) ShowBowUnlock(idBow);
}

bool MatchUi::SaveBowPiece(int idBow) {
    if (!GameContent::Get().bows.Find(idBow)) {
        engine::LogWarning("new bow " + std::to_string(idBow) + ": no such bow");
        return false;
    }
    // One entry per piece held: the first makes the bow the player's, the rest upgrade it.
    std::vector<int> pieces = PlayerPrefs::GetIntList(GPV::bowUnlocked);
    pieces.push_back(idBow);
    PlayerPrefs::SetIntList(GPV::bowUnlocked, pieces);
    if (onBowPieceSaved) onBowPieceSaved(idBow);
    return true;
}

void MatchUi::ShowBowUnlock(int idBow) {
    const BowTemplate* bow = GameContent::Get().bows.Find(idBow);
    if (!bow) return;
    idCurrentBowUnlock = idBow;
    isEquipBow = true;

    // The won bow in the hands of an archer in the outfit worn now, who soon draws and shoots it.
    ClearHolder(newBowGetNewWeaponPanel);
    SkeletonGraphicAnimtion* shown = CreateMenuFigure(newBowGetNewWeaponPanel, kFigureSize, false);
    shown->transform()->parent()->gameObject()->name = "bow";
    RaiseToTheGlow(shown->transform()->parent()->gameObject());
    std::string outfit = WornOutfitAnim();
    shown->OnStart(outfit, bow->idAnim, true);
    Show(animGetNewWeapon, false);
    OpenPanel(*this, panel::Extra("newBow"), panel::BowName(idBow));
    shown->curTime = SkeletonGraphicAnimtion::kStandingIdle - kFirstShot; // once shown, which restarts it
}

void MatchUi::GetOutfitUnlockOutfitPanel(int idOutfit) {
    const OutfitCatalogue& outfits = GameContent::Get().outfits;
    if (idOutfit < 1 || idOutfit > outfits.size()) {
        engine::LogWarning("new outfit " + std::to_string(idOutfit) + ": no such outfit");
        return;
    }
    const OutfitTemplate& t = outfits.Get(idOutfit - 1);
    SaveOutfitUnlock(idOutfit);
    idCurrentOutfitUnlock = idOutfit;
    isEquipBow = false;

    ClearHolder(newBowGetNewWeaponPanel);
    if (animGetNewWeapon && figureGetNewWeapon) {
        animGetNewWeapon->SetActive(true);
        figureGetNewWeapon->SetSkinAndWeapon(t.idAnim, EquippedBowAnim());
        figureGetNewWeapon->OnStart(t.idAnim, EquippedBowAnim(), true);
    }
    OpenPanel(*this, panel::Extra("newOutfit"), panel::OutfitName(idOutfit - 1));
}

void MatchUi::SaveOutfitUnlock(int idOutfit) {
    if (idOutfit < 1 || idOutfit > GameContent::Get().outfits.size()) return;
    std::vector<int> won = PlayerPrefs::GetIntList(GPV::outfitUnlocked);
    if (std::find(won.begin(), won.end(), idOutfit) == won.end()) {
        won.push_back(idOutfit);
        PlayerPrefs::SetIntList(GPV::outfitUnlocked, won);
    }
    // The home refresh judges missions against this; ids the catalogue lacks stay in the file only.
    outfitUnlockeds = ReadSavedIds(GPV::outfitUnlocked, 1, kOutfitLast);
}

void MatchUi::CloseNewItemPanel() {
    if (effectNewBow) engine::KillTweens(effectNewBow);
    Show(effectNewBow, false);
    Show(getNewWeaponPanel, false);
    Show(newBowPanel, false);
}

void MatchUi::TakeNewOutfitsQueue() {
    // Outfits won together are shown one after another; after the last, home shows what was won.
    if (!newOutfits.empty()) newOutfits.erase(newOutfits.begin());
    if (!newOutfits.empty())
        GetOutfitUnlockOutfitPanel(newOutfits.front());
    else if (MenuShown())
        OnHome();
}

void MatchUi::PressedEquipGetNewWeaponPanel() {
    if (!getNewWeaponPanel || !getNewWeaponPanel->activeSelf()) return;
    CloseNewItemPanel();
    GameController* gc = GameController::instance;
    if (isEquipBow) {
        if (gc) gc->currentBow = idCurrentBowUnlock;
        PlayerPrefs::SetInt(GPV::curBow, idCurrentBowUnlock);
        ClearHolder(newBowGetNewWeaponPanel);
        if (onEquipBowStore) onEquipBowStore();
        if (isOpenWatchAdsPanel && onReopenWatchAdsPanel) onReopenWatchAdsPanel();
    } else {
        if (gc) gc->currentOutfit = idCurrentOutfitUnlock - 1;
        PlayerPrefs::SetInt(GPV::curOutfit, idCurrentOutfitUnlock - 1);
        if (onEquipOutfitStore) onEquipOutfitStore();
        Show(animGetNewWeapon, false);
    }
    TakeNewOutfitsQueue();
}

void MatchUi::PressedNoThankGetNewWeaponPanel() {
    if (!getNewWeaponPanel || !getNewWeaponPanel->activeSelf()) return;
    CloseNewItemPanel();
    if (isEquipBow) {
        ClearHolder(newBowGetNewWeaponPanel);
        if (isOpenWatchAdsPanel && onReopenWatchAdsPanel) onReopenWatchAdsPanel();
    } else {
        Show(animGetNewWeapon, false);
    }
    TakeNewOutfitsQueue();
}

} // namespace game
