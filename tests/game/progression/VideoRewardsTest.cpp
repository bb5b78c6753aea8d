// The video rewards in the real game scene, through the real bridge: what each video pays on every
// answer, the chest ladder's bows and browsing, the compensation gift and the timed gift.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Random.h"
#include "game/match/MatchFixture.h"
#include "game/presentation/LanguageManager.h"
#include "game/progression/CoinStorePanel.h"
#include "game/progression/GetVideoRewardPanel.h"
#include "game/progression/RecompensePanel.h"
#include "game/progression/StarterPackPanel.h"
#include "game/progression/TimedGift.h"
#include "game/progression/UpgradeManager.h"
#include "game/progression/WatchAdsBonusPanel.h"
#include "game/services/DesktopNative.h"

using namespace game;
using engine::PlayerPrefs;
using GPV = GamePlayVariable;

namespace {

bool Shown(const engine::GameObject* o) { return o && o->activeInHierarchy(); }

// The saved values a reward may change.
struct Saved {
    int gold, heal, shield, pieces, chests, watched, starter;
    static Saved Now() {
        return {PlayerPrefs::GetInt(GPV::gold), PlayerPrefs::GetInt(GPV::heal), PlayerPrefs::GetInt(GPV::shield),
                static_cast<int>(PlayerPrefs::GetIntList(GPV::bowUnlocked).size()),
                PlayerPrefs::GetInt(GPV::countWatchAdsBonus), PlayerPrefs::GetInt(GPV::countWatchAds),
                PlayerPrefs::GetInt(GPV::isStarterPack)};
    }
    Saved operator-(const Saved& o) const {
        return {gold - o.gold,     heal - o.heal,         shield - o.shield,  pieces - o.pieces,
                chests - o.chests, watched - o.watched, starter - o.starter};
    }
    bool operator==(const Saved&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Saved& s) {
    return os << "{gold " << s.gold << ", heal " << s.heal << ", shield " << s.shield << ", pieces " << s.pieces
              << ", chests " << s.chests << ", watched " << s.watched << ", starter " << s.starter << "}";
}

class VideoRewards : public matchtest::MatchTest {
  protected:
    void SetUp() override {
        MatchTest::SetUp();
        saved_ = DesktopNative::config;
        // Today is already a mission day: the launch's date check keeps the chests as saved.
        PlayerPrefs::SetInt(GPV::isFirstMission, 1);
        PlayerPrefs::SetInt(GPV::dayMission, 1);
        PlayerPrefs::SetString(GPV::lastOpenDayMission, "2026-12-22");
    }
    void TearDown() override {
        MatchTest::TearDown();
        DesktopNative::config = saved_;
    }
    static WatchAdsBonusPanel& Chests() { return *UI().rewards.chests; }
    static GetVideoRewardPanel& Reward() { return *UI().rewards.reward; }
    static TimedGift& Gift() { return *UI().rewards.timedGift; }

