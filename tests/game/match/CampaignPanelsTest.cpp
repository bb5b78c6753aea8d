// The campaign's panels in the real game scene: the 70-gold video against late and repeated
// answers, the language table's texts on every panel, the new-item panel's two buttons and its
// queue of outfits, and text sizes that stay readable at 1280x720.
#include <algorithm>

#include "engine/ui/UIText.h"
#include "game/content/GameContent.h"
#include "game/match/MatchFixture.h"
#include "game/match/MatchPanels.h"
#include "game/match/ReviveController.h"
#include "game/services/DesktopNative.h"
#include "game/presentation/GoldChange.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/StageEffects.h"

using namespace game;
using engine::PlayerPrefs;
using GPV = GamePlayVariable;

namespace {

// Boots the real game at a chosen level and brings its end panels up through the calls the match
// itself uses. The ads mode is set to Instant so that a video answers without a wait; because the
// config is static and outlives the world, the old one is kept in saved_ and put back after each
// test.
class CampaignPanels : public matchtest::MatchTest {
  protected:
    void SetUp() override {
        MatchTest::SetUp();
        saved_ = DesktopNative::config;
        DesktopNative::config.ads = AdsMode::Instant;
    }
    void TearDown() override {
        MatchTest::TearDown();
        DesktopNative::config = saved_;
    }
    void Start(int level) {
        // The level is written before Boot so that the booted game finds it among the saved
        // values.
        PlayerPrefs::SetInt(GPV::level, level);
        Boot();
        UI().PressedModeCampainBtnMainPanel();
        Frames(1);
    }
    void Win() {
        M().OnEndWinGameCampain();
        Frames(1);
        ASSERT_TRUE(UI().endWinModeCampainPanel->activeSelf());
    }
    // Losing takes two calls: the UI's fills in the texts of the lose panel, which the language
    // test relies on, and the manager's ends the match. The panel is expected on screen only after
    // both.
    void Lose() {
        UI().OnLoseGameModeCampain();
        M().OnEndLoseGameCampain();
        Frames(1);
        ASSERT_TRUE(UI().endLoseModeCampainPanel->activeSelf());
    }
    static std::string Text(engine::GameObject* root, const char* path) {
        engine::Transform* t = root->transform()->Find(path);
        // A wrong path comes back as a readable text, so the comparison fails with the path in its
        // message instead of crashing on null. An object that is found must carry a UIText, since
        // its pointer is used unchecked.
        return t ? t->gameObject()->GetComponent<engine::UIText>()->text
                 : "(missing " + std::string(path) + ")";
    }

