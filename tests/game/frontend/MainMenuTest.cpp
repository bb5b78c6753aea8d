// The main menu in the real game scene: start-up texts from the saved values, where the buttons
// lead, the settings' switches and language cycle, the social pages' one-time reward, the rate
// request, the progress fills and the press look of buttons.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "game/presentation/GoldChange.h"
#include "game/services/PromoImage.h"
#include "game/content/GameContent.h"
#include "game/match/MatchFixture.h"
#include "game/progression/UpgradeManager.h"
#include "game/progression/BowStorePanel.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/SoundAndAudioManager.h"

using namespace game;
using GPV = GamePlayVariable;

namespace {

// Asks about the whole chain of parents, so a panel that is switched on under a hidden parent does
// not count as shown. A null object counts as hidden.
bool Shown(engine::GameObject* o) { return o && o->activeInHierarchy(); }

// Runs the tests against the real game scene. Saved values that the start-up should see are set
// before Boot(); values set afterwards need a call such as OnHome() to reach the screen.
class MainMenu : public matchtest::MatchTest {
  protected:
    void TearDown() override {
        // Input is static and outlives the world, so a finger still down at the end of one test
        // would otherwise be held in the next.
        engine::Input::Reset();
        MatchTest::TearDown();
    }
    static std::string TextAt(const char* path) {
        engine::GameObject* o = engine::World::current()->Find(path);
        auto* t = o ? o->GetComponent<engine::UIText>() : nullptr;
        return t ? t->text : "<none>";
    }
    // A press and release on a widget, through the touches as a finger gives them.
    void Tap(engine::GameObject* o) {
        // This returns from Tap only; the calling test goes on, so it must check the outcome of
        // the tap itself.
        ASSERT_TRUE(o);
        auto* rt = o->GetComponent<engine::RectTransform>();
        // Brings the layout up to date before the rectangle is read, since the widget's panel may
        // have opened just now.
        rt->canvas()->Refresh();
        engine::Rect r = rt->ScreenRect();
        engine::Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
        engine::Input::PressDown(0, c);
        // The press gets a frame of its own before the release. Set together, they would not be
        // seen as a finger going down and then up.
        TouchFrames(1);
        engine::Input::Release(0, c);
        TouchFrames(2);
    }
    void TouchFrames(int n) {
        for (int i = 0; i < n; ++i) {
            // Input is stepped before the world in each frame, so the world sees the touches set
            // since the last frame.
            engine::Input::BeginFrame();
            world->Frame(matchtest::kFrame);
        }
    }
};

// All three values are saved before Boot(), so this proves that the texts are filled at start-up,
// without a visit to another panel.
TEST_F(MainMenu, TheFirstFrameShowsTheSavedLevelGoldAndBest) {
    engine::PlayerPrefs::SetInt(GPV::level, 7);
    engine::PlayerPrefs::SetInt(GPV::gold, 500);
    engine::PlayerPrefs::SetInt(GPV::bestScore, 321);
    Boot();
    EXPECT_EQ(UI().levelTxtMainPanel->text, "Level 7");
    EXPECT_EQ(UI().goldTxtMainPanel->text, "500");
    EXPECT_EQ(UI().bestScoreTxtMainPanel->text, "Best: 321");
    EXPECT_TRUE(UI().startedUp);
}

TEST_F(MainMenu, EveryButtonLeadsToItsPanelAndBackHome) {
    Boot();
    // The video chests and the starter pack open over the main panel; the others in its place. The
    // timed gift opens no panel of its own (tests/game/progression/TimedGiftTest.cpp).
    struct Case {
        const char* button;
        // A pointer to a member, because the table is written without a UIManager at hand and is
        // applied to the live one in the loop.
        engine::GameObject* UIManager::*panel;
        const char* title;
        bool hidesMenu;
    } cases[] = {
        {"UIManager/mainPanel/bowStoreBtn", &UIManager::bowStorePanel, "Bow Store", true},
        {"UIManager/mainPanel/outfitBtn", &UIManager::outfitPanel, "Outfits", true},
        {"UIManager/mainPanel/blackListBtn", &UIManager::blackListPanel, "Black List", true},
        {"UIManager/mainPanel/coinStoreBtn", &UIManager::coinStorePanel, "Coin Store", true},
        {"UIManager/mainPanel/missionBtn", &UIManager::missionPanel, "Missions", true},
        {"UIManager/mainPanel/vipAccessBtn", &UIManager::vipAccessPanel, "Expert Pack", true},
        {"UIManager/mainPanel/watchAdsBonusIcon", &UIManager::watchAdsBonusPanel, "Video Chests", false},
        {"UIManager/mainPanel/iconStarterPack", &UIManager::starterPackPanel, "Starter Pack", false},
        {"UIManager/mainPanel/settingBtn", &UIManager::settingPanel, "Settings", true},
    };
    for (const Case& c : cases) {
        Tap(world->Find(c.button));
        // Picks this case's panel out of the running UIManager.
        engine::GameObject* panel = UI().*c.panel;
        ASSERT_TRUE(Shown(panel)) << c.button;
        // Panels that replace the menu must hide it, and the two that open over it must leave it
        // showing.
        EXPECT_EQ(Shown(UI().mainPanel), !c.hidesMenu) << c.button;
        engine::Transform* title = panel->transform()->Find("card/titleTxt");
        // The settings panel names its title differently from the others.
        if (!title) title = panel->transform()->Find("card/settingTxt");
        ASSERT_TRUE(title) << c.button;
        EXPECT_EQ(title->gameObject()->GetComponent<engine::UIText>()->text, c.title);
        engine::Transform* back = panel->transform()->Find("card/backBtn");
        Tap(back->gameObject());
        EXPECT_FALSE(Shown(panel)) << c.button;
        EXPECT_TRUE(Shown(UI().mainPanel)) << c.button;
        // Both buttons are back at their size for the next press.
        EXPECT_FLOAT_EQ(world->Find(c.button)->transform()->localScale().x, 1.0f) << c.button;
        EXPECT_FLOAT_EQ(back->localScale().x, 1.0f) << c.button;
    }
    // The campaign button starts a match.
    Tap(world->Find("UIManager/mainPanel/modeCampainBtn"));
    // Tried last because it leaves the menu for a running match, where the other buttons could no
    // longer be reached.
    EXPECT_EQ(GC().stateGame, StateGame::RunningGame);
    EXPECT_TRUE(Shown(UI().modeCampainPanel));
}

TEST_F(MainMenu, AnOutsideCallOpensTheAccessTierPanelOnlyWhenAsked) {
    Boot();
    // Called with false first, while the panel is closed, to show that filling the text alone does
    // not open it.
    LanguageManager::instance->SetVipText(false);
    EXPECT_FALSE(Shown(UI().vipAccessPanel));
    LanguageManager::instance->SetVipText(true);
    EXPECT_TRUE(Shown(UI().vipAccessPanel));
    EXPECT_FALSE(Shown(UI().mainPanel));
    // The next filling of the texts offers the other start-for-free text.
    EXPECT_TRUE(LanguageManager::instance->vipPanel);
}

// Four languages, numbered 0 to 3, in a ring: left from 0 gives 3 and right from 3 gives 0. After
// each press the saved value and texts from several panels must all have followed.
TEST_F(MainMenu, ALanguageArrowWrapsSavesAndRenamesEveryText) {
    Boot();
    struct Case {
        int from;
        bool left;
        int to;
        const char* code;
        // Null where no fixed wording is checked; those cases compare with the language table
        // alone.
        const char* campaign;
    } cases[] = {{0, true, 3, "CHN", "闯关模式"},
                 {3, false, 0, "ENG", "Campaign"},
                 {0, false, 1, "RUS", nullptr},
                 {2, true, 1, "RUS", nullptr},
                 {1, false, 2, "GER", nullptr}};
    for (const Case& c : cases) {
        // Set directly, without refilling any text, so the new texts can come only from the press
        // that follows.
        GC().language = c.from;
        UI().PressedLanguageBtnSettingPanel(c.left);
        EXPECT_EQ(GC().language, c.to);
        // The default of -1 is no language, so a value that was never saved cannot pass for a
        // saved one.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(GPV::language, -1), c.to);
        EXPECT_EQ(UI().languageTxtSettingPanel->text, c.code);
        // Fetched after the press, so it is the table of the language just chosen.
        const ContentLanguage& lang = LanguageManager::instance->Content();
        EXPECT_EQ(TextAt("UIManager/mainPanel/modeCampainBtn/Text"), lang.modeCampain);
        if (c.campaign) {
            EXPECT_EQ(lang.modeCampain, c.campaign);
        }
        // Texts of the table, of the extra texts and of composed texts, all at once.
        EXPECT_EQ(TextAt("UIManager/settingPanel/card/settingTxt"), lang.setting);
        EXPECT_EQ(TextAt("UIManager/settingPanel/card/termsBtn/Text"), LanguageManager::ExtraText("terms"));
        EXPECT_EQ(UI().controlTxtSettingPanel->text, GC().control ? lang.right : lang.left);
        EXPECT_EQ(UI().levelTxtMainPanel->text, LanguageManager::ExtraText("levelPrefix") + "1");
        // A composed text: the table's word for a player with the number joined on. It would keep
        // the old language if only whole texts were refilled.
        EXPECT_EQ(TextAt("UIManager/endgamePvPPanel/card/player2EndPvP"), lang.player + " 2");
        EXPECT_EQ(TextAt("UIManager/item/healBtn/label"), LanguageManager::ExtraText("heal"));
        EXPECT_EQ(TextAt("UIManager/ratePanel/card/laterBtn/Text"), LanguageManager::ExtraText("later"));
    }
}

TEST_F(MainMenu, SwitchesFlipTheirFacesAndSaveAtOnce) {
    Boot();
    ASSERT_EQ(GC().sound, 1);
    UI().PressedSoundBtnSettingPanel();
    // Read back from the saved values straight after the press, with no frame in between, so
    // saving may not wait for the panel to close.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GPV::sound, -1), 0);
    UI().settingPanel->SetActive(true);
    // Element 0 is the face for "on" and element 1 the face for "off"; exactly one of the two may
    // be active.
    EXPECT_FALSE(UI().soundSettingPanel[0]->activeSelf());
    EXPECT_TRUE(UI().soundSettingPanel[1]->activeSelf());
    UI().PressedMusicBtnSettingPanel();
    EXPECT_EQ(GC().music, 0);
    // The music switch is saved under the key `audio`, although the field in the game controller
    // is called `music`.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GPV::audio, -1), 0);
    EXPECT_TRUE(UI().musicSettingPanel[1]->activeSelf());
    // A second press must bring the first face back, so the switch is tried in both directions.
    UI().PressedMusicBtnSettingPanel();
    EXPECT_TRUE(UI().musicSettingPanel[0]->activeSelf());
    EXPECT_FALSE(UI().musicSettingPanel[1]->activeSelf());

    // The pointers are kept from before the press, because changing the control side swaps which
    // text each player's score is written to.
    engine::UIText* p1 = UI().scorePlayer1TxtMode2Player;
    engine::UIText* p2 = UI().scorePlayer2TxtMode2Player;
    UI().PressedControlBtnSettingPanel();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GPV::control, -1), 1);
    EXPECT_EQ(UI().controlTxtSettingPanel->text, "Right");
    // Player 1 now writes to what was player 2's text. The second press below must undo this
    // exactly, or the scores would stay crossed.
    EXPECT_EQ(UI().scorePlayer1TxtMode2Player, p2);
    UI().PressedControlBtnSettingPanel();
    EXPECT_EQ(UI().controlTxtSettingPanel->text, "Left");
    EXPECT_EQ(UI().scorePlayer1TxtMode2Player, p1);
    EXPECT_EQ(UI().scorePlayer2TxtMode2Player, p2);
}

