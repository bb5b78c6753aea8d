// The main menu's timed gift in the real game scene: its waits, its countdown text, the button's
// two states, the gold it pays by access tier, and its clock across a restart.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/match/MatchFixture.h"
#include "game/presentation/GoldChange.h"
#include "game/progression/TimedGift.h"

using namespace game;
using engine::PlayerPrefs;
using GPV = GamePlayVariable;

namespace {

class TimedGiftTest : public matchtest::MatchTest {
  protected:
    // Looked up anew on each call, because RunOut and the restart test replace the world; a
    // reference kept from before world.reset() would belong to the old scene.
    static TimedGift& Gift() { return *UI().rewards.timedGift; }
    // The clock run to the end of its wait, as the physics steps count it.
    void RunOut() {
        // The saved clock holds the seconds already waited, while the member timeGift holds the
        // wait in minutes. A 5 minute wait is saved as 299.99, so the frames after Boot carry it
        // over the end. This must come before the reset, since it reads the wait from the running
        // scene.
        PlayerPrefs::SetFloat(GPV::timeGift, static_cast<float>(Gift().timeGift * 60) - 0.01f);
        world.reset();
        Boot();
        Frames(2);
    }
};

TEST(TimedGiftText, CountsDownInMinutesAndSeconds) {
    struct Case {
        int left;
        const char* text;
    } const cases[] = {{245, "04 05"}, {750, "12 30"}, {600, "10 00"}, {599, "09 59"}, {60, "01 00"},
                       {59, "00 59"},  {9, "00 09"},   {1, "00 01"},   {0, "00 00"},   {-3, "00 00"},
                       {1200, "20 00"}};
    for (const Case& c : cases) EXPECT_EQ(TimedGift::CountdownText(c.left), c.text) << c.left;
}

TEST_F(TimedGiftTest, WaitsFiveTenFifteenThenTwentyMinutes) {
    Boot();
    EXPECT_EQ(Gift().timeGift, 5);
    EXPECT_EQ(Gift().timeGiftTxt->text, "05 00");
    // The values are the waits that follow each opening: the first pass runs out the 5 minutes and
    // gets 10. The repeated 20s prove the cap holds.
    for (int expected : {10, 15, 20, 20, 20}) {
        SCOPED_TRACE(expected);
        RunOut();
        ASSERT_EQ(Gift().stateGift, StateGift::Open);
        EXPECT_TRUE(Gift().giftMainPanel->interactable);
        EXPECT_EQ(Gift().timeGiftTxt->text, "00 00");
        // No frame runs between this press and the checks below, so the next wait, its saved copy,
        // the zeroed clock and the new text must all be set within the call.
        UI().PressedGiftBtnMainPanel();
        EXPECT_EQ(Gift().timeGift, expected);
        EXPECT_EQ(PlayerPrefs::GetInt(GPV::timeOfGift), expected);
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(GPV::timeGift), 0);
        EXPECT_EQ(Gift().stateGift, StateGift::Idle);
        EXPECT_FALSE(Gift().giftMainPanel->interactable);
        EXPECT_EQ(Gift().timeGiftTxt->text, TimedGift::CountdownText(expected * 60));
    }
}

TEST_F(TimedGiftTest, PaysThirtyToFortyNineGoldRaisedByTheHighestTier) {
    // Tier flags accumulate, yet only the highest one counts. Drawn gold rises by a third, a half
    // or the whole of itself with fractions dropped: 49 becomes 65, 73 or 98.
    struct Case {
        const char* tier;
        int vip, pro, master;
        int lowest, highest;
    } const cases[] = {{"none", 0, 0, 0, 30, 49},
                       {"VIP", 1, 0, 0, 40, 65},
                       {"Pro", 1, 1, 0, 45, 73},
                       {"Master", 1, 1, 1, 60, 98}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tier);
        PlayerPrefs::SetInt(GPV::isVipAccess, c.vip);
        PlayerPrefs::SetInt(GPV::isProAccess, c.pro);
        PlayerPrefs::SetInt(GPV::isMasterAccess, c.master);
        Boot();
        for (int drawn : {30, 49}) {
            RunOut();
            int gold = PlayerPrefs::GetInt(GPV::gold);
            // Forced after RunOut, so nothing drawn while the scene boots can use the value up.
            engine::Random::ForceInts({drawn});
            UI().PressedGiftBtnMainPanel();
            const int paid = drawn == 30 ? c.lowest : c.highest;
            EXPECT_EQ(Gift().lastGold, paid);
            // Saved with the next wait, in the same frame; the counter catches up as the panel opens.
            EXPECT_EQ(PlayerPrefs::GetInt(GPV::gold), gold + paid);
            EXPECT_TRUE(GoldChange::instance->EffectGoldGiftPanel->activeSelf());
            std::string amount = "+";
            amount += std::to_string(paid);
            EXPECT_EQ(GoldChange::instance->goldAddEffectGoldGift->text, amount);
            Seconds(2);
            EXPECT_FALSE(GoldChange::instance->EffectGoldGiftPanel->activeSelf());
            EXPECT_EQ(PlayerPrefs::GetInt(GPV::gold), gold + paid) << "credited twice";
            EXPECT_EQ(UI().goldTxtMainPanel->text, std::to_string(gold + paid));
        }
        // The next tier's flags are then written with no scene alive, and Boot starts from them.
        world.reset();
    }
}

TEST_F(TimedGiftTest, AClosedGiftPaysNothingAndItsClockSurvivesARestart) {
    Boot();
    Seconds(60);
    // timeGiftCur counts down what is left, 300 - 60 = 240, while the saved clock counts up.
    EXPECT_EQ(Gift().timeGiftCur, 240);
    EXPECT_EQ(Gift().timeGiftTxt->text, "04 00");
    EXPECT_NEAR(PlayerPrefs::GetFloat(GPV::timeGift), 60.0f, 0.05f);
    const int gold = PlayerPrefs::GetInt(GPV::gold);
    UI().PressedGiftBtnMainPanel();
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::gold), gold);
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::timeOfGift), 5);
    // It counts during matches too, though the text waits for the main panel.
    UI().PressedModeCampainBtnMainPanel();
    Seconds(30);
    EXPECT_NEAR(PlayerPrefs::GetFloat(GPV::timeGift), 90.0f, 0.05f);
    world.reset();
    Boot();
    Frames(1);
    // The saved 60 + 30 seconds are taken off the 300 second wait, leaving 210.
    EXPECT_EQ(Gift().timeGiftCur, 210);
}

} // namespace