  private:
    NativeConfig saved_;
};

// --- every video, every answer -------------------------------------------------------------------

struct RewardCase {
    const char* name;
    void (*press)(UIManager&);
    Saved paid; // what SUCC pays
};

const RewardCase kRewards[] = {
    {"chest 1", [](UIManager& u) { u.PressedWatchAdsBonusMainPanel(), u.PressedWatchAdsBonusBtn(); },
     {35, 1, 0, 1, 1, 1, 0}},
    {"chest 2", [](UIManager& u) { u.PressedWatchAdsBonusMainPanel(), u.PressedWatchAdsBonusBtn(); },
     {50, 0, 1, 1, 1, 1, 0}},
    {"chest 3", [](UIManager& u) { u.PressedWatchAdsBonusMainPanel(), u.PressedWatchAdsBonusBtn(); },
     {0, 1, 1, 1, 1, 1, 0}},
    {"chest 4", [](UIManager& u) { u.PressedWatchAdsBonusMainPanel(), u.PressedWatchAdsBonusBtn(); },
     {0, 2, 2, 1, 1, 1, 0}},
    {"chest 5", [](UIManager& u) { u.PressedWatchAdsBonusMainPanel(), u.PressedWatchAdsBonusBtn(); },
     {200, 0, 3, 1, 1, 1, 0}},
    {"coin pack 1", [](UIManager& u) { u.PressedCoinStoreMainPanel(), u.PressedBuyCoinCoinStore(0); },
     {700, 0, 0, 0, 0, 0, 0}},
    {"coin pack 2", [](UIManager& u) { u.PressedCoinStoreMainPanel(), u.PressedBuyCoinCoinStore(1); },
     {2250, 0, 0, 0, 0, 0, 0}},
    {"coin pack 3", [](UIManager& u) { u.PressedCoinStoreMainPanel(), u.PressedBuyCoinCoinStore(2); },
     {4500, 0, 0, 0, 0, 0, 0}},
    {"coin pack 4", [](UIManager& u) { u.PressedCoinStoreMainPanel(), u.PressedBuyCoinCoinStore(3); },
     {8000, 0, 0, 0, 0, 0, 0}},
    {"coin pack 5", [](UIManager& u) { u.PressedCoinStoreMainPanel(), u.PressedBuyCoinCoinStore(4); },
     {20000, 0, 0, 0, 0, 0, 0}},
    {"heal bundle", [](UIManager& u) { u.PressedCoinStoreMainPanel(), u.PressedBuyItemCoinStore(0); },
     {0, 15, 0, 0, 0, 0, 0}},
    {"shield bundle", [](UIManager& u) { u.PressedCoinStoreMainPanel(), u.PressedBuyItemCoinStore(1); },
     {0, 0, 15, 0, 0, 0, 0}},
    {"heal and shield bundle", [](UIManager& u) { u.PressedCoinStoreMainPanel(), u.PressedBuyItemCoinStore(2); },
     {0, 15, 15, 0, 0, 0, 0}},
    {"starter pack", [](UIManager& u) { u.OnStartStarterPackPanel(), u.PressedBuyNowStarterPackPanel(); },
     {1000, 10, 10, 1, 0, 0, 1}},
};

// Leaves whatever panel a reward opened, so the next one starts from the main panel.
void CloseAll(UIManager& u) {
    u.PressedNoThanksGetVideoRewardPanel();
    u.PressedBackWatchAdsBonusPanel();
    u.PressedBackBtnCoinStorePanel();
    u.PressedBackBtnStarterPanel();
    u.PressedNoThankGetNewWeaponPanel();
}

TEST_F(VideoRewards, EachVideoPaysOnceOnSuccessAndNothingOnCloseOrError) {
    struct Mode {
        AdsMode ads;
        bool pays;
    } const modes[] = {{AdsMode::Decline, false}, {AdsMode::Error, false}, {AdsMode::Instant, true}};
    for (const Mode& m : modes) {
        SCOPED_TRACE(AdsModeName(m.ads));
        DesktopNative::config.ads = m.ads;
        Boot();
        for (const RewardCase& r : kRewards) {
            SCOPED_TRACE(r.name);
            Saved before = Saved::Now();
            r.press(UI());
            EXPECT_EQ(Saved::Now() - before, Saved{}) << "paid inside the request";
            Frames(3);
            EXPECT_EQ(Saved::Now() - before, m.pays ? r.paid : Saved{});
            // Later answers, frames and a second look at the panel pay nothing more.
            Frames(30);
            CloseAll(UI());
            Frames(2);
            EXPECT_EQ(Saved::Now() - before, m.pays ? r.paid : Saved{});
            // The live copies follow the saved counts.
            EXPECT_EQ(GC().heal, PlayerPrefs::GetInt(GPV::heal));
            EXPECT_EQ(GC().shield, PlayerPrefs::GetInt(GPV::shield));
            EXPECT_EQ(GC().gold, PlayerPrefs::GetInt(GPV::gold));
        }
        // The pieces as the upgrades count them follow the saved list.
        EXPECT_EQ(UpgradeManager::instance->Pieces(31), m.pays ? 1 : 0);
        // Every chest taken hides the entries; nothing taken leaves them.
        EXPECT_EQ(Shown(UI().watchAdsBonusIcon), !m.pays);
        EXPECT_EQ(Shown(UI().iconStarterPack), !m.pays);
        world.reset();
    }
}

// --- the chest ladder ----------------------------------------------------------------------------

TEST_F(VideoRewards, ChestBowsComeFromTheirRangesAndAreKeptForTheDay) {
    const std::set<int> ranges[] = {{0, 1, 2, 3, 4, 5}, {6, 7, 9, 10, 11}, {12, 13, 14, 15, 16},
                                    {12, 13, 14, 15, 16}, {18, 19, 20, 21, 23}};
    std::set<int> seen[5];
    for (uint64_t seed = 0; seed < 400; ++seed) {
        engine::Random::Seed(seed);
        std::vector<int> bows = WatchAdsBonusPanel::DrawBows();
        ASSERT_EQ(bows.size(), 5u);
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_TRUE(ranges[i].count(bows[i])) << "seed " << seed << " chest " << i << ": " << bows[i];
            seen[i].insert(bows[i]);
        }
        EXPECT_NE(bows[2], bows[3]) << "seed " << seed;
    }
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(seen[i], ranges[i]) << "chest " << i << " never draws some bow";