  private:
    NativeConfig saved_;
};

TEST_F(CampaignPanels, TheVideoPays70OnceAndOnlyWhileItsPanelIsUp) {
    struct Case {
        const char* name;
        bool win;
        int presses;
        bool leaveFirst; // the player goes on before the answer arrives
        int paid;
    } cases[] = {
        {"win, one press", true, 1, false, 70},     {"win, two answers", true, 2, false, 70},
        {"win, left at once", true, 1, true, 0},    {"lose, one press", false, 1, false, 70},
        {"lose, two answers", false, 2, false, 70}, {"lose, left at once", false, 1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.win ? 1 : 30);
        c.win ? Win() : Lose();
        // Both baselines are read once the panel is up, so only what the video adds is measured,
        // whatever balance the match or an earlier case left.
        int gold = GC().gold, watched = PlayerPrefs::GetInt(GPV::countWatchAds, 0);
        // Two presses without a frame between them ask for two videos before either has answered.
        // In "win, two answers" the gold must still rise by 70, not 140, and the watch count by 1.
        for (int i = 0; i < c.presses; ++i)
            c.win ? UI().PressedAdsBtnWinGameModeCampain() : UI().PressedAdsBtnLoseGameModeCampain();
        // Even an instant ad answers in a later frame, never inside the press. That gap is what
        // lets the player leave the panel first.
        EXPECT_EQ(GC().gold, gold) << "paid inside the request";
        if (c.leaveFirst)
            c.win ? UI().PressedHomeWinGameModeCampain() : UI().PressedHomeLoseGameModeCampain();
        Frames(3);
        // Paid through the gold award panel: nothing until its opening has ended.
        EXPECT_EQ(UI().goldChange->EffectGoldGiftPanel->activeSelf(), c.paid != 0);
        EXPECT_EQ(GC().gold, gold);
        if (c.paid) {
            EXPECT_EQ(UI().goldChange->goldAddEffectGoldGift->text, "+70");
        }
        // By now the award panel has opened, paid and closed, so the gold in memory, the saved
        // gold and the watch count can all be checked.
        Seconds(1.5f);
        EXPECT_FALSE(UI().goldChange->EffectGoldGiftPanel->activeSelf());
        EXPECT_EQ(GC().gold - gold, c.paid);
        EXPECT_EQ(PlayerPrefs::GetInt(GPV::gold), GC().gold);
        EXPECT_EQ(PlayerPrefs::GetInt(GPV::countWatchAds, 0) - watched, c.paid ? 1 : 0);
        engine::GameObject* button = c.win ? UI().watchAdsWinGame : UI().watchAdsLoseGame;
        if (!c.leaveFirst) {
            // A paid offer takes its button away, which also keeps it from being pressed for a
            // second payment.
            EXPECT_EQ(button->activeSelf(), c.paid == 0);
        }
        // The next panel of the same kind offers the video again.
        if (c.win && !c.leaveFirst) {
            UI().PressedResumeWinGameModeCampain();
            Frames(1);
            Win();
            EXPECT_TRUE(UI().watchAdsWinGame->activeSelf());
            EXPECT_FALSE(UI().rewardWinGame->activeSelf());
        }
        // Each case boots its own game: the old world is destroyed and the current-world pointer
        // cleared before the next Start.
        world.reset();
        engine::World::SetCurrent(nullptr);
    }
}

// While the video offer stands its play mark pulses to 1.1 and back (TweenUI); paid, it settles.
TEST_F(CampaignPanels, TheVideoOfferPulsesUntilItHasPaid) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "lose");
        Start(win ? 1 : 30);
        win ? Win() : Lose();
        engine::GameObject* button = win ? UI().watchAdsWinGame : UI().watchAdsLoseGame;
        engine::Transform* icon = button->transform()->Find("icon");
        ASSERT_TRUE(icon && icon->gameObject()->GetComponent<TweenUI>());
        float biggest = 0;
        // A single frame could catch the pulse at any size, so the largest scale over 60 frames is
        // kept and compared with the peak of 1.1.
        for (int f = 0; f < 60; ++f) {
            Frames(1);
            biggest = std::max(biggest, icon->localScale().x);
        }
        EXPECT_NEAR(biggest, 1.1f, 0.01f);
        win ? UI().PressedAdsBtnWinGameModeCampain() : UI().PressedAdsBtnLoseGameModeCampain();
        Frames(3);
        // The scale must be back at exactly 1, wherever in the pulse the payment stopped it.
        EXPECT_FLOAT_EQ(icon->localScale().x, 1.0f);
        world.reset();
        engine::World::SetCurrent(nullptr);
    }
}

