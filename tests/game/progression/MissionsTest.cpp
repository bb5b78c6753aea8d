// The missions in the real game scene: the calendar over launches on chosen dates, the week's
// draw, claims paid once and saved with their gold, the score count-up, the week's prize and the
// home marker.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Input.h"
#include "game/content/GameContent.h"
#include "game/match/MatchFixture.h"
#include "game/presentation/GoldChange.h"
#include "game/progression/DailyMissionPanel.h"
#include "game/progression/MissionCalendar.h"

using namespace game;
using GPV = GamePlayVariable;
using engine::Date;
using engine::PlayerPrefs;

namespace {

// Texts built in steps (GCC 12 warns falsely on a chain of + with to_string).
std::string Cat(std::initializer_list<std::string> parts) {
    std::string s;
    for (const std::string& p : parts) s += p;
    return s;
}
std::string Points(int n) { return Cat({std::to_string(n), "/1000"}); }

class Missions : public matchtest::MatchTest {
  protected:
    // A launch on `today` with the saved state as it stands.
    void Launch(Date today) {
        world.reset();
        engine::World::SetCurrent(nullptr);
        engine::Clock::SetToday(today);
        Boot();
    }
    static MissionCalendar& Cal() { return *MissionCalendar::instance; }
    static DailyMissionPanel& Panel() { return *DailyMissionPanel::instance; }
    static std::string Row(int i) { return Panel().rows[static_cast<size_t>(i)].contentMission->text; }
    static const std::string& English(const MissionConvertlanguage& m) { return m.mission[0]; }
    static const ScriptableObjectMission& FirstWeek() { return GameContent::Get().missions.scriptableObjectMission; }
    static std::vector<int> States(const char* key) { return PlayerPrefs::GetIntList(key); }
};

// Every counter the day starts again, and the value each is left at before a launch.
constexpr const char* kCounters[] = {GPV::countPlayModeCampain, GPV::countPlayMode2Player, GPV::countPassLevel,
                                     GPV::countWinAbsolute,     GPV::countShareGame,       GPV::countUseHeal,
                                     GPV::countUseShield,       GPV::countWatchAds,        GPV::countWatchAdsBonus};

TEST_F(Missions, TheCalendarCountsDaysOfPlayAndNeverTwice) {
    struct Start {
        Date today;
        int dayMission;
        const char* lastDay;
        bool newDay;
    } launches[] = {
        {{2026, 12, 28}, 1, "2026-12-28", true},  // the first start
        {{2026, 12, 28}, 1, "2026-12-28", false}, // the same day twice
        {{2026, 12, 29}, 2, "2026-12-29", true},  // the next day
        {{2026, 12, 28}, 2, "2026-12-29", false}, // the clock set back a day: the same day
        {{2026, 12, 29}, 2, "2026-12-29", false}, // ... and forward again: still the same day
        {{2027, 1, 8}, 3, "2027-01-08", true},    // ten days later: one more day of play
        {{2027, 1, 9}, 4, "2027-01-09", true},
    };
    for (const Start& l : launches) {
        SCOPED_TRACE(l.today.ToString());
        for (const char* key : kCounters) PlayerPrefs::SetInt(key, 3);
        PlayerPrefs::SetInt(GPV::isFreeRefresh, 1);
        Launch(l.today);
        EXPECT_EQ(PlayerPrefs::GetInt(GPV::dayMission, -1), l.dayMission);
        EXPECT_EQ(PlayerPrefs::GetString(GPV::lastOpenDayMission), l.lastDay);
        for (const char* key : kCounters) EXPECT_EQ(PlayerPrefs::GetInt(key, -1), l.newDay ? 0 : 3) << key;
        EXPECT_EQ(PlayerPrefs::GetInt(GPV::isFreeRefresh, -1), l.newDay ? 0 : 1);
        EXPECT_EQ(GC().countWatchAdsBonus, l.newDay ? 0 : 3);
        // The panel opens on today, with today's first-week missions.
        UI().PressedMissionMainPanel();
        const int today = l.dayMission - 1;
        EXPECT_EQ(Cal().curMissionDay, today);
        for (int i = 0; i < 6; ++i) {
            const std::string& text = English(FirstWeek().dataMissions[static_cast<size_t>(today)].mission[static_cast<size_t>(i)]);
            EXPECT_EQ(Row(i).rfind(text, 0), 0u) << Row(i);
        }
        for (int d = 0; d < 7; ++d) EXPECT_EQ(Panel().notDay[static_cast<size_t>(d)]->activeSelf(), d > today) << d;
        UI().PressedBackBtnDailyMissionPanel();
    }
}

TEST_F(Missions, MissionDayEightStartsANewWeekDrawnFromThePools) {
    // Seven days of the first week, the first one's missions all claimed.
    Launch({2026, 12, 24});
    PlayerPrefs::SetIntList(GPV::day1, {2, 2, 2, 2, 2, 2});
    PlayerPrefs::SetInt(GPV::isRewarded, 1);
    for (int d = 25; d <= 30; ++d) Launch({2026, 12, d});
    ASSERT_EQ(PlayerPrefs::GetInt(GPV::dayMission, 0), 7);
    EXPECT_TRUE(States(GPV::day1Week).empty());
    // Over the year's end into day 8.
    Launch({2026, 12, 31});
    Launch({2027, 1, 1});
    ASSERT_EQ(PlayerPrefs::GetInt(GPV::dayMission, 0), 9);
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::isRewarded, -1), 0);
    const auto& pools = GameContent::Get().missions.scriptableObjectWeekMission.weekMissions;
    const char* weekKeys[] = {GPV::day1Week, GPV::day2Week, GPV::day3Week, GPV::day4Week,
                              GPV::day5Week, GPV::day6Week, GPV::day7Week};
    std::vector<int> bows = States(GPV::countMission);
    ASSERT_EQ(bows.size(), 7u);
    for (int d = 0; d < 7; ++d) {
        std::vector<int> picks = States(weekKeys[d]);
        ASSERT_EQ(picks.size(), 6u) << d;
        for (int s = 0; s < 6; ++s) {
            EXPECT_GE(picks[static_cast<size_t>(s)], 0);
            EXPECT_LT(picks[static_cast<size_t>(s)], static_cast<int>(pools[static_cast<size_t>(s)].contentWeekMissions.size()));
        }
        // Slot 1's drawn bow lies in its entry's range; other entries draw none.
        const int k = picks[1], bow = bows[static_cast<size_t>(d)];
        if (k < kDrawnBowEntries) {
            const int lo[] = {1, 6, 12, 18, 24}, hi[] = {5, 11, 17, 23, 29};
            EXPECT_GE(bow, lo[k]) << d;
            EXPECT_LE(bow, hi[k]) << d;
        } else {
            EXPECT_EQ(bow, 0) << d;
        }
    }
    // Day 9 is the week's second day; the week begins at 0 points with every state open.
    UI().PressedMissionMainPanel();
    EXPECT_EQ(Cal().curMissionDay, 1);
    EXPECT_EQ(Panel().progressRewardTxt->text, "0/1000");
    EXPECT_EQ(States(GPV::day1), std::vector<int>(6, 0));
    // The last row names its day in later weeks.
    EXPECT_EQ(Row(5).rfind("Complete all missions of day 2<color=red>(", 0), 0u) << Row(5);
    if (States(weekKeys[1])[1] < kDrawnBowEntries) {
        const BowTemplate* bow = GameContent::Get().bows.Find(bows[1]);
        ASSERT_TRUE(bow);
        EXPECT_NE(Row(1).find(Cat({bow->nameBow, " bow<color=red>(0/1)</color>"})), std::string::npos) << Row(1);
    }
}

