/*
 * Plays small clips on an Animator in a bare World and checks what reaches the object, its named
 * children and the event callbacks. Time moves only when a test calls Frames(), which steps the
 * world by a fixed sixtieth of a second. The first frame shows a clip at time 0, so frame 1 + n
 * shows n/60 s, and the expected frame numbers follow from that. Record() stamps events with the
 * global frame counter, so the fixture zeroes it before each test. Objects and components belong
 * to the world, and the tests keep plain pointers to them.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/motion/Animator.h"

using namespace engine;

namespace {

// One sixtieth of a second in engine ticks. The expected values below depend on it: 15 frames are
// 0.25 s and 30 frames are 0.5 s.
constexpr Ticks kFrame = kTicksPerSecond / 60;

// Receives the Alpha curve through AlphaTarget and keeps the last value written, so a test can
// read it back without a real widget.
struct Fader : Component, AlphaTarget {
    float a = 1;
    float alpha() const override { return a; }
    void SetAlpha(float v) override { a = v; }
};

class AnimatorTest : public ::testing::Test {
  protected:
    // The clock is global and outlives a test, so without this reset the "name@frame" strings
    // would depend on which tests ran before.
    void SetUp() override {
        Time::ticks = 0;
        Time::frameCount = 0;
    }
    // A test may install a sink that captures its own local variables by reference. Clearing it
    // here keeps later log lines from writing into a vector that no longer exists.
    void TearDown() override { SetLogSink({}); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    // Records every event as "name@frame".
    void Record(Animator* anim) {
        // This is the catch-all callback, separate from the handlers set with OnEvent(). The
        // lambda holds the fixture pointer and reads the frame counter when the event fires, not
        // when the recording is set up.
        anim->onAnyEvent = [this](const std::string& name) {
            events.push_back(name + "@" + std::to_string(Time::frameCount));
        };
    }
    World world;
    std::vector<std::string> events;
};

// A one-second clip on "panel" with a child "hand" holding "finger".
struct Panel {
    GameObject* root;
    GameObject* hand;
    GameObject* finger;
    Fader* handFader;
    Animator* anim;
};

Panel MakePanel(World& world) {
    Panel p;
    p.root = world.CreateObject("panel");
    p.hand = world.CreateObject("hand", p.root->transform());
    p.finger = world.CreateObject("finger", p.hand->transform());
    // Starts switched off, so the path "hand/finger" has to resolve to an inactive object before
    // the Active curve can switch it on.
    p.finger->SetActive(false);
    p.handFader = p.hand->AddComponent<Fader>();
    p.anim = p.root->AddComponent<Animator>();
    return p;
}

// --- curves ------------------------------------------------------------------------------------

TEST_F(AnimatorTest, CurvesDriveTheObjectAndNamedDescendants) {
    Panel p = MakePanel(world);
    AnimationClip open;
    // An empty path means the animator's own object, and other paths are followed down from it. No
    // length is given: it comes from the last key at 1 s, which is why 0.5 s reads as a normalized
    // time of 0.5 further down.
    open.Curve("", AnimProperty::ScaleX, {{0, 0}, {1, 1}})
        .Curve("", AnimProperty::ScaleY, {{0, 0}, {0.5f, 1.2f}, {1, 1}})
        .Curve("hand", AnimProperty::PositionX, {{0, -10}, {1, 10}})
        .Curve("hand", AnimProperty::Rotation, {{0, 0}, {1, 720}})
        .Curve("hand", AnimProperty::Alpha, {{0, 1}, {1, 0}})
        .Curve("hand/finger", AnimProperty::Active, {{0, 0}, {0.5f, 1}}, Interpolation::Step)
        .Curve("hand", AnimProperty::PositionY, {{0, 3}, {0.25f, 5}}, Interpolation::Step);
    p.anim->AddClip("open", open);

    Frames(1); // the first evaluation shows the clip's start
    EXPECT_EQ(p.anim->currentClip(), "open");
    EXPECT_EQ(p.root->transform()->localScale().x, 0.0f);
    EXPECT_EQ(p.hand->transform()->localPosition(), (Vec3{-10, 3, 0}));
    EXPECT_FALSE(p.finger->activeSelf());

    Frames(15);                                              // 0.25 s
    EXPECT_EQ(p.hand->transform()->localPosition().y, 5.0f); // step keys jump at their time
    EXPECT_FALSE(p.finger->activeSelf());
    Frames(15); // 0.5 s
    EXPECT_NEAR(p.root->transform()->localScale().x, 0.5f, 1e-5f);
    EXPECT_NEAR(p.root->transform()->localScale().y, 1.2f, 1e-5f);
    EXPECT_NEAR(p.hand->transform()->localPosition().x, 0, 1e-4f);
    // Rotation is interpolated as a plain number of degrees and is not wrapped. Halfway from 0 to
    // 720 is 360, and the end stays 720 rather than becoming 0.
    EXPECT_NEAR(p.hand->transform()->localRotation(), 360, 1e-3f);
    EXPECT_NEAR(p.handFader->a, 0.5f, 1e-5f);
    EXPECT_TRUE(p.finger->activeSelf());
    EXPECT_NEAR(p.anim->normalizedTime(), 0.5f, 1e-6f);

    Frames(30); // 1 s: the end
    // Compared exactly, because the last frame has to land on the final key and not merely close
    // to it.
    EXPECT_EQ(p.hand->transform()->localPosition().x, 10.0f);
    EXPECT_EQ(p.hand->transform()->localRotation(), 720.0f);
    EXPECT_EQ(p.handFader->a, 0.0f);
    EXPECT_TRUE(p.anim->isFinished());
    EXPECT_EQ(p.anim->normalizedTime(), 1.0f);

    // A finished one-shot leaves its properties to the game.
    p.hand->transform()->SetLocalPosition({2, 2, 0});
    // If the finished clip still wrote its last pose, x would be back at 10 after these frames.
    Frames(5);
    EXPECT_EQ(p.hand->transform()->localPosition(), (Vec3{2, 2, 0}));
}

TEST_F(AnimatorTest, LoopingClipWraps) {
    GameObject* o = world.CreateObject("arrow");
    auto* anim = o->AddComponent<Animator>();
    anim->AddClip("bob", AnimationClip{}.Curve("", AnimProperty::PositionX, {{0, 0}, {0.5f, 10}}).Loop());
    Frames(1);
    Frames(40); // 0.6667 s: one pass and a third
    // The clip is 0.5 s long, so 0.6667 s leaves 0.1667 s in the second pass. That is a third of
    // the way, and a third of 10 is 3.33.
    EXPECT_NEAR(o->transform()->localPosition().x, 10.0f / 3, 1e-3f);
    EXPECT_NEAR(anim->normalizedTime(), 1.0f / 3, 1e-5f);
    EXPECT_FALSE(anim->isFinished());
    // 600 frames are 10 s, or exactly 20 passes, so any drift added at each wrap would show up as
    // a changed phase.
    Frames(600);
    EXPECT_NEAR(anim->normalizedTime(), 1.0f / 3, 1e-5f); // 10 s later: the same phase
}

TEST_F(AnimatorTest, MissingChildIsReportedAndTheRestStillPlays) {
    std::vector<std::string> lines;
    SetLogSink([&](LogLevel, std::string_view m) { lines.emplace_back(m); });
    GameObject* o = world.CreateObject("banner");
    auto* anim = o->AddComponent<Animator>();
    anim->AddClip("in", AnimationClip{}
                            .Curve("title", AnimProperty::PositionX, {{0, 0}, {1, 5}})
                            .Curve("", AnimProperty::PositionY, {{0, 0}, {1, 5}}));
    // 61 frames reach the end at 1 s and evaluate the clip each time, yet the sink, which takes
    // every log level, must hold a single line. A missing path is reported once, not once per
    // frame.
    Frames(61);
    EXPECT_EQ(o->transform()->localPosition().y, 5.0f);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("title"), std::string::npos);
}

TEST_F(AnimatorTest, DestroyedChildIsSkipped) {
    Panel p = MakePanel(world);
    // Loops so that the curve is still live during all 60 frames after the child is destroyed. A
    // one-shot would finish on the way and stop writing.
    p.anim->AddClip("fade", AnimationClip{}.Curve("hand", AnimProperty::Alpha, {{0, 1}, {1, 0}}).Loop());
    Frames(10);
    world.Destroy(p.hand);
    Frames(60); // would write through a freed widget if the binding were not watched
    EXPECT_EQ(p.anim->currentClip(), "fade");
}

// --- parameters and transitions ----------------------------------------------------------------

TEST_F(AnimatorTest, BoolParametersChooseTransitions) {
    GameObject* o = world.CreateObject("preview");
    auto* anim = o->AddComponent<Animator>();
    // The clip added first is the one that plays by default. The two clips move x in separate
    // ranges, 0 to 1 and 100 to 101, so the position tells which one wrote it.
    anim->AddClip("move", AnimationClip{}.Curve("", AnimProperty::PositionX, {{0, 0}, {1, 1}}).Loop());
    anim->AddClip("fire", AnimationClip{}.Curve("", AnimProperty::PositionX, {{0, 100}, {1, 101}}).Loop());
    anim->AddClip("end", AnimationClip{}.Curve("", AnimProperty::PositionY, {{0, 7}, {1, 8}}));
    anim->AddTransition("move", "IsFire", true, "fire");
    anim->AddTransition("fire", "IsFire", false, "move");
    anim->AddTransition(Animator::kAnyClip, "End", true, "end");

    Frames(10);
    EXPECT_EQ(anim->currentClip(), "move");
    EXPECT_FALSE(anim->GetBool("IsFire"));
    EXPECT_FALSE(anim->GetBool("never set"));

    anim->SetBool("IsFire", true);
    EXPECT_TRUE(anim->GetBool("IsFire"));
    Frames(1);
    EXPECT_EQ(anim->currentClip(), "fire");
    EXPECT_EQ(o->transform()->localPosition().x, 100.0f); // starts from its beginning
    // A transition that fired again while its bool stays true would hold the time at 0. Instead 30
    // frames bring it to 0.5 s.
    Frames(30);
    EXPECT_NEAR(anim->time(), 0.5f, 1e-6f); // stays, no re-entry while the bool holds

    anim->SetBool("IsFire", false);
    Frames(1);
    EXPECT_EQ(anim->currentClip(), "move");

    anim->SetBool("End", true); // from any clip
    Frames(1);
    EXPECT_EQ(anim->currentClip(), "end");
    Frames(30);
    EXPECT_EQ(anim->currentClip(), "end"); // an any-clip transition does not restart its own target
    EXPECT_NEAR(o->transform()->localPosition().y, 7.5f, 1e-4f);
}

TEST_F(AnimatorTest, ExitTransitionFollowsAOneShot) {
    GameObject* o = world.CreateObject("gift");
    auto* anim = o->AddComponent<Animator>();
    anim->AddClip("open", AnimationClip{}.Curve("", AnimProperty::ScaleX, {{0, 0}, {0.5f, 1}}));
    anim->AddClip("idle", AnimationClip{}.Curve("", AnimProperty::ScaleX, {{0, 1}, {1, 1.1f}}).Loop());
    anim->AddExitTransition("open", "idle");
    // Frame 31 shows 0.5 s, the full length of "open". The exit transition is taken one frame
    // later, so the final pose is on screen for a frame before "idle" begins.
    Frames(31); // the end of "open" is shown
    EXPECT_EQ(anim->currentClip(), "open");
    EXPECT_EQ(o->transform()->localScale().x, 1.0f);
    Frames(1);
    EXPECT_EQ(anim->currentClip(), "idle");
}

// The black-list panel: set the bool, then replay from the start.
TEST_F(AnimatorTest, RestartWithABoolSetGoesStraightToItsClip) {
    GameObject* o = world.CreateObject("complete");
    auto* anim = o->AddComponent<Animator>();
    // With no curves or events to take a length from, the clip is given one explicitly.
    anim->AddClip("wait", AnimationClip{}.Length(1).Loop());
    anim->AddClip("run", AnimationClip{}.Event(0, "Begin").Event(0.5f, "EndCompleteBlackListAnim"));
    anim->AddTransition("wait", "IsRun", true, "run");
    Record(anim);
    Frames(20);
    anim->SetBool("IsRun", true);
    anim->Restart();
    // Restart() returns to the default clip "wait", but the bool is checked in the same frame, so
    // "run" already shows its time 0 on frame 21. Its second event follows 30 frames later, on
    // frame 51.
    Frames(1);
    EXPECT_EQ(anim->currentClip(), "run");
    Frames(30);
    EXPECT_EQ(events, (std::vector<std::string>{"Begin@21", "EndCompleteBlackListAnim@51"}));

    anim->SetBool("IsRun", false);
    anim->Restart();
    Frames(1);
    EXPECT_EQ(anim->currentClip(), "wait");
}

// --- events ------------------------------------------------------------------------------------

TEST_F(AnimatorTest, OneShotEventsFireOnceAtTheirTime) {
    GameObject* o = world.CreateObject("tutorial");
    auto* anim = o->AddComponent<Animator>();
    // Added out of time order on purpose: the events must still fire sorted by time. The last one
    // sits exactly on the end of the clip and must not be lost there.
    anim->AddClip("hand", AnimationClip{}.Event(0.5f, "Mid").Event(0, "Start").Event(1, "EndTutorial"));
    Record(anim);
    int endCalls = 0;
    anim->OnEvent("EndTutorial", [&] { ++endCalls; });
    Frames(200);
    // Frame 1 shows time 0; frame 1 + n shows n/60 s.
    EXPECT_EQ(events, (std::vector<std::string>{"Start@1", "Mid@31", "EndTutorial@61"}));
    EXPECT_EQ(endCalls, 1);
}

TEST_F(AnimatorTest, LoopingEventsFireOncePerPass) {
    GameObject* o = world.CreateObject("glow");
    auto* anim = o->AddComponent<Animator>();
    // "Wrap" sits on the loop point. It fires on the frame that reaches 0.5 s, and the next pass
    // does not fire it a second time.
    anim->AddClip("pulse", AnimationClip{}.Length(0.5f).Event(0.25f, "Glow").Event(0.5f, "Wrap").Loop());
    Record(anim);
    Frames(76);
    EXPECT_EQ(events, (std::vector<std::string>{"Glow@16", "Wrap@31", "Glow@46", "Wrap@61", "Glow@76"}));
}

TEST_F(AnimatorTest, HandlerThatStopsTheAnimatorEndsItThere) {
    Panel p = MakePanel(world);
    AnimationClip reward;
    reward.Curve("hand", AnimProperty::PositionX, {{0, 0}, {1, 10}}).Event(0.5f, "End").Event(0.5f, "Later");
    p.anim->AddClip("reward", reward);
    Record(p.anim);
    // EndAnimation: stop the animator on the handler's own object.
    p.anim->OnEvent("End", [&] { p.anim->SetEnabled(false); });
    Frames(60);
    EXPECT_TRUE(events.empty()); // "Later" shares the time but comes after the stop; the catch-all too
    // The handler runs on frame 31, at 0.5 s. The pose for that time is in place although the
    // animator was stopped in the same frame, and the 29 frames after it leave it alone.
    EXPECT_NEAR(p.hand->transform()->localPosition().x, 5, 1e-4f);

    // Switched on again it starts over from the default clip.
    p.anim->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(p.hand->transform()->localPosition().x, 0.0f);
    EXPECT_EQ(p.anim->currentClip(), "reward");
}

TEST_F(AnimatorTest, HandlerThatPlaysAnotherClipCutsTheRestOfThePass) {
    GameObject* o = world.CreateObject("card");
    auto* anim = o->AddComponent<Animator>();
    // 0.1 s is reached on frame 7. The handler's Play() drops the remaining events of "a",
    // including the one at the same time, and "b" shows its first frame on frame 8.
    anim->AddClip("a", AnimationClip{}.Event(0.1f, "Switch").Event(0.1f, "Skipped").Event(0.2f, "Skipped"));
    anim->AddClip("b", AnimationClip{}.Event(0, "BStart").Length(1));
    Record(anim);
    anim->OnEvent("Switch", [&] { anim->Play("b"); });
    Frames(30);
    EXPECT_EQ(anim->currentClip(), "b");
    EXPECT_EQ(events, (std::vector<std::string>{"BStart@8"}));
}

TEST_F(AnimatorTest, HiddenAnimatorRestartsWhenShownAndKeepsItsBools) {
    GameObject* o = world.CreateObject("banner");
    auto* anim = o->AddComponent<Animator>();
    anim->AddClip("in", AnimationClip{}.Curve("", AnimProperty::PositionX, {{0, 0}, {1, 1}}));
    anim->AddClip("loop", AnimationClip{}.Length(1).Loop());
    Frames(61);
    EXPECT_TRUE(anim->isFinished());
    o->SetActive(false);
    // Set while the object is hidden. Restarting rewinds the clip and its time but must leave the
    // parameters as the game set them.
    anim->SetBool("Shown", true);
    Frames(10);
    o->SetActive(true);
    Frames(1);
    EXPECT_EQ(anim->currentClip(), "in");
    EXPECT_EQ(anim->time(), 0.0f);
    EXPECT_TRUE(anim->GetBool("Shown"));

    // A Play() asked while hidden is the clip it comes back with.
    o->SetActive(false);
    // Overrides the default clip for the next showing. Without this call the object would come
    // back with "in", as it did above.
    anim->Play("loop");
    o->SetActive(true);
    Frames(1);
    EXPECT_EQ(anim->currentClip(), "loop");
}

} // namespace
