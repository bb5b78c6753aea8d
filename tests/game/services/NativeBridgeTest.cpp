/*
 * Checks how ad requests made through ZQ::Sdk are answered: a request queues its states, and a
 * later frame hands them to the callback on the main thread. Tests set the mode on Native() before
 * asking, then step frames and compare the recorded states, since the mode decides which answers
 * come. The same queue is then checked through BridgeController's rewarded and interstitial calls.
 * The last group switches to the mode that plays the SponsoredVideo panel, where the answers
 * depend on how long it runs and whether it is closed.
 */
#include <thread>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/services/BridgeController.h"
#include "game/services/ServicesFixture.h"
#include "game/services/SponsoredVideo.h"

using namespace game;
using servicestest::ServicesTest;
using States = std::vector<AdState>;

namespace {

class NativeBridge : public ServicesTest {};

// Asks for a video from its Update, as a button pressed during a frame would.
class Asker : public engine::Component {
  public:
    // -1 until the request is made; Update tests it so that only one video is ever asked for.
    int64_t askedIn = -1;
    std::vector<int64_t> answeredIn;
    void Update() override {
        if (askedIn >= 0) return;
        askedIn = engine::Time::frameCount;
        // The callback keeps `this`, so the component has to outlive the answers.
        ZQ::Sdk::showVideo([this](AdState) { answeredIn.push_back(engine::Time::frameCount); });
    }
};

TEST_F(NativeBridge, VideoAnswersArriveTogetherAFrameLaterNeverInsideTheCall) {
    struct Case {
        AdsMode mode;
        States answers;
    } cases[] = {{AdsMode::Instant, {AdState::SHOW, AdState::SUCC, AdState::CLOSE}},
                 {AdsMode::Decline, {AdState::SHOW, AdState::CLOSE}},
                 {AdsMode::Error, {AdState::ERROR}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(AdsModeName(c.mode));
        Native().mode = c.mode;
        States got;
        ZQ::Sdk::showVideo(Recorder(got));
        EXPECT_TRUE(got.empty()) << "answered inside the call";
        // All the answers are queued by the time the call returns, not one per frame.
        EXPECT_EQ(Native().pending(), c.answers.size());
        Frames(1);
        EXPECT_EQ(got, c.answers);
        // Further frames show that delivered answers have left the queue.
        Frames(3);
        EXPECT_EQ(got, c.answers) << "answered twice";
    }
}

TEST_F(NativeBridge, ARequestMadeDuringAFrameIsAnsweredInTheNextOne) {
    auto* asker = world->CreateObject("asker")->AddComponent<Asker>();
    Frames(1);
    ASSERT_GE(asker->askedIn, 0);
    EXPECT_TRUE(asker->answeredIn.empty());
    Frames(1);
    // One entry for each of SHOW, SUCC and CLOSE: asked in frame 10, the list would be 11, 11, 11.
    EXPECT_EQ(asker->answeredIn, std::vector<int64_t>(3, asker->askedIn + 1));
}

TEST_F(NativeBridge, ARequestMadeWhileAnAnswerIsHandledIsAnsweredInALaterFrame) {
    States first, second;
    ZQ::Sdk::showVideo([&](AdState s) {
        first.push_back(s);
        // This request is made while the queue is being handed out. If the same pass also took new
        // entries, `second` would be filled after the first frame, and a handler that always asks
        // again would never let the frame end.
        if (s == AdState::CLOSE) ZQ::Sdk::showInter(Recorder(second));
    });
    Frames(1);
    EXPECT_EQ(first.size(), 3u);
    EXPECT_TRUE(second.empty());
    Frames(1);
    EXPECT_EQ(second, States{AdState::CLOSE});
}

TEST_F(NativeBridge, InterstitialsCloseBannersAnswerNothing) {
    States inter, interError, banner;
    ZQ::Sdk::showInter(Recorder(inter));
    ZQ::Sdk::showBanner(Recorder(banner));
    Frames(1);
    // Changed only after a frame has delivered the first interstitial's answer, so the error
    // belongs to the second request alone.
    Native().mode = AdsMode::Error;
    ZQ::Sdk::showInterVideo(Recorder(interError));
    Frames(5);
    EXPECT_EQ(inter, States{AdState::CLOSE});
    EXPECT_EQ(interError, States{AdState::ERROR});
    EXPECT_TRUE(banner.empty());
    EXPECT_TRUE(Native().bannerShown());
    ZQ::Sdk::hideBanner();
    EXPECT_FALSE(Native().bannerShown());
}

TEST_F(NativeBridge, AnswersOutsideTheKnownStatesAreDroppedWithALogLine) {
    States got;
    auto cb = std::make_shared<NativeCallback>();
    cb->callbackAction = Recorder(got);
    // Of these only 4 reaches the callback, as CLICK; 5, one past it, checks the upper edge and -1
    // the lower.
    for (int code : {7, -1, 5, 4}) Native().Answer(code, cb);
    Frames(1);
    EXPECT_EQ(got, States{AdState::CLICK});
    EXPECT_TRUE(Logged("ad result: 7 (unknown, dropped)"));
    EXPECT_TRUE(Logged("ad result: -1 (unknown, dropped)"));
    EXPECT_TRUE(Logged("ad result: 4 (CLICK)"));
    // A callback with no action only logs.
    Native().Answer(1, std::make_shared<NativeCallback>());
    Frames(1);
    EXPECT_TRUE(Logged("ad result: 1 (SUCC)"));
}

TEST_F(NativeBridge, AnAnswerFromAnotherThreadIsHandledOnTheMainThread) {
    const std::thread::id main = std::this_thread::get_id();
    std::thread::id seenOn;
    States got;
    auto cb = std::make_shared<NativeCallback>();
    cb->callbackAction = [&](AdState s) {
        got.push_back(s);
        seenOn = std::this_thread::get_id();
    };
    std::thread native([&] {
        Native().Answer(2, cb);
        Native().Answer(1, cb);
    });
    // Joining first means both answers are queued and nothing else touches `got` while it is read.
    // It is still empty, so Answer itself did not run the callback on the other thread.
    native.join();
    EXPECT_TRUE(got.empty());
    Frames(1);
    // Codes 2 and 1 come out as SHOW and SUCC, in the order they were queued.
    EXPECT_EQ(got, (States{AdState::SHOW, AdState::SUCC}));
    EXPECT_EQ(seenOn, main);
}

TEST_F(NativeBridge, AnswersForAHiddenOrDestroyedPanelDoNothing) {
    engine::GameObject* hidden = world->CreateObject("hiddenPanel");
    engine::GameObject* gone = world->CreateObject("gonePanel");
    engine::GameObject* shown = world->CreateObject("shownPanel");
    States a, b, c;
    ZQ::Sdk::showVideo(WhileShown(hidden, Recorder(a)));
    ZQ::Sdk::showVideo(WhileShown(gone, Recorder(b)));
    ZQ::Sdk::showVideo(WhileShown(shown, Recorder(c)));
    // All three panels were shown when the videos were asked for, so WhileShown has to look at the
    // panel when the answer arrives, not when it is wrapped.
    hidden->SetActive(false);
    world->DestroyImmediate(gone);
    Frames(2);
    EXPECT_TRUE(a.empty());
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(c.size(), 3u);
}

TEST_F(NativeBridge, TheRewardedAdOfTheBridgePaysOnlyOnSuccess) {
    auto* bridge = world->CreateObject("BridgeController")->AddComponent<BridgeController>();
    // The closed event runs once in every mode, an error included, so a caller can rely on it to
    // carry on; the reward needs SUCC.
    struct Case {
        AdsMode mode;
        int rewarded, closed;
    } cases[] = {{AdsMode::Instant, 1, 1}, {AdsMode::Decline, 0, 1}, {AdsMode::Error, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(AdsModeName(c.mode));
        Native().mode = c.mode;
        int rewarded = 0, closed = 0;
        EXPECT_TRUE(bridge->ShowRewardedAd([&] { ++rewarded; }, [&] { ++closed; }));
        // Neither event may run inside the call, even in Instant mode.
        EXPECT_EQ(rewarded + closed, 0);
        Frames(2);
        EXPECT_EQ(rewarded, c.rewarded);
        EXPECT_EQ(closed, c.closed);
    }
    // The interstitial call shows nothing and runs its event at once.
    int started = 0;
    EXPECT_FALSE(bridge->ShowIntersitialAd(false, [&] { ++started; }));
    EXPECT_EQ(started, 1);
}

TEST_F(NativeBridge, ASecondBridgeRemovesItselfAndTheFirstStays) {
    auto* first = world->CreateObject("BridgeController")->AddComponent<BridgeController>();
    world->CreateObject("BridgeController")->AddComponent<BridgeController>(); // a later scene's copy
    Frames(1);
    EXPECT_EQ(BridgeController::instance, first);
    int bridges = 0;
    // The instance pointer alone would not reveal a second bridge left in the scene, so the
    // components on the root objects are counted.
    for (engine::GameObject* r : world->Roots()) bridges += r->GetComponent<BridgeController>() ? 1 : 0;
    EXPECT_EQ(bridges, 1);
}

// --- the sponsored video -------------------------------------------------------------------------

class SponsoredVideoTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        Native().mode = AdsMode::Video;
    }
    // Null until a video has created the panel. A finished panel is only switched off, so it can
    // still be found here afterwards.
    SponsoredVideo* Panel() {
        engine::GameObject* o = world->Find("SponsoredVideo");
        return o ? o->GetComponent<SponsoredVideo>() : nullptr;
    }
    // Takes two frames, one with the button down and one with it released at the same point. The
    // point is read first, while the panel is still up.
    void PressClose() {
        engine::Vec2 p = Panel()->closeBtn->GetComponent<engine::RectTransform>()->ScreenRect().center();
        engine::Input::PressDown(0, p);
        Frames(1);
        engine::Input::Release(0, p);
        Frames(1);
    }
};

TEST_F(SponsoredVideoTest, WatchedToTheEndItAnswersShowSuccessClose) {
    States got;
    ZQ::Sdk::showVideo(Recorder(got));
    ASSERT_TRUE(Panel());
    EXPECT_TRUE(Panel()->gameObject()->activeSelf());
    EXPECT_TRUE(got.empty());
    Frames(1);
    EXPECT_EQ(got, States{AdState::SHOW});
    int frames = 1;
    // The cap of 600 frames, ten seconds, ends the loop if the closing answers never come.
    while (got.size() < 3 && frames < 600) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(got, (States{AdState::SHOW, AdState::SUCC, AdState::CLOSE}));
    // About five seconds, and the panel is gone before the answers arrive.
    EXPECT_NEAR(frames, SponsoredVideo::kDuration * 60, 3);
    EXPECT_FALSE(Panel()->gameObject()->activeSelf());
}

TEST_F(SponsoredVideoTest, ClosedEarlyItAnswersCloseWithoutSuccess) {
    States got;
    ZQ::Sdk::showVideo(Recorder(got));
    // 70 frames are about 1.17 seconds; 5 - 1.17 leaves 3.83, shown rounded up as 4.
    Frames(70);
    EXPECT_EQ(Panel()->timeTxt->text, "4");
    PressClose();
    // The close press queues its answer, and one more frame makes sure it has been delivered.
    Frames(1);
    EXPECT_EQ(got, (States{AdState::SHOW, AdState::CLOSE}));
    EXPECT_FALSE(Panel()->gameObject()->activeSelf());
    // Runs well past the video's full length, to show that an early close also stops a late SUCC.
    Frames(400);
    EXPECT_EQ(got.size(), 2u);
}

TEST_F(SponsoredVideoTest, ASecondVideoWhileOnePlaysFailsAndTheFirstGoesOn) {
    States first, second;
    ZQ::Sdk::showVideo(Recorder(first));
    Frames(30);
    ZQ::Sdk::showVideo(Recorder(second));
    Frames(1);
    EXPECT_EQ(second, States{AdState::ERROR});
    // With the 31 frames already run this makes 331, more than the roughly 300 the first video
    // needs.
    Frames(300);
    EXPECT_EQ(first, (States{AdState::SHOW, AdState::SUCC, AdState::CLOSE}));
    // A video after the first has ended plays again from the start.
    States third;
    ZQ::Sdk::showVideo(Recorder(third));
    Frames(1);
    EXPECT_EQ(third, States{AdState::SHOW});
    // One frame in, about 4.98 seconds are left, which rounds up to 5; a clock carried over from
    // the first video would show less.
    EXPECT_EQ(Panel()->timeTxt->text, "5");
}

} // namespace