TEST_F(Missions, AnUnreadableLastDayCountsAsTodayAndTheCalendarGoesOn) {
    Launch({2026, 12, 28});
    PlayerPrefs::SetString(GPV::lastOpenDayMission, "28/12/2026");
    PlayerPrefs::SetInt(GPV::countPassLevel, 4);
    Launch({2026, 12, 29});
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::dayMission, 0), 1); // nothing paid or cleared on a guess
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::countPassLevel, 0), 4);
    EXPECT_EQ(PlayerPrefs::GetString(GPV::lastOpenDayMission), "2026-12-29");
    Launch({2026, 12, 30});
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::dayMission, 0), 2);
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::countPassLevel, -1), 0);
}

// Day 1: row 0 plays campaign matches, row 5 asks for the other five.
TEST_F(Missions, AClaimPaysOnceAndIsSavedWithItsGoldInTheSameFrame) {
    Launch({2026, 12, 28});
    const MissionConvertlanguage& play = FirstWeek().dataMissions[0].mission[0];
    ASSERT_EQ(play.dailyMission, DailyMission::PlayModeCampainNTime);
    // Not done yet: the claim control is covered and a press pays nothing.
    UI().PressedMissionMainPanel();
    const int gold0 = GC().gold;
    UI().PressedGetGoldMission(0);
    EXPECT_EQ(GC().gold, gold0);
    EXPECT_EQ(States(GPV::day1)[0], 0);
    UI().PressedBackBtnDailyMissionPanel();

    PlayerPrefs::SetInt(GPV::countPlayModeCampain, play.countMission);
    UI().PressedMissionMainPanel();
    EXPECT_EQ(States(GPV::day1)[0], 1); // stored when the panel evaluates today
    EXPECT_TRUE(Panel().notiGiftMission[0]->activeSelf());
    EXPECT_FALSE(Panel().rows[0].btnGetGiftMission->gameObject()->activeSelf());
    EXPECT_NE(Row(0).find(Cat({"<color=green>(", std::to_string(play.countMission), "/"})), std::string::npos) << Row(0);
    UI().PressedGetGoldMission(0);
    // The state and the gold are both saved before the frame ends; the panel only shows it.
    EXPECT_EQ(States(GPV::day1)[0], 2);
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::gold, 0), gold0 + play.gold);
    EXPECT_TRUE(UI().goldChange->EffectGoldGiftPanel->activeSelf());
    EXPECT_EQ(UI().goldChange->goldAddEffectGoldGift->text, Cat({"+", std::to_string(play.gold)}));
    Seconds(3);
    EXPECT_EQ(GC().gold, gold0 + play.gold); // the panel's end credits nothing more
    EXPECT_EQ(UI().goldTxtMainPanel->text, std::to_string(gold0 + play.gold));
    EXPECT_EQ(Panel().progressRewardTxt->text, Points(play.score));
    EXPECT_FALSE(Panel().notiGiftMission[0]->activeSelf());
    UI().PressedGetGoldMission(0);
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::gold, 0), gold0 + play.gold);
    // A later launch the same day pays nothing again and keeps the claim.
    Launch({2026, 12, 28});
    UI().PressedMissionMainPanel();
    UI().PressedGetGoldMission(0);
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::gold, 0), gold0 + play.gold);
    EXPECT_EQ(Panel().progressRewardTxt->text, Points(play.score));
}

