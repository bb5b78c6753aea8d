// The black list in the real game scene: the list drawn and saved at start-up, its panel, bosses
// dressed from it in a campaign match, and the completion panel's wheel, trade, refresh and videos.
// Pictures go to build/.../shots/ to be looked at.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/draw/Renderer.h"
#include "game/TextLook.h"
#include "game/content/GameContent.h"
#include "game/match/BossController.h"
#include "game/match/MatchFixture.h"
#include "game/match/OufitController.h"
#include "game/combat/BowScript.h"
#include "game/progression/BlackList.h"
#include "game/progression/BlackListPanel.h"
#include "game/progression/BlackListUI.h"
#include "game/progression/CompleteBlackListPanel.h"
#include "game/presentation/GoldChange.h"
#include "game/services/DesktopNative.h"

using namespace game;
using engine::PlayerPrefs;
using GPV = GamePlayVariable;
using List = std::vector<int>;

namespace {

// A null object counts as hidden, and so does an active one under an inactive parent, so the
// checks speak of what can really be on screen.
bool Shown(const engine::GameObject* o) { return o && o->activeInHierarchy(); }

// Shared steps for the black list cases. CompleteList saves a list, boots and wins its last level,
// which opens the completion panel. SpinTo then plays one spin up to the trade offer, and the case
// itself presses what it wants to test. A case that boots more than once drops the world between
// rounds.
class BlackListGame : public matchtest::MatchTest {
  protected:
    void SetUp() override {
        MatchTest::SetUp();
        // The native config is global to the process, and cases change its ads answer, so it is
        // kept here and put back in TearDown.
        saved_ = DesktopNative::config;
        DesktopNative::config.ads = AdsMode::Instant;
        // Today is already a mission day: the launch keeps the day's counts (the chests taken, the
        // free refresh) as the cases save them.
        PlayerPrefs::SetInt(GPV::isFirstMission, 1);
        PlayerPrefs::SetInt(GPV::dayMission, 1);
        // This date is the reference for the refresh case, which moves the clock to the 21st (not
        // a new day) and then to the 23rd (a new one).
        PlayerPrefs::SetString(GPV::lastOpenDayMission, "2026-12-22");
    }
    void TearDown() override {
        MatchTest::TearDown();
        DesktopNative::config = saved_;
    }
    // Looked up again at each call, so after another Boot it gives the panel of the current world,
    // not one from a world already dropped.
    CompleteBlackListPanel& C() { return *UI().completeBlackList; }
    // The list drawn at `start` saved, its last level won (not the launch's first match, which the
    // daily gift answers), then the completion panel's opening played out.
    void CompleteList(int start) {
        // The length follows from the start: 1 gives levels 1 to 3, 4 gives 4 to 6, and 8 gives 8
        // to 10.
        BlackListDraw d = DrawBlackList(GameContent::Get().bows.families(), start);
        PlayerPrefs::SetInt(GPV::startLv, d.startLv);
        PlayerPrefs::SetInt(GPV::endLv, d.endLv);
        PlayerPrefs::SetIntList(GPV::bowBoss, d.bows);
        PlayerPrefs::SetIntList(GPV::outfitBoss, d.outfits);
        // The level is the last one inside the range, so the launch keeps the saved list and a
        // single win goes past it.
        PlayerPrefs::SetInt(GPV::level, d.endLv);
        Boot();
        GC().countPlay = 1;
        UI().PressedModeCampainBtnMainPanel();
        Frames(1);
        // The win is called directly, with no fight played.
        M().OnEndWinGameCampain();
        Frames(1);
        ASSERT_TRUE(Shown(UI().completeBlackListPanel));
        Seconds(3);
        ASSERT_TRUE(C().isRun);
    }
    // One spin from the draw `r`, played to the trade offer.
    void SpinTo(float r, bool again = false) {
        // Forced just before the press, so that the wheel's draw is the one that takes it.
        engine::Random::ForceFloats({r});
        if (again)
            C().PressedSpinAgainCompleteBlackListPanel();
        else
            C().PressedClaimBtnCompleteBlackList();
        // The longest walk is 24 steps of a tenth of a second, so five seconds cover the turning
        // and the opening of the offer.
        Seconds(5);
        ASSERT_FALSE(C().isRandomGift);
        ASSERT_TRUE(Shown(C().tradeCompleteBlackList));
    }
    void Shot(const std::string& name) {
        textlook::Shot(*world, engine::Screen::width, engine::Screen::height, name + ".png");
    }
    // Reads the saved balance, not the one held by the game controller, so a check on it also
    // shows that the payment was stored.
    int Gold() const { return PlayerPrefs::GetInt(GPV::gold, 0); }