TEST_F(CampaignPanels, EveryPanelSpeaksTheChosenLanguage) {
    Start(30);
    LanguageManager* lm = LanguageManager::instance;
    ASSERT_TRUE(lm);
    const ScriptableObjectLanguage& table = GameContent::Get().languages;
    // The round trip starts and ends at language 0, so each switch has to replace the texts of the
    // language before it, and the last pass has to bring the first texts back.
    for (int lang : {0, 3, 1, 2, 0}) {
        SCOPED_TRACE(lang);
        const ContentLanguage& c = table.At(lang).contentLanguages;
        // Looks up the texts that ContentLanguage has no field for, by key, in the language of
        // this pass.
        auto extra = [&](const char* k) { return table.Extra(lang, k); };
        GC().language = lang;
        lm->SetLanguageTxt(); // as the settings' language button does
        // Panels opened after the switch compose their texts in the new language.
        UI().OnStartModeCampain();
        EXPECT_EQ(UI().scoreLabelModeCampainPanel->text, extra("scoreLabel"));
        EXPECT_EQ(UI().levelTxtModeCampainPanel->text, c.level + " 30");
        EXPECT_EQ(UI().healLabelModeCampainPanel->text, ToUpperText(extra("healLabel")));
        UI().OnLoseGameModeCampain();
        EXPECT_EQ(UI().titleEndLoseGameModeCampain->text, extra("lose"));
        EXPECT_EQ(UI().levelTxtEndLoseGameModeCampain->text, c.level + " 30");
        engine::GameObject* lose = UI().endLoseModeCampainPanel;
        EXPECT_EQ(Text(lose, "card/restartBtn/Text"), c.replay);
        EXPECT_EQ(Text(lose, "card/homeBtn/Text"), c.menu);
        EXPECT_EQ(Text(lose, "card/shareBtn/Text"), c.share);
        // Chinese writes the two words as one.
        const std::string bestScore = c.best + (lang == 3 ? "" : " ") + c.score;
        EXPECT_EQ(Text(lose, "card/scoreTxtLabel"), bestScore);
        engine::GameObject* win = UI().endWinModeCampainPanel;
        EXPECT_EQ(Text(win, "card/nextBtn/Text"), c.nextLevel);
        EXPECT_EQ(Text(win, "card/homeBtn/Text"), c.menu);
        EXPECT_EQ(Text(win, "card/bestScoreTxtLabel"), bestScore);
        EXPECT_EQ(Text(win, "card/crushTxt"), c.crushYourEnemyTotally);
        engine::GameObject* revive = UI().revivePanel;
        EXPECT_EQ(Text(revive, "card/title"), c.continueTxt + "?");
        EXPECT_EQ(Text(revive, "card/reviveBtn/Text"), c.continueTxt);
        EXPECT_EQ(Text(revive, "card/noThankBtn/Text"), c.noThank);
        engine::GameObject* item = UI().getNewWeaponPanel;
        EXPECT_EQ(Text(item, "card/equipBtn/Text"), c.equip);
        EXPECT_EQ(Text(item, "card/noThankBtn/Text"), c.noThank);
        // This title is set when the panel opens, so an outfit is unlocked to open it, then
        // declined so that the next language starts with the panel closed.
        UI().GetOutfitUnlockOutfitPanel(2);
        EXPECT_EQ(UI().titleGetNewWeaponPanel->text, extra("newOutfit"));
        UI().PressedNoThankGetNewWeaponPanel();
    }
    // The loop compares against the table alone; this literal also pins what the table holds for
    // language 0.
    EXPECT_EQ(UI().titleEndLoseGameModeCampain->text, "You lose");
}

// SetLanguageTxt is not called here: Boot alone has to put the saved language on the panels,
// including those that have not been opened yet.
TEST_F(CampaignPanels, TheSavedLanguageFillsThePanelsFromTheFirstFrame) {
    PlayerPrefs::SetInt(GPV::language, 2); // built before the saved values are read
    Boot();
    const ContentLanguage& de = GameContent::Get().languages.At(2).contentLanguages;
    EXPECT_EQ(Text(UI().endLoseModeCampainPanel, "card/restartBtn/Text"), de.replay);
    EXPECT_EQ(Text(UI().getNewWeaponPanel, "card/equipBtn/Text"), de.equip);
    EXPECT_EQ(UI().scoreLabelModeCampainPanel->text, "Punkte");
}