TEST_F(Missions, YesterdaysDoneMissionStaysClaimableInItsTab) {
    Launch({2026, 12, 28});
    PlayerPrefs::SetInt(GPV::countPlayModeCampain, 100);
    UI().PressedMissionMainPanel();
    ASSERT_EQ(States(GPV::day1)[0], 1);
    Launch({2026, 12, 29});
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::countPlayModeCampain, -1), 0);
    UI().PressedMissionMainPanel();
    EXPECT_TRUE(Panel().notiGiftMission[0]->activeSelf());
    UI().LoadDataMission(0);
    // Another day's tab shows the text alone, with its saved states.
    EXPECT_EQ(Row(0), English(FirstWeek().dataMissions[0].mission[0]));
    const int gold0 = GC().gold;
    UI().PressedGetGoldMission(0);
    EXPECT_EQ(States(GPV::day1)[0], 2);
    EXPECT_EQ(GC().gold, gold0 + FirstWeek().dataMissions[0].mission[0].gold);
}

TEST_F(Missions, TheLastRowIsDoneOnlyWhenTheOtherFiveAre) {
    Launch({2026, 12, 28});
    PlayerPrefs::SetIntList(GPV::day1, {2, 1, 2, 1, 0, 0});
    UI().PressedMissionMainPanel();
    EXPECT_EQ(States(GPV::day1)[5], 0);
    EXPECT_NE(Row(5).find("<color=red>(4/5)</color>"), std::string::npos) << Row(5);
    UI().PressedBackBtnDailyMissionPanel();
    PlayerPrefs::SetIntList(GPV::day1, {2, 1, 2, 1, 1, 0});
    UI().PressedMissionMainPanel();
    EXPECT_EQ(States(GPV::day1)[5], 1);
    EXPECT_NE(Row(5).find("<color=green>(5/5)</color>"), std::string::npos) << Row(5);
}