  private:
    NativeConfig saved_;
};

// A saved list is kept while the level lies inside its range; otherwise a new one starts at the
// current level. With 10..13 saved, level 12 keeps it, while level 14 draws 14..17, four entries
// long.
TEST_F(BlackListGame, StartUpDrawsAndSavesTheListOnlyWhenNoneIsLeft) {
    struct Case {
        const char* name;
        int level;
        List savedBows; // "BowBoss" before the launch, empty for none
        int savedStart, savedEnd;
        int start, end; // the range after start-up
    } const cases[] = {
        {"first launch", 1, {}, 0, 0, 1, 3},
        {"within a saved list", 12, {1, 2, 3, 4}, 10, 13, 10, 13},
        {"past a saved list", 14, {1, 2, 3, 4}, 10, 13, 14, 17},
        {"late in the game", 40, {}, 0, 0, 40, 44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::SetInt(GPV::level, c.level);
        PlayerPrefs::SetIntList(GPV::bowBoss, c.savedBows);
        // The bow numbers serve as outfits too: the checks below compare the lists' length and
        // what was saved, not which outfits they hold.
        PlayerPrefs::SetIntList(GPV::outfitBoss, c.savedBows);
        PlayerPrefs::SetInt(GPV::startLv, c.savedStart);
        PlayerPrefs::SetInt(GPV::endLv, c.savedEnd);
        Boot();
        EXPECT_EQ(c.start, GC().startLv);
        EXPECT_EQ(c.end, GC().endLv);
        EXPECT_EQ(c.start, PlayerPrefs::GetInt(GPV::startLv, -1));
        EXPECT_EQ(c.end, PlayerPrefs::GetInt(GPV::endLv, -1));
        // Both ends belong to the range, so 10..13 holds four bosses.
        size_t n = static_cast<size_t>(c.end - c.start + 1);
        EXPECT_EQ(n, UI().bowBlackLists.size());
        EXPECT_EQ(UI().bowBlackLists, PlayerPrefs::GetIntList(GPV::bowBoss));
        EXPECT_EQ(UI().outfitBlackLists, PlayerPrefs::GetIntList(GPV::outfitBoss));
        // The next round boots a world of its own, so the old one goes first and the global
        // pointer to it is cleared.
        world.reset();
        engine::World::SetCurrent(nullptr);
    }
}

TEST_F(BlackListGame, ThePanelShowsEveryBossAndStampsThoseBeaten) {
    // Level 12 of the list 10..13: two bosses beaten, the fill at a half.
    PlayerPrefs::SetInt(GPV::level, 12);
    PlayerPrefs::SetInt(GPV::startLv, 10);
    PlayerPrefs::SetInt(GPV::endLv, 13);
    PlayerPrefs::SetIntList(GPV::bowBoss, {1, 2, 3, 4});
    // Outfits 9 to 12 share no number with bows 1 to 4, so a card that took its name from the bow
    // list would fail the name check below.
    PlayerPrefs::SetIntList(GPV::outfitBoss, {9, 10, 11, 12});
    Boot();
    EXPECT_FLOAT_EQ(0.5f, UI().progressBlackListMainPanel->fillAmount);
    if (Shown(UI().getNewWeaponPanel)) UI().PressedNoThankGetNewWeaponPanel(); // an outfit's announcement
    UI().PressedBlackListBtnMainPanel();
    Frames(1);
    EXPECT_TRUE(Shown(UI().blackListPanel));
    EXPECT_FALSE(Shown(UI().mainPanel));
    // Opened from the main menu, the list offers no reward button.
    EXPECT_FALSE(Shown(UI().blackList->rewardBtnBlackList));
    // Half a second in, the cards are still moving, which is what this picture is for. The
    // positions are checked only after a further two and a half seconds.
    Seconds(0.5f);
    Shot("blacklist_sliding");
    Seconds(2.5f);
    const std::vector<BlackListUI*>& cards = UI().blackList->cards;
    ASSERT_EQ(4u, cards.size());
    const OutfitCatalogue& outfits = GameContent::Get().outfits;
    for (size_t i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE(i);
        // Levels 10 and 11 are behind the player at level 12, so the first two cards carry the
        // stamp and the other two do not.
        EXPECT_EQ(i < 2, Shown(cards[i]->defeatRect));
        EXPECT_EQ(outfits.Get(static_cast<int>(9 + i)).nameOutfit, cards[i]->nameTxt->text);
        // An offset of zero and a stamp scale of one are the resting values, so together they show
        // that the slide and the stamping have ended.
        EXPECT_FLOAT_EQ(0, cards[i]->content->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition().x);
        EXPECT_FLOAT_EQ(1, cards[i]->defeatRect->transform()->localScale().x);
    }
    Shot("blacklist_level12");
    UI().PressedBackBtnBlackListPanel();
    EXPECT_FALSE(Shown(UI().blackListPanel));
    EXPECT_TRUE(Shown(UI().mainPanel));
}

// Follows one list entry from the draw to the character in the match: the outfit worn, the bow
// held and the name the interface gives for that level must agree. The three levels fall in lists
// of four, five and five bosses.
TEST_F(BlackListGame, TheBossOfACampaignMatchWearsItsEntrysOutfitAndBow) {
    for (int level : {21, 23, 40}) {
        SCOPED_TRACE(level);
        PlayerPrefs::SetInt(GPV::level, level);
        // With no bows saved there is no list to keep, so the launch draws one for this level.
        PlayerPrefs::SetIntList(GPV::bowBoss, {});
        Boot();
        engine::Random::ForceInts({99, 99}); // no barrier, no moving match
        UI().PressedModeCampainBtnMainPanel();
        Frames(2);
        // With the experience at its threshold, the next arrival is the boss and not another
        // enemy, so the match need not be played up to it.
        GC().exp = static_cast<int>(M().expEnough);
        M().NextEnemyOrBoss(false);
        // Gives the arrival time to put the boss among the characters before the search below.
        Seconds(1.6f);
        BossController* boss = nullptr;
        for (engine::Transform* c : M().characterTF->children())
            if (auto* b = c->gameObject()->GetComponent<BossController>()) boss = b;
        ASSERT_NE(boss, nullptr);
        // The place in the list is the distance from the range's start, so the first level of a
        // range reads entry 0.
        size_t k = static_cast<size_t>(level - GC().startLv);
        int outfit = UI().outfitBlackLists.at(k), bow = UI().bowBlackLists.at(k);
        // Outfits go round in eighteen by level: 21 gives 2, 23 gives 4 and 40 gives 3.
        EXPECT_EQ(outfit, (level - 1) % 18);
        auto* worn = boss->gameObject()->GetComponentInChildren<OufitController>();
        ASSERT_NE(worn, nullptr);
        EXPECT_EQ(GameContent::Get().outfits.Get(outfit).nameOutfit, worn->nameOutfit);
        ASSERT_TRUE(boss->bow && boss->bow->bowTemplate);
        EXPECT_EQ(bow, boss->bow->bowTemplate->id);
        EXPECT_EQ(worn->nameOutfit, UI().BossName(level));
        world.reset();
        engine::World::SetCurrent(nullptr);
    }
}

// Winning level 3 of the list 1..3 moves the player to level 4 and draws 4..6 at once, while the
// panel still shows the three bosses of the old list, all stamped.
TEST_F(BlackListGame, WinningPastTheListStampsItsLastBossAndDrawsTheNext) {
    CompleteList(1);
    EXPECT_EQ(4, GC().level);
    EXPECT_EQ(4, PlayerPrefs::GetInt(GPV::startLv, 0));
    EXPECT_EQ(6, PlayerPrefs::GetInt(GPV::endLv, 0));
    EXPECT_EQ(UI().bowBlackLists, PlayerPrefs::GetIntList(GPV::bowBoss));
    ASSERT_EQ(3u, C().cards.size());
    for (BlackListUI* card : C().cards) EXPECT_TRUE(Shown(card->defeatRect));
    // The interface's own lists already hold the next draw here, so the panel keeps the finished
    // outfits apart. Levels 1 to 3 give outfits 0 to 2.
    EXPECT_EQ(List({0, 1, 2}), C().oldOutfitBlackLists);
    EXPECT_TRUE(Shown(C().spinCompleteBlackList));
    EXPECT_FALSE(Shown(C().backCompleteBlackList)) << "no way out before the spin";
    // Before a refresh the four gold prizes stand at their base amounts.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(C().goldBonus[static_cast<size_t>(k)], C().curGoldBonus[static_cast<size_t>(k)]);
    EXPECT_GE(C().rdBowCompleteBlackList, 1);
    EXPECT_LE(C().rdBowCompleteBlackList, 11);
}

// Keeping the prize must store it in the press itself, before another frame runs, and the award
// animation that follows must not add to it. Each round reads its balance after the win, so the
// match's own reward stays out of the sums.
TEST_F(BlackListGame, KeepingTheSpinsPrizePaysItOnceInThePressesFrame) {
    struct Case {
        const char* name;
        float r;
        // Positions 0 to 3 are the gold prizes and 4 is the bow. The draws fall well inside their
        // bands: 0.1 between 0.04 and 0.30, 0.9 above 0.82, and 0.01 below 0.04.
        int won;
    } const cases[] = {{"gold 0", 0.1f, 0}, {"gold 3", 0.9f, 3}, {"the bow", 0.01f, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompleteList(1);
        int gold = Gold();
        // This list has one entry for each piece held, so a bow can appear in it more than once.
        List pieces = PlayerPrefs::GetIntList(GPV::bowUnlocked);
        SpinTo(c.r);
        EXPECT_EQ(c.won, C().wheel.giftRewarded);
        EXPECT_EQ(gold, Gold()) << "nothing before the choice";
        EXPECT_EQ(c.won == 4, Shown(C().bowFromTrade)) << "the offer shows what keeping it pays";
        if (c.won == 4) Shot("blacklist_trade_bow");
        C().PressedNoTrade();
        C().PressedNoTrade(); // a second press finds the offer gone
        if (c.won < 4) {
            EXPECT_EQ(gold + C().curGoldBonus[static_cast<size_t>(c.won)], Gold()) << "saved with the press";
            EXPECT_EQ(pieces, PlayerPrefs::GetIntList(GPV::bowUnlocked));
        } else {
            EXPECT_EQ(gold, Gold());
            List more = PlayerPrefs::GetIntList(GPV::bowUnlocked);
            // The bow prize adds one piece at the end of the list and leaves the gold alone.
            ASSERT_EQ(pieces.size() + 1, more.size());
            EXPECT_EQ(C().rdBowCompleteBlackList, more.back());
            Frames(20);
            Shot("blacklist_bow_won");
        }
        Seconds(3);
        // The running balance and the saved one must still be equal after the award has played,
        // which would not hold if it paid either of them again.
        EXPECT_EQ(GC().gold, Gold()) << "the award panel pays nothing more";
        EXPECT_TRUE(Shown(C().giftRewardedImg[static_cast<size_t>(c.won)]));
        EXPECT_TRUE(Shown(C().spinAgain));
        EXPECT_TRUE(Shown(C().backCompleteBlackList));
        world.reset();
        engine::World::SetCurrent(nullptr);
    }
}

// Each rewarded video of the panel, answered each way: a completed one pays once, the others nothing.
TEST_F(BlackListGame, EachVideoPaysOnceOnSuccessAndNothingOtherwise) {
    enum What { Trade, SpinAgain, PaidRefresh };
    // Nine rounds, each of the three videos with each of the three answers, and each in a world of
    // its own.
    for (What what : {Trade, SpinAgain, PaidRefresh})
        for (AdsMode mode : {AdsMode::Instant, AdsMode::Decline, AdsMode::Error}) {
            SCOPED_TRACE(std::string(what == Trade ? "trade" : what == SpinAgain ? "spin again" : "paid refresh") +
                         ", ads " + AdsModeName(mode));
            // Only the instant answer counts as a video watched to its end; declining and failing
            // must both leave everything as it was.
            const bool succeed = mode == AdsMode::Instant;
            PlayerPrefs::SetInt(GPV::isFreeRefresh, 1); // today's free refresh already taken
            PlayerPrefs::SetInt(GPV::countWatchAdsBonus, 5); // no video-bonus bow left: the trade pays gold
            DesktopNative::config.ads = mode; // the native part's answer, fixed at launch
            CompleteList(1);
            SpinTo(0.9f); // gold 3
            const int gold = Gold(), watched = PlayerPrefs::GetInt(GPV::countWatchAds, 0);
            // Spinning again and refreshing come after the prize has been kept, so the offer is
            // closed first. The trade needs it still open.
            if (what != Trade) {
                C().PressedNoTrade();
                Seconds(2);
            }
            // The balance after the choice: for the two later videos it already includes the kept
            // prize, so it must not move again.
            const int paid = Gold();
            // A copy, because a successful refresh replaces the panel's amounts.
            const std::array<int, 4> amounts = C().curGoldBonus;
            if (what == Trade) {
                C().PressedYesTrade();
                C().PressedYesTrade(); // pressed twice before the answer
            } else if (what == SpinAgain) {
                C().PressedSpinAgainCompleteBlackListPanel();
            } else {
                C().PressedRefreshBtnCompleteBlackListPanel();
            }
            Seconds(1);
            if (what == Trade) {
                // The trade pays the prize doubled, in place of the single amount. The draw of 0.9
                // stops at gold 3, hence amounts[3], and two presses must still give one payment.
                EXPECT_EQ(succeed ? gold + 2 * amounts[3] : gold, Gold());
                EXPECT_EQ(!succeed, Shown(C().tradeCompleteBlackList)) << "a failed video leaves the offer open";
            } else if (what == SpinAgain) {
                EXPECT_EQ(paid, Gold());
                EXPECT_EQ(watched + (succeed ? 1 : 0), PlayerPrefs::GetInt(GPV::countWatchAds, 0));
                // The flag drops once the extra spin is used, and stays up when the video failed,
                // so the player can ask again.
                EXPECT_EQ(!succeed, C().isSpinAgain);
                // Long enough for a whole second spin, so a missing offer shows that none was
                // started.
                Seconds(5);
                EXPECT_EQ(succeed, Shown(C().tradeCompleteBlackList)) << "the second spin's offer";
                if (succeed) {
                    // The second draw is not forced, so its stop is unknown; what must hold is
                    // that it differs from the first win.
                    EXPECT_NE(3, C().wheel.giftRewarded);
                }
            } else {
                EXPECT_EQ(succeed ? 1 : 0, C().countRefresh);
                for (size_t k = 0; k < 4; ++k) {
                    if (!succeed) {
                        EXPECT_EQ(amounts[k], C().curGoldBonus[k]);
                        continue;
                    }
                    // The first refresh gives at least twice the base and less than four times it:
                    // a base of 150 becomes 300 to 599.
                    EXPECT_GE(C().curGoldBonus[k], 2 * C().goldBonus[k]);
                    EXPECT_LT(C().curGoldBonus[k], 4 * C().goldBonus[k]);
                }
            }
            world.reset();
            engine::World::SetCurrent(nullptr);
        }
}

// Whether the free refresh is taken belongs to the day and is saved, while the number of refreshes
// belongs to one panel and starts again at zero. The three completions below tell the two apart.
TEST_F(BlackListGame, TheFreeRefreshIsTakenOnceAndThenAsksForAVideo) {
    DesktopNative::config.ads = AdsMode::Decline; // the native part's answer, fixed at launch
    CompleteList(1);
    EXPECT_TRUE(Shown(C().freeRefreshCompleteBlackList));
    EXPECT_FALSE(Shown(C().watchAdsRefreshCompleteBlackList));
    // The free refresh acts within the press. The ads are set to decline, so this success cannot
    // come from a video.
    C().PressedRefreshBtnCompleteBlackListPanel();
    EXPECT_EQ(1, PlayerPrefs::GetInt(GPV::isFreeRefresh, 0));
    EXPECT_EQ(1, C().countRefresh);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_GE(C().curGoldBonus[k], 2 * C().goldBonus[k]);
        EXPECT_LT(C().curGoldBonus[k], 4 * C().goldBonus[k]);
    }
    EXPECT_FALSE(Shown(C().freeRefreshCompleteBlackList));
    EXPECT_TRUE(Shown(C().watchAdsRefreshCompleteBlackList));
    C().PressedRefreshBtnCompleteBlackListPanel(); // the video, refused
    Seconds(1);
    EXPECT_EQ(1, C().countRefresh);
    // Later refreshes pay more: from the fourth, four to eight times the base.
    for (int i = 0; i < 3; ++i) C().RefreshBonus();
    EXPECT_EQ(4, C().countRefresh);
    for (size_t k = 0; k < 4; ++k) {
        // A base of 150 now gives 600 to 1199.
        EXPECT_GE(C().curGoldBonus[k], 4 * C().goldBonus[k]);
        EXPECT_LT(C().curGoldBonus[k], 8 * C().goldBonus[k]);
    }
    // The next completion panel of the day, even with the clock set back, shows the video face.
    engine::Clock::SetToday(engine::Date{2026, 12, 21});
    world.reset();
    engine::World::SetCurrent(nullptr);
    // The 21st is earlier than the saved 22nd, so this launch does not count as a new day,
    // although the panel itself is new.
    CompleteList(4);
    EXPECT_FALSE(Shown(C().freeRefreshCompleteBlackList));
    EXPECT_TRUE(Shown(C().watchAdsRefreshCompleteBlackList));
    EXPECT_EQ(0, C().countRefresh);
    // The next day's launch gives the free refresh back.
    engine::Clock::SetToday(engine::Date{2026, 12, 23});
    world.reset();
    engine::World::SetCurrent(nullptr);
    // The 23rd is later than the saved day, so the launch clears the flag before the panel opens.
    CompleteList(8);
    EXPECT_EQ(0, PlayerPrefs::GetInt(GPV::isFreeRefresh, 0));
    EXPECT_TRUE(Shown(C().freeRefreshCompleteBlackList));
    EXPECT_FALSE(Shown(C().watchAdsRefreshCompleteBlackList));
}

TEST_F(BlackListGame, KeysAloneSpinKeepTheWinAndClose) {
    using engine::Input;
    using engine::Key;
    // Holds the key for one frame and releases it for another. Without the release frame, a second
    // Escape would not arrive as a new press.
    auto press = [this](Key k) {
        Input::KeyEvent(k, true);
        Input::BeginFrame();
        world->Frame(matchtest::kFrame);
        Input::KeyEvent(k, false);
        Input::BeginFrame();
        world->Frame(matchtest::kFrame);
    };
    CompleteList(1);
    const int gold = Gold();
    press(Key::Escape); // no way out before the spin
    EXPECT_TRUE(Shown(UI().completeBlackListPanel));
    // Stops at gold 0, the amount checked after the prize is kept.
    engine::Random::ForceFloats({0.1f});
    press(Key::Return);
    Seconds(5);
    ASSERT_TRUE(Shown(C().tradeCompleteBlackList));
    press(Key::Escape); // keep the prize
    EXPECT_FALSE(Shown(C().tradeCompleteBlackList));
    EXPECT_EQ(gold + C().curGoldBonus[0], Gold());
    // Lets the award finish, so that the next Escape goes to the completion panel.
    Seconds(2);
    press(Key::Escape);
    EXPECT_FALSE(Shown(UI().completeBlackListPanel));
    // The list from the main menu closes the same way.
    UI().PressedHomeWinGameModeCampain();
    Frames(2);
    if (Shown(UI().getNewWeaponPanel)) UI().PressedNoThankGetNewWeaponPanel();
    UI().PressedBlackListBtnMainPanel();
    Seconds(1);
    press(Key::Escape);
    EXPECT_FALSE(Shown(UI().blackListPanel));
    EXPECT_TRUE(Shown(UI().mainPanel));
}

// Closing must leave no trace of this win: a remembered position would be barred from the next
// panel's first spin, and leftover cards would stand beside the new ones.
TEST_F(BlackListGame, ClosingAfterTheSpinGoesHomeAndForgetsTheWin) {
    CompleteList(1);
    SpinTo(0.5f);
    C().PressedNoTrade();
    Seconds(2);
    // Hides the gold award by hand, so that the closing is tested without it.
    UI().goldChange->EffectGoldGiftPanel->SetActive(false);
    C().PressedBackBtnCompleteBlackListPanel();
    EXPECT_FALSE(Shown(UI().completeBlackListPanel));
    EXPECT_EQ(PrizeWheel::kNone, C().wheel.giftRewarded);
    // The marks' own flags are read here. Shown would be false for all of them under the closed
    // panel, even for one left switched on.
    for (engine::GameObject* m : C().giftRewardedImg) EXPECT_FALSE(m->activeSelf());
    EXPECT_TRUE(C().contentCompleteBlackList->children().empty());
}

} // namespace

namespace {

// One window size in pixels with the saved language number.
struct Look {
    int w, h, language;
};

class BlackListLook : public BlackListGame, public ::testing::WithParamInterface<Look> {
  protected:
    // Every shown text under `panel` at least 14 pixels high, as the rest of the interface.
    static void Readable(engine::GameObject* panel, const std::string& where) {
        // Laid out first, so the text sizes are measured for the current window.
        if (engine::Canvas* c = panel->GetComponent<engine::RectTransform>()->canvas()) c->Layout();
        std::vector<engine::UIText*> texts;
        // The false leaves inactive objects out, so text that is not shown is not held to the
        // limit.
        panel->GetComponentsInChildren(texts, false);
        // Without this, a panel with no text found would pass with nothing measured.
        EXPECT_FALSE(texts.empty()) << where;
        for (engine::UIText* t : texts) {
            if (t->text.empty()) continue;
            EXPECT_GE(textlook::PixelSize(t), 14.0f) << where << ": " << t->gameObject()->Path() << " \"" << t->text << "\"";
        }
    }
};

// The pictures to look at: the list, the completion panel before, during and after the spin, and
// the trade offer. Every shown text of the completion panel fits its box.
TEST_P(BlackListLook, TheListAndTheWheelAtEachStep) {
    const Look l = GetParam();
    const std::string tag = std::to_string(l.w) + "x" + std::to_string(l.h) + "_" + std::to_string(l.language);
    // The language and the window size are set before CompleteList boots the game, so the panels
    // are built with them.
    PlayerPrefs::SetInt(GPV::language, l.language);
    engine::Screen::ApplyWindowSize(l.w, l.h);
    CompleteList(4);
    Shot("blacklist_complete_" + tag);
    Readable(UI().completeBlackListPanel, "completion");
    // Stops at gold 2 after 22 steps, about 2.2 seconds, so the picture at 1.2 seconds catches the
    // wheel still turning.
    engine::Random::ForceFloats({0.7f});
    C().PressedClaimBtnCompleteBlackList();
    Seconds(1.2f);
    ASSERT_TRUE(C().isRandomGift);
    Shot("blacklist_wheel_turning_" + tag);
    // Goes frame by frame to the moment the wheel stops, because SpinTo would run on until the
    // offer is up. The limit keeps a wheel that never stops from hanging the test.
    for (int f = 0; f < 600 && C().isRandomGift; ++f) Frames(1);
    ASSERT_FALSE(C().isRandomGift);
    Seconds(0.2f);
    Shot("blacklist_wheel_stopped_" + tag);
    Seconds(2);
    ASSERT_TRUE(Shown(C().tradeCompleteBlackList));
    Shot("blacklist_trade_" + tag);
    Readable(C().tradeCompleteBlackList, "trade");
    C().PressedNoTrade();
    Seconds(2.5f);
    Shot("blacklist_after_" + tag);
    UI().PressedBackBtnCompleteBlackListPanel();
    UI().PressedBlackListBtnMainPanel();
    Seconds(3);
    Shot("blacklist_list_" + tag);
    Readable(UI().blackListPanel, "list");
}

// A wide and a narrow window, each in languages 0 and 3.
INSTANTIATE_TEST_SUITE_P(Shapes, BlackListLook,
                         ::testing::Values(Look{1280, 720, 0}, Look{1280, 720, 3}, Look{960, 720, 0},
                                           Look{960, 720, 3}),
                         [](const auto& info) {
                             // Gives names such as 1280x720_3; Google Test accepts only letters,
                             // digits and underscores here.
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h) + "_" +
                                    std::to_string(info.param.language);
                         });

} // namespace

