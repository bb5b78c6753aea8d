/*
 * Brings the menu object to life, builds its panels in drawing order and passes requests on to
 * them. Awake claims the shared pointers and finds or adds the components that Build needs; Start
 * then runs the start-up, which fills the texts. Panels can be missing, so the switching methods
 * test for null, and the gold calls do nothing without goldChange. OnDestroy releases what Awake
 * claimed, provided this object is still the current instance.
 */
#include "game/frontend/UIManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/automation/Automation.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/Limits.h"
#include "game/presentation/GoldChange.h"
#include "game/presentation/MenuWidgets.h"
#include "game/presentation/SkeletonGraphicAnimtion.h"
#include "game/presentation/SoundAndAudioManager.h"
#include "game/progression/BowStorePanel.h"
#include "game/progression/UpgradeManager.h"

namespace game {

using GPV = GamePlayVariable;

void UIManager::Awake() {
    // The first object to wake keeps the pointer. A later one still builds its own panels but
    // leaves the shared sound source and the automation section alone.
    if (!instance) instance = this;
    if (!MatchUi::instance) MatchUi::instance = this;
    if (!canvas) canvas = GetComponent<engine::Canvas>();
    goldChange = GetComponent<GoldChange>();
    // Must exist before Build, which asks it to create the gold award panel.
    if (!goldChange) goldChange = gameObject()->AddComponent<GoldChange>();
    // Every interface sound plays through this object's own source.
    auto* source = GetComponent<engine::AudioSource>();
    if (!source) source = gameObject()->AddComponent<engine::AudioSource>();
    if (SoundAndAudioManager::instance && instance == this)
        SoundAndAudioManager::instance->otherSource = source;

    Build();
    if (instance != this) return;
    // The callback captures nothing and reads instance on each call, so it holds no pointer to a
    // destroyed menu; with no menu it reports an empty object.
    engine::Automation::SetSection("UIManager", [] {
        nlohmann::json j = nlohmann::json::object();
        UIManager* ui = instance;
        if (!ui) return j;
        // Tests the whole hierarchy: an active panel under a hidden parent is reported as not
        // shown.
        auto shown = [](engine::GameObject* o) { return o && o->activeInHierarchy(); };
        j["shownScore"] = ui->shownScore;
        j["resultLine"] = ui->resultLine;
        j["startedUp"] = ui->startedUp;
        j["goldInFlight"] = ui->goldChange ? ui->goldChange->goldInFlight : 0;
        j["mainPanel"] = shown(ui->mainPanel);
        j["settingPanel"] = shown(ui->settingPanel);
        j["ratePanel"] = shown(ui->ratePanel);
        j["EffectGoldGiftPanel"] = shown(ui->goldChange ? ui->goldChange->EffectGoldGiftPanel : nullptr);
        j["modeCampainPanel"] = shown(ui->modeCampainPanel);
        j["revivePanel"] = shown(ui->revivePanel);
        j["endLoseModeCampainPanel"] = shown(ui->endLoseModeCampainPanel);
        j["endWinModeCampainPanel"] = shown(ui->endWinModeCampainPanel);
        j["animBoss"] = shown(ui->animBoss);
        j["animTutorial"] = shown(ui->animTutorial);
        j["mode2PlayerPanel"] = shown(ui->mode2PlayerPanel);
        j["endgamePvPPanel"] = shown(ui->endgamePvPPanel);
        j["progressBar"] =
            ui->progressBarModeCampainPanel ? ui->progressBarModeCampainPanel->fillAmount : 0.0f;
        auto fill = [](engine::UIImage* i) { return i ? i->fillAmount : 0.0f; };
        j["progressBlackListMainPanel"] = fill(ui->progressBlackListMainPanel);
        j["progressOutfitMainPanel"] = fill(ui->progressOutfitMainPanel);
        j["progressBowStoreMainPanel"] = fill(ui->progressBowStoreMainPanel);
        j["noticeBowStore"] = shown(ui->noticeBowStore);
        j["noticeOutfitStore"] = shown(ui->noticeOutfitStore);
        return j;
    });
}

void UIManager::Start() { StartUp(); }

void UIManager::OnDestroy() {
    if (instance != this) return;
    // Clears the shared source only if it is this object's own, so one set by something else
    // survives.
    if (SoundAndAudioManager* sm = SoundAndAudioManager::instance;
        sm && sm->otherSource && sm->otherSource == GetComponent<engine::AudioSource>())
        sm->otherSource = nullptr;
    instance = nullptr;
    if (MatchUi::instance == this) MatchUi::instance = nullptr;
    engine::Automation::RemoveSection("UIManager");
}

void UIManager::Build() {
    // Without a canvas built_ stays false, so a later call can still build. The stores built on
    // demand also refuse to build until it is true.
    if (built_ || !canvas) return;
    built_ = true;
    // A named local, so it lasts until Build returns; an unnamed temporary would end on this line.
    const HiddenFigures hidden; // every panel here starts hidden
    // The order of these calls decides the order of the canvas's children, and with it which panel
    // draws over which.
    BuildMainPanel();
    BuildModeCampainPanel();
    BuildResultPanels();
    BuildMode2PlayerPanels(mainPanel ? mainPanel->transform() : nullptr);
    BuildStageMarkers();
    BuildOutfitStorePanels();
    // Only marks the place, after the outfit store and before whatever BuildBlackListPanels adds;
    // BowStore() fills it on first use.
    bowStoreSlot_ = slots_.Reserve(*transform());
    // Every piece saved, whatever gave it, reaches the one count.
    onBowPieceSaved = [](int id) {
        if (UpgradeManager::instance) UpgradeManager::instance->AddPiece(id);
    };
    // Checks bowStore at each call because the store may be built long after this handler is set.
    // A store that is closed or not yet built is left alone.
    onEquipBowStore = [this] {
        if (bowStore && bowStore->IsOpen()) bowStore->ShowCurrentBow();
    };
    BuildBlackListPanels();
    BuildGiftPanels();
    BuildRewardPanels();
    BuildSettingPanel();
    BuildRatePanel();
    BuildVideoRewardPanels();
    BuildTutorials();
    if (goldChange) goldChange->BuildGoldAwardPanel();
    BuildPausePanel();
    WireLanguage();
    // Every button of every panel presses and clicks alike (the mode buttons, silent, have theirs).
    menu::AddPressLookToAll(gameObject());
    // A panel that comes up under a held finger does not take that finger's press.
    for (engine::GameObject* p :
         {endLoseModeCampainPanel, endWinModeCampainPanel, endgamePvPPanel, revivePanel, getNewWeaponPanel,
          settingPanel, ratePanel, goldChange ? goldChange->EffectGoldGiftPanel : nullptr, pausePanel,
          bowStorePanel, outfitPanel, blackListPanel, coinStorePanel, giftPanel, watchAdsBonusPanel,
          starterPackPanel, missionPanel, vipAccessPanel, completeBlackListPanel})
        menu::IgnorePressesFromBefore(p);
    // Comes after the last panel: a place marked at 12 children resolves to child 12, the next one
    // added. If called too early, a place with nothing after it yet would count as the end.
    slots_.Close(*transform());
    // The texts wait for the saved values: the start-up fills them on the first frame.
}

// --- what the match asks of the menu -------------------------------------------------------------

void UIManager::ShowMenu(bool menu) {
    auto show = [](engine::GameObject* o, bool on) {
        if (o) o->SetActive(on);
    };
    show(goldPanel, menu);
    show(mainPanel, menu);
    show(bgMainPanel, menu);
    show(bgInGame, !menu);
}

// False before the main panel is built, and also when one of its parents is hidden.
bool UIManager::MenuShown() const { return mainPanel && mainPanel->activeInHierarchy(); }

void UIManager::ShowGoldPanel(bool shown) {
    if (goldPanel) goldPanel->SetActive(shown);
}

// --- the gold change -----------------------------------------------------------------------------

void UIManager::RunEffectGold(int goldAdded, bool isSound) {
    if (goldChange) goldChange->RunEffectGold(goldAdded, isSound);
}
void UIManager::EffectCoinMoneyPanel(int coinAdd, bool isSound) {
    if (goldChange) goldChange->EffectCoinMoneyPanel(coinAdd, isSound);
}
void UIManager::ShowGoldAward(int gold) {
    // The social page rewards arrive here too, by way of RewardSocialPage.
    if (goldChange) goldChange->ShowGoldAward(gold);
}
void UIManager::EarnGoldInFlight(int gold) {
    if (goldChange) goldChange->EarnGoldInFlight(gold);
}
void UIManager::LandGoldInFlight(int gold, bool countUp) {
    if (goldChange) goldChange->LandGoldInFlight(gold, countUp);
}

} // namespace game