// The week's points count up in ten steps; a step that does not divide by ten still ends on the
// new total.
TEST_F(Missions, TheScoreCountUpEndsOnTheExactNewTotal) {
    Launch({2026, 12, 28});
    // Later week, day 8, with the pool entries chosen: slot 0's entry 1 (35 points).
    PlayerPrefs::SetInt(GPV::dayMission, 8);
    const char* weekKeys[] = {GPV::day1Week, GPV::day2Week, GPV::day3Week, GPV::day4Week,
                              GPV::day5Week, GPV::day6Week, GPV::day7Week};
    for (const char* key : weekKeys) PlayerPrefs::SetIntList(key, {1, 5, 0, 0, 0, 0});
    PlayerPrefs::SetIntList(GPV::countMission, std::vector<int>(7, 0));
    const auto& slot0 = GameContent::Get().missions.scriptableObjectWeekMission.weekMissions[0].contentWeekMissions[1];
    ASSERT_EQ(slot0.dailyMission, DailyMission::PassNLevel);
    ASSERT_NE(slot0.score % 10, 0);
    PlayerPrefs::SetIntList(GPV::day1, {2, 0, 0, 0, 0, 0}); // a claimed one already: 35 points
    PlayerPrefs::SetInt(GPV::countPassLevel, slot0.countMission);
    Launch({2026, 12, 28});
    UI().PressedMissionMainPanel();
    EXPECT_EQ(Panel().progressRewardTxt->text, Points(slot0.score));
    PlayerPrefs::SetIntList(GPV::day2, {0, 0, 0, 0, 0, 0});
    UI().LoadDataMission(0);
    ASSERT_EQ(States(GPV::day1)[0], 2);
    // Today (day 8, index 0) has row 0 claimed; day 2 of the week (index 1) gets it done now.
    PlayerPrefs::SetIntList(GPV::day2, {1, 0, 0, 0, 0, 0});
    UI().LoadDataMission(1);
    UI().PressedGetGoldMission(0);
    const int total = 2 * slot0.score;
    Seconds(2.1f);
    Seconds(0.3f);
    EXPECT_EQ(Panel().progressRewardTxt->text, Points(total));
    EXPECT_FLOAT_EQ(Panel().progressReward->fillAmount, static_cast<float>(total) / 1000);
}

TEST_F(Missions, TheWeeksPrizePaysOnceAndEquipsItsBow) {
    Launch({2026, 12, 28});
    const char* dayKeys[] = {GPV::day1, GPV::day2, GPV::day3, GPV::day4, GPV::day5, GPV::day6, GPV::day7};
    for (const char* key : dayKeys) PlayerPrefs::SetIntList(key, std::vector<int>(6, 2));
    UI().PressedMissionMainPanel();
    ASSERT_GE(Cal().ScoreTotal(), 1000);
    EXPECT_TRUE(Panel().rewardBtn->interactable);
    // Held, the chest shows what it holds.
    Panel().OnPointerDownGiftMission7Day();
    EXPECT_TRUE(Panel().infoGiftCompleteMission->activeSelf());
    Panel().OnPointerUpGiftMission7Day();
    EXPECT_FALSE(Panel().infoGiftCompleteMission->activeSelf());
    UI().PressedRewardButton();
    EXPECT_TRUE(Panel().GetGiftDailyMissionPanel->activeSelf());
    EXPECT_FALSE(Panel().Shown());
    const int gold0 = GC().gold, heal0 = GC().heal, shield0 = GC().shield;
    UI().PressedClaimGiftDailyMission();
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::gold, 0), gold0 + 5000);
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::heal, 0), heal0 + 15);
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::shield, 0), shield0 + 15);
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::curBow, 0), 34);
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::isRewarded, 0), 1);
    std::vector<int> bows = PlayerPrefs::GetIntList(GPV::bowUnlocked);
    EXPECT_EQ(std::count(bows.begin(), bows.end(), 34), 3);
    EXPECT_TRUE(UI().getNewWeaponPanel->activeSelf());
    EXPECT_TRUE(Panel().Shown()); // back on the missions, the prize greyed
    EXPECT_FALSE(Panel().rewardBtn->interactable);
    UI().PressedClaimGiftDailyMission();
    UI().PressedRewardButton();
    UI().PressedClaimGiftDailyMission();
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::gold, 0), gold0 + 5000);
    bows = PlayerPrefs::GetIntList(GPV::bowUnlocked);
    EXPECT_EQ(std::count(bows.begin(), bows.end(), 34), 3);
}

TEST_F(Missions, TheHomeMarkerShowsADoneMissionWithoutStoringIt) {
    Launch({2026, 12, 28});
    EXPECT_FALSE(Panel().haveGiftMission->activeSelf());
    PlayerPrefs::SetInt(GPV::countUseHeal, 50);
    UI().OnHome();
    EXPECT_TRUE(Panel().haveGiftMission->activeSelf());
    EXPECT_EQ(States(GPV::day1), std::vector<int>(6, 0));
    // A done mission on another day of the week shows it too.
    PlayerPrefs::SetInt(GPV::countUseHeal, 0);
    PlayerPrefs::SetIntList(GPV::day3, {0, 1, 0, 0, 0, 0});
    UI().OnHome();
    EXPECT_TRUE(Panel().haveGiftMission->activeSelf());
    PlayerPrefs::SetIntList(GPV::day3, {0, 2, 0, 0, 0, 0});
    UI().OnHome();
    EXPECT_FALSE(Panel().haveGiftMission->activeSelf());
}

} // namespace