namespace {

// A process killed at each moment around keeping the spin's prize, on the real SQLite file: the
// file holds the prize with the total earned, or neither; and a launch on what is left never opens
// the completion panel again to pay twice.
class BlackListCrash : public BlackListGame {};

// For each moment a child process plays up to it on its own database and kills itself. The parent
// then reads what reached the file, and launches the game on it again.
TEST_F(BlackListCrash, AKilledProcessLeavesThePrizeWholeOrNotAtAll) {
    namespace fs = std::filesystem;
    // The order matters: the child compares moments with >=, so a later one includes the steps of
    // those before it.
    enum Moment { OfferUp, PressedNotCommitted, PressCommitted, AwardOpening, AwardEnded };
    struct Case {
        const char* name;
        float r;
        Moment moment;
        bool paid;
    } const cases[] = {
        {"gold, the offer up", 0.5f, OfferUp, false},
        {"gold, pressed, frame not committed", 0.5f, PressedNotCommitted, false},
        {"gold, the press's frame committed", 0.5f, PressCommitted, true},
        {"gold, the award panel opening", 0.5f, AwardOpening, true},
        {"gold, the award panel ended", 0.5f, AwardEnded, true},
        {"bow, pressed, frame not committed", 0.01f, PressedNotCommitted, false},
        {"bow, the press's frame committed", 0.01f, PressCommitted, true},
        {"bow, the new-item panel up", 0.01f, AwardOpening, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // mkdtemp writes the final name into this array, so it must be writable and filled anew
        // for each case.
        char tmpl[] = "/tmp/quiver-blacklist-XXXXXX";
        fs::path dir = mkdtemp(tmpl);
        {
            // The block ends this connection before the fork, since an open SQLite connection must
            // not be carried into a child process.
            engine::Prefs seed;
            ASSERT_TRUE(seed.Open(dir));
            // The gap of 4000 between the total earned and the balance is what the check after the
            // kill relies on.
            seed.SetInt(GPV::gold, 1000);
            seed.SetInt(GPV::maxGold, 5000);
            seed.Commit();
        }
        pid_t pid = ::fork();
        if (pid == 0) {
            engine::Prefs file;
            // _exit leaves without running the exit handlers inherited from the test runner. The
            // codes 3, 4 and 5 tell the parent which step ended the child.
            if (!file.Open(dir)) ::_exit(3);
            engine::PlayerPrefs::Install(&file);
            game::LoadingManager::WriteFirstRunDefaults();
            PlayerPrefs::SetInt(GPV::isPlayTutorial, 1);
            PlayerPrefs::SetInt(GPV::isReceiveRecompense, 1); // no compensation gift in the count
            CompleteList(1);
            auto frame = [&] {
                world->Frame(matchtest::kFrame);
                file.Commit(); // as the frame loop does at each frame's end
            };
            engine::Random::ForceFloats({c.r});
            C().PressedClaimBtnCompleteBlackList();
            for (int f = 0; f < 900 && !Shown(C().tradeCompleteBlackList); ++f) frame();
            if (!Shown(C().tradeCompleteBlackList)) ::_exit(4);
            // Everything up to the offer is now on disk, so whatever the file lacks or gains later
            // comes from the press.
            file.Commit();
            if (c.moment != OfferUp) C().PressedNoTrade();
            // Skipped for the uncommitted cases, where the press has changed only memory when the
            // kill comes.
            if (c.moment >= PressCommitted) file.Commit();
            // Thirty frames bring the award up, and the last moment adds 120 more to play it out.
            if (c.moment >= AwardOpening)
                for (int f = 0; f < 30; ++f) frame();
            if (c.moment >= AwardEnded)
                for (int f = 0; f < 120; ++f) frame();
            ::raise(SIGKILL);
            ::_exit(5);
        }
        int status = 0;
        ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
        // SIGKILL cannot be caught, so no destructor or late commit runs in the child. One that
        // ended in another way did not reach its moment, and its file proves nothing.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child exited " << WEXITSTATUS(status);

        // Stays 0 in the bow cases, so the balance expected after the second launch is then the
        // seeded 1000.
        int prize = 0;
        {
            engine::Prefs after;
            // Opened for reading only, so that looking at the file does not change what the next
            // launch finds.
            after.OpenReadOnly(dir);
            const int gold = after.GetInt(GPV::gold, -1), maxGold = after.GetInt(GPV::maxGold, -1);
            List pieces = after.GetIntList(GPV::bowUnlocked);
            const bool bow = c.r < 0.04f;
            if (bow) {
                EXPECT_EQ(c.paid ? 4u : 3u, pieces.size()) << "the first run's three and the prize";
                EXPECT_EQ(1000, gold);
            } else {
                prize = gold - 1000;
                EXPECT_EQ(c.paid ? 150 : 0, prize) << "gold 1 at its base amount";
                // Unpaid, 5000 - 1000 is 4000; paid, 5150 - 1150 is 4000 too. Had only one of the
                // two been saved, the gap would be 3850 or 4150.
                EXPECT_EQ(4000, maxGold - gold) << "the prize counts in the total earned with the balance";
                EXPECT_EQ(3u, pieces.size());
            }
            // The next list was saved with the level that passed the last one.
            EXPECT_EQ(4, after.GetInt(GPV::level, 0));
            EXPECT_EQ(4, after.GetInt(GPV::startLv, 0));
            EXPECT_EQ(6, after.GetInt(GPV::endLv, 0));
        }
        // Launched again on what the kill left: no completion panel, nothing paid again.
        engine::Prefs again;
        ASSERT_TRUE(again.Open(dir));
        engine::PlayerPrefs::Install(&again);
        Boot();
        Seconds(1);
        EXPECT_FALSE(Shown(UI().completeBlackListPanel));
        EXPECT_EQ(1000 + prize, PlayerPrefs::GetInt(GPV::gold, 0));
        world.reset();
        engine::World::SetCurrent(nullptr);
        // The fixture's store goes back in before this case's database leaves scope, so the global
        // preferences never point at a destroyed object.
        engine::PlayerPrefs::Install(&store);
        // With an error code, a failed clean-up does not throw and end the test.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
}

} // namespace

namespace {

// While chests are left today the trade offers the next chest's bow: on success the chest is paid
// (its bow piece and extras, the count moved on) and the spin's own prize is not.
TEST_F(BlackListGame, TheTradeWithChestsLeftPaysTheNextChestInsteadOfTheSpinsPrize) {
    // One chest is already taken, so the next is the second entry, bow 9.
    PlayerPrefs::SetIntList(GPV::idBowBonusWatAdsBonusPanel, {4, 9, 12, 15, 20});
    PlayerPrefs::SetInt(GPV::countWatchAdsBonus, 1);
    CompleteList(1);
    SpinTo(0.9f); // gold 3
    const int gold = Gold(), shields = PlayerPrefs::GetInt(GPV::shield, 0);
    // Counts the pieces of bow 9 alone, so a piece of another bow would not satisfy the check.
    auto pieces = [] {
        std::vector<int> held = PlayerPrefs::GetIntList(GPV::bowUnlocked);
        return std::count(held.begin(), held.end(), 9);
    };
    const auto before = pieces();
    C().PressedYesTrade();
    Seconds(1);
    EXPECT_FALSE(Shown(C().tradeCompleteBlackList));
    EXPECT_EQ(2, PlayerPrefs::GetInt(GPV::countWatchAdsBonus));
    EXPECT_EQ(before + 1, pieces()) << "the second chest's bow";
    EXPECT_EQ(shields + 1, PlayerPrefs::GetInt(GPV::shield, 0));
    EXPECT_EQ(gold + 50, Gold()) << "the chest's gold, not the spin's";
}

} // namespace