TEST_F(MainMenu, EachSocialPagePaysOnceThroughTheAwardPanel) {
    Boot();
    // Amounts are checked against the gold held at the start, so the test does not depend on what
    // a fresh save gives.
    const int gold0 = GC().gold;
    UI().PressedFBBtnSettingPanel();
    EXPECT_TRUE(Shown(UI().goldChange->EffectGoldGiftPanel));
    EXPECT_EQ(UI().goldChange->goldAddEffectGoldGift->text, "+100");
    EXPECT_EQ(GC().gold, gold0); // nothing until the panel has opened
    // Two seconds of game time are enough for the award panel to open, pay and close by itself.
    Seconds(2);
    EXPECT_FALSE(Shown(UI().goldChange->EffectGoldGiftPanel));
    EXPECT_EQ(GC().gold, gold0 + 100);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GPV::gold, -1), gold0 + 100);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GPV::isShareFb, 0), 1);
    // Counts rewarded pages and not presses: the second visit to the same page below leaves it at
    // 1, and the other page brings it to 2.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GPV::countShareGame, 0), 1);
    EXPECT_EQ(UI().fbTxtSettingPanel->text, "Visit us");
    EXPECT_FALSE(UI().fbImgSettingPanel->activeSelf());
    // Paying for one page must leave the other page's label and reward picture as they were.
    EXPECT_EQ(UI().insTxtSettingPanel->text, "Instagram");
    EXPECT_TRUE(UI().insImgSettingPanel->activeSelf());

    UI().PressedFBBtnSettingPanel(); // a second visit pays nothing
    EXPECT_FALSE(Shown(UI().goldChange->EffectGoldGiftPanel));
    // Waits as long as a real award takes, so a late payment would be caught too.
    Seconds(2);
    EXPECT_EQ(GC().gold, gold0 + 100);
    UI().PressedInsBtnSettingPanel(); // the other page is its own
    Seconds(2);
    EXPECT_EQ(GC().gold, gold0 + 200);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GPV::countShareGame, 0), 2);
    EXPECT_EQ(UI().insTxtSettingPanel->text, "Visit us");
}

