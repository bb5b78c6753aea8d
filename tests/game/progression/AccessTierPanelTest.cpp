// The access tiers in the real game scene: each tier's video pays once on success and nothing
// otherwise, tiers come in order with their grants, and the carousel turns by itself.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/match/MatchFixture.h"
#include "game/progression/VipAccessPanel.h"
#include "game/services/DesktopNative.h"

using namespace game;
using GPV = GamePlayVariable;
using engine::PlayerPrefs;

namespace {

class AccessTierPanel : public matchtest::MatchTest {
  protected:
    void SetUp() override {
        MatchTest::SetUp();
        saved_ = DesktopNative::config;
    }
    void TearDown() override {
        MatchTest::TearDown();
        DesktopNative::config = saved_;
    }
    static VipAccessPanel& Panel() { return *VipAccessPanel::instance; }
    static int Pieces(int bow) {
        std::vector<int> l = PlayerPrefs::GetIntList(GPV::bowUnlocked);
        return static_cast<int>(std::count(l.begin(), l.end(), bow));
    }
    // Opens the panel from the main menu and presses its get control; the answer lands.
    void Take(AdsMode answer) {
        DesktopNative::Current()->mode = answer;
        UI().PressedVipAccessBtnMainPanel();
        ASSERT_TRUE(Panel().Shown());
        UI().PressedGetVipAccessPanel();
        Frames(10);
        if (UI().getNewWeaponPanel->activeSelf()) UI().PressedNoThankGetNewWeaponPanel();
        if (Panel().Shown()) UI().PressedBackBtnVipAccesPanel();
        Frames(2);
    }

  private:
    NativeConfig saved_;
};

TEST_F(AccessTierPanel, EachTiersVideoPaysOnceOnSuccessAndNothingOtherwise) {
    Boot();
    struct Step {
        AdsMode answer;
        int vip, pro, master, typePack, bow30, gold, outfit;
    } steps[] = {
        {AdsMode::Decline, 0, 0, 0, 0, 0, 0, -1},  {AdsMode::Error, 0, 0, 0, 0, 0, 0, -1},
        {AdsMode::Instant, 1, 0, 0, 1, 1, 0, 18},  {AdsMode::Decline, 1, 0, 0, 1, 1, 0, 18},
        {AdsMode::Instant, 1, 1, 0, 2, 4, 3000, 18}, {AdsMode::Error, 1, 1, 0, 2, 4, 3000, 18},
        {AdsMode::Instant, 1, 1, 1, 3, 10, 9000, 18},
    };
    const int gold0 = GC().gold;
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(AdsModeName(s.answer)) + " for tier " + std::to_string(GC().typePack));
        Take(s.answer);
        EXPECT_EQ(PlayerPrefs::GetInt(GPV::isVipAccess, 0), s.vip);
        EXPECT_EQ(PlayerPrefs::GetInt(GPV::isProAccess, 0), s.pro);
        EXPECT_EQ(PlayerPrefs::GetInt(GPV::isMasterAccess, 0), s.master);
        EXPECT_EQ(GC().typePack, s.typePack);
        EXPECT_EQ(Pieces(30), s.bow30);
        EXPECT_EQ(PlayerPrefs::GetInt(GPV::gold, 0) - gold0, s.gold);
        EXPECT_EQ(PlayerPrefs::GetInt(GPV::curOutfit, -1), s.outfit);
        // The main button offers the next tier only, and goes with the last one; the settings'
        // entry only while no tier is held.
        EXPECT_EQ(UI().vipAccessMainPanel->activeSelf(), s.typePack < 3);
        EXPECT_EQ(UI().vipAccessContentMainPanel->activeSelf(), s.typePack == 0);
        EXPECT_EQ(UI().proAccessContentMainPanel->activeSelf(), s.typePack == 1);
        EXPECT_EQ(UI().masterAccessContentMainPanel->activeSelf(), s.typePack == 2);
        EXPECT_EQ(UI().vipAccessSettingPanel->activeSelf(), s.typePack == 0);
        EXPECT_TRUE(UI().mainPanel->activeSelf());
    }
    EXPECT_EQ(PlayerPrefs::GetString(GPV::lastOpenDayMaster), "2026-12-22");
    // Nothing is left to take: a press pays nothing more.
    DesktopNative::Current()->mode = AdsMode::Instant;
    Panel().PressedVipAccessBtnMainPanel();
    Panel().PressedGetVipAccessPanel();
    Frames(10);
    EXPECT_EQ(Pieces(30), 10);
}

// A stray grant of a tier already held (a late answer) gives nothing more.
TEST_F(AccessTierPanel, AGrantOfATierHeldAlreadyGivesNothing) {
    Boot();
    DesktopNative::Current()->mode = AdsMode::Instant;
    UI().PressedVipAccessBtnMainPanel();
    UI().PressedGetVipAccessPanel();
    Frames(10);
    EXPECT_EQ(GC().typePack, 1);
    const int pieces = Pieces(30);
    Panel().GrantTier(0); // VIP again, as a stray answer would
    EXPECT_EQ(Pieces(30), pieces);
    EXPECT_EQ(GC().typePack, 1);
}

TEST_F(AccessTierPanel, TheCarouselStepsAfterThreeThenTwoSecondsAndWraps) {
    Boot();
    UI().PressedVipAccessBtnMainPanel();
    auto strip = [] { return Panel().contentVipAccess->anchoredPosition().x; };
    EXPECT_TRUE(Panel().outerGlowArmor->activeSelf());
    Seconds(2.9f);
    EXPECT_EQ(Panel().curBenefitVipAccess, 0);
    Seconds(0.2f);
    EXPECT_EQ(Panel().curBenefitVipAccess, 1);
    Seconds(0.6f); // the slide takes 0.5 s
    EXPECT_NEAR(strip(), -581, 0.5f);
    EXPECT_TRUE(Panel().outerGlowDailyGift->activeSelf());
    EXPECT_FALSE(Panel().outerGlowArmor->activeSelf());
    // Two seconds on each of the other pages, then the armour page comes round again.
    Seconds(2.0f);
    EXPECT_EQ(Panel().curBenefitVipAccess, 2);
    Seconds(2.6f);
    EXPECT_EQ(Panel().curBenefitVipAccess, 3);
    Seconds(0.6f);
    EXPECT_NEAR(strip(), -3 * 581, 0.5f);
    EXPECT_TRUE(Panel().outerGlowArmor->activeSelf());
    // The armour page that left first stands to the right of the last page: in view again.
    auto* armour = Panel().contentVipAccess->transform()->children()[0]->gameObject()->GetComponent<engine::RectTransform>();
    EXPECT_NEAR(armour->anchoredPosition().x + strip(), Panel().startAnchorVipContentChild[0].x, 0.5f);
    // Closing and opening again starts from the first page.
    UI().PressedBackBtnVipAccesPanel();
    UI().PressedVipAccessBtnMainPanel();
    EXPECT_EQ(Panel().curBenefitVipAccess, 0);
    EXPECT_EQ(strip(), 0);
}

TEST_F(AccessTierPanel, FromTheSettingsItClosesBackToTheSettings) {
    Boot();
    UI().PressedSettingBtnMainPanel();
    UI().PressedVipAccessBtnSettingPanel();
    EXPECT_TRUE(Panel().Shown());
    EXPECT_FALSE(UI().goldPanel->activeSelf());
    UI().PressedBackBtnVipAccesPanel();
    EXPECT_TRUE(UI().settingPanel->activeSelf());
    EXPECT_FALSE(UI().mainPanel->activeSelf());
    EXPECT_TRUE(UI().goldPanel->activeSelf());
}

} // namespace
