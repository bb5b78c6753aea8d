// UIManager's campaign group: the in-match display, the boss banner, the result panels and the
// revive offer's panel (built in RevivePanel.cpp), with the builders of their widgets.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/combat/HeathBar.h"
#include "game/combat/StickMan.h"
#include "game/match/Manager.h"
#include "game/match/OufitController.h"
#include "game/match/ReviveController.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/Limits.h"
#include "game/ui/SoundAndAudioManager.h"
#include "game/ui/TutorialHand.h"
#include "game/ui/UIManager.h"

namespace game {

using engine::Anchor;
using engine::Color;
using engine::GameObject;
using engine::PlayerPrefs;
using engine::Transform;
using GPV = GamePlayVariable;

namespace {

GameObject* Panel(engine::World& w, Transform* parent, const char* name) {
    GameObject* o = w.CreateObject(name, parent);
    o->AddComponent<engine::RectTransform>()->Stretch();
    return o;
}

engine::UIText* Label(Transform* parent, const char* name, float size, Anchor a, engine::Vec2 pos,
                      engine::Vec2 box, Color c = {1, 1, 1, 1}) {
    engine::UIText* t = engine::UIText::Create(parent, name, "", size, a, pos, box, c);
    t->outline = 2;
    return t;
}

// A centred card the result panels sit on.
Transform* Card(Transform* panel, engine::Vec2 size) {
    engine::UIImage::Create(panel, "dim", Anchor::Center, {0, 0}, {1280, 720}, Color::Rgb(0x000000, 0.45f))
        ->GetComponent<engine::RectTransform>()
        ->Stretch();
    auto* card =
        engine::UIImage::Create(panel, "card", Anchor::Center, {0, 0}, size, Color::Rgb(0x243447, 0.95f));
    card->cornerRadius = 28;
    card->borderWidth = 4;
    card->borderColor = Color::Rgb(0xf0a030);
    return card->transform();
}

void PlayOther(const engine::AudioClip* SoundBank::*clip) {
    GameController* gc = GameController::instance;
    SoundAndAudioManager* sm = SoundAndAudioManager::instance;
    if (!gc || !sm || gc->music != 1) return;
    sm->SetAudioOther(sm->clips().*clip);
}

void SetBackgroundPlayer(bool on) {
    SoundAndAudioManager* sm = SoundAndAudioManager::instance;
    GameController* gc = GameController::instance;
    if (!sm || !gc || !sm->audioSourceBG) return;
    if (!on) {
        sm->audioSourceBG->SetEnabled(false);
        return;
    }
    if (gc->sound != 1) return;
    sm->isRunBG = true;
    sm->curTime = 0;
    sm->audioSourceBG->SetEnabled(true);
}

void Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

} // namespace

// --- builders ------------------------------------------------------------------------------------

void UIManager::BuildModeCampainPanel() {
    engine::World& w = *world();
    modeCampainPanel = Panel(w, transform(), "modeCampainPanel");
    Transform* p = modeCampainPanel->transform();
    scoreTxtModeCampainPanel =
        Label(p, "scoreTxt", 44, Anchor::TopLeft, {40, -24}, {360, 60}, Color::Rgb(0xffd23f));
    scoreTxtModeCampainPanel->alignment = engine::TextAnchor::MiddleLeft;
    levelTxtModeCampainPanel = Label(p, "levelTxt", 34, Anchor::Top, {0, -20}, {400, 50});
    auto* frame = engine::UIImage::Create(p, "progressBar", Anchor::Top, {0, -74}, {420, 26},
                                          Color::Rgb(0x1b1f27, 0.8f));
    frame->cornerRadius = 13;
    progressBarModeCampainPanel = engine::UIImage::Create(frame->transform(), "fill", Anchor::Center, {0, 0},
                                                          {412, 18}, Color::Rgb(0x5fd35f));
    progressBarModeCampainPanel->cornerRadius = 9;
    progressBarModeCampainPanel->SetFill(engine::FillMethod::Horizontal, 0);

    animBoss = w.CreateObject("animBoss", p);
    animBoss->AddComponent<engine::RectTransform>()->Place(Anchor::Top, {0, -100}, {700, 120});
    Label(animBoss->transform(), "title", 64, Anchor::Top, {0, 0}, {700, 80}, Color::Rgb(0xe0493b))->text =
        "BOSS";
    nameBoss = Label(animBoss->transform(), "nameBoss", 30, Anchor::Bottom, {0, 0}, {700, 40});
    animBoss->SetActive(false);
    modeCampainPanel->SetActive(false);

    // The item bar: heal and shield, each with its count and a price badge.
    GameObject* bar = w.CreateObject("item", transform());
    bar->AddComponent<engine::RectTransform>()->Place(Anchor::Bottom, {0, 14}, {250, 96});
    item = bar->transform();
    startPosItem = item->localPosition();
    auto makeItem = [&](const char* name, const char* label, float x, engine::Button*& btn,
                        engine::UIText*& count, GameObject*& badge) {
        btn = engine::Button::Create(item, name, Anchor::BottomLeft, {x, 0}, {110, 86}, Color::Rgb(0x3a86c8));
        Label(btn->transform(), "label", 22, Anchor::Top, {0, -4}, {110, 28})->text = label;
        count =
            Label(btn->transform(), "count", 30, Anchor::Center, {0, -2}, {110, 34}, Color::Rgb(0xffd23f));
        auto* b = engine::UIText::Create(btn->transform(), "price", "100", 20, Anchor::Bottom, {0, 3},
                                         {110, 24}, Color::Rgb(0xffd23f));
        b->outline = 2;
        badge = b->gameObject();
    };
    makeItem("healBtn", "HEAL", 0, healImgModeCampainPanel, healTxtModeCampainPanel, valueHealModeCampain);
    makeItem("shieldBtn", "SHIELD", 140, shieldImgModeCampainPanel, shieldTxtModeCampainPanel,
             valueShieldModeCampain);
    healImgModeCampainPanel->onClick.AddListener([this] { PressedHealBtnModeCampain(); });
    shieldImgModeCampainPanel->onClick.AddListener([this] { PressedShieldBtnModeCampain(); });
    bar->SetActive(false);

    // The boss's large bar hangs over the stage's top edge.
    GameObject* boss = w.CreateObject("healthBarModeCampainPanel");
    boss->transform()->SetPosition({0, 6.9f, 0});
    GameObject* fill = w.CreateObject("fill", boss->transform());
    healthBarModeCampainPanel = fill->AddComponent<BarFill>();
    healthBarModeCampainPanel->size = {12, 0.6f};
    healthBarModeCampainPanel->sortingOrder = 60;
    boss->SetActive(false);
}

void UIManager::BuildResultPanels() {
    engine::World& w = *world();
    auto buttons = [&](Transform* card, const char* first, const char* firstLabel, std::function<void()> a,
                       std::function<void()> home) {
        engine::Button::Create(card, first, Anchor::Bottom, {-120, 40}, {210, 80}, Color::Rgb(0xf0a030),
                               firstLabel, 32)
            ->MarkDefault()
            ->onClick.AddListener(std::move(a));
        engine::Button::Create(card, "homeBtn", Anchor::Bottom, {120, 40}, {210, 80}, Color::Rgb(0x3a86c8),
                               "HOME", 32)
            ->MarkCancel()
            ->onClick.AddListener(std::move(home));
    };

    endLoseModeCampainPanel = Panel(w, transform(), "endLoseModeCampainPanel");
    Transform* lose = Card(endLoseModeCampainPanel->transform(), {620, 420});
    Label(lose, "title", 60, Anchor::Top, {0, -30}, {600, 80}, Color::Rgb(0xe0493b))->text = "YOU LOSE";
    levelTxtEndLoseGameModeCampain = Label(lose, "levelTxt", 36, Anchor::Center, {0, 40}, {600, 50});
    scoreTxtEndLoseGameModeCampain = Label(lose, "scoreTxt", 36, Anchor::Center, {0, -10}, {600, 50});
    watchAdsLoseGame =
        engine::UIText::Create(lose, "watchAds", "", 1, Anchor::Center, {0, 0}, {1, 1})->gameObject();
    buttons(
        lose, "restartBtn", "AGAIN", [this] { PressedRestartLoseGameModeCampain(); },
        [this] { PressedHomeLoseGameModeCampain(); });
    endLoseModeCampainPanel->SetActive(false);

    endWinModeCampainPanel = Panel(w, transform(), "endWinModeCampainPanel");
    Transform* win = Card(endWinModeCampainPanel->transform(), {620, 460});
    Label(win, "title", 56, Anchor::Top, {0, -22}, {600, 80}, Color::Rgb(0x5fd35f))->text = "LEVEL COMPLETE";
    levelTxtEndWinGameModeCampain = Label(win, "levelTxt", 36, Anchor::Center, {0, 55}, {600, 50});
    scoreTxtEndWinGameModeCampain = Label(win, "scoreTxt", 36, Anchor::Center, {0, 5}, {600, 50});
    nameNextBossEndWinGameModeCampain = Label(win, "nameNextBoss", 28, Anchor::Center, {0, -45}, {600, 44});
    auto* fx = Label(win, "fxWin", 30, Anchor::Top, {0, -106}, {600, 40}, Color::Rgb(0xffd23f));
    fx->text = "FLAWLESS!";
    fxWin = fx->gameObject();
    watchAdsWinGame =
        engine::UIText::Create(win, "watchAds", "", 1, Anchor::Center, {0, 0}, {1, 1})->gameObject();
    buttons(
        win, "nextBtn", "NEXT", [this] { PressedResumeWinGameModeCampain(); },
        [this] { PressedHomeWinGameModeCampain(); });
    endWinModeCampainPanel->SetActive(false);

    revivePanel = BuildRevivePanel(w, transform())->gameObject();
}

void UIManager::BuildStageMarkers() {
    engine::World& w = *world();
    GameObject* root = w.CreateObject("UIStage");
    auto marker = [&](const char* name, float radius, Color c) {
        GameObject* o = w.CreateObject(name, root->transform());
        auto* s = o->AddComponent<engine::SpriteRenderer>(engine::Shape::Ring(radius, 0.08f), c);
        s->sortingOrder = 70;
        o->SetActive(false);
        return o;
    };
    auto line = [&](const char* name) {
        GameObject* o = w.CreateObject(name, root->transform());
        auto* l = o->AddComponent<engine::LineRenderer>();
        l->SetPositionCount(2);
        l->SetWidth(0.06f);
        l->SetColor({1, 1, 1, 0.6f});
        l->sortingOrder = 69;
        o->SetActive(false);
        return l;
    };
    startHintFire1 = marker("startHintFire1", 0.35f, {1, 1, 1, 0.8f});
    endHintFire1 = marker("endHintFire1", 0.25f, {1, 1, 1, 0.8f});
    lineHintFire1 = line("lineHintFire1");
    startHintFire2 = marker("startHintFire2", 0.35f, {1, 1, 1, 0.8f});
    endHintFire2 = marker("endHintFire2", 0.25f, {1, 1, 1, 0.8f});
    lineHintFire2 = line("lineHintFire2");
    tay0 = marker("tay0", 0.3f, {1, 0.9f, 0.7f, 0.9f});
    tay1 = marker("tay1", 0.3f, {1, 0.8f, 0.5f, 0.9f});
    animTutorial = w.CreateObject("animTutorial", root->transform());
    animTutorial->SetActive(false);
    animTutorial->AddComponent<TutorialHand>();
}

// --- boss identity -------------------------------------------------------------------------------

int UIManager::BlackListEntry(int level) const {
    GameController* gc = GameController::instance;
    int start = gc ? gc->startLv : 0, end = gc ? gc->endLv : 0;
    int span = end - start + 1;
    if (span <= 0) return 0;
    int k = (level - start) % span;
    return k < 0 ? k + span : k;
}

std::string UIManager::BossName(int level) const {
    // The boss is named after the outfit it wears.
    if (Manager* m = Manager::instance) {
        int id = m->BossOutfitId(level);
        if (id >= 0 && id < static_cast<int>(m->outfitOfPlayers.size()) &&
            m->outfitOfPlayers[static_cast<size_t>(id)])
            return m->outfitOfPlayers[static_cast<size_t>(id)]->outfit->nameOutfit;
    }
    return "Boss";
}

// --- the campaign display ------------------------------------------------------------------------

void UIManager::PressedModeCampainBtnMainPanel() {
    GameController* gc = GameController::instance;
    if (!gc || !Manager::instance) return;
    Show(goldPanel, false);
    Show(mainPanel, false);
    Show(bgMainPanel, false);
    if (item) item->gameObject()->SetActive(true);
    Show(bgInGame, true);
    Show(modeCampainPanel, true);
    Manager::instance->OnStartGameModeCampain();
    OnStartModeCampain();
    gc->stateGame = StateGame::RunningGame;
    SetBackgroundPlayer(true);
}

void UIManager::OnStartModeCampain() {
    GameController* gc = GameController::instance;
    if (!gc) return;
    if (item) {
        item->gameObject()->SetActive(true);
        engine::Vec3 p = startPosItem;
        if (gc->control != 0) p.x = -p.x;
        item->SetLocalPosition(p);
    }
    Show(animBoss, false);
    Show(endLoseModeCampainPanel, false);
    Show(endWinModeCampainPanel, false);
    if (healthBarModeCampainPanel)
        healthBarModeCampainPanel->transform()->parent()->gameObject()->SetActive(false);
    SetScoreTxtModeCampain(PlayerPrefs::GetInt(GPV::curScore, 0));
    if (levelTxtModeCampainPanel)
        levelTxtModeCampainPanel->text = levelWord + " " + std::to_string(gc->level);
    if (progressBarModeCampainPanel) {
        progressBarModeCampainPanel->transform()->parent()->gameObject()->SetActive(true);
        progressBarModeCampainPanel->fillAmount = 0;
    }
    SetHealTxtModeCampain();
    SetShieldTxtModeCampain();
    if (gc->isPlayTutorial == 1) {
        Show(animTutorial, false);
        gc->isSpawnSuperHintFire = 1;
    } else {
        Show(animTutorial, false); // shown afresh, so the hand starts its shot over
        Show(animTutorial, true);
    }
}

void UIManager::SetScoreTxtModeCampain(int score) {
    shownScore = score;
    if (scoreTxtModeCampainPanel) scoreTxtModeCampainPanel->text = std::to_string(score);
}

void UIManager::RunEffectScoreModeCampain(int coinAdd) {
    StartSequence(EffectScoreModeCampainPanel(coinAdd));
}

engine::Sequence UIManager::EffectScoreModeCampainPanel(int coinAdd) {
    GameController* gc = GameController::instance;
    if (!gc) co_return;
    int shown = gc->score;
    gc->score = AddScore(gc->score, coinAdd);
    coinAdd = gc->score - shown; // what was really added, for the count-up
    PlayerPrefs::SetInt(GPV::curScore, gc->score);
    if (gc->score > gc->bestScore) {
        gc->bestScore = gc->score;
        PlayerPrefs::SetInt(GPV::bestScore, gc->bestScore);
        SetBestScoreTxtMainPanel();
    }
    if (coinAdd > 9) {
        for (int i = 0; i < 10; ++i) {
            co_await engine::Wait(0.025f);
            shown += i < 9 ? coinAdd / 10 : coinAdd - 9 * (coinAdd / 10);
            SetScoreTxtModeCampain(shown);
        }
    } else {
        for (int i = 0; i < coinAdd; ++i) {
            co_await engine::Wait(0.025f);
            SetScoreTxtModeCampain(++shown);
        }
    }
}

void UIManager::SetProgressBarLevel(float expEnough) {
    GameController* gc = GameController::instance;
    if (!gc || !progressBarModeCampainPanel) return;
    if (barAnim_) StopSequence(barAnim_);
    barAnim_ = 0;
    if (gc->exp == 0) {
        progressBarModeCampainPanel->fillAmount = 0;
        return;
    }
    barAnim_ = StartSequence(SetAnimProgressBarLevel(expEnough));
}

engine::Sequence UIManager::SetAnimProgressBarLevel(float expEnough) {
    while (GameController::instance && progressBarModeCampainPanel && expEnough > 0) {
        float target = static_cast<float>(GameController::instance->exp) / expEnough;
        float& fill = progressBarModeCampainPanel->fillAmount;
        if (fill >= target) break;
        fill = std::min(fill + 0.1f, target);
        co_await engine::Wait(0.02f);
    }
    barAnim_ = 0;
}

namespace {

void SetItemButton(int count, engine::UIText* txt, engine::Button* btn, GameObject* badge) {
    GameController* gc = GameController::instance;
    if (!gc) return;
    if (txt) txt->text = count == 0 ? "" : std::to_string(count);
    bool usable = gc->gold >= 100 || count != 0;
    if (btn) {
        btn->interactable = usable;
        if (auto* img = btn->GetComponent<engine::UIImage>()) img->color.a = usable ? 1.0f : 0.3f;
    }
    if (badge) badge->SetActive(usable ? count <= 0 : true);
}

} // namespace

void UIManager::SetHealTxtModeCampain() {
    if (GameController* gc = GameController::instance)
        SetItemButton(gc->heal, healTxtModeCampainPanel, healImgModeCampainPanel, valueHealModeCampain);
}

void UIManager::SetShieldTxtModeCampain() {
    if (GameController* gc = GameController::instance)
        SetItemButton(gc->shield, shieldTxtModeCampainPanel, shieldImgModeCampainPanel,
                      valueShieldModeCampain);
}

void UIManager::PressedHealBtnModeCampain() {
    if (Manager::instance && Manager::instance->player1) Manager::instance->player1->GetHealItem(false);
}

void UIManager::PressedShieldBtnModeCampain() {
    if (Manager::instance && Manager::instance->player1) Manager::instance->player1->GetShieldItem(5, false);
}

void UIManager::OnBossStartAppear() {
    GameController* gc = GameController::instance;
    if (animBoss) {
        if (animBoss->transform()->childCount() > 0)
            animBoss->transform()->GetChild(0)->gameObject()->SetActive(true);
        animBoss->SetActive(true);
    }
    PlayOther(&SoundBank::blackList);
    if (nameBoss && gc) nameBoss->text = BossName(gc->level);
    if (progressBarModeCampainPanel)
        progressBarModeCampainPanel->transform()->parent()->gameObject()->SetActive(false);
}

void UIManager::OnBossEndAppear() {
    if (animBoss && animBoss->transform()->childCount() > 0)
        animBoss->transform()->GetChild(0)->gameObject()->SetActive(false);
}

// --- result panels -------------------------------------------------------------------------------

void UIManager::OnLoseGameModeCampain() {
    GameController* gc = GameController::instance;
    if (!gc) return;
    SetBackgroundPlayer(false);
    PlayOther(&SoundBank::endGameLose);
    Show(watchAdsLoseGame, true);
    gc->stateGame = StateGame::EndGame;
    Show(modeCampainPanel, false);
    if (healthBarModeCampainPanel)
        healthBarModeCampainPanel->transform()->parent()->gameObject()->SetActive(false);
    Show(endLoseModeCampainPanel, true);
    SetScoreTxtLoseGameModeCampain();
    SetLevelTxtLoseGameModeCampain();
    OnHome();
    UpdateListOutfitUnlockeds();
    resultLine =
        "lost at level " + std::to_string(gc->level) + ", best score " + std::to_string(gc->bestScore);
    engine::LogInfo("campaign: " + resultLine);
}

void UIManager::SetScoreTxtLoseGameModeCampain() {
    if (scoreTxtEndLoseGameModeCampain && GameController::instance)
        scoreTxtEndLoseGameModeCampain->text = "Best " + std::to_string(GameController::instance->bestScore);
}

void UIManager::SetLevelTxtLoseGameModeCampain() {
    if (levelTxtEndLoseGameModeCampain && GameController::instance)
        levelTxtEndLoseGameModeCampain->text =
            levelWord + " " + std::to_string(GameController::instance->level);
}

void UIManager::PressedRestartLoseGameModeCampain() {
    GameController* gc = GameController::instance;
    if (!gc || !Manager::instance) return;
    Manager::instance->OnStartGameModeCampain();
    OnStartModeCampain();
    gc->stateGame = StateGame::RunningGame;
    Show(modeCampainPanel, true);
    Show(endLoseModeCampainPanel, false);
    SetBackgroundPlayer(true);
}

void UIManager::GoHome() {
    GameController* gc = GameController::instance;
    if (gc) gc->stateGame = StateGame::StartGame;
    Show(mainPanel, true);
    Show(bgMainPanel, true);
    if (item) item->gameObject()->SetActive(false);
    Show(bgInGame, false);
    Show(modeCampainPanel, false);
    Show(goldPanel, true);
    SetBackgroundPlayer(true);
    OnHome();
}

void UIManager::PressedHomeLoseGameModeCampain() {
    Show(endLoseModeCampainPanel, false);
    GoHome();
}

void UIManager::OnWinGameModeCampain(bool isCheckMission) {
    GameController* gc = GameController::instance;
    if (!gc) return;
    SetBackgroundPlayer(false);
    Show(watchAdsWinGame, true);
    PlayOther(&SoundBank::endGameWin);
    gc->stateGame = StateGame::EndGame;
    if (healthBarModeCampainPanel)
        healthBarModeCampainPanel->transform()->parent()->gameObject()->SetActive(false);
    SetScoreTxtWinGameModeCampain();
    SetLevelTxtWinGameModeCampain();
    SetLevelTxtMainPanel();
    Show(mode2PlayerPanel, false);
    Show(endWinModeCampainPanel, true);
    if (nameNextBossEndWinGameModeCampain)
        nameNextBossEndWinGameModeCampain->text = "Next: " + BossName(gc->level);
    if (isCheckMission) {
        OnHome();
        UpdateListOutfitUnlockeds();
    }
    resultLine = "won level " + std::to_string(gc->level - 1) + ", score " + std::to_string(gc->score);
    engine::LogInfo("campaign: " + resultLine);
}

void UIManager::SetScoreTxtWinGameModeCampain() {
    if (scoreTxtEndWinGameModeCampain && GameController::instance)
        scoreTxtEndWinGameModeCampain->text = "Score " + std::to_string(GameController::instance->score);
}

void UIManager::SetLevelTxtWinGameModeCampain() {
    if (levelTxtEndWinGameModeCampain && GameController::instance)
        levelTxtEndWinGameModeCampain->text =
            levelWord + " " + std::to_string(GameController::instance->level - 1);
}

void UIManager::PressedResumeWinGameModeCampain() {
    GameController* gc = GameController::instance;
    if (!gc || !Manager::instance) return;
    gc->stateGame = StateGame::RunningGame;
    Show(modeCampainPanel, true);
    Show(endWinModeCampainPanel, false);
    if (progressBarModeCampainPanel)
        progressBarModeCampainPanel->transform()->parent()->gameObject()->SetActive(true);
    SetShieldTxtModeCampain();
    SetHealTxtModeCampain();
    Manager::instance->OnStartGameModeCampain();
    Show(animBoss, false);
    if (levelTxtModeCampainPanel)
        levelTxtModeCampainPanel->text =
            levelWord + " " + std::to_string(PlayerPrefs::GetInt(GPV::level, gc->level));
    SetBackgroundPlayer(true);
}

void UIManager::PressedHomeWinGameModeCampain() {
    Show(endWinModeCampainPanel, false);
    GoHome();
}

} // namespace game
