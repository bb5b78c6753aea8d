// The pause panel, its place in UIManager (the pause group) and the script's `pause`.
#include "game/match/PausePanel.h"

#include <utility>

#include "engine/automation/Automation.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIImage.h"
#include "game/combat/HeathBar.h"
#include "game/match/Manager.h"
#include "game/match/ReviveController.h"
#include "game/state/GameController.h"
#include "game/presentation/LanguageManager.h"
#include "game/match/MatchUi.h"

namespace game {

using engine::Anchor;
using engine::Color;
using engine::GameObject;
using engine::Transform;

namespace {

void Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

std::string PathOf(const GameObject* o) { return o ? o->Path() : std::string(); }

// The section looks up the instance at each dump instead of holding a pointer, and gives an empty
// object when there is no pause panel.
void RegisterDump() {
    engine::Automation::SetSection("pause", [] {
        nlohmann::json j = nlohmann::json::object();
        PausePanel* p = PausePanel::instance;
        if (!p) return j;
        j["paused"] = p->isPaused();
        j["shown"] = p->panel && p->panel->activeInHierarchy();
        j["canPause"] = p->CanPause();
        // Where the keys go: the topmost panel and the focused button (paths; "" for none).
        engine::EventSystem::KeyPanel top;
        engine::EventSystem* es = p->world()->FindService<engine::EventSystem>();
        if (es) es->TopmostPanel(top);
        j["keyPanel"] = PathOf(top.root);
        j["focus"] = es && es->focused() ? es->focused()->gameObject()->Path() : std::string();
        return j;
    });
}

} // namespace

void MatchUi::BuildPausePanel() {
    engine::World& w = *world();
    pausePanel = w.CreateObject("pausePanel", transform());
    pausePanel->AddComponent<engine::RectTransform>()->Stretch();
    Transform* p = pausePanel->transform();
    engine::UIImage::Create(p, "dim", Anchor::Center, {0, 0}, {1280, 720}, Color::Rgb(0x000000, 0.55f))
        ->GetComponent<engine::RectTransform>()
        ->Stretch();
    auto* card =
        engine::UIImage::Create(p, "card", Anchor::Center, {0, 0}, {560, 400}, Color::Rgb(0x243447, 0.96f));
    card->cornerRadius = 28;
    card->borderWidth = 4;
    card->borderColor = Color::Rgb(0xf0a030);
    Transform* c = card->transform();

    // The controller sits on the match interface's own object, not on the panel it shows, so
    // hiding the panel does not switch the controller off.
    auto* pause = gameObject()->AddComponent<PausePanel>();
    pause->panel = pausePanel;
    // The English words here are placeholders; Pause writes the current language's words each time
    // the panel opens.
    pause->title = engine::UIText::Create(c, "title", "Paused", 64, Anchor::Top, {0, -40}, {520, 90},
                                          Color::Rgb(0xffd23f));
    pause->title->bold = true;
    pause->title->outline = 3;
    pause->resumeBtn = engine::Button::Create(c, "resumeBtn", Anchor::Center, {0, -10}, {320, 88},
                                              Color::Rgb(0xf0a030), "Resume", 38);
    // Resume takes both the default and the cancel key, so leaving the match needs a deliberate
    // choice of Home.
    pause->resumeBtn->MarkDefault()->MarkCancel();
    pause->resumeBtn->onClick.AddListener([pause] { pause->Resume(); });
    pause->homeBtn = engine::Button::Create(c, "homeBtn", Anchor::Bottom, {0, 44}, {320, 76},
                                            Color::Rgb(0x3a86c8), "Home", 32);
    pause->homeBtn->onClick.AddListener([pause] { pause->Home(); });
    pausePanel->SetActive(false);
}

// The first panel to wake owns the instance, the Escape handler and the dump section. A second one
// leaves all three alone, and OnDestroy makes the same check before removing them.
void PausePanel::Awake() {
    if (instance) return;
    instance = this;
    // Escape with nothing on screen to take it pauses the match (when there is one).
    world()->Service<engine::EventSystem>().escapeNotTaken = [] {
        if (instance) instance->Pause();
    };
    RegisterDump();
}

void PausePanel::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    // The handler belongs to the event system, not to this component, so it is taken off here
    // along with the instance.
    if (auto* es = world()->FindService<engine::EventSystem>()) es->escapeNotTaken = nullptr;
    engine::Automation::RemoveSection("pause");
}

