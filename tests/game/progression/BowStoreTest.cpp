// The bow store in the real game scene: pieces and levels as its texts show them across all six
// levels, the stat bars' segments, equipping on select, the lottery's price and prize saved in the
// press's frame, grants from anywhere reaching the one piece count and the badge, and the video
// bonus paid once per opening on success only.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "game/content/BowCatalogue.h"
#include "game/content/ContentError.h"
#include "game/match/MatchFixture.h"
#include "game/progression/BowStorePanel.h"
#include "game/progression/StoreStats.h"
#include "game/progression/StoreTuning.h"
#include "game/progression/SuperScrollUI.h"
#include "game/progression/UpgradeManager.h"
#include "game/services/DesktopNative.h"

using namespace game;
using engine::PlayerPrefs;
using GPV = GamePlayVariable;

namespace {

class BowStore : public matchtest::MatchTest {
  protected:
    void SetUp() override {
        MatchTest::SetUp();
        saved_ = DesktopNative::config;
    }
    void TearDown() override {
        MatchTest::TearDown();
        DesktopNative::config = saved_;
    }
    BowStorePanel& Open() {
        UI().PressedBowStoreBtnMainPanel();
        Frames(2);
        return *UI().bowStore;
    }
    static int Held(int id) {
        std::vector<int> list = PlayerPrefs::GetIntList(GPV::bowUnlocked);
        return static_cast<int>(std::count(list.begin(), list.end(), id));
    }

