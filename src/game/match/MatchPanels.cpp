/*
 * Gives the automation a JSON picture of the match interface and a script verb that wins a bow
 * piece or an outfit. Awake registers Dump as a section and OnDestroy takes it out again; Dump
 * looks up MatchUi::instance when it runs and turns the widgets into plain values, with null
 * widgets read as hidden, empty or zero. The verb has two handlers, one that checks the arguments
 * and one that acts through MatchUi, and both take their id limits from one shared lambda.
 */
#include "game/match/MatchPanels.h"

#include "engine/automation/Automation.h"
#include "engine/core/Parse.h"
#include "engine/ui/Button.h"
#include "game/combat/HeathBar.h"
#include "game/content/GameContent.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/SkeletonGraphicAnimtion.h"
#include "game/match/MatchUi.h"

namespace game {

namespace {

// Asks for the state in the hierarchy rather than the object's own flag, so a widget that is on
// inside a closed panel counts as not shown.
bool Shown(const engine::GameObject* o) { return o && o->activeInHierarchy(); }

std::string Text(const engine::UIText* t) { return t ? t->text : ""; }

nlohmann::json Item(const engine::UIText* count, const engine::Button* b, const engine::GameObject* price) {
    return {{"count", Text(count)}, {"usable", b && b->interactable}, {"price", Shown(price)}};
}

// The archer on show: the outfit's, or the one holding the won bow.
const SkeletonGraphicAnimtion* NewItemFigure(const MatchUi& ui) {
    // An outfit's figure is held directly by the interface, so only the bow case has to search.
    if (!ui.isEquipBow) return ui.figureGetNewWeapon;
    engine::Transform* holder = ui.newBowGetNewWeaponPanel;
    if (!holder || holder->childCount() == 0) return nullptr;
    // The archer sits two levels down: the holder's first child, then that one's first child. Each
    // level's child count is checked before GetChild(0), so an empty holder or box gives null.
    engine::Transform* box = holder->GetChild(0);
    return box->childCount() > 0 ? box->GetChild(0)->gameObject()->GetComponent<SkeletonGraphicAnimtion>() : nullptr;
}

nlohmann::json Dump() {
    nlohmann::json j = nlohmann::json::object();
    const MatchUi* ui = MatchUi::instance;
    // Without an interface the section is an empty object, so a reader must expect every key below
    // to be absent.
    if (!ui) return j;
    const engine::GameObject* title = ui->animBoss && ui->animBoss->transform()->childCount() > 0
                                          ? ui->animBoss->transform()->GetChild(0)->gameObject()
                                          : nullptr;
    // The bar's parent stands for the bar as a whole; this relies on the bar having one.
    const engine::GameObject* bossBar =
        ui->healthBarModeCampainPanel ? ui->healthBarModeCampainPanel->transform()->parent()->gameObject()
                                      : nullptr;
    j["shown"] = {{"hud", Shown(ui->modeCampainPanel)},
                  {"bossBanner", Shown(ui->animBoss)},
                  {"bossTitle", Shown(title)},
                  {"bossHealthBar", Shown(bossBar)},
                  {"revive", Shown(ui->revivePanel)},
                  {"win", Shown(ui->endWinModeCampainPanel)},
                  {"lose", Shown(ui->endLoseModeCampainPanel)},
                  {"newItem", Shown(ui->getNewWeaponPanel)}};
    j["hud"] = {
        {"scoreLabel", Text(ui->scoreLabelModeCampainPanel)},
        {"score", Text(ui->scoreTxtModeCampainPanel)},
        {"level", Text(ui->levelTxtModeCampainPanel)},
        {"progress", ui->progressBarModeCampainPanel ? ui->progressBarModeCampainPanel->fillAmount : 0.0f},
        {"heal", Item(ui->healTxtModeCampainPanel, ui->healImgModeCampainPanel, ui->valueHealModeCampain)},
        {"shield",
         Item(ui->shieldTxtModeCampainPanel, ui->shieldImgModeCampainPanel, ui->valueShieldModeCampain)},
        {"bossName", Text(ui->nameBoss)},
        {"bossHealth", ui->healthBarModeCampainPanel ? ui->healthBarModeCampainPanel->fillAmount : 0.0f}};
    j["win"] = {{"title", Text(ui->titleEndWinGameModeCampain)},
                {"level", Text(ui->levelTxtEndWinGameModeCampain)},
                {"score", Text(ui->scoreTxtEndWinGameModeCampain)},
                {"bestScore", Text(ui->bestScoreTxtEndWinGameModeCampain)},
                {"nextBoss", Text(ui->nameNextBossEndWinGameModeCampain)},
                {"flawless", Shown(ui->fxWin)},
                {"video", Shown(ui->watchAdsWinGame)},
                {"paid", Shown(ui->rewardWinGame)}};
    // Here bestScore is read from scoreTxtEndLoseGameModeCampain, and unlike "win" there is no
    // separate score key.
    j["lose"] = {{"title", Text(ui->titleEndLoseGameModeCampain)},
                 {"level", Text(ui->levelTxtEndLoseGameModeCampain)},
                 {"bestScore", Text(ui->scoreTxtEndLoseGameModeCampain)},
                 {"video", Shown(ui->watchAdsLoseGame)},
                 {"paid", Shown(ui->rewardLoseGame)}};
    // isEquipBow picks kind, id and figure together, so the three agree; the id is a bow id in one
    // case and an outfit slot (index + 1) in the other.
    j["newItem"] = {{"kind", ui->isEquipBow ? "bow" : "outfit"},
                    {"id", ui->isEquipBow ? ui->idCurrentBowUnlock : ui->idCurrentOutfitUnlock},
                    {"title", Text(ui->titleGetNewWeaponPanel)},
                    {"name", Text(ui->nameNewWeapon)},
                    {"waiting", ui->newOutfits},
                    {"figure", FigureState(NewItemFigure(*ui))}};
    // Has to follow the assignment to j["win"] above, which replaces the whole object and would
    // drop this key.
    j["win"]["nextBossFigure"] = FigureState(ui->animEndWinGame);
    return j;
}

} // namespace

void MatchPanels::Awake() { engine::Automation::SetSection("MatchPanels", Dump); }

void MatchPanels::Start() {
    // The saved language is known from GameController's first frame (its Start ran before this
    // one): the panels' texts are filled again in it.
    if (LanguageManager::instance) LanguageManager::instance->SetLanguageTxt();
    if (MatchUi::instance) MatchUi::instance->SetLanguageTxtModeCampain();
}

// The name must match the one given in Awake, or the section would stay registered after the
// component is gone.
void MatchPanels::OnDestroy() { engine::Automation::RemoveSection("MatchPanels"); }

void AddMatchPanelVerbs(engine::Script& script) {
    using Args = std::vector<std::string>;
    // Any kind but "bow" gets the outfit limits, so an unknown kind has to be turned away before
    // this is called.
    auto range = [](const std::string& kind) { return kind == "bow" ? std::pair{0, 34} : std::pair{1, 20}; };
    script.AddVerb("unlock", {2, 2,
                              [range](const Args& a) -> std::string {
                                  if (a[0] != "bow" && a[0] != "outfit") return "unlock needs bow or outfit";
                                  auto [lo, hi] = range(a[0]);
                                  // "unlock bow 35" fails here with "unlock bow needs an id from 0
                                  // to 34".
                                  if (!engine::ParseNumber<int>(a[1], lo, hi))
                                      return "unlock " + a[0] + " needs an id from " + std::to_string(lo) +
                                             " to " + std::to_string(hi);
                                  return "";
                              },
                              [range](const Args& a, engine::ScriptPause& p) -> std::string {
                                  MatchUi* ui = MatchUi::instance;
                                  if (!ui) {
                                      p.again = true; // the game scene may still be loading
                                      return "unlock: the game scene did not come up";
                                  }
                                  auto [lo, hi] = range(a[0]);
                                  // The check handler already parsed this text against the same
                                  // limits, so the fallback to lo only gives the empty optional a
                                  // value within range.
                                  int id = engine::ParseNumber<int>(a[1], lo, hi).value_or(lo);
                                  // Both calls save the prize as well as show it: running "unlock
                                  // bow 3" twice adds two pieces, while an outfit slot is saved
                                  // once.
                                  if (a[0] == "bow")
                                      ui->GetBowUnlockBowStorePanel(id);
                                  else
                                      ui->GetOutfitUnlockOutfitPanel(id);
                                  return "";
                              }});
}

} // namespace game