// The request opens when countPlay is exactly 5, the player has not rated, and it has not been
// shown since launch. The first four cases each break one of these: 4 is too early, 6 is too late.
TEST_F(MainMenu, TheRateRequestComesAtTheFifthMatchOncePerLaunch) {
    Boot();
    struct Case {
        int countPlay, isRate;
        bool shownBefore, opens;
    } cases[] = {{4, 0, false, false},
                 {5, 1, false, false},
                 {6, 0, false, false},
                 {5, 0, true, false},
                 {5, 0, false, true}};
    for (const Case& c : cases) {
        // Closed before each case, so a panel left open earlier cannot be taken for one opened
        // now.
        UI().ratePanel->SetActive(false);
        GC().countPlay = c.countPlay;
        GC().isShowRatePanel = c.shownBefore;
        engine::PlayerPrefs::SetInt(GPV::isRate, c.isRate);
        UI().OpenRatePanel();
        EXPECT_EQ(Shown(UI().ratePanel), c.opens) << c.countPlay << " " << c.isRate;
    }
    // The opening case stands last in the table, so the panel is still up here for the two buttons
    // to close.
    EXPECT_TRUE(GC().isShowRatePanel);
    UI().PressedLaterNowRatePanel();
    EXPECT_FALSE(Shown(UI().ratePanel));
    UI().ratePanel->SetActive(true);
    UI().PressedRateNowRatePanel();
    EXPECT_FALSE(Shown(UI().ratePanel));
    // Rating is remembered in the saved values. Putting it off does not set this, and only closes
    // the panel.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GPV::isRate, 0), 1);
    // A match that starts under it (the demo plays on by itself) closes it.
    UI().ratePanel->SetActive(true);
    // The call starts the match, and the frame after it gives the panel its chance to notice and
    // close.
    UI().PressedModeCampainBtnMainPanel();
    Frames(1);
    EXPECT_FALSE(Shown(UI().ratePanel));
}