// There is no flag of its own: this reads the pause asked of the world. The request counts at
// once, although the world stops from the next frame, so a second Pause in the same frame is
// refused.
bool PausePanel::isPaused() const { return world()->pauseWanted(); }

bool PausePanel::CanPause() const {
    GameController* gc = GameController::instance;
    MatchUi* ui = MatchUi::instance;
    if (!gc || !ui || !Manager::instance || !panel || gc->stateGame != StateGame::RunningGame) return false;
    if (isPaused()) return false;
    engine::EventSystem::KeyPanel top;
    auto* es = world()->FindService<engine::EventSystem>();
    // Pausing is allowed when there is no event system, when no panel takes the keys, or when the
    // topmost one is on the match's own canvas. A panel of another canvas on top refuses it.
    return !es || !es->TopmostPanel(top) || top.canvas == ui->canvas;
}

bool PausePanel::Pause() {
    if (!CanPause()) return false;
    title->text = LanguageManager::ExtraText("pause");
    // The words are set at each opening, so a language switch between two pauses shows. The search
    // includes inactive objects because the panel is still hidden at this point.
    for (auto [button, key] : {std::pair{resumeBtn, "resume"}, std::pair{homeBtn, "home"}})
        if (auto* t = button->gameObject()->GetComponentInChildren<engine::UIText>(true))
            t->text = LanguageManager::ExtraText(key);
    // Over every other panel of the match, including any built after this one.
    panel->transform()->SetAsLastSibling();
    panel->SetActive(true);
    world()->SetPaused(true);
    return true;
}

void PausePanel::Resume() {
    Show(panel, false);
    world()->SetPaused(false);
}

// Ends the match from the pause. The world is resumed before anything else, even if the checks
// below then return, so the main panel is not reached with the world still paused.
void PausePanel::Home() {
    Resume();
    GameController* gc = GameController::instance;
    MatchUi* ui = MatchUi::instance;
    if (!gc || !ui || gc->stateGame != StateGame::RunningGame) return;
    if (gc->modePlay == Mode::PvP) {
        ui->PressedBackBtnMode2Player();
        return;
    }
    // The level is lost, as if the revive offer had run out, but straight to the main panel.
    if (ReviveController* rc = ReviveController::instance) {
        // An offer may be open under the pause panel. Its countdown is stopped so that it cannot
        // run out later and lose the same level a second time.
        rc->isCountDown = false;
        Show(rc->revivePanel, false);
    }
    // The revive offer calls OnLoseGameModeCampain before this; here that call is left out and the
    // home button's handler follows instead.
    if (Manager::instance) Manager::instance->OnEndLoseGameCampain();
    // The bar's parent is hidden, which takes everything grouped with the bar away too.
    if (ui->healthBarModeCampainPanel)
        Show(ui->healthBarModeCampainPanel->transform()->parent()->gameObject(), false);
    ui->PressedHomeLoseGameModeCampain();
    // After the state has left the match: hiding the hand mid-match would count its lesson as done.
    Show(ui->animTutorial, false);
}

// The verb answers with an empty string whether or not the pause was allowed; the "paused" value
// of the dump section tells which.
void AddPauseVerbs(engine::Script& script) {
    script.AddVerb("pause", {0, 0, nullptr, [](const std::vector<std::string>&, engine::ScriptPause&) {
                                 if (PausePanel::instance) PausePanel::instance->Pause();
                                 return std::string();
                             }});
}

} // namespace game
