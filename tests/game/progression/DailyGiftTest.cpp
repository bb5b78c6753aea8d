// The login gift in the real game scene: what each access tier pays, the fifth day's bow, and a
// process killed at any moment around a claim on the real saved file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "game/match/MatchFixture.h"
#include "game/progression/KilledLaunch.h"
#include "game/progression/DailyGift.h"
#include "game/progression/NoelManager.h"

using namespace game;
using engine::PlayerPrefs;
using GPV = GamePlayVariable;

namespace {

class DailyGiftRun : public matchtest::MatchTest {
  protected:
    static DailyGift& Gift() { return *DailyGift::instance; }
    bool PanelShown() const { return Gift().dailyBonusPanel->activeSelf(); }
    bool OkShown() const { return Gift().okBtn->gameObject()->activeSelf(); }
    // The end of the launch's first match, and the button once it is there.
    void OpenGift() {
        Gift().OnStart();
        Seconds(1.1f);
    }
};

TEST_F(DailyGiftRun, TheGoldOfDaysOneToFourIsRaisedByTheHighestTierHeld) {
    struct Case {
        const char* name;
        int vip, pro, master, day, paid;
    } const cases[] = {
        {"no tier, day 1", 0, 0, 0, 0, 100},        {"VIP", 1, 0, 0, 0, 130},
        {"VIP and Pro: Pro's only", 1, 1, 0, 0, 150}, {"all three: Master's", 1, 1, 1, 0, 200},
        {"Master with VIP", 1, 0, 1, 0, 200},         {"no tier, day 4", 0, 0, 0, 3, 500},
        {"Pro, day 2", 1, 1, 0, 1, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        PlayerPrefs::SetInt(GPV::isVipAccess, c.vip);
        PlayerPrefs::SetInt(GPV::isProAccess, c.pro);
        PlayerPrefs::SetInt(GPV::isMasterAccess, c.master);
        if (c.day > 0) {
            PlayerPrefs::SetInt(GPV::isFirstGetGift, 1);
            PlayerPrefs::SetInt(GPV::day, c.day);
            PlayerPrefs::SetString(GPV::lastOpenDay, "2026-12-21");
        }
        Boot();
        OpenGift();
        ASSERT_TRUE(PanelShown());
        EXPECT_EQ(Gift().goldTxt[static_cast<size_t>(c.day)]->text, std::string("+").append(std::to_string(c.paid)));
        Gift().okBtn->Press();
        Gift().okBtn->Press(); // pressed again as it closes: nothing more
        EXPECT_FALSE(PanelShown());
        EXPECT_EQ(GC().gold, c.paid);
        EXPECT_EQ(PlayerPrefs::GetInt(GPV::gold), c.paid);
        Seconds(3);
        EXPECT_EQ(GC().gold, c.paid);
        EXPECT_EQ(UI().goldTxtMainPanel->text, std::to_string(c.paid));
    }
}

TEST_F(DailyGiftRun, TheButtonComesHalfASecondAfterThePanelAndDayFivesBowIsTheOneShown) {
    PlayerPrefs::SetInt(GPV::isFirstGetGift, 1);
    PlayerPrefs::SetInt(GPV::day, 4);
    PlayerPrefs::SetString(GPV::lastOpenDay, "2026-12-20");
    Boot();
    Gift().OnStart();
    Seconds(0.55f);
    ASSERT_TRUE(PanelShown());
    EXPECT_FALSE(OkShown());
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::day), 5) << "used up as it opens";
    EXPECT_EQ(PlayerPrefs::GetString(GPV::lastOpenDay), "2026-12-22");
    Seconds(0.5f);
    ASSERT_TRUE(OkShown());
    const int bow = Gift().rdBowDailyBonus;
    EXPECT_GE(bow, 1);
    EXPECT_LE(bow, 5);
    const size_t pieces = PlayerPrefs::GetIntList(GPV::bowUnlocked).size();
    Gift().okBtn->Press();
    std::vector<int> after = PlayerPrefs::GetIntList(GPV::bowUnlocked);
    EXPECT_EQ(after.size(), pieces + 1);
    EXPECT_EQ(after.back(), bow);
    EXPECT_TRUE(UI().getNewWeaponPanel->activeSelf());
    EXPECT_EQ(UI().idCurrentBowUnlock, bow);
    EXPECT_EQ(GC().gold, 0);
    // After the fifth the check does nothing, whatever the date.
    engine::Clock::SetToday(engine::Date{2027, 3, 1});
    Gift().OnStart();
    Seconds(1.1f);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::day), 5);
}

// A claim is one saved change: killed at any moment, the file holds the gift day opened with its
// gold paid, or the day opened and the gold not paid only while the claim had not been made, or
// nothing at all; never gold without the day, and a claim made and committed is never lost.
TEST(DailyGiftCrash, AKilledProcessNeverPaysTwiceNorLosesAClaimedGift) {
    namespace fs = std::filesystem;
    // Frames counted from the day check; the panel opens at 30, the button at 60, the claim at 70.
    constexpr int kClaimFrame = 70;
    struct Case {
        int killAfter; // frames run (each committed) before the kill
        bool dayOpened, paid;
    } const cases[] = {{10, false, false}, {31, true, false},  {69, true, false},
                       {70, true, true},   {71, true, true},   {150, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("killed after frame " + std::to_string(c.killAfter));
        char tmpl[] = "/tmp/quiver-gift-kill-XXXXXX";
        fs::path dir = mkdtemp(tmpl);
        ASSERT_TRUE(killtest::LaunchAndKill(dir, nullptr, c.killAfter, [](int f) {
            if (f == 0) DailyGift::instance->OnStart();
            if (f == kClaimFrame) DailyGift::instance->okBtn->Press();
        }));

        engine::Prefs after;
        after.OpenReadOnly(dir);
        const int day = after.GetInt(GPV::day), gold = after.GetInt(GPV::gold);
        EXPECT_EQ(day, c.dayOpened ? 1 : 0);
        EXPECT_EQ(after.GetInt(GPV::isFirstGetGift), c.dayOpened ? 1 : 0);
        EXPECT_EQ(gold, c.paid ? 100 : 0);
        EXPECT_EQ(after.GetInt(GPV::maxGold), gold);
        after.Close();

        // Launched again the same day: the gift is not offered again.
        pid_t pid = ::fork();
        if (pid == 0) {
            struct Again : matchtest::MatchTest {
                void TestBody() override {}
                int Run(const fs::path& d) {
                    SetUp();
                    store.Close();
                    if (!store.Open(d)) return 3;
                    PlayerPrefs::Install(&store);
                    Boot();
                    DailyGift::instance->OnStart();
                    Seconds(1.2f);
                    const bool shown = DailyGift::instance->dailyBonusPanel->activeSelf();
                    const int g = GameController::instance->gold;
                    store.Commit();
                    if (shown) return 6;
                    return g == gold_ ? 0 : 7;
                }
                int gold_ = 0;
            } again;
            again.gold_ = gold;
            ::_exit(c.dayOpened ? again.Run(dir) : 0);
        }
        int status = 0;
        ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "relaunch ended " << status;
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
}

} // namespace