TEST_F(CampaignPanels, TheNewItemPanelSavesWearsOrLeavesAndShowsTheQueuedOutfitsInTurn) {
    Boot();
    const OutfitCatalogue& outfits = GameContent::Get().outfits;
    // The bows owned at the start are the base of the expected list, which then grows by one entry
    // for each bow won below.
    std::vector<int> bows = PlayerPrefs::GetIntList(GPV::bowUnlocked);

    // Queued outfits 3, 5 and 7 (slot ids): the first is on show.
    UI().newOutfits = {3, 5, 7};
    UI().GetOutfitUnlockOutfitPanel(3);
    EXPECT_TRUE(UI().getNewWeaponPanel->activeSelf());
    EXPECT_TRUE(UI().animGetNewWeapon->activeSelf());
    // Slot ids start at 1 and catalogue indexes at 0, so slot 3 shows entry 2. Further down,
    // equipping slot 5 stores 4 as currentOutfit, while the unlocked list keeps the slot ids
    // themselves.
    EXPECT_EQ(UI().nameNewWeapon->text, outfits.Get(2).nameOutfit);
    // Declining wears nothing, so currentOutfit stays -1, and it moves the queue on: the panel
    // remains open with outfit 5.
    UI().PressedNoThankGetNewWeaponPanel();
    EXPECT_EQ(GC().currentOutfit, -1);
    EXPECT_EQ(UI().idCurrentOutfitUnlock, 5);
    EXPECT_TRUE(UI().getNewWeaponPanel->activeSelf());
    EXPECT_EQ(UI().nameNewWeapon->text, outfits.Get(4).nameOutfit);
    UI().PressedEquipGetNewWeaponPanel();
    EXPECT_EQ(GC().currentOutfit, 4);
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::curOutfit), 4);
    EXPECT_EQ(UI().idCurrentOutfitUnlock, 7);
    // Nothing is queued behind outfit 7, so this press closes the panel. The outfit equipped
    // before it stays on, and the declined ones still count as unlocked.
    UI().PressedNoThankGetNewWeaponPanel();
    EXPECT_FALSE(UI().getNewWeaponPanel->activeSelf());
    EXPECT_FALSE(UI().animGetNewWeapon->activeSelf());
    EXPECT_TRUE(UI().newOutfits.empty());
    EXPECT_EQ(GC().currentOutfit, 4);
    EXPECT_EQ(PlayerPrefs::GetIntList(GPV::outfitUnlocked), (std::vector<int>{3, 5, 7}));

    // An outfit won again stays once in the list; each bow piece is one more entry.
    UI().GetOutfitUnlockOutfitPanel(5);
    UI().PressedNoThankGetNewWeaponPanel();
    EXPECT_EQ(PlayerPrefs::GetIntList(GPV::outfitUnlocked), (std::vector<int>{3, 5, 7}));
    for (int i = 0; i < 2; ++i) {
        UI().GetBowUnlockBowStorePanel(9);
        // The bow on show is a child object made for the panel. It has to go when the panel
        // closes, or the second pass would find two.
        EXPECT_EQ(UI().newBowGetNewWeaponPanel->childCount(), 1) << "one bow on show";
        EXPECT_FALSE(UI().animGetNewWeapon->activeSelf());
        UI().PressedNoThankGetNewWeaponPanel();
        EXPECT_EQ(UI().newBowGetNewWeaponPanel->childCount(), 0);
        bows.push_back(9);
    }
    EXPECT_EQ(PlayerPrefs::GetIntList(GPV::bowUnlocked), bows);
    EXPECT_EQ(GC().currentBow, 0);

    // Ids outside the catalogues change nothing and show nothing.
    for (int bad : {-1, 35}) UI().GetBowUnlockBowStorePanel(bad);
    for (int bad : {0, 21}) UI().GetOutfitUnlockOutfitPanel(bad);
    EXPECT_FALSE(UI().getNewWeaponPanel->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetIntList(GPV::bowUnlocked), bows);
    EXPECT_EQ(PlayerPrefs::GetIntList(GPV::outfitUnlocked), (std::vector<int>{3, 5, 7}));
}

TEST_F(CampaignPanels, ABowWornOrLeftTellsTheStoreAndTheVideoChestsWhatTheyAskFor) {
    struct Case {
        bool equip, fromChests;
        // The store hears of a bow only when it is worn; the chests hear of it whenever the panel
        // was opened from them, worn or not. So equipping from the chests gives 1 and 1, and
        // declining there gives 0 and 1.
        int storeCalls, chestCalls;
    } cases[] = {{true, false, 1, 0}, {true, true, 1, 1}, {false, false, 0, 0}, {false, true, 0, 1}};
    Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.equip ? "equip" : "no thanks") +
                     (c.fromChests ? ", from the chests" : ""));
        int store = 0, chests = 0, outfitStore = 0;
        // The callbacks hold references to counters that live for one pass only, so they are
        // replaced in every pass and cleared after the loop.
        UI().onEquipBowStore = [&] { ++store; };
        UI().onReopenWatchAdsPanel = [&] { ++chests; };
        UI().onEquipOutfitStore = [&] { ++outfitStore; };
        UI().isOpenWatchAdsPanel = c.fromChests;
        GC().currentBow = 0;
        UI().GetBowUnlockBowStorePanel(14);
        c.equip ? UI().PressedEquipGetNewWeaponPanel() : UI().PressedNoThankGetNewWeaponPanel();
        EXPECT_EQ(store, c.storeCalls);
        EXPECT_EQ(chests, c.chestCalls);
        EXPECT_EQ(outfitStore, 0);
        // Unlike outfit slots, a bow id is stored as it is: unlocking and equipping 14 makes
        // currentBow 14.
        EXPECT_EQ(GC().currentBow, c.equip ? 14 : 0);
        // A second press on the closed panel does nothing.
        UI().PressedEquipGetNewWeaponPanel();
        EXPECT_EQ(store, c.storeCalls);
    }
    UI().onEquipBowStore = UI().onReopenWatchAdsPanel = UI().onEquipOutfitStore = nullptr;
}

