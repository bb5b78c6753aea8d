// UIManager's main-menu group: the main panel and its builders, the start-up steps, the home
// refresh with its fills and badges, the scenery, and the panels of features still to come.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/content/GameContent.h"
#include "game/services/CrossPromotionManager.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/presentation/Stage.h"
#include "game/services/Sdk.h"
#include "game/presentation/GoldChange.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/MenuWidgets.h"
#include "game/presentation/MoveMobile.h"
#include "game/frontend/UIManager.h"
#include "game/progression/BowStorePanel.h"
#include "game/progression/UpgradeManager.h"
#include "game/progression/OutfitStorePanel.h"
#include "game/state/Limits.h"

namespace game {

using engine::Anchor;
using engine::Color;
using engine::GameObject;
using engine::PlayerPrefs;
using engine::Transform;
using engine::Vec2;
using GPV = GamePlayVariable;
using namespace menu;

namespace {

constexpr int kStoreBows = 30, kAllBows = 35, kAllOutfits = 20;

void Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

const std::string& Extra(const char* key) { return LanguageManager::ExtraText(key); }

// A thin fill bar under a tile's caption; returns the fill.
engine::UIImage* TileProgress(Transform* tile, const std::string& name) {
    auto* frame =
        engine::UIImage::Create(tile, name, Anchor::Bottom, {0, 6}, {130, 10}, Color::Rgb(0x000000, 0.45f));
    frame->cornerRadius = 5;
    frame->raycastTarget = false;
    auto* fill = engine::UIImage::Create(frame->transform(), "fill", Anchor::Center, {0, 0}, {126, 6}, kGold);
    fill->cornerRadius = 3;
    fill->raycastTarget = false;
    fill->SetFill(engine::FillMethod::Horizontal, 0);
    return fill;
}

// A red "!" badge on a tile's corner.
GameObject* Badge(Transform* tile, const std::string& name) {
    auto* dot = engine::UIImage::Create(tile, name, Anchor::TopRight, {6, 6}, {34, 34}, kRed);
    dot->shape = engine::ImageShape::Ellipse;
    dot->borderWidth = 3;
    dot->borderColor = {1, 1, 1, 1};
    dot->raycastTarget = false;
    Label(dot->transform(), "mark", "!", 24, Anchor::Center, {0, 1}, {34, 34})->bold = true;
    return dot->gameObject();
}

} // namespace

// --- builders ------------------------------------------------------------------------------------

void UIManager::BuildMainPanel() {
    engine::World& w = *world();
    Transform* root = transform();

    bgMainPanel = engine::UIImage::Create(root, "bgMainPanel", Anchor::Center, {0, 0}, {1280, 720},
                                          Color::Rgb(0x0b1a2a, 0.18f))
                      ->gameObject();
    bgMainPanel->GetComponent<engine::RectTransform>()->Stretch();
    bgMainPanel->GetComponent<engine::UIImage>()->cornerRadius = 0;
    bgMainPanel->GetComponent<engine::UIImage>()->raycastTarget = false;
    bgInGame = w.CreateObject("bgInGame", root);
    bgInGame->AddComponent<engine::RectTransform>();
    bgInGame->SetActive(false);

    mainPanel = Panel(root, "mainPanel");
    Transform* mp = mainPanel->transform();

    // Top left: level and best score on a strip.
    auto* strip = engine::UIImage::Create(mp, "levelStrip", Anchor::TopLeft, {24, -20}, {360, 92}, kStrip);
    strip->cornerRadius = 24;
    strip->raycastTarget = false;
    levelTxtMainPanel = Label(strip->transform(), "levelTxt", "", 34, Anchor::Top, {0, -6}, {330, 46}, kGold);
    levelTxtMainPanel->bold = true;
    bestScoreTxtMainPanel =
        Label(strip->transform(), "bestScoreTxt", "", 24, Anchor::Bottom, {0, 8}, {330, 36});

    // At the size its box fits: the layout below measures it at start, and every other size the fit
    // tries first opens the font collection once more (about 3 ms each).
    auto* title = Label(mp, "title", "QUIVER", 64, Anchor::Top, {0, -34}, {560, 110}, {1, 1, 1, 1});
    title->bold = true;
    title->outline = 5;
    title->outlineColor = Color::Rgb(0x8a4b10, 0.95f);
    title->shadow = 4;

    // The two modes in the middle.
    engine::Button* play =
        MenuButton(mp, "modeCampainBtn", Anchor::Center, {0, -30}, {380, 116}, kOrange, "-", 46, false);
    play->onClick.AddListener([this] { PressedModeCampainBtnMainPanel(); });
    play->MarkDefault();

    // The left column: the stores and the black list, each with its progress.
    struct Tile {
        const char* name;
        Icon icon;
        Color color;
        float y;
    };
    auto tile = [&](const Tile& t, Anchor a, float x) {
        engine::Button* b = nullptr;
        TileButton(mp, t.name, a, {x, t.y}, {170, 150}, t.color, t.icon, &b);
        return b;
    };
    engine::Button* bow = tile({"bowStoreBtn", Icon::Bow, kBlue, 170}, Anchor::Left, 30);
    bow->onClick.AddListener([this] { PressedBowStoreBtnMainPanel(); });
    progressBowStoreMainPanel = TileProgress(bow->transform(), "progressBowStore");
    noticeBowStore = Badge(bow->transform(), "noticeBowStore");
    engine::Button* outfit = tile({"outfitBtn", Icon::Shirt, kPurple, 0}, Anchor::Left, 30);
    outfit->onClick.AddListener([this] { PressedOutFitBtnMainPanel(); });
    progressOutfitMainPanel = TileProgress(outfit->transform(), "progressOutfit");
    noticeOutfitStore = Badge(outfit->transform(), "noticeOutfitStore");
    engine::Button* black = tile({"blackListBtn", Icon::Skull, Color::Rgb(0x3b4452), -170}, Anchor::Left, 30);
    black->onClick.AddListener([this] { PressedBlackListBtnMainPanel(); });
    progressBlackListMainPanel = TileProgress(black->transform(), "progressBlackList");

    // The right column: coins, missions, the timed gift.
    tile({"coinStoreBtn", Icon::Bag, kGreen, 170}, Anchor::Right, -30)->onClick.AddListener([this] {
        PressedCoinStoreMainPanel();
    });
    tile({"missionBtn", Icon::Scroll, Color::Rgb(0x2f8f8f), 0}, Anchor::Right, -30)
        ->onClick.AddListener([this] { PressedMissionMainPanel(); });
    tile({"giftBtn", Icon::Gift, Color::Rgb(0xc8503a), -170}, Anchor::Right, -30)
        ->onClick.AddListener([this] { PressedGiftBtnMainPanel(); });

    // Under the gold: the video bonus and the starter pack.
    engine::Button* ads =
        MenuButton(mp, "watchAdsBonusIcon", Anchor::TopRight, {-390, -20}, {72, 72}, kRed, "");
    ads->GetComponent<engine::UIImage>()->shape = engine::ImageShape::Ellipse;
    MakeIcon(ads->transform(), "icon", Icon::Video, Anchor::Center, {0, 0}, {48, 48});
    ads->onClick.AddListener([this] { PressedWatchAdsBonusMainPanel(); });
    watchAdsBonusIcon = ads->gameObject();
    engine::Button* starter =
        MenuButton(mp, "iconStarterPack", Anchor::TopRight, {-304, -20}, {72, 72}, kOrange, "");
    starter->GetComponent<engine::UIImage>()->shape = engine::ImageShape::Ellipse;
    MakeIcon(starter->transform(), "icon", Icon::Star, Anchor::Center, {0, 0}, {50, 50});
    starter->onClick.AddListener([this] { PressedStarterPackMainPanel(); });
    iconStarterPack = starter->gameObject();

    // Bottom: settings on the left, the access tiers on the right, the promoted game beside them.
    engine::Button* settings =
        MenuButton(mp, "settingBtn", Anchor::BottomLeft, {30, 24}, {84, 84}, kGrey, "");
    settings->GetComponent<engine::UIImage>()->shape = engine::ImageShape::Ellipse;
    MakeIcon(settings->transform(), "icon", Icon::Gear, Anchor::Center, {0, 0}, {56, 56});
    settings->onClick.AddListener([this] { PressedSettingBtnMainPanel(); });

    engine::Button* vip =
        MenuButton(mp, "vipAccessBtn", Anchor::BottomRight, {-30, 24}, {300, 84}, Color::Rgb(0x6a3fb0), "");
    vip->onClick.AddListener([this] { PressedVipAccessBtnMainPanel(); });
    vipAccessMainPanel = vip->gameObject();
    MakeIcon(vip->transform(), "icon", Icon::Crown, Anchor::Left, {12, 2}, {64, 56});
    Label(vip->transform(), "Text", "", 26, Anchor::Right, {-14, -8}, {206, 56})->bold = true;
    // One face per tier on offer, each a row of stars.
    const char* faces[] = {"vipContent", "proContent", "masterContent"};
    GameObject** faceRefs[] = {&vipAccessContentMainPanel, &proAccessContentMainPanel,
                               &masterAccessContentMainPanel};
    for (int i = 0; i < 3; ++i) {
        GameObject* f = w.CreateObject(faces[i], vip->transform());
        f->AddComponent<engine::RectTransform>()->Place(Anchor::Top, {40, -4}, {120, 22});
        for (int s = 0; s <= i; ++s)
            MakeIcon(f->transform(), "star", Icon::Star, Anchor::Center,
                     {(static_cast<float>(s) - static_cast<float>(i) / 2) * 24, 0}, {22, 22});
        *faceRefs[i] = f;
    }

    engine::Button* more =
        MenuButton(mp, "moreGameBtn", Anchor::BottomRight, {-350, 24}, {84, 84}, kGreen, "");
    more->onClick.AddListener([this] { PressedMoreGameMainPanel(); });
    sprIconMainPanel = PromoImage::Create(more->transform(), "sprIconMainPanel", Anchor::Center, {0, 0}, {72, 72})
                           ->gameObject();

    // The gold counter, shown over the menus and the panels.
    goldPanel = w.CreateObject("goldPanel", root);
    goldPanel->AddComponent<engine::RectTransform>()->Place(Anchor::TopRight, {-24, -20}, {270, 70});
    auto* goldBack =
        engine::UIImage::Create(goldPanel->transform(), "back", Anchor::Center, {0, 0}, {270, 70}, kStrip);
    goldBack->cornerRadius = 35;
    goldBack->raycastTarget = false;
    MakeIcon(goldPanel->transform(), "coin", Icon::Coin, Anchor::Left, {8, 0}, {56, 56});
    goldTxtMainPanel =
        Label(goldPanel->transform(), "goldTxt", "", 36, Anchor::Right, {-18, 0}, {190, 60}, kGold);
    goldTxtMainPanel->bold = true;
    goldTxtMainPanel->alignment = engine::TextAnchor::MiddleRight;
    if (goldChange) goldChange->counter = goldTxtMainPanel;

    // The top row holds the level strip, the title, the two round icons and the gold in a wide
    // canvas; narrower ones put the icons under the gold, then the title under the row.
    auto place = [](GameObject* o, Vec2 pos) {
        if (o) o->GetComponent<engine::RectTransform>()->SetAnchoredPosition(pos);
    };
    CanvasShapeLayout::On(*mainPanel, [this, title, place](Vec2 canvas) {
        constexpr float kGap = 16, kStripRight = 24 + 360, kIconsLeft = 390 + 72, kGoldLeft = 24 + 270;
        const float half = std::max(title->preferredWidth(), 240.0f) / 2;
        const bool iconsInRow = canvas.x / 2 + half + kGap <= canvas.x - kIconsLeft;
        const bool titleInRow = canvas.x / 2 - half - kGap >= kStripRight &&
                                canvas.x / 2 + half + kGap <= canvas.x - (iconsInRow ? kIconsLeft : kGoldLeft);
        place(watchAdsBonusIcon, iconsInRow ? Vec2{-390, -20} : Vec2{-110, -96});
        place(iconStarterPack, iconsInRow ? Vec2{-304, -20} : Vec2{-24, -96});
        place(title->gameObject(), titleInRow ? Vec2{0, -34} : Vec2{0, -180});
    });
}

void UIManager::BuildOutfitStorePanels() { outfitStoreSlot_ = slots_.Reserve(*transform()); }

// --- start-up ------------------------------------------------------------------------------------

void UIManager::StartUp() {
    GameController* gc = GameController::instance;
    if (startedUp || !gc) return;
    startedUp = true;
    // 1, 2: the item bar's place, the scenery.
    if (item) startPosItem = ItemPlace(*item);
    ChangeBGInGame();
    // 3: the access-tier carousel keeps its pages' places from when it is built.
    // 4, 5: pieces and outfits held.
    // The pieces are UpgradeManager's one count, built before this and kept by every grant.
    outfitUnlockeds = ReadSavedIds(GPV::outfitUnlocked, 1, kAllOutfits);
    // 6, 7: the black list.
    bowBlackLists = PlayerPrefs::GetIntList(GPV::bowBoss);
    outfitBlackLists = PlayerPrefs::GetIntList(GPV::outfitBoss);
    if (bowBlackLists.empty() || gc->level > gc->endLv) RandomBlackList();
    // 8: the starter pack once bought.
    if (PlayerPrefs::GetInt(GPV::isStarterPack, 0) == 1) Show(iconStarterPack, false);
    // 9: the access-tier faces.
    Show(vipAccessMainPanel, gc->typePack >= 0 && gc->typePack <= 2);
    Show(vipAccessContentMainPanel, gc->typePack == 0);
    Show(proAccessContentMainPanel, gc->typePack == 1);
    Show(masterAccessContentMainPanel, gc->typePack == 2);
    Show(vipAccessSettingPanel, gc->typePack == 0);
    // 10: the video bonus while some are left.
    bool bonus = gc->countWatchAdsBonus < 5;
    Show(watchAdsBonusIcon, bonus);
    Show(watchAdsBonusIconWinPanel, bonus);
    Show(watchAdsBonusIconLosePanel, bonus);
    // 11, 12: texts, now that the saved values are in.
    if (LanguageManager::instance) LanguageManager::instance->SetLanguageTxt();
    SetMenuTexts();
    SetGoldTxtMainPanel(gc->gold);
    SetBestScoreTxtMainPanel();
    SetLevelTxtMainPanel();
    SetScoreTxtModeCampain(gc->score);
    // 13: the settings' faces.
    SetControlSettingPanel();
    SetSoundSettingPanel();
    SetMusicSettingPanel();
    SetLanguageSettingPanel();
    SetFbTxtSettingPanel();
    SetInsTxtSettingPanel();
    // 14: the bow store fills its slots with the equipped bow when it is first opened. 15: no spin
    // won yet (the completion panel's wheel starts so).
    // 16: the home refresh.
    UpdateListOutfitUnlockeds();
    OnHome();
}

void UIManager::ChangeBGInGame() {
    if (GameController* gc = GameController::instance) ShowScenery(*gc);
}

// --- the home refresh ----------------------------------------------------------------------------

void UIManager::OnHome() {
    GameController* gc = GameController::instance;
    if (!gc) return;
    // 1: the promoted game's icon, when the promotion has one.
    CrossPromotionManager::OfferIcon("sprIconMainPanel");
    // 2: the black list's progress over its range of levels.
    if (progressBlackListMainPanel) {
        int span = gc->endLv - gc->startLv + 1;
        float f = span > 0 ? static_cast<float>(gc->level - gc->startLv) / static_cast<float>(span) : 0.0f;
        progressBlackListMainPanel->fillAmount = bowBlackLists.empty() ? 0.0f : std::clamp(f, 0.0f, 1.0f);
    }
    // 3: bows held of the 35.
    if (progressBowStoreMainPanel) {
        int lockedStore = 0;
        for (int i = 0; i < kStoreBows; ++i)
            if (!UpgradeManager::instance || UpgradeManager::instance->Pieces(i) == 0) ++lockedStore;
        int held = kStoreBows - lockedStore + (gc->isVipAccess == 1 ? 1 : 0) +
                   (PlayerPrefs::GetInt(GPV::isStarterPack, 0) == 1 ? 1 : 0) + 2 +
                   (PlayerPrefs::GetInt(GPV::isRewarded, 0) == 1 ? 1 : 0);
        progressBowStoreMainPanel->fillAmount = static_cast<float>(held) / kAllBows;
    }
    // 4: outfits held of the 20 (the Christmas one always counts).
    if (progressOutfitMainPanel) {
        int held = static_cast<int>(outfitUnlockeds.size()) + (gc->isVipAccess == 1 ? 1 : 0) + 1;
        progressOutfitMainPanel->fillAmount = static_cast<float>(held) / kAllOutfits;
    }
    // 5: the missions' marker. 6: the badges.
    UpdateMissionIconOnHome();
    Show(noticeOutfitStore, SetNoticeOutfitStorePanel());
    Show(noticeBowStore, SetNoticeBowStorePanel());
}

bool UIManager::SetNoticeBowStorePanel() const {
    return UpgradeManager::instance && UpgradeManager::instance->AnyUpgradeReady();
}

bool UIManager::SetNoticeOutfitStorePanel() const { return OutfitStorePanel::SetNoticeOutfitStorePanel(); }

// --- texts ---------------------------------------------------------------------------------------

void UIManager::SetGoldTxtMainPanel(int gold) {
    if (goldTxtMainPanel) goldTxtMainPanel->text = std::to_string(gold);
}

void UIManager::SetLevelTxtMainPanel() {
    GameController* gc = GameController::instance;
    int level = gc ? gc->level : PlayerPrefs::GetInt(GPV::level, 1);
    if (levelTxtMainPanel) levelTxtMainPanel->text = Extra("levelPrefix") + std::to_string(level);
}

void UIManager::SetBestScoreTxtMainPanel() {
    GameController* gc = GameController::instance;
    int best = gc ? gc->bestScore : PlayerPrefs::GetInt(GPV::bestScore, 0);
    if (bestScoreTxtMainPanel) bestScoreTxtMainPanel->text = Extra("bestScorePrefix") + std::to_string(best);
}

// --- where the buttons lead ----------------------------------------------------------------------

void UIManager::PressedBowStoreBtnMainPanel() {
    if (BowStorePanel* s = BowStore()) s->PressedBowStoreBtnMainPanel();
}
void UIManager::OnStartBowStorePanel() {
    if (BowStorePanel* s = BowStore()) s->OnStartBowStorePanel();
}
void UIManager::PressedBackBtnBowStorePanel() {
    if (BowStorePanel* s = BowStore()) s->PressedBackBtnBowStorePanel();
}
void UIManager::PressedUpgraBowBowStore() {
    if (BowStorePanel* s = BowStore()) s->PressedUpgraBowBowStore();
}
void UIManager::PressedWatchVideoBowStorePanel() {
    if (BowStorePanel* s = BowStore()) s->PressedWatchVideoBowStorePanel();
}
void UIManager::PressedInfoBtnBowStorePanel() {
    if (BowStorePanel* s = BowStore()) s->PressedInfoBtnBowStorePanel();
}
void UIManager::PressedOutFitBtnMainPanel() {
    if (OutfitStorePanel* s = OutfitStore()) s->PressedOutFitBtnMainPanel();
}
void UIManager::PressedBlackListBtnMainPanel() { OnStartBlackListPanel(false); }

void UIManager::PressedMoreGameMainPanel() {
    if (CrossPromotionManager::instance) CrossPromotionManager::instance->clickCrossPromotionGame();
}

} // namespace game