    // Drawn when the ladder first opens, then the same all day, across a restart too.
    Boot();
    EXPECT_TRUE(PlayerPrefs::GetIntList(GPV::idBowBonusWatAdsBonusPanel).empty());
    UI().PressedWatchAdsBonusMainPanel();
    std::vector<int> today = PlayerPrefs::GetIntList(GPV::idBowBonusWatAdsBonusPanel);
    ASSERT_EQ(today.size(), 5u);
    UI().PressedBackWatchAdsBonusPanel();
    UI().PressedWatchAdsBonusMainPanel();
    EXPECT_EQ(Chests().idBowBonusWatAdsBonusPanel, today);
    world.reset();
    Boot();
    UI().PressedWatchAdsBonusMainPanel();
    EXPECT_EQ(Chests().idBowBonusWatAdsBonusPanel, today);
    // A new mission day draws again on the next opening.
    UI().ResetWatchAdsBonusNewDay();
    EXPECT_TRUE(PlayerPrefs::GetIntList(GPV::idBowBonusWatAdsBonusPanel).empty());
}

TEST_F(VideoRewards, AChestBowAlreadyOwnedAddsAnotherPiece) {
    // Bow 0 is held from the first run; chest 1 pays it again.
    PlayerPrefs::SetIntList(GPV::idBowBonusWatAdsBonusPanel, {0, 6, 12, 13, 18});
    Boot();
    ASSERT_EQ(UpgradeManager::instance->Pieces(0), 1);
    UI().PressedWatchAdsBonusMainPanel();
    Chests().GetVideoRewardWatchAdsBonusPanel(true);
    std::vector<int> held = PlayerPrefs::GetIntList(GPV::bowUnlocked);
    EXPECT_EQ(std::count(held.begin(), held.end(), 0), 2);
    EXPECT_EQ(UpgradeManager::instance->Pieces(0), 2);
    // Equip puts the bow just paid in the hand and goes back to the chests, on the next one.
    ASSERT_TRUE(Shown(Reward().getVideoRewardPanel));
    PlayerPrefs::SetInt(GPV::curBow, 5);
    UI().PressedEquipGetVideoRewardPanel();
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::curBow), 0);
    EXPECT_EQ(GC().currentBow, 0);
    EXPECT_TRUE(Shown(Chests().watchAdsBonusPanel));
    EXPECT_EQ(Chests().curBonusWatAdsBonusPanel, 1);
}

TEST_F(VideoRewards, TheFifthChestHidesTheEntryIconsUntilANewDay) {
    DesktopNative::config.ads = AdsMode::Instant;
    Boot();
    for (int c = 0; c < 5; ++c) {
        SCOPED_TRACE(c);
        ASSERT_TRUE(Shown(UI().watchAdsBonusIcon));
        UI().PressedWatchAdsBonusMainPanel();
        EXPECT_EQ(Chests().curBonusWatAdsBonusPanel, c);
        UI().PressedWatchAdsBonusBtn();
        Frames(2);
        ASSERT_TRUE(Shown(Reward().getVideoRewardPanel));
        EXPECT_FALSE(Shown(Chests().watchAdsBonusPanel));
        UI().PressedNoThanksGetVideoRewardPanel();
        // Back to the chests while some are left; after the fifth, home.
        EXPECT_EQ(Shown(Chests().watchAdsBonusPanel), c < 4);
        UI().PressedBackWatchAdsBonusPanel();
    }
    for (engine::GameObject* icon : {UI().watchAdsBonusIcon, UI().watchAdsBonusIconWinPanel,
                                     UI().watchAdsBonusIconLosePanel})
        EXPECT_FALSE(icon->activeSelf()) << icon->name;
    EXPECT_EQ(GC().countWatchAdsBonus, 5);
    EXPECT_FALSE(UI().isOpenWatchAdsPanel);
    // Still hidden after a restart the same day; back with the new day's reset.
    world.reset();
    Boot();
    EXPECT_FALSE(UI().watchAdsBonusIcon->activeSelf());
    UI().ResetWatchAdsBonusNewDay();
    EXPECT_TRUE(UI().watchAdsBonusIcon->activeSelf());
    EXPECT_EQ(GC().countWatchAdsBonus, 0);
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::countWatchAdsBonus, -1), 0);
}