TEST_F(CampaignPanels, NoPanelTextIsSmallerThan14PixelsAt1280x720) {
    Start(1);
    float scale = UI().canvas->scaleFactor();
    // At scale 1 a canvas unit is one pixel, so the font sizes below can be read as pixels.
    EXPECT_FLOAT_EQ(scale, 1.0f);
    int seen = 0;
    // The walk calls itself, which a lambda held by auto could not do by name. It does not ask
    // whether an object is active, so texts on closed panels are measured too.
    std::function<void(engine::Transform*)> walk = [&](engine::Transform* t) {
        if (auto* text = t->gameObject()->GetComponent<engine::UIText>()) {
            ++seen;
            // A best-fit text may shrink down to minSize, so the smaller of its two sizes is the
            // one that must stay readable.
            float least = text->bestFit ? std::min(text->fontSize, text->minSize) : text->fontSize;
            EXPECT_GE(least * scale, 14.0f) << t->gameObject()->name;
        }
        for (engine::Transform* c : t->children()) walk(c);
    };
    for (engine::GameObject* root :
         {UI().modeCampainPanel, UI().item->gameObject(), UI().endWinModeCampainPanel,
          UI().endLoseModeCampainPanel, UI().revivePanel, UI().getNewWeaponPanel})
        walk(root->transform());
    // Without this count a walk that found no texts at all would pass.
    EXPECT_GT(seen, 40);
}

TEST_F(CampaignPanels, EveryCardAndTheItemBarStayInViewOnAnyWindowShape) {
    for (auto [w, h] :
         {std::pair{1280, 720}, std::pair{800, 600}, std::pair{720, 1280}, std::pair{2560, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // The window gets its size before Start, so that the UI is built for that shape.
        engine::Screen::ApplyWindowSize(w, h);
        Start(1);
        auto inView = [&](engine::GameObject* o) {
            engine::Rect r = o->GetComponent<engine::RectTransform>()->ScreenRect();
            // All four edges are checked, with one pixel of slack for rounding. The cards are
            // measured by their rectangles without opening their panels.
            EXPECT_TRUE(r.x >= -1 && r.y >= -1 && r.x + r.w <= w + 1 && r.y + r.h <= h + 1)
                << o->name << " at " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        };
        inView(UI().item->gameObject());
        inView(UI().scoreTxtModeCampainPanel->transform()->parent()->gameObject());
        for (engine::GameObject* p : {UI().endWinModeCampainPanel, UI().endLoseModeCampainPanel,
                                      UI().revivePanel, UI().getNewWeaponPanel})
            inView(p->transform()->Find("card")->gameObject());
        world.reset();
        engine::World::SetCurrent(nullptr);
    }
}

// No game is booted: LoadText itself has to refuse a wrong kind, a missing or fractional id and an
// id out of range, before any line is run. The limits are those of the unlock panel, 0 to 34 for
// bows and 1 to 20 for outfits.
TEST(CampaignPanelVerbs, UnlockChecksItsKindAndId) {
    struct Case {
        const char* line;
        bool ok;
    } cases[] = {{"unlock bow 0", true},     {"unlock bow 34", true},     {"unlock bow 35", false},
                 {"unlock bow -1", false},   {"unlock outfit 1", true},   {"unlock outfit 20", true},
                 {"unlock outfit 0", false}, {"unlock outfit 21", false}, {"unlock hat 3", false},
                 {"unlock bow", false},      {"unlock bow 1.5", false}};
    for (const Case& c : cases) {
        // A fresh script for each line keeps the error of one case out of the next.
        engine::Script s;
        game::AddScriptVerbs(s);
        EXPECT_EQ(s.LoadText(c.line), c.ok) << c.line << ": " << s.error();
    }
}

} // namespace
