/*
 * Builds the main menu's widgets in code and keeps its gold, level and best-score texts up to
 * date. Awake claims the shared instance and runs Build, which creates the panels and ends with
 * OnHome to fill the texts. Those values come from GameController when there is one, otherwise
 * from PlayerPrefs. A gold change goes the other way: EffectCoinMoneyPanel updates GameController
 * and PlayerPrefs at once, then starts a sequence that only moves the number on screen.
 */
#include "game/ui/UIManager.h"

#include "engine/automation/Automation.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/Limits.h"

namespace game {

using engine::Anchor;
using engine::Color;
using engine::PlayerPrefs;
using GPV = GamePlayVariable;

// The first object to wake becomes the instance and a later one leaves it in place. The canvas has
// to be found before Build, which does nothing without one.
void UIManager::Awake() {
    if (!instance) instance = this;
    if (!canvas) canvas = GetComponent<engine::Canvas>();
    Build();
    // Only the instance publishes the section, so a second UIManager cannot replace it.
    if (instance != this) return;
    engine::Automation::SetSection("UIManager", [] {
        nlohmann::json j = nlohmann::json::object();
        UIManager* ui = instance;
        // The callback looks the instance up on each call instead of capturing this, so after
        // OnDestroy it yields an empty object rather than reading a dead pointer.
        if (!ui) return j;
        // A panel that is itself active but sits under a hidden parent counts as not shown, as
        // does one that was never built.
        auto shown = [](engine::GameObject* o) { return o && o->activeInHierarchy(); };
        j["shownScore"] = ui->shownScore;
        j["resultLine"] = ui->resultLine;
        j["mainPanel"] = shown(ui->mainPanel);
        j["modeCampainPanel"] = shown(ui->modeCampainPanel);
        j["revivePanel"] = shown(ui->revivePanel);
        j["endLoseModeCampainPanel"] = shown(ui->endLoseModeCampainPanel);
        j["endWinModeCampainPanel"] = shown(ui->endWinModeCampainPanel);
        j["animBoss"] = shown(ui->animBoss);
        j["mode2PlayerPanel"] = shown(ui->mode2PlayerPanel);
        j["endgamePvPPanel"] = shown(ui->endgamePvPPanel);
        j["progressBar"] =
            ui->progressBarModeCampainPanel ? ui->progressBarModeCampainPanel->fillAmount : 0.0f;
        return j;
    });
}

void UIManager::OnDestroy() {
    // A duplicate being destroyed must not clear the instance or remove the section that belongs
    // to the first one.
    if (instance != this) return;
    instance = nullptr;
    engine::Automation::RemoveSection("UIManager");
}

void UIManager::Build() {
    // A call without a canvas returns before built_ is set, so a later call can still build; once
    // built, further calls change nothing.
    if (built_ || !canvas) return;
    built_ = true;
    BuildMainPanel();
    BuildModeCampainPanel();
    BuildResultPanels();
    BuildMode2PlayerPanels();
    BuildStageMarkers();
    BuildPausePanel();
    // Comes last because it writes into the texts that BuildMainPanel creates.
    OnHome();
}

// --- main panel ----------------------------------------------------------------------------------

void UIManager::BuildMainPanel() {
    engine::World& w = *world();
    engine::Transform* root = transform();

    bgMainPanel = engine::UIImage::Create(root, "bgMainPanel", Anchor::Center, {0, 0}, {1280, 720},
                                          Color::Rgb(0x101820, 0.35f))
                      ->gameObject();
    bgMainPanel->GetComponent<engine::RectTransform>()->Stretch();
    bgMainPanel->GetComponent<engine::UIImage>()->cornerRadius = 0;
    bgMainPanel->GetComponent<engine::UIImage>()->raycastTarget = false;
    bgInGame = w.CreateObject("bgInGame", root);
    bgInGame->AddComponent<engine::RectTransform>();
    bgInGame->SetActive(false);

    mainPanel = w.CreateObject("mainPanel", root);
    mainPanel->AddComponent<engine::RectTransform>()->Stretch();
    engine::Transform* mp = mainPanel->transform();
    auto* title = engine::UIText::Create(mp, "title", "QUIVER", 96, Anchor::Top, {0, -120}, {900, 130});
    title->bold = true;
    title->outline = 4;
    levelTxtMainPanel = engine::UIText::Create(mp, "levelTxt", "", 40, Anchor::Center, {0, 40}, {600, 60});
    levelTxtMainPanel->outline = 2;
    bestScoreTxtMainPanel =
        engine::UIText::Create(mp, "bestScoreTxt", "", 30, Anchor::Center, {0, -10}, {600, 50});
    bestScoreTxtMainPanel->outline = 2;
    engine::Button* play = engine::Button::Create(mp, "modeCampainBtn", Anchor::Center, {0, -120}, {360, 110},
                                                  Color::Rgb(0xf0a030), "PLAY", 48);
    play->onClick.AddListener([this] { PressedModeCampainBtnMainPanel(); });
    play->MarkDefault();

    // Parented to the root, not to mainPanel, so hiding the main panel leaves the gold counter
    // visible.
    goldPanel = w.CreateObject("goldPanel", root);
    goldPanel->AddComponent<engine::RectTransform>()->Place(Anchor::TopRight, {-30, -24}, {260, 64});
    auto* goldBack = engine::UIImage::Create(goldPanel->transform(), "back", Anchor::Center, {0, 0},
                                             {260, 64}, Color::Rgb(0x1b1f27, 0.7f));
    // Half of the 64 height, which makes the ends full half circles.
    goldBack->cornerRadius = 32;
    goldBack->raycastTarget = false;
    goldTxtMainPanel = engine::UIText::Create(goldPanel->transform(), "goldTxt", "0", 34, Anchor::Center,
                                              {10, 0}, {220, 60}, Color::Rgb(0xffd23f));
    goldTxtMainPanel->outline = 2;

    ratePanel = w.CreateObject("ratePanel", root);
    ratePanel->AddComponent<engine::RectTransform>();
    ratePanel->SetActive(false);
}

void UIManager::OnHome() {
    GameController* gc = GameController::instance;
    // The live value wins over the saved one; with neither, gold and best score show 0 and the
    // level shows 1.
    SetGoldTxtMainPanel(gc ? gc->gold : PlayerPrefs::GetInt(GPV::gold, 0));
    SetLevelTxtMainPanel();
    SetBestScoreTxtMainPanel();
}

void UIManager::SetGoldTxtMainPanel(int gold) {
    if (goldTxtMainPanel) goldTxtMainPanel->text = std::to_string(gold);
}

void UIManager::SetLevelTxtMainPanel() {
    GameController* gc = GameController::instance;
    int level = gc ? gc->level : PlayerPrefs::GetInt(GPV::level, 1);
    if (levelTxtMainPanel) levelTxtMainPanel->text = levelWord + " " + std::to_string(level);
}

void UIManager::SetBestScoreTxtMainPanel() {
    GameController* gc = GameController::instance;
    int best = gc ? gc->bestScore : PlayerPrefs::GetInt(GPV::bestScore, 0);
    if (bestScoreTxtMainPanel) bestScoreTxtMainPanel->text = "Best " + std::to_string(best);
}

void UIManager::OpenRatePanel() {
    if (ratePanel) ratePanel->SetActive(true);
}

void UIManager::OnCompleteBlackListPanel(bool) {}

// --- gold change ---------------------------------------------------------------------------------

void UIManager::RunEffectGold(int goldAdded, bool) { EffectCoinMoneyPanel(goldAdded, false); }

void UIManager::EffectCoinMoneyPanel(int coinAdd, bool) {
    GameController* gc = GameController::instance;
    if (!gc) return;
    // Kept before the change, since the count-up starts from the old amount.
    int from = gc->gold;
    gc->gold = AddGold(gc->gold, coinAdd);
    // maxGold grows with gains only: spending 30 of 100 leaves gold at 70 and maxGold as it was.
    if (coinAdd > 0) {
        gc->maxGold = AddGold(gc->maxGold, coinAdd, GPV::maxGold);
        PlayerPrefs::SetInt(GPV::maxGold, gc->maxGold);
    }
    PlayerPrefs::SetInt(GPV::gold, gc->gold);
    StartSequence(GoldCountUp(from, gc->gold - from)); // counts what was really added
}

engine::Sequence UIManager::GoldCountUp(int from, int coinAdd) {
    int shown = from;
    // Larger changes take ten steps, about a quarter of a second whatever the amount.
    if (coinAdd > 9 || coinAdd < -9) {
        for (int i = 0; i < 10; ++i) {
            co_await engine::Wait(0.025f);
            // Integer division drops the remainder, so the last step makes it up: 47 is nine steps
            // of 4, then 11; -25 is nine steps of -2, then -7.
            shown += i < 9 ? coinAdd / 10 : coinAdd - 9 * (coinAdd / 10);
            SetGoldTxtMainPanel(shown);
        }
    } else {
        for (int i = 0; i < coinAdd; ++i) {
            co_await engine::Wait(0.025f);
            SetGoldTxtMainPanel(++shown);
        }
    }
}

} // namespace game
