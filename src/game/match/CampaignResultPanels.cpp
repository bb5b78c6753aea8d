// MatchUi's campaign group, the end of a match: the lose and win panels with their buttons (share,
// a video for 70 gold, restart or next level, home) and the builders of both, and of the revive
// offer's panel (RevivePanel.cpp) and the new-item panel (NewItemPanel.cpp).
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/combat/HeathBar.h"
#include "game/content/BowCatalogue.h"
#include "game/match/Manager.h"
#include "game/match/OufitController.h"
#include "game/match/PanelParts.h"
#include "game/match/ReviveController.h"
#include "game/services/BridgeController.h"
#include "game/services/CrossPromotionManager.h"
#include "game/services/Sdk.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/Limits.h"
#include "game/presentation/LanguageManager.h"
#include "game/match/MatchUi.h"
#include "game/presentation/GoldChange.h"
#include "game/presentation/SkeletonGraphicAnimtion.h"
#include "game/presentation/StageEffects.h"

namespace game {

using engine::Anchor;
using engine::Color;
using engine::GameObject;
using engine::PlayerPrefs;
using engine::Transform;
using engine::UIText;
using engine::Vec2;
using GPV = GamePlayVariable;
using panel::Show;

namespace {

// One constant feeds the button's "+70", the text shown after payment and the amount handed to
// GoldChange, so the promise and the payout change together.
constexpr int kVideoGold = 70;

// "+70" (built by appending: GCC 12 warns wrongly on a literal joined to a temporary).
std::string PlusGold() {
    std::string s = "+";
    s += std::to_string(kVideoGold);
    return s;
}

// Two columns of a caption over a big number.
UIText* Figure(Transform* card, const char* name, float x, float y, UIText** caption) {
    *caption = panel::Label(card, (std::string(name) + "Label").c_str(), 24, Anchor::Top, {x, y}, {300, 32},
                            Color::Rgb(0xc9d6e6));
    // The number starts 32 units below the caption, which is the caption's own height, so the two
    // stack without a gap: a caption at -158 puts its number at -190. The caption is created
    // without text and goes back through the out parameter, because the caller has to arrange for
    // its wording.
    UIText* n = panel::Label(card, name, 50, Anchor::Top, {x, y - 32}, {300, 60}, Color::Rgb(0xffd23f));
    n->bold = true;
    return n;
}

// The video button: a play mark, "+70" and a coin; and what takes its place once it has paid.
GameObject* VideoButton(Transform* card, Vec2 pos, std::function<void()> pressed, GameObject*& reward) {
    // Builds two widgets at the same position and size: the button, which is returned, and the
    // paid notice, which goes back through `reward` and starts hidden. Paying hides the first and
    // shows the second, so the card's layout does not move.
    engine::Button* b =
        panel::IconButton(card, "watchAdsBtn", Anchor::Bottom, pos, {280, 80}, Color::Rgb(0x3fa34d), 36);
    // The child must keep the name "icon": PulseVideo finds the tween through that same name, and
    // the result is used here without a check.
    GameObject* icon = b->transform()->Find("icon")->gameObject();
    panel::PlayIcon(icon->GetComponent<engine::UIImage>(), Color::Rgb(0x3fa34d));
    icon->AddComponent<TweenUI>(); // its play mark pulses while the offer stands
    UIText* t = panel::ButtonLabel(b);
    t->text = PlusGold();
    t->rectTransform()->Place(Anchor::Center, {4, 0}, {110, 70});
    panel::CoinIcon(panel::Icon(b->transform(), "coin", Anchor::Right, {-22, 0}, 44));
    b->onClick.AddListener(std::move(pressed));

    // The notice sits where the button was but takes no presses, since its raycastTarget is off.
    auto* paid = engine::UIImage::Create(card, "rewardTxt", Anchor::Bottom, pos, {280, 80},
                                         Color::Rgb(0x142030, 0.6f));
    paid->cornerRadius = 26;
    paid->raycastTarget = false;
    panel::CoinIcon(panel::Icon(paid->transform(), "coin", Anchor::Left, {22, 0}, 44));
    UIText* done =
        panel::Label(paid->transform(), "Text", 32, Anchor::Right, {-14, 0}, {200, 70}, Color::Rgb(0xffd23f));
    done->bold = true;
    // The word after "+70" varies in length with the language, so the text may shrink to fit its
    // 200 by 70 box, down to size 16.
    done->bestFit = true;
    done->minSize = 16;
    reward = paid->gameObject();
    reward->SetActive(false);
    return b->gameObject();
}

// The video offer's pulse, on its play mark (the button itself keeps its press look).
void PulseVideo(GameObject* button, bool on) {
    // A null button, a missing "icon" child or a missing tween each end in a quiet return, so
    // callers can pass a button that was never built.
    Transform* icon = button ? button->transform()->Find("icon") : nullptr;
    TweenUI* pulse = icon ? icon->gameObject()->GetComponent<TweenUI>() : nullptr;
    if (!pulse) return;
    if (on)
        pulse->OnStartScaleUpdateWatchAds();
    else
        pulse->OnEndScaleUpdateWatchAds();
}

// The shared shape of the share, restart, next and home buttons: 280 by 80, anchored to the card's
// bottom. The icon painter is a plain function pointer, so a lambda with captures cannot be passed
// for it, while `pressed` may capture. The button is returned for callers that need its label or
// want to mark it as default or cancel.
engine::Button* CardButton(Transform* card, const char* name, Vec2 pos, Color color,
                           void (*icon)(engine::UIImage*), std::function<void()> pressed) {
    engine::Button* b = panel::IconButton(card, name, Anchor::Bottom, pos, {280, 80}, color, 32);
    icon(b->transform()->Find("icon")->gameObject()->GetComponent<engine::UIImage>());
    b->onClick.AddListener(std::move(pressed));
    return b;
}

// Called at the moment of payment rather than when the panel is built, giving "+70 " followed by
// the word looked up then. A null notice or one without its "Text" child is left alone.
void SetRewardText(GameObject* reward) {
    if (!reward) return;
    if (Transform* t = reward->transform()->Find("Text"))
        t->gameObject()->GetComponent<UIText>()->text = PlusGold() + " " + panel::Extra("goldReward");
}

// The next boss standing by its name, in its outfit and with its bow (hidden when it wears none).
void ShowNextBoss(SkeletonGraphicAnimtion* figure, int level) {
    // The outfit stays null when there is no Manager, when the id falls outside outfitOfPlayers
    // (negative ids included) or when that slot is empty. In each case the tile is hidden and the
    // figure is left untouched.
    if (!figure) return;
    const OutfitTemplate* t = nullptr;
    const BowTemplate* bow = nullptr;
    if (Manager* m = Manager::instance) {
        int id = m->BossOutfitId(level);
        if (id >= 0 && id < static_cast<int>(m->outfitOfPlayers.size()) &&
            m->outfitOfPlayers[static_cast<size_t>(id)])
            t = m->outfitOfPlayers[static_cast<size_t>(id)]->outfit;
        bow = m->BossBow(level);
    }
    // The figure hangs two levels below its tile: figure, then the holder that BuildResultPanels
    // names "figureNextBoss", then the disc. Changing that nesting would make this line switch the
    // wrong object.
    GameObject* disc = figure->transform()->parent()->parent()->gameObject();
    disc->SetActive(t != nullptr);
    if (!t) return;
    // A boss without a bow still needs a weapon id for the skin call, and "0" is passed for it.
    std::string idBow = bow ? bow->idAnim : "0";
    figure->SetSkinAndWeapon(t->idAnim, idBow);
    figure->OnStart(t->idAnim, idBow, true);
}

} // namespace

// --- builders ------------------------------------------------------------------------------------

void MatchUi::BuildResultPanels() {
    // Builds both result panels, the revive panel and the new-item panel, and stores the widgets
    // in fields that the handlers below fill. The two result panels are left hidden until
    // OnLoseGameModeCampain or OnWinGameModeCampain shows them. Texts come last, once the labels
    // they go into exist.
    engine::World& w = *world();
    LanguageManager* lm = LanguageManager::instance;
    const Color orange = Color::Rgb(0xf0a030), blue = Color::Rgb(0x3a86c8), violet = Color::Rgb(0x7a5cc8);

    endLoseModeCampainPanel = panel::Stretched(w, transform(), "endLoseModeCampainPanel");
    Transform* lose = panel::Card(endLoseModeCampainPanel->transform(), {680, 480}, Color::Rgb(0xe0493b));
    titleEndLoseGameModeCampain =
        panel::Label(lose, "title", 64, Anchor::Top, {0, -24}, {640, 80}, Color::Rgb(0xff6a5a));
    titleEndLoseGameModeCampain->bold = true;
    levelTxtEndLoseGameModeCampain = panel::Label(lose, "levelTxt", 34, Anchor::Top, {0, -106}, {640, 44});
    UIText* bestLose = nullptr;
    scoreTxtEndLoseGameModeCampain = Figure(lose, "scoreTxt", 0, -158, &bestLose);
    watchAdsLoseGame = VideoButton(
        lose, {150, 126}, [this] { PressedAdsBtnLoseGameModeCampain(); }, rewardLoseGame);
    engine::Button* shareLose = CardButton(lose, "shareBtn", {-150, 126}, violet, panel::ShareIcon,
                                           [this] { PressedShareBtnLoseGameModeCampain(); });
    engine::Button* replay = CardButton(lose, "restartBtn", {-150, 28}, orange, panel::RestartIcon,
                                        [this] { PressedRestartLoseGameModeCampain(); });
    engine::Button* menuLose = CardButton(lose, "homeBtn", {150, 28}, blue, panel::HomeIcon,
                                          [this] { PressedHomeLoseGameModeCampain(); });
    replay->MarkDefault();
    menuLose->MarkCancel();
    // These two names are the keys OnLoseGameModeCampain passes to OfferLoseGame, so they must be
    // changed in both places. The win panel's "sprIconWinGame" is paired with OfferIcon in the
    // same way.
    PromoImage::CreateButton(lose, "sprIconLoseGame", Anchor::Right, {140, 60}, {120, 120});
    PromoImage::CreateButton(lose, "sprBannerLoseGame", Anchor::Bottom, {0, -108}, {440, 96});
    endLoseModeCampainPanel->SetActive(false);

    endWinModeCampainPanel = panel::Stretched(w, transform(), "endWinModeCampainPanel");
    Transform* win = panel::Card(endWinModeCampainPanel->transform(), {720, 620}, Color::Rgb(0x6ee06e));
    titleEndWinGameModeCampain =
        panel::Label(win, "title", 60, Anchor::Top, {0, -20}, {680, 76}, Color::Rgb(0x7cf07c));
    titleEndWinGameModeCampain->bold = true;
    flawlessTxtEndWinGameModeCampain =
        panel::Label(win, "fxWin", 28, Anchor::Top, {0, -94}, {680, 36}, Color::Rgb(0xffd23f));
    flawlessTxtEndWinGameModeCampain->bold = true;
    // fxWin is the flawless label's own object, not a separate effect, so switching it on or off
    // shows or hides that text.
    fxWin = flawlessTxtEndWinGameModeCampain->gameObject();
    levelTxtEndWinGameModeCampain = panel::Label(win, "levelTxt", 32, Anchor::Top, {0, -130}, {680, 42});
    UIText* scoreWin = nullptr;
    UIText* bestWin = nullptr;
    scoreTxtEndWinGameModeCampain = Figure(win, "scoreTxt", -170, -178, &scoreWin);
    // The score caption is kept in a field and is not among the labels handed to LanguageManager
    // below, unlike the best score's caption next to it.
    scoreLabelEndWinGameModeCampain = scoreWin;
    bestScoreTxtEndWinGameModeCampain = Figure(win, "bestScoreTxt", 170, -178, &bestWin);
    nextBossLabelEndWinGameModeCampain =
        panel::Label(win, "nextBossLabel", 22, Anchor::Top, {0, -276}, {680, 30}, Color::Rgb(0xc9d6e6));
    nameNextBossEndWinGameModeCampain =
        panel::Label(win, "nameNextBoss", 34, Anchor::Top, {0, -304}, {680, 44}, Color::Rgb(0xffb347));
    nameNextBossEndWinGameModeCampain->bold = true;
    // The next boss on a light tile, so a dark outfit still shows on the card.
    auto* disc = engine::UIImage::Create(win, "nextBossDisc", Anchor::TopLeft, {40, -258}, {130, 150},
                                         Color::Rgb(0xdfe8f2, 0.92f));
    disc->cornerRadius = 22;
    disc->borderWidth = 4;
    disc->borderColor = Color::Rgb(0xffb347);
    disc->raycastTarget = false;
    animEndWinGame = CreateMenuFigure(disc->transform(), {122, 142}, false);
    // Renames the holder CreateMenuFigure put between the disc and the figure; ShowNextBoss climbs
    // through it to reach the disc.
    animEndWinGame->transform()->parent()->gameObject()->name = "figureNextBoss";
    UIText* crush =
        panel::Label(win, "crushTxt", 22, Anchor::Top, {0, -348}, {680, 30}, Color::Rgb(0xdfe8f2));
    watchAdsWinGame = VideoButton(
        win, {150, 124}, [this] { PressedAdsBtnWinGameModeCampain(); }, rewardWinGame);
    // This button's pointer is dropped, since it is neither default nor cancel and its label is
    // not passed to LanguageManager; of the two share labels, the lose panel's is the one handed
    // over.
    CardButton(win, "shareBtn", {-150, 124}, violet, panel::ShareIcon,
               [this] { PressedShareBtnWinGameModeCampain(); });
    engine::Button* next = CardButton(win, "nextBtn", {-150, 28}, orange, panel::NextIcon,
                                      [this] { PressedResumeWinGameModeCampain(); });
    engine::Button* menuWin = CardButton(win, "homeBtn", {150, 28}, blue, panel::HomeIcon,
                                         [this] { PressedHomeWinGameModeCampain(); });
    next->MarkDefault();
    menuWin->MarkCancel();
    PromoImage::CreateButton(win, "sprIconWinGame", Anchor::Right, {140, 0}, {120, 120});
    endWinModeCampainPanel->SetActive(false);

    revivePanel = BuildRevivePanel(w, transform())->gameObject();
    BuildNewItemPanel();

    // The table's texts for these panels follow the language switch.
    if (lm) {
        // LanguageManager keeps plain pointers to these labels. All of them are set before
        // SetLanguageTxt runs, so that one call can fill the new panels straight away.
        lm->bestScoreEndLose = bestLose;
        lm->shareEndLose = panel::ButtonLabel(shareLose);
        lm->replayEndLose = panel::ButtonLabel(replay);
        lm->menuEndLose = panel::ButtonLabel(menuLose);
        lm->bestScoreEndWin = bestWin;
        lm->nextLevel = panel::ButtonLabel(next);
        lm->menuEndWin = panel::ButtonLabel(menuWin);
        lm->crushYourEnemyTotally = crush;
        lm->SetLanguageTxt();
    }
    // Runs with or without a LanguageManager, after the campaign labels have been created.
    SetLanguageTxtModeCampain();
}

// --- lose panel ----------------------------------------------------------------------------------

void MatchUi::OnLoseGameModeCampain() {
    // Opens the lose panel. Without a GameController it returns before touching anything, so the
    // match screen stays as it was. Otherwise it renews the video offer, ends the match state,
    // swaps the match panel for the result, and trades the banner ad for the interstitial
    // placement.
    GameController* gc = GameController::instance;
    if (!gc) return;
    CrossPromotionManager::OfferLoseGame("sprIconLoseGame", "sprBannerLoseGame");
    panel::SetBackgroundPlayer(false);
    panel::PlayOther(&SoundBank::endGameLose);
    SetLanguageTxtModeCampain();
    // The previous loss may have left the offer paid, with the button hidden and the notice
    // showing. Showing the button again also re-arms payment, because OnVideoRewardEndGame takes a
    // visible button as the sign that nothing has been paid yet.
    Show(watchAdsLoseGame, true);
    PulseVideo(watchAdsLoseGame, true);
    Show(rewardLoseGame, false);
    gc->stateGame = StateGame::EndGame;
    Show(modeCampainPanel, false);
    // Hides the health bar's parent rather than the bar, so whatever shares that parent disappears
    // with it.
    if (healthBarModeCampainPanel)
        healthBarModeCampainPanel->transform()->parent()->gameObject()->SetActive(false);
    Show(endLoseModeCampainPanel, true);
    SetScoreTxtLoseGameModeCampain();
    SetLevelTxtLoseGameModeCampain();
    OnHome();
    UpdateListOutfitUnlockeds();
    ZQ::Sdk::hideBanner();
    ZQ::Sdk::showInter();
    resultLine =
        "lost at level " + std::to_string(gc->level) + ", best score " + std::to_string(gc->bestScore);
    engine::LogInfo("campaign: " + resultLine);
}

void MatchUi::SetScoreTxtLoseGameModeCampain() {
    // The best score, not the match's: the match's score is gone with the loss.
    if (scoreTxtEndLoseGameModeCampain && GameController::instance)
        scoreTxtEndLoseGameModeCampain->text = std::to_string(GameController::instance->bestScore);
}

// A loss does not move the level on, so gc->level is shown as it is: losing at level 5 shows 5.
// The win panel subtracts one instead.
void MatchUi::SetLevelTxtLoseGameModeCampain() {
    if (levelTxtEndLoseGameModeCampain && GameController::instance)
        levelTxtEndLoseGameModeCampain->text = panel::LevelText(GameController::instance->level);
}

// The share is counted inside the callback, so a press alone adds nothing; it is up to
// BridgeController to run it. Without a bridge the press does nothing.
void MatchUi::PressedShareBtnLoseGameModeCampain() {
    auto counted = [] { AddToSavedCount(GPV::countShareGame, 1); };
    if (BridgeController::instance) BridgeController::instance->ShareGame(counted);
}

void MatchUi::PressedAdsBtnLoseGameModeCampain() {
    if (!BridgeController::instance) return;
    // Only a video watched while this panel is up pays, and only once.
    BridgeController::instance->ShowRewardedAd(
        [self = engine::Ref<MatchUi>(this), panel = engine::Ref<GameObject>(endLoseModeCampainPanel)] {
            // The video ends some time after the press, when the player may have gone home or the
            // screen may have been destroyed. Both references are tested first, and
            // activeInHierarchy also refuses a panel that is hidden through one of its parents.
            if (self && panel && panel->activeInHierarchy()) self->OnVideoRewardEndGame(false);
        },
        nullptr);
}

// Shared by both panels, with isWin choosing the button and the notice. It counts the video, stops
// the pulse, swaps the button for the notice and starts the gold award.
void MatchUi::OnVideoRewardEndGame(bool isWin) {
    GameObject* button = isWin ? watchAdsWinGame : watchAdsLoseGame;
    // The visible button is the once-per-panel latch. The first reward hides it, so a second
    // callback for the same panel stops here before anything is counted or paid. Opening the panel
    // for the next result shows the button again.
    if (!button || !button->activeSelf()) return;
    engine::LogInfo(isWin ? "Watch Ads bonus coin end win game " : "Watch Ads bonus coin end lose game");
    AddToSavedCount(GPV::countWatchAds, 1);
    PulseVideo(button, false);
    button->SetActive(false);
    GameObject* reward = isWin ? rewardWinGame : rewardLoseGame;
    SetRewardText(reward);
    Show(reward, true);
    // Paid through the award panel: the gold is credited when its opening ends.
    if (GoldChange::instance) GoldChange::instance->ShowGoldAward(kVideoGold);
}

// Replays after a loss. Manager sets the match up first and the campaign UI follows, and only then
// does the state become RunningGame. The rest undoes what the loss did: match panel back, result
// hidden, background music on, interstitial placement swapped for the banner.
void MatchUi::PressedRestartLoseGameModeCampain() {
    GameController* gc = GameController::instance;
    // Both objects are checked before the first change, so a press that cannot start a match
    // leaves the lose panel in place.
    if (!gc || !Manager::instance) return;
    Manager::instance->OnStartGameModeCampain();
    OnStartModeCampain();
    gc->stateGame = StateGame::RunningGame;
    Show(modeCampainPanel, true);
    Show(endLoseModeCampainPanel, false);
    panel::SetBackgroundPlayer(true);
    ZQ::Sdk::hideInter();
    ZQ::Sdk::showBanner();
}

// The way home shared by both result panels; each caller hides its own panel first. Unlike restart
// and next level, which bring the banner back, this hides both ad placements for the menu.
void MatchUi::GoHome() {
    if (BridgeController::instance) BridgeController::instance->ShowIntersitialAd(true, nullptr);
    ReturnToMenu();
    panel::SetBackgroundPlayer(true);
    ZQ::Sdk::hideInter();
    ZQ::Sdk::hideBanner();
    OnHome();
}

void MatchUi::PressedHomeLoseGameModeCampain() {
    // Hiding the panel also cancels a pending video reward, since that callback pays only while
    // the panel is active.
    Show(endLoseModeCampainPanel, false);
    GoHome();
}

// --- win panel -----------------------------------------------------------------------------------

void MatchUi::OnWinGameModeCampain(bool isCheckMission) {
    // Opens the win panel in much the same way as the lose panel. gc->level has already moved on
    // to the next level by now, which is why some lines below use it directly and others subtract
    // one. isCheckMission decides only whether OnHome and the outfit unlock update run; the panel,
    // texts and ads do not depend on it.
    GameController* gc = GameController::instance;
    if (!gc) return;
    CrossPromotionManager::OfferIcon("sprIconWinGame");
    panel::SetBackgroundPlayer(false);
    SetLanguageTxtModeCampain();
    Show(watchAdsWinGame, true);
    PulseVideo(watchAdsWinGame, true);
    Show(rewardWinGame, false);
    panel::PlayOther(&SoundBank::endGameWin);
    gc->stateGame = StateGame::EndGame;
    if (healthBarModeCampainPanel)
        healthBarModeCampainPanel->transform()->parent()->gameObject()->SetActive(false);
    SetScoreTxtWinGameModeCampain();
    SetLevelTxtWinGameModeCampain();
    SetLevelTxtMainPanel();
    Show(mode2PlayerPanel, false);
    Show(endWinModeCampainPanel, true);
    // The name and the figure are for the boss still to come: after winning level 5, gc->level is
    // 6 and both are looked up for 6.
    if (nameNextBossEndWinGameModeCampain) nameNextBossEndWinGameModeCampain->text = BossName(gc->level);
    ShowNextBoss(animEndWinGame, gc->level);
    if (isCheckMission) {
        OnHome();
        UpdateListOutfitUnlockeds();
    }
    ZQ::Sdk::hideBanner();
    ZQ::Sdk::showInter();
    // The log line names the level just beaten, so with gc->level at 6 it reads "won level 5".
    resultLine = "won level " + std::to_string(gc->level - 1) + ", score " + std::to_string(gc->score);
    engine::LogInfo("campaign: " + resultLine);
}

// Shows the match's own score beside the best one, whereas the lose panel has the best score
// alone. Each label is checked separately, so one missing label does not keep the other from being
// filled.
void MatchUi::SetScoreTxtWinGameModeCampain() {
    GameController* gc = GameController::instance;
    if (!gc) return;
    if (scoreTxtEndWinGameModeCampain) scoreTxtEndWinGameModeCampain->text = std::to_string(gc->score);
    if (bestScoreTxtEndWinGameModeCampain)
        bestScoreTxtEndWinGameModeCampain->text = std::to_string(gc->bestScore);
}

// Steps back from the level already advanced to the one just won: 6 in gc->level is shown as 5.
void MatchUi::SetLevelTxtWinGameModeCampain() {
    if (levelTxtEndWinGameModeCampain && GameController::instance)
        levelTxtEndWinGameModeCampain->text = panel::LevelText(GameController::instance->level - 1);
}

// Goes through ShowInstagram where the lose panel uses ShareGame, but adds to the same share
// counter.
void MatchUi::PressedShareBtnWinGameModeCampain() {
    auto counted = [] { AddToSavedCount(GPV::countShareGame, 1); };
    if (BridgeController::instance) BridgeController::instance->ShowInstagram(counted);
}

// The win counterpart of the lose panel's video press. The panel captured here and the `true`
// passed on must both belong to the win side, or the wrong button would be checked and swapped.
void MatchUi::PressedAdsBtnWinGameModeCampain() {
    if (!BridgeController::instance) return;
    BridgeController::instance->ShowRewardedAd(
        [self = engine::Ref<MatchUi>(this), panel = engine::Ref<GameObject>(endWinModeCampainPanel)] {
            if (self && panel && panel->activeInHierarchy()) self->OnVideoRewardEndGame(true);
        },
        nullptr);
}

// Starts the next level. The level number was advanced before the win panel opened, so nothing is
// added here. As with restart, both objects are checked before anything changes.
void MatchUi::PressedResumeWinGameModeCampain() {
    GameController* gc = GameController::instance;
    if (!gc || !Manager::instance) return;
    gc->stateGame = StateGame::RunningGame;
    Show(modeCampainPanel, true);
    Show(endWinModeCampainPanel, false);
    // Shows the parent again, not just the bar, because the bar stays invisible while its parent
    // is inactive.
    if (progressBarModeCampainPanel)
        progressBarModeCampainPanel->transform()->parent()->gameObject()->SetActive(true);
    // The shield and heal texts are refreshed here, before Manager starts the new match.
    SetShieldTxtModeCampain();
    SetHealTxtModeCampain();
    Manager::instance->OnStartGameModeCampain();
    Show(animBoss, false);
    // The saved level wins over the one in memory; gc->level is the fallback for when no level has
    // been stored yet.
    if (levelTxtModeCampainPanel)
        levelTxtModeCampainPanel->text = panel::LevelText(PlayerPrefs::GetInt(GPV::level, gc->level));
    panel::SetBackgroundPlayer(true);
    ZQ::Sdk::hideInter();
    ZQ::Sdk::showBanner();
}

void MatchUi::PressedHomeWinGameModeCampain() {
    // As on the lose panel, the panel goes first, so a video finishing after this press pays
    // nothing.
    Show(endWinModeCampainPanel, false);
    GoHome();
}

} // namespace game
