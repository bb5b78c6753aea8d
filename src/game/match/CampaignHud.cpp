// MatchUi's campaign group, the in-match display: score, level and its bar, the heal and shield
// buttons, the boss banner and the boss's bar, with the builders of their widgets. The result
// panels are in CampaignResultPanels.cpp, the new-item panel in NewItemPanel.cpp.
#include <algorithm>

#include "engine/core/World.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/motion/Tween.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/combat/HeathBar.h"
#include "game/combat/StickMan.h"
#include "game/match/Manager.h"
#include "game/match/MatchPanels.h"
#include "game/match/OufitController.h"
#include "game/match/PanelParts.h"
#include "game/services/BridgeController.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/Limits.h"
#include "game/presentation/MoveMobile.h"
#include "game/presentation/SoundAndAudioManager.h"
#include "game/match/TutorialHand.h"
#include "game/match/MatchUi.h"

namespace game {

using engine::Anchor;
using engine::Color;
using engine::GameObject;
using engine::PlayerPrefs;
using engine::Transform;
using GPV = GamePlayVariable;
using panel::Show;

namespace {

// ItemButton prints this number and SetItemButton compares the gold with it, so the price shown
// and the price tested stay the same.
constexpr int kItemPrice = 100; // what a heal or a shield costs once none is left

} // namespace

// --- builders ------------------------------------------------------------------------------------

namespace {

// An item button: its icon, its name, a round count badge at the corner and a price badge (a coin
// and the price) along the bottom.
engine::Button* ItemButton(Transform* bar, const char* name, float x, Color color,
                           void (*icon)(engine::UIImage*), engine::UIText*& label, engine::UIText*& count,
                           GameObject*& price) {
    // The caller's label, count and price pointers are filled through the reference parameters,
    // which is how MatchUi's fields come to point at the parts of each button.
    engine::Button* b = engine::Button::Create(bar, name, Anchor::BottomLeft, {x, 0}, {130, 120}, color);
    b->GetComponent<engine::UIImage>()->cornerRadius = 24;
    b->GetComponent<engine::UIImage>()->borderWidth = 3;
    b->GetComponent<engine::UIImage>()->borderColor = Color::Rgb(0xffffff, 0.85f);
    // SetItemButton looks this child up by the name "icon" to dim it; under another name it would
    // keep its full colour.
    icon(panel::Icon(b->transform(), "icon", Anchor::Top, {0, -8}, 46));
    label = panel::Label(b->transform(), "label", 21, Anchor::Top, {0, -54}, {126, 28});
    label->bold = true;

    // The name matters here too: SetItemButton hides the parent of the count text only when it is
    // called "countBadge".
    auto* badge = engine::UIImage::Create(b->transform(), "countBadge", Anchor::TopRight, {12, 12}, {42, 42},
                                          Color::Rgb(0xe0493b));
    badge->shape = engine::ImageShape::Ellipse;
    badge->borderWidth = 3;
    badge->borderColor = Color::Rgb(0xffffff);
    // The badge lies over the button's corner, so it must not take the taps meant for the button.
    badge->raycastTarget = false;
    count = panel::Label(badge->transform(), "count", 24, Anchor::Center, {0, 1}, {42, 36});
    count->bold = true;

    auto* pill = engine::UIImage::Create(b->transform(), "price", Anchor::Bottom, {0, 6}, {96, 30},
                                         Color::Rgb(0x142030, 0.85f));
    pill->cornerRadius = 15;
    pill->raycastTarget = false;
    panel::CoinIcon(panel::Icon(pill->transform(), "coin", Anchor::Left, {6, 0}, 24));
    auto* cost =
        panel::Label(pill->transform(), "Text", 21, Anchor::Right, {-8, 0}, {58, 28}, Color::Rgb(0xffd23f));
    cost->text = std::to_string(kItemPrice);
    cost->bold = true;
    price = pill->gameObject();
    return b;
}

} // namespace

// Packs the bar's anchored position into a Vec3 with z at zero, the form in which startPosItem
// keeps it.
engine::Vec3 MatchUi::ItemPlace(engine::Transform& bar) {
    engine::Vec2 at = bar.gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition();
    return {at.x, at.y, 0};
}

// Creates the campaign widgets once and leaves them hidden. EnterMatch shows the panel and the
// item bar, OnStartModeCampain fills them in, and the boss parts wait for OnBossStartAppear. The
// widgets are kept in fields that the other methods test for null before use.
void MatchUi::BuildModeCampainPanel() {
    engine::World& w = *world();
    modeCampainPanel = panel::Stretched(w, transform(), "modeCampainPanel");
    Transform* p = modeCampainPanel->transform();

    // The score: what it is, and the number counting up under it.
    auto* box = engine::UIImage::Create(p, "scoreBox", Anchor::TopLeft, {20, -28}, {230, 92},
                                        Color::Rgb(0x142030, 0.55f));
    box->cornerRadius = 22;
    box->raycastTarget = false;
    scoreLabelModeCampainPanel = panel::Label(box->transform(), "scoreLabel", 22, Anchor::Top, {0, -6},
                                              {210, 28}, Color::Rgb(0xdfe8f2));
    scoreLabelModeCampainPanel->bold = true;
    scoreTxtModeCampainPanel = panel::Label(box->transform(), "scoreTxt", 46, Anchor::Bottom, {0, 4},
                                            {210, 56}, Color::Rgb(0xffd23f));
    scoreTxtModeCampainPanel->bold = true;

    levelTxtModeCampainPanel = panel::Label(p, "levelTxt", 34, Anchor::Top, {0, -14}, {420, 46});
    levelTxtModeCampainPanel->bold = true;
    auto* frame = engine::UIImage::Create(p, "progressBar", Anchor::Top, {0, -66}, {440, 28},
                                          Color::Rgb(0x142030, 0.8f));
    frame->cornerRadius = 14;
    frame->borderWidth = 3;
    frame->borderColor = Color::Rgb(0xffffff, 0.9f);
    frame->raycastTarget = false;
    // The fill is 12 smaller than its frame both ways, which leaves a margin of 6 on each side.
    // The layout callback below keeps the same difference when the bar narrows.
    progressBarModeCampainPanel = engine::UIImage::Create(frame->transform(), "fill", Anchor::Center, {0, 0},
                                                          {428, 16}, Color::Rgb(0x6ee06e));
    progressBarModeCampainPanel->cornerRadius = 8;
    progressBarModeCampainPanel->raycastTarget = false;
    // The bar starts empty; from here on only fillAmount changes, while the size belongs to the
    // layout callback.
    progressBarModeCampainPanel->SetFill(engine::FillMethod::Horizontal, 0);

    // The boss banner: a red ribbon (its title part, shown while the boss enters) and the boss's
    // name under its health bar, which stays for the fight.
    animBoss = w.CreateObject("animBoss", p);
    animBoss->AddComponent<engine::RectTransform>()->Stretch();
    // The title has to be the first child of animBoss: OnBossStartAppear and OnBossEndAppear
    // switch it through GetChild(0). A child created before it would be switched in its place.
    GameObject* title = w.CreateObject("title", animBoss->transform());
    title->AddComponent<engine::RectTransform>()->Place(Anchor::Top, {0, -170}, {520, 110});
    auto* ribbon = engine::UIImage::Create(title->transform(), "ribbon", Anchor::Center, {0, 0}, {520, 110},
                                           Color::Rgb(0xc8302a, 0.95f));
    ribbon->cornerRadius = 20;
    ribbon->borderWidth = 5;
    ribbon->borderColor = Color::Rgb(0xffd23f);
    ribbon->raycastTarget = false;
    titleBossModeCampain = panel::Label(title->transform(), "Text", 72, Anchor::Center, {0, 2}, {500, 96});
    titleBossModeCampain->bold = true;
    // The plate hangs from animBoss and not from the title, so hiding the title leaves the boss's
    // name in view.
    auto* plate = engine::UIImage::Create(animBoss->transform(), "namePlate", Anchor::Top, {0, -102},
                                          {420, 42}, Color::Rgb(0x142030, 0.7f));
    plate->cornerRadius = 21;
    plate->raycastTarget = false;
    nameBoss = panel::Label(plate->transform(), "nameBoss", 28, Anchor::Center, {0, 1}, {410, 40},
                            Color::Rgb(0xffb347));
    nameBoss->bold = true;
    animBoss->SetActive(false);
    modeCampainPanel->SetActive(false);

    // The level's bar and the boss's name narrow in a canvas too narrow for them between the score
    // box and its mirror on the right.
    auto rect = [](engine::Component* c) { return c->GetComponent<engine::RectTransform>(); };
    // The transforms are fetched here and captured by value, because the callback runs on after
    // these local variables are gone.
    engine::RectTransform *frameRt = rect(frame), *fillRt = rect(progressBarModeCampainPanel),
                          *levelRt = rect(levelTxtModeCampainPanel), *plateRt = rect(plate), *nameRt = rect(nameBoss);
    CanvasShapeLayout::On(*modeCampainPanel, [=](engine::Vec2 canvas) {
        // Each side gives up the box's margin of 20, its width of 230 and a gap of 20. A canvas
        // 900 wide leaves 900 - 540 = 360, one of 1280 is held at 440 and one of 700 at 240.
        const float bar = std::clamp(canvas.x - 2 * (20 + 230 + 20), 240.0f, 440.0f);
        frameRt->SetSizeDelta({bar, 28});
        fillRt->SetSizeDelta({bar - 12, 16});
        levelRt->SetSizeDelta({bar - 20, 46});
        plateRt->SetSizeDelta({bar - 20, 42});
        nameRt->SetSizeDelta({bar - 30, 40});
    });

    // The item bar: heal and shield.
    GameObject* bar = w.CreateObject("item", transform());
    // The width of 290 holds two buttons of 130 with a gap of 30, which is why the shield button
    // starts at x = 160.
    bar->AddComponent<engine::RectTransform>()->Place(Anchor::Bottom, {0, 12}, {290, 132});
    item = bar->transform();
    // Kept as its anchored place: the bar stays at the bottom of a canvas of any height.
    startPosItem = ItemPlace(*item);
    healImgModeCampainPanel =
        ItemButton(item, "healBtn", 0, Color::Rgb(0x3fa34d), panel::HealIcon, healLabelModeCampainPanel,
                   healTxtModeCampainPanel, valueHealModeCampain);
    shieldImgModeCampainPanel =
        ItemButton(item, "shieldBtn", 160, Color::Rgb(0x3a86c8), panel::ShieldIcon,
                   shieldLabelModeCampainPanel, shieldTxtModeCampainPanel, valueShieldModeCampain);
    // The listeners hold this MatchUi by pointer and call its handlers, so it has to outlive any
    // click on the buttons.
    healImgModeCampainPanel->onClick.AddListener([this] { PressedHealBtnModeCampain(); });
    shieldImgModeCampainPanel->onClick.AddListener([this] { PressedShieldBtnModeCampain(); });
    bar->SetActive(false);

    // The boss's large bar hangs over the stage's top edge, under the level text.
    GameObject* boss = w.CreateObject("healthBarModeCampainPanel");
    // This bar is made without a parent, as an object of the world and not of the canvas, so its
    // position and the size of its fill are in world units.
    boss->transform()->SetPosition({0, 6.9f, 0});
    GameObject* fill = w.CreateObject("fill", boss->transform());
    // The field points at the fill, while the switch for the whole bar is its parent. Code that
    // shows or hides the bar has to go through parent(), as OnStartModeCampain does.
    healthBarModeCampainPanel = fill->AddComponent<BarFill>();
    healthBarModeCampainPanel->size = {14, 0.7f};
    healthBarModeCampainPanel->sortingOrder = 60;
    boss->SetActive(false);

    // Adds the component only if this object does not carry one yet, so a second build would not
    // double it.
    if (!gameObject()->GetComponent<MatchPanels>()) gameObject()->AddComponent<MatchPanels>();
}

// Creates the aiming hints, the two tay markers and the tutorial's hand under one root in the
// world. They all start hidden, and the fields let other code place and show them.
void MatchUi::BuildStageMarkers() {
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
        // Two points make one straight segment; the line sorts at 69, just under the rings at 70,
        // so the rings cover its ends.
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
    // Switched off before the component is added, so TutorialHand begins on an inactive object and
    // waits for OnStartModeCampain to show it.
    animTutorial->SetActive(false);
    animTutorial->AddComponent<TutorialHand>();
}

// --- boss identity -------------------------------------------------------------------------------

int MatchUi::BlackListEntry(int level) const {
    // Maps a level onto an index that runs round the range from startLv to endLv. With a range of
    // 5 to 9 the span is 5, so level 12 gives 7 % 5 = 2.
    GameController* gc = GameController::instance;
    int start = gc ? gc->startLv : 0, end = gc ? gc->endLv : 0;
    int span = end - start + 1;
    // An inverted range has no entries, and a span of zero would make the remainder below a
    // division by zero.
    if (span <= 0) return 0;
    int k = (level - start) % span;
    // The remainder of a negative number is not positive in C++, so a level under the start is
    // lifted back into range: with 5 to 9, level 3 gives -2 and then 3.
    return k < 0 ? k + span : k;
}

std::string MatchUi::BossName(int level) const {
    // The boss is named after the outfit it wears.
    if (Manager* m = Manager::instance) {
        // The id is used only if it lies inside the outfit list and its entry is set; otherwise
        // the plain name at the end is returned.
        int id = m->BossOutfitId(level);
        if (id >= 0 && id < static_cast<int>(m->outfitOfPlayers.size()) &&
            m->outfitOfPlayers[static_cast<size_t>(id)])
            return panel::OutfitName(id);
    }
    return "Boss";
}

// --- into and out of a match ---------------------------------------------------------------------

void MatchUi::EnterMatch(Mode mode) {
    GameController* gc = GameController::instance;
    Manager* m = Manager::instance;
    // Tested before anything is switched, so a missing controller or manager leaves the menu as it
    // was.
    if (!gc || !m) return;
    bool campaign = mode == Mode::Endless;
    ShowMenu(false);
    if (item) item->gameObject()->SetActive(true);
    Show(campaign ? modeCampainPanel : mode2PlayerPanel, true);
    if (campaign) {
        // The Manager sets up the match before the display is filled in, and both happen before
        // the state changes.
        m->OnStartGameModeCampain();
        OnStartModeCampain();
    } else {
        m->OnStartGameMode2Player();
        OnStartMode2Player();
    }
    // Set after the stage and the display are started, since code such as AutoPlayer::Update acts
    // only while the state is RunningGame.
    gc->stateGame = StateGame::RunningGame;
    panel::SetBackgroundPlayer(true);
}

void MatchUi::ReturnToMenu() {
    if (GameController* gc = GameController::instance) gc->stateGame = StateGame::StartGame;
    ShowMenu(true);
    if (item) item->gameObject()->SetActive(false);
    // Both panels are hidden because this method is not told which mode was being played; Show
    // accepts a null pointer from either.
    Show(modeCampainPanel, false);
    Show(mode2PlayerPanel, false);
}

// --- the campaign display ------------------------------------------------------------------------

void MatchUi::PressedModeCampainBtnMainPanel() {
    if (!GameController::instance || !Manager::instance) return;
    // One callable serves both ways in, through the bridge or directly, so the match starts by the
    // same steps with or without a BridgeController.
    auto start = [this] { EnterMatch(Mode::Endless); };
    if (BridgeController::instance)
        BridgeController::instance->ShowIntersitialAd(false, start); // answers at once
    else
        start();
}

// Puts the display back to the start of a level, undoing what the last match left: the result
// panels, the boss banner and bar, and the hidden level bar. It can run again for each match
// because it works from saved values and not from what is on the screen.
void MatchUi::OnStartModeCampain() {
    GameController* gc = GameController::instance;
    if (!gc) return;
    if (item) {
        item->gameObject()->SetActive(true);
        engine::Vec3 p = startPosItem;
        // The mirrored place is worked out from startPosItem and not from where the bar stands
        // now, so repeated starts do not flip it from side to side.
        if (gc->control != 0) p.x = -p.x;
        item->gameObject()->GetComponent<engine::RectTransform>()->SetAnchoredPosition({p.x, p.y});
    }
    Show(animBoss, false);
    Show(endLoseModeCampainPanel, false);
    Show(endWinModeCampainPanel, false);
    if (healthBarModeCampainPanel)
        healthBarModeCampainPanel->transform()->parent()->gameObject()->SetActive(false);
    SetLanguageTxtModeCampain();
    // The saved score is shown at once, without the count-up, and shownScore is set with it.
    SetScoreTxtModeCampain(PlayerPrefs::GetInt(GPV::curScore, 0));
    if (levelTxtModeCampainPanel) levelTxtModeCampainPanel->text = panel::LevelText(gc->level);
    if (progressBarModeCampainPanel) {
        // OnBossStartAppear hides this frame, so a match that follows a boss has to bring it back.
        progressBarModeCampainPanel->transform()->parent()->gameObject()->SetActive(true);
        progressBarModeCampainPanel->fillAmount = 0;
    }
    SetHealTxtModeCampain();
    SetShieldTxtModeCampain();
    if (gc->isPlayTutorial == 1) {
        Show(animTutorial, false);
        // Set only when the tutorial is over; while isPlayTutorial has another value the hand is
        // shown instead.
        gc->isSpawnSuperHintFire = 1;
    } else {
        Show(animTutorial, false); // shown afresh, so the hand starts its shot over
        Show(animTutorial, true);
    }
}

// Changes the text and shownScore only. The real score is in GameController, so the count-up can
// pass through values in between without touching it.
void MatchUi::SetScoreTxtModeCampain(int score) {
    shownScore = score;
    if (scoreTxtModeCampainPanel) scoreTxtModeCampainPanel->text = std::to_string(score);
}

void MatchUi::RunEffectScoreModeCampain(int coinAdd) {
    // The sequence runs on MatchUi and not on the fighter that was killed, so removing the fighter
    // does not cut the count short.
    StartSequence(EffectScoreModeCampainPanel(coinAdd));
}

engine::Sequence MatchUi::EffectScoreModeCampainPanel(int coinAdd) {
    GameController* gc = GameController::instance;
    if (!gc) co_return;
    int shown = gc->score;
    // The new total is stored and saved before the first wait. A second award that arrives during
    // the count therefore starts from the full score, and leaving early loses none of it.
    gc->score = AddScore(gc->score, coinAdd);
    coinAdd = gc->score - shown; // what was really added, for the count-up
    PlayerPrefs::SetInt(GPV::curScore, gc->score);
    // The record follows the score during the match, so it does not depend on how the match ends.
    if (gc->score > gc->bestScore) {
        gc->bestScore = gc->score;
        PlayerPrefs::SetInt(GPV::bestScore, gc->bestScore);
        SetBestScoreTxtMainPanel();
    }
    if (coinAdd > 9) {
        for (int i = 0; i < 10; ++i) {
            co_await engine::Wait(0.025f);
            // Nine equal steps and a last one that takes the remainder: 47 counts up by 4 nine
            // times, which makes 36, and then by 11. Ten steps of 47 / 10 would stop at 40.
            shown += i < 9 ? coinAdd / 10 : coinAdd - 9 * (coinAdd / 10);
            SetScoreTxtModeCampain(shown);
        }
    } else {
        // Up to 9 points are counted one by one, so 7 points take seven steps. If nothing was
        // added the loop does not run and the text stays.
        for (int i = 0; i < coinAdd; ++i) {
            co_await engine::Wait(0.025f);
            SetScoreTxtModeCampain(++shown);
        }
    }
}

void MatchUi::SetProgressBarLevel(float expEnough) {
    GameController* gc = GameController::instance;
    if (!gc || !progressBarModeCampainPanel) return;
    // Only one animation may drive the bar, so a running one is stopped first; a barAnim_ of zero
    // means that none runs.
    if (barAnim_) StopSequence(barAnim_);
    barAnim_ = 0;
    // The animation only ever raises the fill, so going back to no experience has to be done here
    // directly.
    if (gc->exp == 0) {
        progressBarModeCampainPanel->fillAmount = 0;
        return;
    }
    barAnim_ = StartSequence(SetAnimProgressBarLevel(expEnough));
}

engine::Sequence MatchUi::SetAnimProgressBarLevel(float expEnough) {
    // Checked again after every wait, since the controller or the bar may have gone meanwhile. An
    // expEnough of zero or less ends the loop before the division.
    while (GameController::instance && progressBarModeCampainPanel && expEnough > 0) {
        // Worked out at each step, so experience gained while the bar moves shifts the target of
        // the same animation.
        float target = static_cast<float>(GameController::instance->exp) / expEnough;
        float& fill = progressBarModeCampainPanel->fillAmount;
        if (fill >= target) break;
        // The last step is cut to land on the target: with 25 of 100 an empty bar goes to 0.1, 0.2
        // and 0.25, and the next pass breaks out.
        fill = std::min(fill + 0.1f, target);
        co_await engine::Wait(0.02f);
    }
    // Clears the id of the finished sequence, so that SetProgressBarLevel does not try to stop it
    // later.
    barAnim_ = 0;
}

namespace {

// Brings one item button in line with the stock and the gold held. The badge parameter is the
// price pill, while the round badge is reached through the parent of the count text.
void SetItemButton(int count, engine::UIText* txt, engine::Button* btn, GameObject* badge) {
    GameController* gc = GameController::instance;
    if (!gc) return;
    if (txt) {
        txt->text = count == 0 ? "" : std::to_string(count);
        // The round badge behind the count goes with it.
        Transform* round = txt->transform()->parent();
        // The name is checked so that a count text placed under some other widget does not hide
        // that widget when the stock is zero.
        if (round && round->gameObject()->name == "countBadge") round->gameObject()->SetActive(count != 0);
    }
    // One in stock is enough, and otherwise the gold must cover the price: with no stock, 100 gold
    // keeps the button on and 99 turns it off.
    bool usable = gc->gold >= kItemPrice || count != 0;
    if (btn) {
        btn->interactable = usable;
        if (auto* img = btn->GetComponent<engine::UIImage>()) img->color.a = usable ? 1.0f : 0.3f;
        // The icon dims with the button; its name and price stay readable.
        if (Transform* icon = btn->transform()->Find("icon"))
            if (auto* i = icon->gameObject()->GetComponent<engine::UIImage>())
                i->color.a = usable ? 1.0f : 0.5f;
    }
    // A stock of 2 hides the price, since the next use costs nothing. With none left the price
    // shows whether or not it can be paid, so a dimmed button still says what it costs.
    if (badge) badge->SetActive(usable ? count <= 0 : true);
}

} // namespace

// Reads the stock and the gold at the moment of the call, so it has to be called again after
// either changes for the button to be right.
void MatchUi::SetHealTxtModeCampain() {
    if (GameController* gc = GameController::instance)
        SetItemButton(gc->heal, healTxtModeCampainPanel, healImgModeCampainPanel, valueHealModeCampain);
}

void MatchUi::SetShieldTxtModeCampain() {
    if (GameController* gc = GameController::instance)
        SetItemButton(gc->shield, shieldTxtModeCampainPanel, shieldImgModeCampainPanel,
                      valueShieldModeCampain);
}

void MatchUi::PressedHealBtnModeCampain() {
    // The handler only passes the press on to player1; without a Manager or a player it does
    // nothing.
    if (Manager::instance && Manager::instance->player1) Manager::instance->player1->GetHealItem(false);
}

void MatchUi::PressedShieldBtnModeCampain() {
    // The player's shield is asked for with 5 and false, where BossController passes 1.5 and true
    // for its own.
    if (Manager::instance && Manager::instance->player1) Manager::instance->player1->GetShieldItem(5, false);
}

void MatchUi::OnBossStartAppear() {
    GameController* gc = GameController::instance;
    if (animBoss) {
        // The title may still be off from the last OnBossEndAppear, so it is switched on again
        // before the banner is shown.
        if (animBoss->transform()->childCount() > 0)
            animBoss->transform()->GetChild(0)->gameObject()->SetActive(true);
        animBoss->SetActive(true);
    }
    if (titleBossModeCampain) {
        // The ribbon lands with a punch.
        Transform* t = titleBossModeCampain->transform()->parent();
        // The scale is set first so that the tween has a way to go: it shrinks from 1.6 to 1 in
        // 0.3 seconds, and OutBack carries it slightly below 1 before it settles.
        t->SetLocalScale({1.6f, 1.6f, 1});
        engine::TweenScale(t, 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
    }
    panel::PlayOther(&SoundBank::blackList);
    if (nameBoss && gc) nameBoss->text = BossName(gc->level);
    // The level's bar gives way to the boss fight and stays hidden until OnStartModeCampain shows
    // its frame again.
    if (progressBarModeCampainPanel)
        progressBarModeCampainPanel->transform()->parent()->gameObject()->SetActive(false);
}

void MatchUi::OnBossEndAppear() {
    // Only the first child, the title, is hidden; animBoss itself stays active and keeps the name
    // plate up.
    if (animBoss && animBoss->transform()->childCount() > 0)
        animBoss->transform()->GetChild(0)->gameObject()->SetActive(false);
}

// Writes the texts anew at each campaign start, so a language changed since the last match takes
// effect here. The weapon panel's title also depends on isEquipBow as it stands at the call.
void MatchUi::SetLanguageTxtModeCampain() {
    auto set = [](engine::UIText* t, const std::string& s) {
        // Widgets that have not been built are passed over, so the order in which the panels are
        // made does not matter here.
        if (t) t->text = s;
    };
    set(scoreLabelModeCampainPanel, panel::Extra("scoreLabel"));
    set(healLabelModeCampainPanel, ToUpperText(panel::Extra("healLabel")));
    set(shieldLabelModeCampainPanel, ToUpperText(panel::Extra("shieldLabel")));
    set(titleBossModeCampain, ToUpperText(panel::Extra("bossTitle")));
    set(titleEndLoseGameModeCampain, panel::Extra("lose"));
    set(titleEndWinGameModeCampain, panel::Extra("levelComplete"));
    set(flawlessTxtEndWinGameModeCampain, panel::Extra("flawless"));
    set(nextBossLabelEndWinGameModeCampain, panel::Extra("nextBoss"));
    set(scoreLabelEndWinGameModeCampain, panel::Extra("scoreLabel"));
    set(titleGetNewWeaponPanel, panel::Extra(isEquipBow ? "newBow" : "newOutfit"));
    // Texts found by their place: the win panel's share button and the revive offer's line.
    auto at = [](GameObject* root, const char* path) -> engine::UIText* {
        // A missing panel or a path that no longer matches gives null, which set ignores. Renaming
        // a child on the path would therefore leave its text untranslated without an error.
        Transform* t = root ? root->transform()->Find(path) : nullptr;
        return t ? t->gameObject()->GetComponent<engine::UIText>() : nullptr;
    };
    set(at(endWinModeCampainPanel, "card/shareBtn/Text"), panel::Words().share);
    set(at(revivePanel, "card/videoTxt"), panel::Extra("reviveVideo"));
}

} // namespace game
