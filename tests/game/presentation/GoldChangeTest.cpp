// The gold change and the award panel in the real game scene: the balance saved before the
// count-up, the count-up's steps on the main panel, the total earned, and awards credited only
// when the panel has opened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/presentation/GoldChange.h"
#include "game/match/MatchFixture.h"

using namespace game;
using GPV = GamePlayVariable;

namespace {

class GoldChange : public matchtest::MatchTest {
  protected:
    // The counter's values as it changes, frame by frame, for `seconds`.
    std::vector<int> Watch(float seconds) {
        std::vector<int> seen;
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            Frames(1);
            int v = std::stoi(UI().goldTxtMainPanel->text);
            if (seen.empty() || seen.back() != v) seen.push_back(v);
        }
        return seen;
    }
};

TEST_F(GoldChange, SavedAtOnceThenCountedUpInSteps) {
    engine::PlayerPrefs::SetInt(GPV::gold, 1000);
    engine::PlayerPrefs::SetInt(GPV::maxGold, 1000);
    Boot();
    struct Case {
        int add;
        std::vector<int> steps; // the counter's values after the start, in order
    } cases[] = {
        {100, {1010, 1020, 1030, 1040, 1050, 1060, 1070, 1080, 1090, 1100}},
        {105, {1010, 1020, 1030, 1040, 1050, 1060, 1070, 1080, 1090, 1105}},
        {-100, {990, 980, 970, 960, 950, 940, 930, 920, 910, 900}},
        {7, {1001, 1002, 1003, 1004, 1005, 1006, 1007}},
        {-5, {}},
    };
    for (const Case& c : cases) {
        const int before = GC().gold, maxBefore = GC().maxGold;
        UI().SetGoldTxtMainPanel(before);
        UI().EffectCoinMoneyPanel(c.add);
        // Saved before a single step has shown.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(GPV::gold, -1), before + c.add) << c.add;
        EXPECT_EQ(UI().goldTxtMainPanel->text, std::to_string(before)) << c.add;
        EXPECT_EQ(GC().maxGold, maxBefore + (c.add > 0 ? c.add : 0)) << c.add;
        EXPECT_EQ(engine::PlayerPrefs::GetInt(GPV::maxGold, -1), GC().maxGold) << c.add;
        std::vector<int> seen = Watch(0.5f);
        std::vector<int> expected{before};
        for (int s : c.steps) expected.push_back(s - 1000 + before);
        EXPECT_EQ(seen, expected) << c.add;
        // Reset the balance for the next case.
        GC().gold = 1000;
    }
}

TEST_F(GoldChange, AnAwardCreditsNothingUntilThePanelHasOpened) {
    Boot();
    const int gold0 = GC().gold;
    UI().ShowGoldAward(500);
    EXPECT_EQ(UI().goldChange->goldAddEffectGoldGift->text, "+500");
    Seconds(1.0f);
    EXPECT_TRUE(UI().goldChange->EffectGoldGiftPanel->activeSelf());
    EXPECT_EQ(GC().gold, gold0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GPV::gold, 0), gold0);
    Seconds(1.0f);
    EXPECT_FALSE(UI().goldChange->EffectGoldGiftPanel->activeSelf());
    EXPECT_EQ(GC().gold, gold0 + 500);
    EXPECT_EQ(UI().goldTxtMainPanel->text, std::to_string(gold0 + 500));

    // A second award while the first still opens: both are paid.
    UI().ShowGoldAward(100);
    Seconds(0.3f);
    UI().ShowGoldAward(40);
    Seconds(2.0f);
    EXPECT_EQ(GC().gold, gold0 + 640);
    EXPECT_EQ(UI().goldTxtMainPanel->text, std::to_string(gold0 + 640));
}

TEST_F(GoldChange, CoinsPutAwayBeforeLandingStillShowTheirGold) {
    engine::PlayerPrefs::SetInt(GPV::gold, 100);
    Boot();
    const int gold0 = GC().gold;
    UI().EarnGoldInFlight(3);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GPV::gold, -1), gold0 + 3);
    // A change while they fly counts from what the counter shows, not from the balance.
    UI().EffectCoinMoneyPanel(-20);
    Seconds(0.5f);
    EXPECT_EQ(UI().goldTxtMainPanel->text, std::to_string(gold0 - 20));
    UI().LandGoldInFlight(3, false);
    EXPECT_EQ(UI().goldTxtMainPanel->text, std::to_string(gold0 - 17));
    EXPECT_EQ(UI().goldChange->goldInFlight, 0);
}

TEST_F(GoldChange, TheLastCountToEndShowsTheSavedBalance) {
    // 1000 gold and five 1-gold coins flying; a 100-gold purchase; the coins land while it counts
    // down, at different moments. Whatever the order, the counter ends on the saved balance.
    struct Case {
        const char* name;
        std::vector<int> landAtFrame; // frames after the purchase at which one coin lands
    } cases[] = {
        {"all during the count", {1, 3, 5, 7, 9}},
        {"some during, some after", {2, 6, 20, 30, 40}},
        {"all at once in the count's first frame", {0, 0, 0, 0, 0}},
    };
    Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GC().gold = 1000;
        UI().goldChange->goldInFlight = 0;
        for (int i = 0; i < 5; ++i) UI().EarnGoldInFlight(1);
        UI().SetGoldTxtMainPanel(1000);
        UI().EffectCoinMoneyPanel(-100);
        for (int f = 0, next = 0; f < 60; ++f) {
            while (next < 5 && c.landAtFrame[static_cast<size_t>(next)] == f) {
                UI().LandGoldInFlight(1, true);
                ++next;
            }
            Frames(1);
        }
        EXPECT_EQ(GC().gold, 905);
        EXPECT_EQ(engine::PlayerPrefs::GetInt(GPV::gold, -1), 905);
        EXPECT_EQ(UI().goldTxtMainPanel->text, "905");
    }
}

} // namespace