TEST_F(MainMenu, FillsCountWhatIsHeld) {
    Boot();
    // A fresh save: bow 0 and the two Christmas bows, no outfits, no tiers.
    EXPECT_FLOAT_EQ(UI().progressBowStoreMainPanel->fillAmount, 3.0f / 35);
    // One outfit of the 20 counts from the start, although none has been unlocked.
    EXPECT_FLOAT_EQ(UI().progressOutfitMainPanel->fillAmount, 1.0f / 20);
    // The list drawn at start-up begins at the level: nothing beaten yet.
    EXPECT_EQ(UI().bowBlackLists.size(), 3u);
    EXPECT_FLOAT_EQ(UI().progressBlackListMainPanel->fillAmount, 0.0f);
    UI().bowBlackLists = {3, 7, 11, 20}; // a drawn black list
    struct Case {
        int start, end, level;
        float fill;
    } cases[] = {{10, 19, 10, 0.0f}, {10, 19, 19, 9.0f / 10}, {1, 4, 3, 2.0f / 4}};
    // The fill is the levels passed in the list over its length, (level - start) / (end - start +
    // 1). For 10 to 19 at level 19 that is 9/10, and for 1 to 4 at level 3 it is 2/4, so the bar
    // is not yet full while the last level is still to be beaten.
    for (const Case& c : cases) {
        GC().startLv = c.start;
        GC().endLv = c.end;
        GC().level = c.level;
        // OnHome() works the fills out again from the values just set.
        UI().OnHome();
        EXPECT_FLOAT_EQ(UI().progressBlackListMainPanel->fillAmount, c.fill) << c.level;
    }
    // Store bows held, the tier and the starter pack each count once.
    game::UpgradeManager::instance->bowPiece.assign(35, 0);
    // Bow 2 gets two pieces but counts once, so ids 0, 1, 2, 32 and 33 make five bows. The tier
    // and the starter pack bring the total to seven of 35.
    for (int id : {0, 1, 2, 2, 32, 33}) ++game::UpgradeManager::instance->bowPiece[static_cast<size_t>(id)];
    GC().isVipAccess = 1;
    engine::PlayerPrefs::SetInt(GPV::isStarterPack, 1);
    UI().outfitUnlockeds = {1, 4};
    UI().OnHome();
    EXPECT_FLOAT_EQ(UI().progressBowStoreMainPanel->fillAmount, (3.0f + 1 + 1 + 2) / 35);
    // The two unlocked outfits, the one that already counts on a fresh save, and one more from the
    // grants above: four of 20.
    EXPECT_FLOAT_EQ(UI().progressOutfitMainPanel->fillAmount, (2.0f + 1 + 1) / 20);
}