  private:
    NativeConfig saved_;
};

TEST(StoreStats, AValueIsSplitOverTenSegments) {
    struct Case {
        int value;
        std::array<int, 10> segments;
    } const cases[] = {
        {25, {3, 3, 3, 3, 3, 3, 3, 3, 1, 0}}, {6, {1, 1, 1, 1, 1, 1, 0, 0, 0, 0}},
        {10, {2, 2, 2, 2, 2, 0, 0, 0, 0, 0}}, {0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {99, {10, 10, 10, 10, 10, 10, 10, 10, 10, 9}}, {1, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(CaculateProgressDamageAndHPOutfitStore(c.value), c.segments) << c.value;
}

TEST(StoreTuningFile, ThePricesLetADailyPlayerWinAnItemEveryDayOrTwo) {
    // A campaign pays about 18 gold a minute to the computer's own aim (measured headless with
    // the AutoPlayer): 20 minutes a day is ~370 gold. Every lottery page costs one to two days.
    const StoreTuning& t = StoreTuning::Bows();
    ASSERT_EQ(t.pagePrices.size(), 6u);
    for (size_t p = 0; p < 5; ++p) {
        EXPECT_GE(t.pagePrices[p], 300) << p;
        EXPECT_LE(t.pagePrices[p], 750) << p;
    }
    EXPECT_EQ(t.pagePrices[5], 0) << "the special bows are not in the lottery";
    EXPECT_THROW(StoreTuning::FromText(R"({"bowStore": {"pagePrices": [1, -2], "previewMove": 1, "previewFire": 1}})",
                                       "bowStore"),
                 ContentError);
    EXPECT_THROW(StoreTuning::FromText(R"({"bowStore": {"pagePrices": [], "previewMove": 1, "previewFire": 1}})",
                                       "bowStore"),
                 ContentError);
}

TEST_F(BowStore, PiecesAndLevelsReadTheSameOnTheSlotTheBubbleAndTheUpgradeArea) {
    // Bow 3 walks through every level: 1 + 63 spare pieces pay all six.
    std::vector<int> pieces(64, 3);
    PlayerPrefs::SetIntList(GPV::bowUnlocked, pieces);
    PlayerPrefs::SetInt(GPV::language, 3); // the last level's word is the Chinese table's
    Boot();
    BowStorePanel& store = Open();
    store.PressedBowBtnBowStorePanel(store.bowUI[3]);
    struct Step {
        int level;
        const char* slot;  // the slot's pieces text
        const char* area;  // the upgrade area's and the bubble's
        bool canUpgrade;
        const char* levelText;
    } const steps[] = {
        {0, "63/3", "63/3", true, "+0"},   {1, "60/6", "60/6", true, "+1"},   {2, "54/9", "54/9", true, "+2"},
        {3, "45/12", "45/12", true, "+3"}, {4, "33/15", "33/15", true, "+4"}, {5, "18/18", "18/18", true, "+5"},
        {6, "0/21", "马上到来", false, "+6"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.level);
        EXPECT_EQ(UpgradeManager::instance->Level(3), s.level);
        EXPECT_EQ(store.bowUI[3]->pieceBowTxt->text, s.slot);
        EXPECT_EQ(store.bowUI[3]->levelBowTxt->text, s.levelText);
        EXPECT_EQ(store.pieceBowBowStore->text, s.area);
        EXPECT_EQ(store.infoPieceBowBowStore->text, s.area);
        EXPECT_EQ(store.upgradeBtnBowStore->interactable, s.canUpgrade);
        EXPECT_EQ(store.bowUI[3]->levelBowTxt->color, store.colours.LevelColour(s.level));
        store.PressedUpgraBowBowStore();
        Frames(1);
        store.PressedOkUpgradePanel();
    }
    EXPECT_EQ(Held(3), 1) << "the first piece is never spent";
    EXPECT_EQ(UpgradeManager::instance->Level(3), 6);
}

TEST_F(BowStore, TheEdgeCasesOfPiecesAndDamage) {
    struct Case {
        int pieces, level;
        const char* text;
        bool canUpgrade;
        const char* damage; // bow 0's base damage is 3
    } const cases[] = {
        {1, 0, "0/3", false, "3"}, {4, 0, "3/3", true, "3"}, {6, 1, "5/6", false, "3.9"},
        {7, 1, "6/6", true, "3.9"}, {40, 6, "Max level", false, "8.4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PlayerPrefs::SetIntList(GPV::bowUnlocked, std::vector<int>(static_cast<size_t>(c.pieces), 0));
        std::vector<int> levels(35, 0);
        levels[0] = c.level;
        PlayerPrefs::SetIntList(GPV::bowLevel, levels);
        Boot();
        BowStorePanel& store = Open();
        EXPECT_EQ(store.pieceBowBowStore->text, c.text);
        EXPECT_EQ(store.upgradeBtnBowStore->interactable, c.canUpgrade);
        EXPECT_EQ(store.infoDamageBowStorePanel->text, c.damage);
        EXPECT_EQ(UI().SetNoticeBowStorePanel(), c.canUpgrade) << "the badge";
        // An upgrade that cannot be paid changes nothing.
        store.PressedUpgraBowBowStore();
        EXPECT_EQ(UpgradeManager::instance->Level(0), c.canUpgrade ? c.level + 1 : c.level);
        EXPECT_EQ(store.upgradeBowPanel->activeSelf(), c.canUpgrade);
        world.reset();
        engine::World::SetCurrent(nullptr);
    }
}

TEST_F(BowStore, SelectingAUsableSlotEquipsItAndALockedOneOnlyShowsIt) {
    Boot();
    BowStorePanel& store = Open();
    struct Case {
        int id;
        int equipped; // after the press
        bool bubble, info;
    } const cases[] = {{7, 0, false, false},  // locked store bow
                       {0, 0, true, false},   // held store bow
                       {kChristmasBow2, kChristmasBow2, false, true},
                       {kAccessTierBow, kChristmasBow2, false, false}}; // not taken yet
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        store.PressedOkInfoPanel();
        store.PressedBowBtnBowStorePanel(store.bowUI[static_cast<size_t>(c.id)]);
        Frames(1);
        EXPECT_EQ(store.bowSelected, c.id);
        EXPECT_EQ(GC().currentBow, c.equipped);
        EXPECT_EQ(PlayerPrefs::GetInt(GPV::curBow, -1), c.equipped);
        EXPECT_EQ(store.infoObjBowStorePanel->activeSelf(), c.bubble);
        EXPECT_EQ(store.infoCharBowStorePanel->activeSelf(), c.info);
    }
}

TEST_F(BowStore, TheLotterysPriceAndPrizeAreSavedInThePressesFrameAndOnlyRevealedAfter) {
    const int price = StoreTuning::Bows().pagePrices[0];
    PlayerPrefs::SetInt(GPV::gold, price); // exactly the price
    Boot();
    BowStorePanel& store = Open();
    ASSERT_TRUE(store.scroll->unlock->IsInteractable());
    std::vector<int> before = PlayerPrefs::GetIntList(GPV::bowUnlocked);
    engine::Random::ForceInts({14}); // 14 mod 6: bow 2
    store.scroll->PressedUnlockBowBtn();
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::gold, -1), 0);
    EXPECT_EQ(Held(2), 1);
    EXPECT_EQ(UpgradeManager::instance->Pieces(2), 1) << "the one count follows at once";
    EXPECT_EQ(PlayerPrefs::GetIntList(GPV::bowUnlocked).size(), before.size() + 1);
    EXPECT_FALSE(UI().getNewWeaponPanel->activeSelf()) << "nothing shown yet";
    EXPECT_FALSE(store.scroll->unlock->gameObject()->activeSelf());
    // The back button waits for the reveal; then the new-item panel shows the bow won.
    store.PressedBackBtnBowStorePanel();
    EXPECT_TRUE(store.IsOpen());
    Seconds(4);
    EXPECT_TRUE(UI().getNewWeaponPanel->activeSelf());
    EXPECT_EQ(UI().idCurrentBowUnlock, 2);
    EXPECT_EQ(Held(2), 1) << "revealed, not saved again";
    EXPECT_TRUE(store.bowUI[2]->canUse);
    EXPECT_TRUE(store.scroll->unlock->gameObject()->activeSelf());
    EXPECT_FALSE(store.scroll->unlock->IsInteractable()) << "no gold left";
    // Equip from the new-item panel: the store shows it as the selected bow.
    UI().PressedEquipGetNewWeaponPanel();
    EXPECT_EQ(GC().currentBow, 2);
    EXPECT_EQ(store.bowSelected, 2);
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::curBow, -1), 2);
}