TEST_F(VideoRewards, BrowsingShowsOnlyTheNextChestAsWatchable) {
    PlayerPrefs::SetInt(GPV::countWatchAdsBonus, 1);
    Boot();
    GC().countWatchAdsBonus = 1;
    UI().PressedWatchAdsBonusMainPanel();
    WatchAdsBonusPanel& p = Chests();
    enum Move { Tab, Left, Right };
    struct Case {
        Move move;
        int tab;           // for Tab
        int shown;         // the chest shown after
        bool watchable;    // the control can be pressed
        const char* caption; // the caption's key, or "" when hidden
        bool left, right;  // the arrows shown
    } const cases[] = {
        {Tab, 0, 0, false, "", false, true},
        {Right, 0, 1, true, "", true, true},
        {Right, 0, 2, false, "chestCaption2", true, true},
        {Tab, 4, 4, false, "chestCaption4", true, false},
        {Left, 0, 3, false, "chestCaption3", true, true},
        {Tab, 1, 1, true, "", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "to chest " << c.shown);
        if (c.move == Tab) UI().PressedTabBtnWatchAdsBonusPanel(c.tab);
        if (c.move == Left) UI().PressedLeftBtnWatchAdsBonusPanel();
        if (c.move == Right) UI().PressedRightBtnWatchAdsBonusPanel();
        EXPECT_EQ(p.curBonusWatAdsBonusPanel, c.shown);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(p.pages[i]->activeSelf(), i == c.shown) << i;
        EXPECT_EQ(p.raycastWatchAdsBonusPanel->interactable, c.watchable);
        EXPECT_EQ(p.maskWatchAdsBonusPanel->activeSelf(), !c.watchable);
        EXPECT_EQ(p.txtWatchAdsBonusPanel->gameObject()->activeSelf(), *c.caption != 0);
        if (*c.caption) {
            EXPECT_EQ(p.txtWatchAdsBonusPanel->text, LanguageManager::ExtraText(c.caption));
        }
        EXPECT_EQ(p.leftBtnWatchAdsBonusPanel->gameObject()->activeSelf(), c.left);
        EXPECT_EQ(p.rightBtnWatchAdsBonusPanel->gameObject()->activeSelf(), c.right);
    }
    // A chest already taken or not yet reached asks for no video.
    UI().PressedTabBtnWatchAdsBonusPanel(0);
    UI().PressedWatchAdsBonusBtn();
    UI().PressedTabBtnWatchAdsBonusPanel(3);
    UI().PressedWatchAdsBonusBtn();
    Frames(3);
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::countWatchAdsBonus), 1);
}

// --- the compensation gift -----------------------------------------------------------------------

TEST_F(VideoRewards, CompensationShowsOnceAndNeverAtLevelOne) {
    struct Case {
        int level, alreadyChecked;
        bool shown;
    } const cases[] = {{1, 0, false}, {2, 0, true}, {40, 0, true}, {40, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", checked " << c.alreadyChecked);
        PlayerPrefs::SetInt(GPV::level, c.level);
        PlayerPrefs::SetInt(GPV::isReceiveRecompense, c.alreadyChecked);
        // The launch on the same mission day runs the check first; closing the chests again.
        Saved before = Saved::Now();
        Boot();
        UI().PressedWatchAdsBonusMainPanel();
        UI().PressedBackWatchAdsBonusPanel();
        RecompensePanel& r = *UI().rewards.recompense;
        EXPECT_EQ(Shown(r.recompensePanel), c.shown);
        EXPECT_EQ(PlayerPrefs::GetInt(GPV::isReceiveRecompense), 1);
        // Paid with its mark, in the same frame.
        Saved gift{c.shown ? 500 : 0, c.shown ? 2 : 0, c.shown ? 2 : 0, 0, 0, 0, 0};
        EXPECT_EQ(Saved::Now() - before, gift);
        UI().PressedOkRecompensePanel();
        UI().PressedOkRecompensePanel();
        EXPECT_FALSE(Shown(r.recompensePanel));
        EXPECT_EQ(Saved::Now() - before, gift);
        // Never again, this launch or the next.
        UI().CheckRecompensePanel();
        EXPECT_FALSE(Shown(r.recompensePanel));
        world.reset();
        Boot();
        UI().CheckRecompensePanel();
        EXPECT_FALSE(Shown(UI().rewards.recompense->recompensePanel));
        EXPECT_EQ(Saved::Now() - before, gift);
        world.reset();
    }
}

} // namespace
