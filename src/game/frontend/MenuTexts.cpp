// The interface's fixed texts: LanguageManager's widget references wired to the widgets the panels
// built, and the texts that the language table's records do not cover (the game's own texts,
// under "extra"), filled again after every language change.
#include "engine/core/World.h"
#include "game/match/Manager.h"
#include "game/presentation/GoldChange.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/MenuWidgets.h"
#include "game/frontend/UIManager.h"
#include "game/progression/BowStorePanel.h"
#include "game/progression/OutfitStorePanel.h"

namespace game {

using engine::GameObject;
using engine::Transform;
using engine::UIText;

namespace {

// The path gives child names from the root down, parted by slashes. The result is null when the
// root is missing, the path finds nothing or the object there has no UIText, so callers can pass
// panels that may not exist.
UIText* TextAt(GameObject* root, const char* path) {
    if (!root) return nullptr;
    Transform* t = root->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<UIText>() : nullptr;
}

// A missing widget is passed over silently. If a panel's child is renamed, its path here has to
// change too, or the label just stops being filled.
void Set(UIText* t, const std::string& s) {
    if (t) t->text = s;
}

const std::string& Extra(const char* key) { return LanguageManager::ExtraText(key); }

} // namespace

// The paths are looked up once, among the widgets that exist at that moment, so the panels must be
// built before this runs. A text that is not found is stored as null.
void UIManager::WireLanguage() {
    LanguageManager* lm = LanguageManager::instance;
    if (!lm) return;
    // Captures nothing and looks the menu up when called, so the callback holds no pointer to a
    // UIManager that may be gone by then.
    lm->openVipAccess = [] {
        if (UIManager::instance) UIManager::instance->PressedVipAccessBtnMainPanel();
    };
    lm->modeCampain = TextAt(mainPanel, "modeCampainBtn/Text");
    lm->mode2Player = TextAt(mainPanel, "mode2PlayerBtn/Text");
    lm->vipMain = TextAt(mainPanel, "vipAccessBtn/Text");
    lm->bowStoreMain = TextAt(mainPanel, "bowStoreBtn/Text");
    lm->outfitMain = TextAt(mainPanel, "outfitBtn/Text");
    lm->blackListMain = TextAt(mainPanel, "blackListBtn/Text");
    lm->coinStoreMain = TextAt(mainPanel, "coinStoreBtn/Text");
    // The three stores keep their heading at the same path. A store whose panel is still null here
    // gives a null reference rather than a crash.
    lm->bowStoreBowStorePanel = TextAt(bowStorePanel, "card/titleTxt");
    lm->outfitOutFitPanel = TextAt(outfitPanel, "card/titleTxt");
    lm->coinStorePanel = TextAt(coinStorePanel, "card/titleTxt");
    // The campaign's result panels and the revive offer.
    lm->nextLevel = TextAt(endWinModeCampainPanel, "card/nextBtn/Text");
    lm->menuEndWin = TextAt(endWinModeCampainPanel, "card/homeBtn/Text");
    lm->replayEndLose = TextAt(endLoseModeCampainPanel, "card/restartBtn/Text");
    lm->menuEndLose = TextAt(endLoseModeCampainPanel, "card/homeBtn/Text");
    lm->continueTitle = TextAt(revivePanel, "card/title");
    lm->continueBtn = TextAt(revivePanel, "card/reviveBtn/Text");
    lm->noThankBtn = TextAt(revivePanel, "card/noThankBtn/Text");
    // The two-player result.
    lm->player1EndPvP = TextAt(endgamePvPPanel, "card/player1EndPvP");
    lm->player2EndPvP = TextAt(endgamePvPPanel, "card/player2EndPvP");
    lm->headShot1EndPvP = TextAt(endgamePvPPanel, "card/headShotLabel1");
    lm->headShot2EndPvP = TextAt(endgamePvPPanel, "card/headShotLabel2");
    lm->score1EndPvP = TextAt(endgamePvPPanel, "card/scoreLabel1");
    lm->score2EndPvP = TextAt(endgamePvPPanel, "card/scoreLabel2");
    lm->replayEndPvP = TextAt(endgamePvPPanel, "card/replayBtn/Text");
    lm->menuEndPvp = TextAt(endgamePvPPanel, "card/homeBtn/Text");
    lm->shareEndPvp = TextAt(endgamePvPPanel, "card/shareBtn/Text");

    // The two-player button joins the menu's look: below the campaign button, pressed like it.
    if (Transform* t = mainPanel ? mainPanel->transform()->Find("mode2PlayerBtn") : nullptr) {
        if (auto* rt = t->gameObject()->GetComponent<engine::RectTransform>()) {
            // Moves and sizes the button in place; its press handler stays as it was wired.
            rt->SetAnchoredPosition({0, -170});
            rt->SetSize({320, 86});
        }
        // The look needs the Button component, while the position above needs only the
        // RectTransform, so each is tested by itself.
        if (auto* b = t->gameObject()->GetComponent<engine::Button>()) {
            b->GetComponent<engine::UIImage>()->cornerRadius = 26;
            b->GetComponent<engine::UIImage>()->borderWidth = 3;
            b->GetComponent<engine::UIImage>()->borderColor = engine::Color(1, 1, 1, 0.35f);
            menu::AddPressLook(b, false);
        }
        if (UIText* label = TextAt(mainPanel, "mode2PlayerBtn/Text")) {
            label->bold = true;
            label->outline = 2;
        }
    }
}

// Runs more than once: besides language changes, Update calls it when the first finger on a touch
// screen is seen. Everything here must therefore be safe to repeat, which plain assignment of
// texts is.
void UIManager::SetMenuTexts() {
    LanguageManager* lm = LanguageManager::instance;
    if (!lm) return;
    SetGiftTexts();
    const ContentLanguage& c = lm->Content();
    // The stores are asked for their texts only if they exist. A store built after this call has
    // missed it and needs its texts set separately.
    if (bowStore) bowStore->SetTexts();
    // Words the campaign and two-player panels compose their texts with.
    levelWord = c.level;
    playerWord = c.player;
    winWord = c.win;
    drawWord = c.draw;
    headShotWord = c.headShot;
    scoreWord = c.score;

    // The main panel's tiles that the table does not name.
    Set(TextAt(mainPanel, "missionBtn/Text"), Extra("missions"));
    Set(TextAt(mainPanel, "giftBtn/Text"), Extra("freeGift"));
    if (outfitStore) outfitStore->SetLanguageTexts();
    rewards.SetTexts();
    // Besides the texts, this hands the settings' access entry to the access panel, so it matters
    // even when the language has not changed.
    SetRewardTexts();
    // Settings' links and the rate request.
    Set(TextAt(settingPanel, "card/termsBtn/Text"), Extra("terms"));
    Set(TextAt(settingPanel, "card/privacyBtn/Text"), Extra("privacy"));
    Set(TextAt(ratePanel, "card/titleTxt"), Extra("rateTitle"));
    Set(TextAt(ratePanel, "card/bodyTxt"), Extra("rateBody"));
    Set(TextAt(ratePanel, "card/rateNowBtn/Text"), Extra("rateNow"));
    Set(TextAt(ratePanel, "card/laterBtn/Text"), Extra("later"));
    // The test is needed because the panel is read through goldChange before TextAt can check
    // anything.
    if (goldChange) Set(TextAt(goldChange->EffectGoldGiftPanel, "box/titleTxt"), Extra("goldAwardTitle"));
    // The tutorials.
    if (tutorialCaption) tutorialCaption->text = Extra("tutorialCaption");
    // The tutorial items belong to the match's Manager, not to the menu, so they are skipped while
    // there is none.
    if (Manager* m = Manager::instance) {
        Set(TextAt(m->tutorialItem1, "Text"), Extra("tutorialItem1"));
        // A mouse presses the button; a finger on a touch screen taps it.
        Set(TextAt(m->tutorialItem2, "Text"), Extra(touchScreenSeen ? "tutorialItem2Touch" : "tutorialItem2"));
    }
    // The campaign display and its panels.
    Set(TextAt(item ? item->gameObject() : nullptr, "healBtn/label"), Extra("heal"));
    // TextAt takes an object and item is a component, so it is turned into its object first, with
    // null passed on when there is no item.
    Set(TextAt(item ? item->gameObject() : nullptr, "shieldBtn/label"), Extra("shield"));
    Set(TextAt(animBoss, "title"), Extra("boss"));
    Set(TextAt(endLoseModeCampainPanel, "card/title"), Extra("lose"));
    Set(TextAt(endWinModeCampainPanel, "card/title"), Extra("levelComplete"));
    Set(TextAt(endWinModeCampainPanel, "card/fxWin"), Extra("flawless"));
    // This word comes from the language table's record, unlike its neighbours, which come from the
    // extra texts.
    Set(TextAt(mode2PlayerPanel, "backBtn/Text"), c.menu);
    // Both are tested because the loop reads each one's object. Each score has a child named who,
    // which gets the player word and a number: if the word is Player, the two read Player 1 and
    // Player 2.
    if (scorePlayer1TxtMode2Player && scorePlayer2TxtMode2Player)
        for (UIText* t : {scorePlayer1TxtMode2Player, scorePlayer2TxtMode2Player})
            if (UIText* who = TextAt(t->gameObject(), "who"))
                who->text = c.player + (t == scorePlayer1TxtMode2Player ? " 1" : " 2");
}

} // namespace game