TEST_F(BowStore, APieceFromAnywhereReachesTheOneCountTheSlotAndTheBadge) {
    PlayerPrefs::SetIntList(GPV::bowUnlocked, {0, 5, 5, 5});
    Boot();
    EXPECT_FALSE(UI().SetNoticeBowStorePanel());
    UI().GetBowUnlockBowStorePanel(5); // a black list's or a gift's prize
    EXPECT_EQ(UpgradeManager::instance->Pieces(5), 4);
    EXPECT_TRUE(UI().SetNoticeBowStorePanel());
    UI().PressedNoThankGetNewWeaponPanel();
    Frames(1);
    EXPECT_TRUE(UI().noticeBowStore->activeSelf());
    BowStorePanel& store = Open();
    EXPECT_EQ(store.bowUI[5]->pieceBowTxt->text, "3/3");
    EXPECT_TRUE(store.bowUI[5]->canUse);
    EXPECT_TRUE(std::find(store.bowlockeds.begin(), store.bowlockeds.end(), store.bowUI[5]) == store.bowlockeds.end());
    // A bow outside the catalogue is refused and counts nowhere.
    UI().GetBowUnlockBowStorePanel(35);
    EXPECT_EQ(PlayerPrefs::GetIntList(GPV::bowUnlocked).size(), 5u);
}

TEST_F(BowStore, TheVideoBonusPaysSeventyOnceAnOpeningAndOnlyOnSuccess) {
    struct Case {
        AdsMode mode;
        int gold, watched;
        bool buttonAfter;
    } const cases[] = {{AdsMode::Instant, 70, 1, false}, {AdsMode::Decline, 0, 0, true}, {AdsMode::Error, 0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(AdsModeName(c.mode));
        PlayerPrefs::SetInt(GPV::gold, 0);
        PlayerPrefs::SetInt(GPV::countWatchAds, 0);
        DesktopNative::config.ads = c.mode;
        Boot();
        BowStorePanel& store = Open();
        ASSERT_TRUE(store.watchAdsBowStorePanel->activeSelf());
        store.PressedWatchVideoBowStorePanel();
        Seconds(3); // the answer, then the award panel's opening
        EXPECT_EQ(GC().gold, c.gold);
        EXPECT_EQ(PlayerPrefs::GetInt(GPV::countWatchAds, -1), c.watched);
        EXPECT_EQ(store.watchAdsBowStorePanel->activeSelf(), c.buttonAfter);
        // The next opening offers it again.
        store.PressedBackBtnBowStorePanel();
        Open();
        EXPECT_TRUE(store.watchAdsBowStorePanel->activeSelf());
        world.reset();
        engine::World::SetCurrent(nullptr);
    }
}

} // namespace

namespace {

TEST_F(BowStore, ThePreviewDrawsAndShootsInALoop) {
    Boot();
    BowStorePanel& store = Open();
    BowUIAnim& anim = *store.animBowSelectedBowStore;
    anim.OnStartMove();
    // Phases by frames of 1/60 s: drawing for timeMove, shooting for timeFire, then drawing again.
    std::vector<bool> fire;
    for (int f = 0; f < static_cast<int>((anim.timeMove + anim.timeFire) * 60) + 30; ++f) {
        Frames(1);
        if (fire.empty() || fire.back() != anim.IsFire) fire.push_back(anim.IsFire);
    }
    EXPECT_EQ(fire, (std::vector<bool>{false, true, false}));
    EXPECT_LT(store.arrowSelectedImg->transform()->localPosition().x, 0.1f) << "a new arrow comes with the draw";
}

} // namespace