// The cases sit on both sides of each limit: at level 0, 3 pieces are too few and 4 are enough; at
// level 1 the limit lies between 6 and 7. At level 6 even 40 pieces bring no badge.
TEST_F(MainMenu, TheBowBadgeShowsWhenSparePiecesPayTheNextLevel) {
    Boot();
    struct Case {
        int pieces, level;
        bool badge;
    } cases[] = {{3, 0, false}, {4, 0, true}, {6, 1, false}, {7, 1, true}, {40, 6, false}};
    for (const Case& c : cases) {
        // All 35 bows are emptied each time, so bow 5 alone can raise the badge.
        game::UpgradeManager::instance->bowPiece.assign(35, 0);
        game::UpgradeManager::instance->bowPiece[5] = c.pieces;
        game::UpgradeManager::instance->bowLevel.assign(35, 0);
        game::UpgradeManager::instance->bowLevel[5] = c.level;
        UI().OnHome();
        EXPECT_EQ(Shown(UI().noticeBowStore), c.badge) << c.pieces << " at " << c.level;
    }
}

TEST_F(MainMenu, APressedButtonScalesDimsAndClicks) {
    Boot();
    engine::GameObject* btn = world->Find("UIManager/mainPanel/bowStoreBtn");
    auto* rt = btn->GetComponent<engine::RectTransform>();
    rt->canvas()->Refresh();
    engine::Rect r = rt->ScreenRect();
    engine::Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
    engine::Input::PressDown(0, c);
    // One frame with the finger down is enough for the whole press look to appear; it does not
    // fade in.
    TouchFrames(1);
    EXPECT_FLOAT_EQ(btn->transform()->localScale().x, 0.9f);
    // A red part below 1 shows that the picture was dimmed.
    EXPECT_LT(btn->GetComponent<engine::UIImage>()->tint().r, 1.0f);
    // The finger comes up 400 pixels to the side, outside the button. The look must go back to
    // normal all the same.
    engine::Input::Release(0, {c.x + 400, c.y}); // let go elsewhere: no click
    TouchFrames(2);
    EXPECT_FLOAT_EQ(btn->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(btn->GetComponent<engine::UIImage>()->tint().r, 1.0f);
    // Opening the bow store would have hidden the main panel, so its being up proves that no click
    // happened.
    EXPECT_TRUE(Shown(UI().mainPanel));
}

TEST_F(MainMenu, EveryButtonSaysWhatItDoesInEveryLanguage) {
    Boot();
    std::vector<engine::Button*> buttons;
    // `true` takes in the buttons of closed panels as well, which is nearly all of them at this
    // point.
    world->Find("UIManager")->GetComponentsInChildren(buttons, true);
    // Keeps the loops below from passing on an empty or cut-off list of buttons.
    ASSERT_GT(buttons.size(), 40u);
    for (int language = 0; language < 4; ++language) {
        // Starts from the language before the wanted one, since the right arrow moves on by one: 3
        // leads to 0, and 1 leads to 2. Going through the arrow refills the texts, which setting
        // the number alone would not do.
        GC().language = language == 0 ? 3 : language - 1;
        UI().PressedLanguageBtnSettingPanel(false); // to `language`, refilling every text
        ASSERT_EQ(GC().language, language);
        for (engine::Button* b : buttons) {
            // A word on it, or a picture that says it (an icon, a switch's faces). A store slot's
            // key (the keyboard's way to it, drawing nothing) says it through the slot it covers.
            engine::GameObject* says = b->gameObject();
            // Both conditions are needed: a button that merely has this name but draws its own
            // look must still speak for itself.
            if (says->name == "key" && b->transition == engine::ButtonTransition::None)
                says = b->transform()->parent()->gameObject();
            std::vector<engine::UIText*> texts;
            says->GetComponentsInChildren(texts, true);
            bool word = false;
            // One text that is not empty is enough, so a button may also carry texts that are
            // blank for now.
            for (engine::UIText* t : texts) word = word || !t->text.empty();
            std::vector<engine::UIImage*> images;
            says->GetComponentsInChildren(images, true);
            bool picture = false;
            // The button's own image is left out because it is only the background. A child image
            // counts only when it is drawn from shapes, so a plain coloured box does not pass as
            // an icon.
            for (engine::UIImage* i : images)
                picture = picture || (i->gameObject() != says && i->shape == engine::ImageShape::Shapes);
            // The promotion's buttons are its downloaded picture (shown only once there is one).
            std::vector<PromoImage*> promo;
            // Looked for under the button itself and not under `says`, which may by now be the
            // store slot around it.
            b->gameObject()->GetComponentsInChildren(promo, true);
            picture = picture || !promo.empty();
            EXPECT_TRUE(word || picture) << b->gameObject()->name << " under "
                                         << b->transform()->parent()->gameObject()->name << " in language "
                                         << language;
        }
    }
}

TEST_F(MainMenu, EveryButtonPressesWithTheLookAndTheClickOfTheOnePlace) {
    // Saved before Boot() because the item buttons depend on the gold held; without it the
    // IsInteractable check below would stop the test.
    engine::PlayerPrefs::SetInt(GPV::gold, 1000); // the item buttons usable
    Boot();
    SoundAndAudioManager* sm = SoundAndAudioManager::instance;
    ASSERT_TRUE(sm && sm->otherSource);
    struct Case {
        const char* path;
        bool click; // the two mode buttons press without a sound
    } cases[] = {
        {"UIManager/item/healBtn", true},
        {"UIManager/item/shieldBtn", true},
        {"UIManager/getNewWeaponPanel/card/equipBtn", true},
        {"UIManager/getNewWeaponPanel/card/noThankBtn", true},
        {"UIManager/pausePanel/card/resumeBtn", true},
        {"UIManager/pausePanel/card/homeBtn", true},
        {"UIManager/endgamePvPPanel/card/replayBtn", true},
        {"UIManager/mode2PlayerPanel/backBtn", true},
        {"UIManager/settingPanel/card/fbBtn", true},
        {"UIManager/mainPanel/modeCampainBtn", false},
        {"UIManager/mainPanel/mode2PlayerBtn", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        engine::GameObject* o = world->Find(c.path);
        ASSERT_TRUE(o);
        // Many of these buttons lie in closed panels, so the button and each of its parents are
        // switched on. The panels are left open and may cover one another, which does no harm
        // because the events go straight to the button.
        for (engine::Transform* t = o->transform(); t; t = t->parent()) t->gameObject()->SetActive(true);
        auto* b = o->GetComponent<engine::Button>();
        ASSERT_TRUE(b && b->IsInteractable());
        // Cleared so that the click of the case before cannot be taken for this one's.
        sm->otherSource->clip = nullptr;
        engine::PointerEventData e;
        // Called directly on the button, without the touch input, so neither its position nor a
        // panel on top of it matters.
        b->OnPointerDown(e);
        EXPECT_FLOAT_EQ(o->transform()->localScale().x, 0.9f);
        // The equality also fails when a mode button does play the click.
        EXPECT_EQ(sm->otherSource->clip == sm->clips().clickButton, c.click);
        b->OnPointerUp(e);
        EXPECT_FLOAT_EQ(o->transform()->localScale().x, 1.0f);
        // Once: a button never clicks twice for one press.
        EXPECT_EQ(b->onPointerDown.listenerCount(), 1u);
    }
}

} // namespace

namespace {

// The lists hold outfit ids plus one, so {1, 3} stands for outfits 0 and 2, while currentOutfit
// and the catalogue use the plain id.
TEST_F(MainMenu, OutfitsWonByMissionsAreAnnouncedOneAfterAnother) {
    // Outfit 0 asks for 100 arrows and outfit 2 for 15 headshots; both are reached, outfit 3 (600
    // arrows) not.
    engine::PlayerPrefs::SetInt(GPV::arrowShootedCount, 150);
    engine::PlayerPrefs::SetInt(GPV::headshotCount, 15);
    Boot();
    const OutfitCatalogue& outfits = GameContent::Get().outfits;
    ASSERT_TRUE(Shown(UI().getNewWeaponPanel));
    EXPECT_EQ(UI().newOutfits, (std::vector<int>{1, 3}));
    EXPECT_EQ(UI().nameNewWeapon->text, outfits.Get(0).nameOutfit);
    // Only the outfit now on show has been saved as unlocked. The second is added when its own
    // announcement comes up.
    EXPECT_EQ(engine::PlayerPrefs::GetIntList(GPV::outfitUnlocked), (std::vector<int>{1}));
    // Declining refuses only to wear the outfit; it stays unlocked, as the saved list further down
    // shows.
    UI().PressedNoThankGetNewWeaponPanel(); // the next one follows
    ASSERT_TRUE(Shown(UI().getNewWeaponPanel));
    EXPECT_EQ(UI().nameNewWeapon->text, outfits.Get(2).nameOutfit);
    UI().PressedEquipGetNewWeaponPanel();
    EXPECT_FALSE(Shown(UI().getNewWeaponPanel));
    EXPECT_EQ(GC().currentOutfit, 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GPV::curOutfit, -1), 2);
    EXPECT_EQ(engine::PlayerPrefs::GetIntList(GPV::outfitUnlocked), (std::vector<int>{1, 3}));
    // Won outfits count in the fill and are not announced again.
    EXPECT_FLOAT_EQ(UI().progressOutfitMainPanel->fillAmount, 3.0f / 20);
    // Looks for won outfits again with the same counts; the saved ones must be passed over.
    UI().UpdateListOutfitUnlockeds();
    EXPECT_FALSE(Shown(UI().getNewWeaponPanel));
}

// An announcement that falls due while another panel is up must be held back and then come by
// itself once that panel closes. It may be neither shown on top nor dropped.
TEST_F(MainMenu, AnAnnouncementWaitsUntilNoOtherPanelIsUp) {
    struct Case {
        const char* name;
        bool outfit;                          // an outfit won, else the rate request is due
        engine::GameObject* UIManager::*over; // the panel up when the announcement comes
    } cases[] = {
        {"a new outfit over the lose panel", true, &UIManager::endLoseModeCampainPanel},
        {"a new outfit over a placeholder", true, &UIManager::missionPanel},
        {"the rate request as the settings close", false, &UIManager::settingPanel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 40 enemies are enough to win an outfit; 0 keeps the rate request's case free of one.
        engine::PlayerPrefs::SetInt(GPV::enemyCount, c.outfit ? 40 : 0);
        engine::PlayerPrefs::SetIntList(GPV::outfitUnlocked, {});
        Boot();
        // Start-up already announces the outfit, so that first announcement is put away.
        if (Shown(UI().getNewWeaponPanel)) UI().PressedNoThankGetNewWeaponPanel();
        // Both the saved list and the one in memory are emptied, so the same outfit counts as
        // newly won while the other panel is up.
        engine::PlayerPrefs::SetIntList(GPV::outfitUnlocked, {});
        UI().outfitUnlockeds.clear();
        // Makes the rate request due in each case. The outfit cases check only the outfit panel,
        // so it does not disturb them.
        GC().countPlay = 5;
        GC().isShowRatePanel = false;
        engine::GameObject* expected = c.outfit ? UI().getNewWeaponPanel : UI().ratePanel;
        engine::GameObject* over = UI().*c.over;
        over->SetActive(true);
        UI().UpdateListOutfitUnlockeds();
        // Several frames, so an announcement that is merely a frame or two late is also caught.
        Frames(3);
        EXPECT_FALSE(Shown(expected)) << "came up over another panel";
        over->SetActive(false);
        // One frame after closing has to be enough; nothing calls for the announcement again.
        Frames(1);
        EXPECT_TRUE(Shown(expected)) << "never came once the panel closed";
        // The next case boots a scene of its own, so this world is destroyed and the current-world
        // pointer cleared, or it would point to a world that is gone.
        world.reset();
        engine::World::SetCurrent(nullptr);
    }
}

TEST_F(MainMenu, APanelThatAppearsUnderAHeldPressIgnoresThatPress) {
    Boot();
    engine::GameObject* btn = world->Find("UIManager/ratePanel/card/laterBtn");
    auto* rt = btn->GetComponent<engine::RectTransform>();
    rt->canvas()->Refresh();
    // The button's place is worked out while its panel is still closed, so the finger can already
    // be there when the panel appears.
    engine::Rect r = rt->ScreenRect();
    engine::Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
    engine::Input::PressDown(0, c); // a press on the main panel, where the card will be
    TouchFrames(1);
    UI().ratePanel->SetActive(true);
    // The panel lives through a frame with the finger still held on its button, which is when it
    // could wrongly take the press over.
    TouchFrames(1);
    engine::Input::Release(0, c);
    TouchFrames(2);
    EXPECT_TRUE(Shown(UI().ratePanel)) << "the press from before took the panel's button";
    // Shows that the button itself works, so the check above did not pass merely because it was
    // dead.
    Tap(btn); // a press of its own does
    EXPECT_FALSE(Shown(UI().ratePanel));
}

} // namespace

namespace {

// Every text the menu's panels show, in every language: not empty, and not shrunk below 14 pixels
// at 1280x720 to fit its box.
TEST_F(MainMenu, EveryMenuTextIsReadableInEveryLanguage) {
    Boot();
    engine::GameObject* panels[] = {UI().mainPanel,     UI().goldPanel,           UI().settingPanel,
                                    UI().ratePanel,     UI().goldChange->EffectGoldGiftPanel, UI().getNewWeaponPanel,
                                    UI().BowStore()->gameObject(), UI().vipAccessPanel};
    for (int lang = 0; lang < 4; ++lang) {
        // The arrow moves on by one, so this starts one before: for 0 it is 3, and for 2 it is 1.
        GC().language = (lang + 3) % 4; // the right arrow brings `lang`
        UI().PressedLanguageBtnSettingPanel(false);
        ASSERT_EQ(GC().language, lang);
        // These two texts are written when an award or a new outfit is announced. Sample values
        // stand in for that, so that their size can be measured in the closed panels.
        UI().goldChange->goldAddEffectGoldGift->text = "+100";
        UI().nameNewWeapon->text = "Shadow Ninja";
        int seen = 0;
        for (engine::GameObject* p : panels) {
            std::vector<engine::UIText*> texts;
            p->GetComponentsInChildren(texts, true);
            for (engine::UIText* t : texts) {
                if (t->gameObject()->name == "mark") continue; // the badge's "!"
                EXPECT_FALSE(t->text.empty()) << lang << " " << t->gameObject()->Path();
                // This is the size after the text has been fitted to its box, so a long
                // translation fails here even when the size set for the text is large enough.
                EXPECT_GE(t->shownFontSize(), 14.0f)
                    << lang << " " << t->gameObject()->Path() << ": " << t->text;
                ++seen;
            }
        }
        // Counts the texts really checked, so the test cannot pass because the search found few or
        // none.
        EXPECT_GT(seen, 40);
    }
}

} // namespace
