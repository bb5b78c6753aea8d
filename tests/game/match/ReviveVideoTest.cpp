// The revive offer through the real bridge: every answer of the native part, in the frame it
// arrives, against the offer's countdown and its buttons.
#include "game/match/MatchFixture.h"
#include "game/match/ReviveController.h"
#include "game/services/DesktopNative.h"
#include "game/services/SponsoredVideo.h"

using namespace game;
using engine::PlayerPrefs;
using GPV = GamePlayVariable;

namespace {

class ReviveVideo : public matchtest::MatchTest {
  protected:
    void SetUp() override {
        MatchTest::SetUp();
        // The configuration is static and Offer overwrites its ads mode, so it is kept here and
        // put back after the base class has torn the match down.
        saved_ = DesktopNative::config;
    }
    void TearDown() override {
        MatchTest::TearDown();
        DesktopNative::config = saved_;
    }
    // A campaign at level 1 whose player has just died and been offered the revive.
    void Offer(AdsMode mode) {
        // Set before Boot, so the game starts with the wanted kind of answer.
        DesktopNative::config.ads = mode;
        Boot();
        UI().PressedModeCampainBtnMainPanel();
        Frames(1);
        M().player1->GetHit(1000, "Torso", nullptr, nullptr, 0);
        // The offer follows the death after a delay; 3.1 seconds carry the match just past it.
        Seconds(3.1f);
        ASSERT_TRUE(UI().revivePanel->activeSelf());
        rc = ReviveController::instance;
        ASSERT_TRUE(rc->isCountDown);
    }
    // Set by Offer and part of the booted world, so it is stale after world.reset() until the next
    // Offer.
    ReviveController* rc = nullptr;

  private:
    NativeConfig saved_;
};

TEST_F(ReviveVideo, ACompletedVideoRevivesAFrameLaterAndCountsOnce) {
    Offer(AdsMode::Instant);
    rc->PressedReviveBtn();
    // Even an instant answer is held until the next frame, so nothing may have changed inside the
    // button's own call.
    EXPECT_TRUE(UI().revivePanel->activeSelf()) << "acted inside the request";
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::countWatchAds, 0), 0);
    Frames(1);
    EXPECT_FALSE(UI().revivePanel->activeSelf());
    ASSERT_TRUE(M().player1);
    EXPECT_FALSE(M().player1->isDie);
    EXPECT_TRUE(M().player1->isShield);
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::countWatchAds, 0), 1);
    // Extra frames to show that one answer is not counted twice.
    Frames(5);
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::countWatchAds, 0), 1);
}

TEST_F(ReviveVideo, AVideoThatFailsOrIsClosedPausesTheOfferAndLetsThePlayerLeave) {
    for (AdsMode mode : {AdsMode::Decline, AdsMode::Error}) {
        SCOPED_TRACE(AdsModeName(mode));
        Offer(mode);
        EXPECT_FALSE(rc->noThankBtn->activeSelf()); // before three seconds
        rc->PressedReviveBtn();
        Frames(1);
        EXPECT_TRUE(UI().revivePanel->activeSelf());
        EXPECT_FALSE(rc->isCountDown);
        EXPECT_TRUE(rc->noThankBtn->activeSelf());
        float paused = rc->curTime;
        // Five seconds longer than the full countdown, so a countdown still running would have
        // ended the offer by now.
        Seconds(rc->timeCountDown + 5);
        EXPECT_EQ(rc->curTime, paused);
        EXPECT_TRUE(UI().revivePanel->activeSelf()) << "the paused offer ran out";
        EXPECT_EQ(PlayerPrefs::GetInt(GPV::countWatchAds, 0), 0);
        rc->NoThanksBtn();
        EXPECT_TRUE(UI().endLoseModeCampainPanel->activeSelf());
        // The next round's Offer boots a new match.
        world.reset();
    }
}

TEST_F(ReviveVideo, TheCountdownStandsStillWhileTheVideoPlays) {
    Offer(AdsMode::Video);
    rc->PressedReviveBtn();
    Frames(1); // SHOW
    EXPECT_FALSE(rc->isCountDown);
    float paused = rc->curTime;
    // Stops half a second before the video's end; the one second further down then carries it past
    // the end, where the success arrives and revives the player.
    Seconds(SponsoredVideo::kDuration - 0.5f);
    EXPECT_EQ(rc->curTime, paused);
    EXPECT_TRUE(UI().revivePanel->activeSelf());
    EXPECT_FALSE(rc->noThankBtn->activeSelf()) << "the video is still playing";
    Seconds(1);
    EXPECT_FALSE(UI().revivePanel->activeSelf());
    EXPECT_FALSE(M().player1->isDie);
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::countWatchAds, 0), 1);
}

TEST_F(ReviveVideo, ASuccessArrivingAfterTheOfferClosedDoesNothing) {
    Offer(AdsMode::Instant);
    rc->PressedReviveBtn();
    // The request is already under way when the offer is refused. Its late success must not count
    // a watched video, reopen the panel or put a fighter back on the stage, hence the check for
    // zero children at the end.
    rc->NoThanksBtn(); // in the same frame, before the answers come
    EXPECT_TRUE(UI().endLoseModeCampainPanel->activeSelf());
    Frames(2);
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::countWatchAds, 0), 0);
    EXPECT_FALSE(UI().revivePanel->activeSelf());
    EXPECT_TRUE(UI().endLoseModeCampainPanel->activeSelf());
    EXPECT_EQ(M().characterTF->childCount(), 0);
}

} // namespace
