// The outfit store in the real game scene: its upgrade prices and button against the gold held, the
// main panel's badge, the health bar, missions judged at the home refresh, the video bonus, and
// "OutfitLevel" as the save holds it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Prefs.h"
#include "game/content/GameContent.h"
#include "game/frontend/UIManager.h"
#include "game/match/MatchFixture.h"
#include "game/progression/SavedLists.h"
#include "game/progression/AccessoryUI.h"
#include "game/progression/OutfitStorePanel.h"
#include "game/progression/StoreStats.h"
#include "game/progression/SuperScrollUI.h"
#include "game/progression/UpgradeManager.h"
#include "game/services/DesktopNative.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/Limits.h"
#include "game/match/Manager.h"

using namespace game;
using engine::PlayerPrefs;
using GPV = GamePlayVariable;
using namespace savedlists;

namespace {

// Boots the real game scene on a prepared save, presses the handlers behind the store's buttons,
// then compares the widgets, the controller's live values and the save. Open does this preparation
// for tests that start in the store, and writes the save before booting so that the scene comes up
// on it. Several tests that loop over cases drop the world at the end of a case and boot again,
// because the fixture sets up once per test. Outfits are counted in two ways: by index from 0 in
// the catalogue and the level list, by id from 1 in the unlocked list.
constexpr int kOutfits = 20;


// --- the store ------------------------------------------------------------------------------------

class OutfitStore : public matchtest::MatchTest {
  protected:
    // The native config is a static shared by the whole process, so a copy is kept here and put
    // back in TearDown. Without that, the ads mode set by one test would carry over into the next.
    void SetUp() override {
        MatchTest::SetUp();
        saved_ = DesktopNative::config;
    }
    void TearDown() override {
        DesktopNative::config = saved_;
        MatchTest::TearDown();
    }
    // Outfit `worn` (index) won and worn at `level`, with `gold`; the store opened.
    void Open(int worn, int level, int gold, List won = {}) {
        // The list holds ids, one above the index: worn 2 adds id 3. With -1 (no outfit), or an
        // index from kOrdinary on, nothing is added and the list is just what the caller passed.
        if (worn >= 0 && worn < OutfitCatalogue::kOrdinary) won.push_back(worn + 1);
        PlayerPrefs::SetIntList(GPV::outfitUnlocked, won);
        PlayerPrefs::SetInt(GPV::curOutfit, worn);
        PlayerPrefs::SetInt(GPV::gold, gold);
        // A list of twenty zeros with `level` at the worn index. The guard matters: -1 cast to
        // size_t would index far outside the list.
        if (worn >= 0) PlayerPrefs::SetIntList(GPV::outfitLevel, With(Zeros(kOutfits), static_cast<size_t>(worn), level));
        Boot();
        // If the save already completes a mission, the new-outfit panel is up after the boot. It
        // is dismissed first, so that the store opens from the plain home screen.
        if (UI().getNewWeaponPanel->activeSelf()) UI().PressedNoThankGetNewWeaponPanel();
        UI().PressedOutFitBtnMainPanel();
        Frames(1);
    }
    static OutfitStorePanel& Store() { return *UI().OutfitStore(); }
    static const OutfitTemplate& Outfit(int i) { return GameContent::Get().outfits.Get(i); }
    // Reads the bar back as numbers: for each of the ten segments, the index of its colour in
    // colorLevelHp. A colour found nowhere in that list reads as 0, the same as the first colour,
    // and if two entries were equal the later index would win.
    static std::array<int, 10> HpBar() {
        std::array<int, 10> s{};
        for (size_t i = 0; i < 10; ++i)
            for (size_t c = 0; c < Store().colorLevelHp.size(); ++c)
                if (Store().progressHpOutfitStore[i]->color == Store().colorLevelHp[c]) s[i] = static_cast<int>(c);
        return s;
    }
    NativeConfig saved_;
};

// The price is the first upgrade's cost times two to the power of the level: at level 5, 100 * 32
// = 3200. Level 6 is the last, so a text replaces the price there, as it does when no outfit is
// worn. The gold of 1000000 covers each price, so whether the button is live depends on the outfit
// and its level alone.
TEST_F(OutfitStore, TheUpgradePriceDoublesWithEachLevelUpToTheLast) {
    ASSERT_EQ(100, Outfit(0).costUpgrade) << "the table is written for a first upgrade of 100";
    struct Case {
        int worn, level;
        int language;
        const char* price;
    } const cases[] = {
        {0, 0, 0, "100"},  {0, 1, 0, "200"},  {0, 2, 0, "400"}, {0, 3, 0, "800"},
        {0, 4, 0, "1600"}, {0, 5, 0, "3200"}, {0, 6, 3, "马上到来"}, {-1, 0, 3, "马上到来"},
        {0, 6, 0, "Coming soon"}, {-1, 0, 0, "Coming soon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.worn) + " at level " + std::to_string(c.level));
        PlayerPrefs::SetInt(GPV::language, c.language);
        Open(c.worn, c.level, 1000000);
        EXPECT_EQ(c.price, Store().priceText());
        EXPECT_EQ(c.worn >= 0 && c.level < 6, Store().upgradeLive());
        // Destroys this case's world and clears the current pointer, which would otherwise be left
        // on a destroyed object until the next Open boots a new one.
        world.reset();
        engine::World::SetCurrent(nullptr);
    }
}

// Upgrades are paid in gold, so the gold stays in view over either store, whichever is opened first
// (the outfit store's dim used to cover it unless the bow store had been opened before).
TEST_F(OutfitStore, TheGoldStaysInViewOverEitherStoreOpenedFirst) {
    // Being in view is judged by sibling order: the gold panel must come after the store's panel
    // to be drawn over it. Both orders of opening are run, because opening the bow store first
    // could itself move the gold panel and hide a failure in the outfit store.
    for (bool bowStoreFirst : {false, true}) {
        SCOPED_TRACE(bowStoreFirst ? "bow store first" : "outfit store first");
        Boot();
        if (UI().getNewWeaponPanel->activeSelf()) UI().PressedNoThankGetNewWeaponPanel();
        if (bowStoreFirst) {
            UI().PressedBowStoreBtnMainPanel();
            Frames(1);
            EXPECT_GT(UI().goldPanel->transform()->GetSiblingIndex(),
                      UI().bowStorePanel->transform()->GetSiblingIndex());
            UI().PressedBackBtnBowStorePanel();
            Frames(1);
        }
        UI().PressedOutFitBtnMainPanel();
        Frames(1);
        EXPECT_TRUE(UI().goldPanel->activeInHierarchy());
        EXPECT_GT(UI().goldPanel->transform()->GetSiblingIndex(), UI().outfitPanel->transform()->GetSiblingIndex());
    }
}

TEST_F(OutfitStore, TheButtonIsLiveFromThePriceAndTheBadgeAboveIt) {
    // Two levels are two doublings, hence the factor 4. The cases sit one below, at and one above
    // this price, since the button and the badge have different limits: gold equal to the price
    // makes the button live but shows no badge.
    const int price = Outfit(2).costUpgrade * 4; // level 2
    struct Case {
        int gold;
        bool live, badge;
    } const cases[] = {{price - 1, false, false}, {price, true, false}, {price + 1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gold);
        Open(2, 2, c.gold);
        EXPECT_EQ(c.live, Store().upgradeLive());
        EXPECT_EQ(c.live, Store().upgradeBtnOutfitStore->interactable);
        EXPECT_EQ(c.badge, UI().SetNoticeOutfitStorePanel());
        UI().PressedBackBtnOutFitPanel();
        EXPECT_EQ(c.badge, UI().noticeOutfitStore->activeSelf()) << "the home refresh shows the badge";
        // A dead button charges nothing however it is pressed.
        UI().PressedOutFitBtnMainPanel();
        // The handler is called directly, past the button's interactable flag, so it has to refuse
        // by itself when the gold is short. At price - 1 the gold and level 2 stay as they were;
        // at the price the gold falls to 0 and the level rises to 3.
        UI().PressedUpgradeOutfitStore();
        EXPECT_EQ(c.live ? c.gold - price : c.gold, PlayerPrefs::GetInt(GPV::gold, -1));
        EXPECT_EQ(c.live ? 3 : 2, PlayerPrefs::GetIntList(GPV::outfitLevel)[2]);
        EXPECT_GE(GC().gold, 0);
        world.reset();
        engine::World::SetCurrent(nullptr);
    }
}

// Follows one upgrade through the save, the price text, the slot's label and the health bar, then
// makes two more to check that the prices add up. No frame is run after the presses, so what is
// read is the handler's own work.
TEST_F(OutfitStore, AnUpgradeSavesTheGoldAndTheLevelInTheSameFrameAndRaisesTheHealth) {
    const OutfitTemplate& o = Outfit(4);
    Open(4, 0, 5000);
    const std::array<int, 10> before = HpBar();
    // At level 0 the bar stands for the outfit's hpAdded on top of 6; further down, each level
    // adds hpUpgraded to that sum.
    EXPECT_EQ(CaculateProgressDamageAndHPOutfitStore(o.hpAdded + 6), before);
    UI().PressedUpgradeOutfitStore();
    // Written before the frame ends, so the frame's one commit holds both.
    EXPECT_EQ(5000 - o.costUpgrade, PlayerPrefs::GetInt(GPV::gold, -1));
    EXPECT_EQ(1, PlayerPrefs::GetIntList(GPV::outfitLevel)[4]);
    EXPECT_EQ(std::to_string(o.costUpgrade * 2), Store().priceText());
    EXPECT_EQ("+1", Store().outfitUI[4]->levelOutfitTxt->text);
    UI().PressedUpgradeOutfitStore();
    UI().PressedUpgradeOutfitStore();
    // Three upgrades from level 0 cost 1, 2 and 4 times the first price, 7 times in all. The
    // starting 5000 has to cover that, so this holds for a first price of up to 714.
    EXPECT_EQ(5000 - 7 * o.costUpgrade, PlayerPrefs::GetInt(GPV::gold, -1));
    // The sum is rounded to the nearest whole number before it is spread over the segments, so an
    // outfit with fractional health values can be compared as well.
    const int health = static_cast<int>(std::nearbyint(o.hpAdded + 6 + o.hpUpgraded * 3));
    EXPECT_EQ(CaculateProgressDamageAndHPOutfitStore(health), HpBar());
}

// Nothing is worn, so the bar shows the bare 6: six segments with colour index 1 and four with
// index 0.
TEST_F(OutfitStore, WithNoOutfitTheHealthBarShowsSixSegmentsOfOne) {
    Open(-1, 0, 0);
    EXPECT_EQ((std::array<int, 10>{1, 1, 1, 1, 1, 1, 0, 0, 0, 0}), HpBar());
}

TEST_F(OutfitStore, SelectingAWonOutfitWearsItAndALockedOneOnlyShowsIt) {
    // Id 3 is won but not worn, which makes index 2 the won slot. Index 0 stays locked, and its
    // mission is the one whose sentence is checked below.
    Open(-1, 0, 0, {3});
    AccessoryUI* won = Store().outfitUI[2];
    AccessoryUI* locked = Store().outfitUI[0];
    Store().PressedOutfitBtnOutfitPanel(locked);
    EXPECT_EQ(-1, GC().currentOutfit);
    EXPECT_TRUE(Store().infoObjOutfitPanel->activeInHierarchy()) << "a mission slot offers its info";
    Store().PressedInfoBtnOutfitPanel();
    EXPECT_TRUE(Store().infoCharOutfitPanel->activeInHierarchy());
    EXPECT_EQ("Shoot 100 arrows", Store().missionInfoCharOutfitPanel->text);
    Store().PressedCloseInfoOutfitPanel();
    Store().PressedOutfitBtnOutfitPanel(won);
    EXPECT_EQ(2, GC().currentOutfit);
    // The default of -1 differs from the expected 2, so a choice that changed the controller but
    // was not written to the save would fail here.
    EXPECT_EQ(2, PlayerPrefs::GetInt(GPV::curOutfit, -1));
    EXPECT_EQ(Store().useColorOutfitPanel, won->shopSlotImg->color);
    EXPECT_FALSE(Store().infoObjOutfitPanel->activeInHierarchy());
}

// --- missions ----------------------------------------------------------------------------------------

TEST_F(OutfitStore, KillingFiveBossesIsReachedAtLevelSix) {
    // The cases rest on outfit 5 asking for five bosses. These asserts stop the test with a clear
    // cause if the catalogue changes.
    ASSERT_EQ(MissionToAchiveOutFit::KillNBoss, Outfit(5).mission);
    ASSERT_EQ(5, Outfit(5).countMission);
    // The bosses killed are taken as the level less one: level 5 gives 4 of 5, level 6 gives
    // exactly 5, and level 40 shows that going past the target counts too.
    struct Case {
        int level;
        bool earned;
    } const cases[] = {{5, false}, {6, true}, {40, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        PlayerPrefs::SetInt(GPV::level, c.level);
        // Emptied for each case, so that an outfit won in an earlier case is not taken as already
        // owned and left out of newOutfits.
        PlayerPrefs::SetIntList(GPV::outfitUnlocked, {});
        Boot();
        // newOutfits holds ids, so index 5 appears as 6.
        EXPECT_EQ(c.earned, !UI().newOutfits.empty() && UI().newOutfits.front() == 6);
        EXPECT_EQ(c.earned, UI().getNewWeaponPanel->activeSelf());
        if (!c.earned) {
            UI().PressedOutFitBtnMainPanel();
            EXPECT_EQ(ProgressText(c.level - 1, 5), Store().outfitUI[5]->mission->text);
        }
        world.reset();
        engine::World::SetCurrent(nullptr);
    }
}

TEST(AccessorySlot, APageWithAPriceShowsNoMissionAndCompletesNone) {
    // A slot whose mission is long done: on a mission page it is completed, on a page sold by the
    // random unlock it stays locked with no mission shown.
    engine::Prefs store;
    // This test has no fixture, so it installs its own preferences and current world, and has to
    // take both down at the end.
    store.OpenInMemory();
    PlayerPrefs::Install(&store);
    PlayerPrefs::SetInt(GPV::arrowShootedCount, 1000);
    engine::World world;
    engine::World::SetCurrent(&world);
    engine::GameObject* o = world.CreateObject("slot");
    auto* slot = o->AddComponent<AccessoryUI>();
    engine::GameObject* display = world.CreateObject("missionDisplay", o->transform());
    // The text hangs under its own display object, so the slot can hide the mission by switching
    // off that parent.
    slot->mission = engine::UIText::Create(display->transform(), "mission", "", 18, engine::Anchor::Center, {0, 0}, {10, 10});
    OutfitTemplate t;
    t.id = 8;
    t.mission = MissionToAchiveOutFit::ShootNArrow;
    t.countMission = 50;
    slot->SetUp(t);
    struct Case {
        int price;
        bool completed;
    } const cases[] = {{500, false}, {1, false}, {0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        // Both are set back before each call, so that what is read afterwards comes from this call
        // and not from the case before. The price of 1 shows that any price above zero, not just a
        // large one, rules the mission out.
        slot->canUse = false;
        display->SetActive(true);
        // UpdateMission gives back the slot itself when it completes the mission, which is how the
        // caller learns of a newly won outfit.
        EXPECT_EQ(c.completed, slot->UpdateMission(false, c.price) == slot);
        EXPECT_FALSE(display->activeSelf());
        EXPECT_EQ(c.completed, slot->canUse);
    }
    // Both pointers lead to locals of this test, so they are cleared before those are destroyed.
    engine::World::SetCurrent(nullptr);
    PlayerPrefs::Install(nullptr);
}

TEST_F(OutfitStore, ThreeMissionsCompletedInOneMatchAreAnnouncedOneAfterAnother) {
    Boot();
    UI().PressedModeCampainBtnMainPanel();
    Frames(5);
    // What one match counted: arrows, headshots and kills past three outfits' targets.
    AddToSavedCount(GPV::arrowShootedCount, Outfit(0).countMission);
    // The counts are raised in the order 0, 2, 1, while the panels are expected in the order 0, 1,
    // 2: the announcements follow the catalogue, not the order of the counting.
    AddToSavedCount(GPV::headshotCount, Outfit(2).countMission);
    AddToSavedCount(GPV::enemyCount, Outfit(1).countMission);
    UI().OnLoseGameModeCampain();
    M().OnEndLoseGameCampain();
    Frames(2);
    EXPECT_FALSE(UI().getNewWeaponPanel->activeSelf()) << "not over the lose panel";
    UI().PressedHomeLoseGameModeCampain();
    Frames(2);
    std::vector<std::string> shown;
    // Four rounds at most, one more than expected: an extra announcement would show up in the
    // list, and a panel that kept coming back could not hang the test.
    for (int i = 0; i < 4 && UI().getNewWeaponPanel->activeSelf(); ++i) {
        shown.push_back(UI().nameNewWeapon->text);
        // The second one is equipped and the others declined. That shows that equipping does not
        // cut the queue short and that declining the third leaves the second worn.
        if (i == 1)
            UI().PressedEquipGetNewWeaponPanel();
        else
            UI().PressedNoThankGetNewWeaponPanel();
        Frames(1);
    }
    EXPECT_EQ((std::vector<std::string>{Outfit(0).nameOutfit, Outfit(1).nameOutfit, Outfit(2).nameOutfit}), shown);
    EXPECT_EQ(1, GC().currentOutfit) << "the second was worn";
    EXPECT_EQ((List{1, 2, 3}), PlayerPrefs::GetIntList(GPV::outfitUnlocked));
    // Won, and not announced again.
    UI().UpdateListOutfitUnlockeds();
    Frames(1);
    EXPECT_FALSE(UI().getNewWeaponPanel->activeSelf());
}

TEST_F(OutfitStore, MissionSentencesComeInEveryLanguageWithTheirNumber) {
    Boot();
    // The sentences stand in the order of the language numbers: 0 English, 1 Russian, 2 German, 3
    // Chinese. Sentence takes that number directly, so one boot serves all four. Index 6 is on the
    // page sold by the random unlock and has an empty sentence in each.
    struct Case {
        int index;
        std::array<const char*, 4> sentences;
    } const cases[] = {
        {0, {"Shoot 100 arrows", "стрелять 100 стрелы", "Schießen 100 Pfeile", "射了100 箭"}},
        {1, {"Kill 40 enemies", "Убийство 40 враги", "Töten 40 Feinde", "杀掉40 敌人"}},
        {2, {"HeadShot 15 times", "Выстрел в голову 15 раз", "Kopfschuss 15 Mal", "爆头15 次"}},
        {4, {"Play game 2 days", "Играть в игру 2 дней", "Spiel spielen 2 Tage", "玩了2 天"}},
        {5, {"Kill 5 bosses", "Убийство 5 Боссы", "Töten 5 Bosse", "杀掉5 Boss"}},
        {17, {"Earn 5000 coins", "Заработайте 5000 монет", "Verdiene 5000 Münzen", "赚了5000 金币"}},
        {6, {"", "", "", ""}},
    };
    for (const Case& c : cases)
        for (int l = 0; l < 4; ++l)
            EXPECT_EQ(c.sentences[static_cast<size_t>(l)], Store().outfitUI[static_cast<size_t>(c.index)]->Sentence(l))
                << c.index << " in " << l;
}

// --- the video bonus -------------------------------------------------------------------------------

TEST_F(OutfitStore, TheVideoBonusPaysSeventyOnlyForAVideoSeenToTheEnd) {
    // A finished video pays 70, raises the count and removes the button. A declined or failed one
    // changes nothing and leaves the button, so that the player can try again.
    struct Case {
        AdsMode ads;
        int gold, watched;
        bool buttonLeft;
    } const cases[] = {{AdsMode::Instant, 70, 1, false}, {AdsMode::Decline, 0, 0, true}, {AdsMode::Error, 0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(AdsModeName(c.ads));
        DesktopNative::config.ads = c.ads;
        PlayerPrefs::SetInt(GPV::countWatchAds, 0);
        Open(-1, 0, 0);
        Store().PressedWatchVideooutfitPanel();
        Seconds(3); // the answer, then the award panel's opening
        // The default of -1 tells a missing key from a saved 0, which the two unpaid cases expect.
        EXPECT_EQ(c.gold, PlayerPrefs::GetInt(GPV::gold, -1));
        EXPECT_EQ(c.watched, PlayerPrefs::GetInt(GPV::countWatchAds, -1));
        EXPECT_EQ(c.buttonLeft, Store().watchAdsOutfitPanel->activeSelf());
        // Shown again at the next opening.
        UI().PressedBackBtnOutFitPanel();
        UI().PressedOutFitBtnMainPanel();
        EXPECT_TRUE(Store().watchAdsOutfitPanel->activeSelf());
        world.reset();
        engine::World::SetCurrent(nullptr);
    }
}

} // namespace

namespace {

// --- the random unlock --------------------------------------------------------------------------------

TEST_F(OutfitStore, TheRandomUnlockSavesItsOutfitAtThePressShowsItLaterAndEmptiesThePage) {
    const int price = GameContent::Get().outfits.pagePrices()[1];
    // Exactly enough for the page's six outfits, so the last round is paid with the last gold and
    // the test can end on 0.
    Open(-1, 0, price * 6);
    SuperScrollUI& scroll = *Store().scroll;
    scroll.ShowPage(1);
    Frames(30);
    ASSERT_TRUE(scroll.unlock->gameObject()->activeInHierarchy());
    std::vector<int> won;
    for (int round = 1; round <= 6; ++round) {
        SCOPED_TRACE(round);
        // Round 1 starts with six candidates and round 6 with one, so an outfit once won is out of
        // the draw.
        ASSERT_EQ(static_cast<size_t>(7 - round), scroll.listAccessoryLockeds.size()) << "the page's outfits not won";
        scroll.PressedUnlockBowBtn();
        // Charged and won in the press's frame; nothing shown yet.
        List saved = PlayerPrefs::GetIntList(GPV::outfitUnlocked);
        ASSERT_EQ(static_cast<size_t>(round), saved.size());
        // The unlocked list started empty and grows at its end, so its last entry is this round's
        // prize.
        const int prize = saved.back();
        EXPECT_GE(prize, 7);
        EXPECT_LE(prize, 12);
        EXPECT_EQ(price * (6 - round), PlayerPrefs::GetInt(GPV::gold, -1));
        EXPECT_FALSE(UI().getNewWeaponPanel->activeSelf());
        // The store stays open until the highlight has shown what was won.
        UI().PressedBackBtnOutFitPanel();
        EXPECT_TRUE(UI().outfitPanel->activeSelf());
        // Time for the highlight to finish its hops and for the panel to open.
        Seconds(5);
        ASSERT_TRUE(UI().getNewWeaponPanel->activeSelf());
        EXPECT_EQ(prize, UI().idCurrentOutfitUnlock);
        EXPECT_EQ(saved, PlayerPrefs::GetIntList(GPV::outfitUnlocked)) << "shown, not saved again";
        EXPECT_TRUE(Store().outfitUI[static_cast<size_t>(prize - 1)]->canUse);
        UI().PressedNoThankGetNewWeaponPanel();
        won.push_back(prize);
    }
    // The draw's order is random, so the ids are sorted first. Six different ids in six rounds
    // mean that nothing was won twice.
    std::sort(won.begin(), won.end());
    EXPECT_EQ((List{7, 8, 9, 10, 11, 12}), won);
    EXPECT_FALSE(scroll.unlock->gameObject()->activeInHierarchy()) << "nothing left to win on the page";
    EXPECT_EQ(0, GC().gold);
}

} // namespace
