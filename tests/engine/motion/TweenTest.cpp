/*
 * Drives tweens through a real World in steps of 1/60 s and compares positions, scales, colours
 * and callback counts with values worked out by hand. The ease functions are checked first as
 * plain functions, without a world. The later tests share a fixture: they create objects, start
 * tweens on them, advance a counted number of frames and look at the result. Durations are chosen
 * as whole numbers of frames, so a check can name the frame on which a tween must still be running
 * and the one on which it must be done.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/motion/Ease.h"
#include "engine/motion/Tween.h"

using namespace engine;

namespace {

constexpr Ticks kFrame = kTicksPerSecond / 60;
// The frame length in seconds, for durations meant to last a whole number of frames, such as 10 *
// kFrameSeconds.
constexpr float kFrameSeconds = 1.0f / 60;

// A stand-in for a widget with a colour: the kind of target colour and fade tweens are for.
struct Swatch : Component, AlphaTarget {
    Color color{1, 0, 0, 1};
    // The fade interface and the color field share one alpha value, so a TweenFade and a
    // TweenColor on the same Swatch would write the same channel.
    float alpha() const override { return color.a; }
    void SetAlpha(float a) override { color.a = a; }
};

class TweenTest : public ::testing::Test {
  protected:
    // The clock is static and outlives a fixture, so it is reset for each test.
    // OnCompleteMayKillItsTargetsTweensAndStartAnother compares Time::frameCount with an absolute
    // 120 and would depend on test order without this.
    void SetUp() override {
        Time::ticks = 0;
        Time::frameCount = 0;
    }
    // Each step is a full world frame, so deferred work such as Destroy is carried out as well as
    // the tween tick. A tween of d seconds without a delay ends after 60·d calls.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    TweenManager& tweens() { return world.Service<TweenManager>(); }
    Transform* Make(const char* name, Transform* parent = nullptr) {
        return world.CreateObject(name, parent)->transform();
    }
    // GoogleTest builds a new fixture for each test, so the tween pool and its counters start
    // afresh with this world.
    World world;
};

// --- eases -------------------------------------------------------------------------------------

TEST(TweenEase, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
    // Relies on the enumerators running without gaps from 0 to InOutBounce; an ease added after
    // InOutBounce would go untested until this bound moves.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        Ease e = static_cast<Ease>(i);
        // Equality is exact on purpose: a tween lands exactly on its target only if the ease
        // returns exactly 1 at the end.
        EXPECT_EQ(ApplyEase(e, 0.0f), 0.0f) << "ease " << i;
        EXPECT_EQ(ApplyEase(e, 1.0f), 1.0f) << "ease " << i;
        EXPECT_EQ(ApplyEase(e, -0.5f), 0.0f) << "ease " << i; // clamped
        EXPECT_EQ(ApplyEase(e, 1.5f), 1.0f) << "ease " << i;
    }
}

TEST(TweenEase, KnownMidpoints) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // Expected values come from the usual formulas. InOutQuad at 0.25 is 2·0.25² = 0.125, and at
    // 0.75 it is 1 − 2·0.25² = 0.875. InBounce mirrors OutBounce, so the two values at 0.5 add up
    // to 1: 0.234375 + 0.765625. OutElastic at 0.5 is already past 1, which shows that the result
    // is not clamped, only the input.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, (1 - std::sqrt(0.5f)) / 2},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutQuart, 0.5f, 0.5f},
        {Ease::OutExpo, 0.5f, 1 - 1.0f / 32},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ApplyEase(c.ease, c.t), c.expected, 1e-5f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(TweenEase, BackOvershootsAndInOutIsSymmetric) {
    // Both start at 0, so dip goes negative only if InBack really pulls back below the start,
    // while peak has to pass 1.05 to prove an overshoot.
    float peak = 0, dip = 0;
    for (int i = 1; i < 100; ++i) {
        float t = static_cast<float>(i) / 100;
        peak = std::max(peak, ApplyEase(Ease::OutBack, t));
        dip = std::min(dip, ApplyEase(Ease::InBack, t));
        // Symmetry means e(t) + e(1 − t) = 1: the second half is the first one turned about the
        // point (0.5, 0.5). InOutQuad gives 0.125 at 0.25 and 0.875 at 0.75.
        for (Ease e :
             {Ease::InOutQuad, Ease::InOutCubic, Ease::InOutSine, Ease::InOutBack, Ease::InOutBounce})
            EXPECT_NEAR(ApplyEase(e, t) + ApplyEase(e, 1 - t), 1.0f, 1e-5f)
                << static_cast<int>(e) << " " << t;
    }
    EXPECT_GT(peak, 1.05f);
    EXPECT_LT(dip, -0.05f);
}

// --- landing on the target ---------------------------------------------------------------------

// Every transform tween runs 1 s (60 frames), is not there a frame early and is exactly there at 60.
TEST_F(TweenTest, TransformTweensLandExactlyOnTheirTargetAtTheLastFrame) {
    struct Case {
        // The start function returns the Tween by reference so that the loop can chain its own
        // OnComplete onto whatever the case has set up. The arrived check compares exactly,
        // without a tolerance.
        const char* name;
        std::function<Tween&(Transform*)> start;
        std::function<bool(Transform*)> arrived;
    };
    const Case cases[] = {
        {"local move",
         [](Transform* t) -> Tween& {
             return TweenLocalMove(t, {0.7f, -3.3f, 0}, 1.0f);
         },
         [](Transform* t) {
             return t->localPosition() == Vec3{0.7f, -3.3f, 0};
         }},
        {"local move x", [](Transform* t) -> Tween& { return TweenLocalMoveX(t, 0.1f, 1.0f); },
         [](Transform* t) {
             // The y of 2 is the starting value set in the loop below, so this also checks that
             // the x move leaves y alone.
             return t->localPosition() == Vec3{0.1f, 2, 0};
         }},
        {"local rotate to -720",
         [](Transform* t) -> Tween& { return TweenLocalRotate(t, -720, 1.0f).SetEase(Ease::Linear); },
         [](Transform* t) { return t->localRotation() == -720.0f; }},
        {"local jump",
         [](Transform* t) -> Tween& {
             return TweenLocalJump(t, {0, 0, 0}, 10, 1, 1.0f);
         },
         [](Transform* t) {
             return t->localPosition() == Vec3{0, 0, 0};
         }},
        {"jump twice",
         [](Transform* t) -> Tween& {
             return TweenLocalJump(t, {-4.1f, 0.3f, 0}, 2, 2, 1.0f);
         },
         [](Transform* t) {
             return t->localPosition() == Vec3{-4.1f, 0.3f, 0};
         }},
        {"scale", [](Transform* t) -> Tween& { return TweenScale(t, 0.2f, 1.0f).SetEase(Ease::OutBack); },
         [](Transform* t) {
             return t->localScale() == Vec3{0.2f, 0.2f, 0.2f};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* parent = Make("parent");
        // The parent is off the origin, so a local tween that mistook its target for a world
        // position would miss it.
        parent->SetLocalPosition({3, 1, 0});
        Transform* t = Make("t", parent);
        t->SetLocalPosition({5, 2, 0});
        t->SetLocalRotation(30);
        int completed = 0;
        c.start(t).OnComplete([&] { ++completed; });
        Frames(59);
        EXPECT_FALSE(c.arrived(t));
        EXPECT_EQ(completed, 0);
        Frames(1);
        EXPECT_TRUE(c.arrived(t));
        EXPECT_EQ(completed, 1);
        // Runs on past the end to show that completion fires once and that nothing moves the
        // object afterwards.
        Frames(5);
        EXPECT_EQ(completed, 1);
        EXPECT_TRUE(c.arrived(t));
        world.DestroyImmediate(parent->gameObject());
    }
    EXPECT_EQ(tweens().ActiveCount(), 0u);
}

// World targets have to be converted through the parent's offset, rotation and scale before they
// can be stored as local values. That conversion rounds, hence the tolerances here where the local
// tweens are compared exactly.
TEST_F(TweenTest, WorldMoveAndRotateWorkThroughAParent) {
    Transform* parent = Make("parent");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalRotation(90);
    parent->SetLocalScale({2, 2, 1});
    Transform* t = Make("t", parent);
    TweenMove(t, {4, 6, 0}, 0.5f);
    TweenRotate(t, 450, 0.5f);
    Frames(30);
    EXPECT_NEAR(t->position().x, 4, 1e-4f);
    EXPECT_NEAR(t->position().y, 6, 1e-4f);
    EXPECT_NEAR(t->rotation(), 450, 1e-4f);
    EXPECT_NEAR(t->localRotation(), 360, 1e-4f); // world 450 under a parent at 90, not wrapped
}

TEST_F(TweenTest, RotationBeyond360TurnsTheWholeWay) {
    Transform* t = Make("boss");
    std::vector<float> seen;
    // Going from 0 to -720 over 60 frames turns 12 degrees per frame. OnUpdate runs once per
    // frame, the last one included, which is why 60 samples are expected.
    TweenLocalRotate(t, -720, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
        seen.push_back(t->localRotation());
    });
    Frames(30);
    EXPECT_NEAR(t->localRotation(), -360, 1e-3f); // halfway is one full turn, not 0
    Frames(30);
    ASSERT_EQ(seen.size(), 60u);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_LT(seen[i], seen[i - 1]); // never jumps back
    EXPECT_EQ(seen.back(), -720.0f);
}

TEST_F(TweenTest, JumpArcsAboveTheStraightPath) {
    struct Case {
        int jumps;
        int frame;
        float x, y;
    };
    // Linear 1 s jump from (0, 0) to (12, 0) with height 3.
    const Case cases[] = {
        {1, 30, 6, 3},     // one jump peaks halfway
        {1, 15, 3, 2.25f}, // a quarter in: 4·¼·¾ of the height
        {2, 15, 3, 3},     // two jumps peak at a quarter...
        {2, 30, 6, 0},     // ...and touch down halfway
        {3, 10, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.jumps << " jumps, frame " << c.frame);
        Transform* t = Make("jumper");
        TweenLocalJump(t, {12, 0, 0}, 3, c.jumps, 1.0f).SetEase(Ease::Linear);
        Frames(c.frame);
        EXPECT_NEAR(t->localPosition().x, c.x, 1e-4f);
        EXPECT_NEAR(t->localPosition().y, c.y, 1e-4f);
        // The cases stop partway through the 1 s jump, so the tween is still running and is ended
        // before its object goes away.
        KillTweens(t);
        world.DestroyImmediate(t->gameObject());
    }
}

TEST_F(TweenTest, SingleAxisMoveLeavesTheOtherAxesToOtherCode) {
    Transform* t = Make("walker");
    t->SetLocalPosition({0, 1, 0});
    TweenLocalMoveX(t, 400, 1.0f).SetEase(Ease::Linear);
    // The y written before each frame must survive the tick. A tween that stored the whole vector
    // at its start would put the old y back.
    for (int i = 0; i < 60; ++i) {
        t->SetLocalPosition({t->localPosition().x, static_cast<float>(i), 0}); // someone else moves y
        Frames(1);
        EXPECT_EQ(t->localPosition().y, static_cast<float>(i));
    }
    EXPECT_EQ(t->localPosition().x, 400.0f);
}

// --- start values, delay, relative -------------------------------------------------------------

TEST_F(TweenTest, DelayWaitsAndStartValuesAreReadWhenTheDelayEnds) {
    Transform* t = Make("t");
    int updates = 0;
    // Timeline: 30 frames of delay, then 30 frames of movement. The start value is read at frame
    // 30, so x runs from 4 to 10 and is at 4 + 6/2 = 7 on frame 45.
    TweenLocalMoveX(t, 10, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear).OnUpdate([&] { ++updates; });
    Frames(10);
    t->SetLocalPosition({4, 0, 0}); // moved during the delay: the tween must start from here
    Frames(19);
    // Frame 29 is the last one inside the delay: no value is written and OnUpdate stays quiet.
    EXPECT_EQ(t->localPosition().x, 4.0f);
    EXPECT_EQ(updates, 0);
    Frames(1); // 0.5 s: starts, at progress 0
    EXPECT_EQ(t->localPosition().x, 4.0f);
    EXPECT_EQ(updates, 1);
    Frames(15);
    EXPECT_NEAR(t->localPosition().x, 7, 1e-4f);
    Frames(15);
    EXPECT_EQ(t->localPosition().x, 10.0f);
}

TEST_F(TweenTest, RelativeTargetIsAddedToTheStartValue) {
    Transform* t = Make("text");
    t->SetPosition({1, 2, 0});
    // A relative target is resolved against the start value, which is read on the first tick and
    // not in this call: 3 + 0.5 = 3.5, where reading it here would give 2.5.
    TweenMoveY(t, 0.5f, 0.25f).SetRelative().SetEase(Ease::Linear);
    t->SetPosition({1, 3, 0}); // placed after the call, before the first tick
    Frames(15);
    EXPECT_EQ(t->position(), (Vec3{1, 3.5f, 0}));
}

TEST_F(TweenTest, ZeroDurationFinishesOnTheFirstTick) {
    Transform* t = Make("content");
    int completed = 0;
    // Even with no duration the value is written by the tick and not inside the call, so options
    // chained after the call, such as OnComplete, still take effect.
    TweenLocalMoveX(t, -581, 0).OnComplete([&] { ++completed; });
    EXPECT_EQ(t->localPosition().x, 0.0f); // nothing before the tick
    Frames(1);
    EXPECT_EQ(t->localPosition().x, -581.0f);
    EXPECT_EQ(completed, 1);
}

// --- loops -------------------------------------------------------------------------------------

TEST_F(TweenTest, LoopsRestartOrYoyo) {
    struct Case {
        LoopType type;
        // The total number of passes, not the number of extra repeats: 3 passes of 10 frames
        // finish at frame 30.
        int loops;
        float atFrame12; // pass 2, 20 % in
        int doneFrame;
        // A yoyo with an even number of passes ends back at the start value, one with an odd
        // number ends at the target.
        float final;
    };
    // 0 → 1 over 10 frames, linear.
    const Case cases[] = {
        {LoopType::Restart, 3, 0.2f, 30, 1},
        {LoopType::Yoyo, 2, 0.8f, 20, 0},
        {LoopType::Yoyo, 3, 0.8f, 30, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.type == LoopType::Yoyo ? "yoyo " : "restart ") << c.loops);
        GameObject* holder = world.CreateObject("holder");
        float v = 0;
        int completed = 0;
        int64_t completedAt = -1;
        // The lambdas hold references to locals of this loop body, so the tween has to be over
        // before the iteration ends. The checks below run it past its last frame, and holder is
        // destroyed after that.
        TweenFloat(
            holder, [&] { return v; }, [&](float x) { v = x; }, 1, 10 * kFrameSeconds)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnComplete([&] {
                ++completed;
                completedAt = Time::frameCount;
            });
        // The frame counter runs on from case to case, so completion is measured from here.
        int64_t start = Time::frameCount;
        Frames(12);
        EXPECT_NEAR(v, c.atFrame12, 1e-5f);
        Frames(c.doneFrame - 12 - 1);
        EXPECT_EQ(completed, 0);
        Frames(1);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(completedAt - start, c.doneFrame);
        EXPECT_EQ(v, c.final);
        Frames(20);
        EXPECT_EQ(completed, 1);
        world.DestroyImmediate(holder);
    }
}

TEST_F(TweenTest, EndlessPulseRunsUntilKilled) {
    Transform* tab = Make("tab");
    int completed = 0;
    // A count of -1 repeats without end, so OnComplete has no last pass to follow and must stay
    // uncalled.
    TweenScale(tab, 1.5f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
        ++completed;
    });
    Frames(30);
    EXPECT_NEAR(tab->localScale().x, 1.5f, 1e-5f);
    Frames(30);
    EXPECT_NEAR(tab->localScale().x, 1.0f, 1e-5f);
    // The 600 frames are 20 whole passes and bring the scale back to 1. The other 15 are half a
    // pass, giving 1 + 0.5/2 = 1.25.
    Frames(600 + 15);
    EXPECT_NEAR(tab->localScale().x, 1.25f, 1e-4f);
    EXPECT_TRUE(tweens().IsTweening(tab->gameObject()));

    EXPECT_EQ(KillTweens(tab), 1);
    // Moves the scale away from the value the pulse left behind, so one more write from the killed
    // tween would show.
    tab->SetLocalScale({1, 1, 1});
    Frames(10);
    EXPECT_EQ(tab->localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, FlashOfTwelvePassesEndsOnTheStartColourThenCompletes) {
    auto* img = world.CreateObject("highlight")->AddComponent<Swatch>();
    img->color = {1, 1, 1, 1};
    // Alpha goes from 1 to 0.3 in 6 frames. Frame 9 is halfway through the way back, at (0.3 +
    // 1)/2 = 0.65, and frame 71 is the last one on which the tween is still running.
    TweenColor(
        img, [img] { return img->color; }, [img](Color c) { img->color = c; }, Color{1, 1, 1, 0.3f}, 0.1f)
        .SetEase(Ease::Linear)
        .SetLoops(12, LoopType::Yoyo)
        .OnComplete([img] {
            img->color = {1, 1, 1, 1};
        });
    Frames(6);
    EXPECT_NEAR(img->color.a, 0.3f, 1e-5f);
    Frames(3);
    EXPECT_NEAR(img->color.a, 0.65f, 1e-5f);
    Frames(62);
    EXPECT_TRUE(tweens().IsTweening(img));
    Frames(1); // 12 × 0.1 s = 72 frames
    EXPECT_FALSE(tweens().IsTweening(img));
    EXPECT_EQ(img->color, (Color{1, 1, 1, 1}));
}

// --- callbacks ---------------------------------------------------------------------------------

// The walker: its move's completion kills the character's moves and starts the next one.
TEST_F(TweenTest, OnCompleteMayKillItsTargetsTweensAndStartAnother) {
    Transform* t = Make("walker");
    int first = 0, second = 0;
    int64_t secondAt = -1;
    TweenLocalMoveX(t, 400, 1.0f).SetRelative().OnComplete([&] {
        ++first;
        EXPECT_EQ(KillTweens(t), 0); // the finished one no longer counts
        t->SetLocalPosition({-100, t->localPosition().y, 0});
        // This adds a tween while the manager is in the middle of its tick. It must wait for the
        // next frame: ticking at once would move x off -100 in frame 60 and finish in frame 119
        // instead of 120.
        TweenLocalMoveX(t, 300, 1.0f).OnComplete([&] {
            ++second;
            secondAt = Time::frameCount;
        });
    });
    Frames(60);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(t->localPosition().x, -100.0f); // the new move has not ticked in the frame it was made
    Frames(60);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(secondAt, 120);
    EXPECT_EQ(t->localPosition().x, 300.0f);
    EXPECT_EQ(first, 1);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    auto* img = a->gameObject()->AddComponent<Swatch>();
    int aDone = 0, bDone = 0, fadeDone = 0;
    TweenLocalMoveX(a, 10, 1.0f).OnComplete([&] { ++aDone; });
    TweenLocalRotate(a, 90, 1.0f).OnComplete([&] { ++aDone; });
    TweenLocalMoveX(b, 10, 1.0f).OnComplete([&] { ++bDone; });
    TweenFade(img, 0, 1.0f).OnComplete([&] { ++fadeDone; });
    Frames(30);
    float ax = a->localPosition().x;
    // Tweens on a transform are found through its object, while a fade belongs to the component it
    // was given. Killing by object therefore counts the move and the rotation, and the fade runs
    // on to alpha 0.
    EXPECT_EQ(KillTweens(a), 2); // the widget's fade has the widget as target, not the object
    Frames(30);
    EXPECT_EQ(a->localPosition().x, ax);
    EXPECT_EQ(aDone, 0);
    EXPECT_EQ(b->localPosition().x, 10.0f);
    EXPECT_EQ(bDone, 1);
    EXPECT_EQ(img->alpha(), 0.0f);
    EXPECT_EQ(fadeDone, 1);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCallsOnCompleteOnce) {
    Transform* t = Make("stamp");
    t->SetLocalScale({3, 3, 1});
    int completed = 0;
    TweenScale(t, 1.0f, 0.1f).SetDelay(1).OnComplete([&] { ++completed; });
    Frames(2); // still in its delay
    // Completing skips the rest of the delay as well as the movement: the end value is written and
    // OnComplete runs inside this call.
    EXPECT_EQ(KillTweens(t, true), 1);
    EXPECT_EQ(t->localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(completed, 1);
    // Two seconds is well past the 1 s delay plus 0.1 s duration, so a tween that was still alive
    // would have completed a second time by then.
    Frames(120);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DestroyedTargetEndsSilently) {
    GameObject* o = world.CreateObject("coin");
    auto* img = o->AddComponent<Swatch>();
    int writes = 0, completed = 0;
    TweenScale(o->transform(), 0.2f, 1.5f).OnComplete([&] { ++completed; });
    // The setter only counts and does not touch the component, so a write after the target's
    // destruction would show up as a higher count.
    TweenFloat(
        img, [img] { return img->alpha(); }, [&writes](float) { ++writes; }, 0, 1.0f)
        .OnComplete([&] { ++completed; });
    Frames(10);
    EXPECT_EQ(writes, 10);
    Destroy(o);
    Frames(1); // the destroy happens at the end of this frame
    // The count is taken after the frame that carries out the destroy, because the tween may still
    // tick in that frame.
    int before = writes;
    // Longer than both durations (1.5 s and 1 s), so either tween would have called OnComplete if
    // it had outlived its target.
    Frames(120);
    EXPECT_EQ(writes, before);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(tweens().ActiveCount(), 0u);
}

// Hidden objects keep tweening, so a panel hidden mid-slide still arrives and runs its end step.
TEST_F(TweenTest, HiddenObjectsKeepTweening) {
    Transform* strip = Make("strip");
    int arrived = 0;
    TweenLocalMoveX(strip, -581, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++arrived; });
    Frames(10);
    strip->gameObject()->SetActive(false);
    // 10 + 20 frames make up the full 0.5 s, so the time spent hidden counts like any other.
    Frames(20);
    EXPECT_EQ(strip->localPosition().x, -581.0f);
    EXPECT_EQ(arrived, 1);
}

// --- handles and the pool ----------------------------------------------------------------------

TEST_F(TweenTest, StaleHandlesDoNotReachRecycledRecords) {
    Transform* t = Make("t");
    // The handle is kept by value beyond the life of its tween. Since the index is handed out
    // again, the index alone cannot tell the two tweens apart, and a lookup must check more than
    // that.
    TweenHandle old = TweenLocalMoveX(t, 1, 0.1f).handle();
    EXPECT_TRUE(tweens().IsActive(old));
    Frames(6);
    EXPECT_FALSE(tweens().IsActive(old));
    TweenHandle next = TweenLocalMoveX(t, 2, 0.1f).handle();
    EXPECT_EQ(next.index, old.index); // the record is reused...
    EXPECT_FALSE(tweens().Kill(old)); // ...but the old handle cannot kill the new tween
    EXPECT_TRUE(tweens().IsActive(next));
    Frames(6);
    EXPECT_EQ(t->localPosition().x, 2.0f);
}

TEST_F(TweenTest, PoolStopsGrowingOnceWarm) {
    Transform* t = Make("t");
    // Two passes of 0.05 s take 6 frames, so all 100 records are free again within the 10 frames
    // here and within the 7 of each later round.
    for (int i = 0; i < 100; ++i) TweenLocalMoveX(t, 1, 0.05f).SetLoops(2, LoopType::Yoyo);
    Frames(10);
    size_t warm = tweens().PoolSize();
    EXPECT_EQ(tweens().ActiveCount(), 0u);
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 100; ++i) TweenLocalMoveX(t, 1, 0.05f).SetLoops(2, LoopType::Yoyo);
        Frames(7);
    }
    // The 2000 tweens of the later rounds must fit in the records of the first batch. A record
    // that was not given back would make the pool grow.
    EXPECT_EQ(tweens().PoolSize(), warm);
}

TEST_F(TweenTest, BadArgumentsGiveAnInertTween) {
    int completed = 0;
    // A null target still yields a Tween that can be chained, so callers need no check before
    // setting options. It counts as inactive, and OnComplete is not called, either by Kill(true)
    // or by running past the 60 frames it would have taken.
    Tween& tw = TweenLocalMove(nullptr, {1, 1, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    EXPECT_FALSE(tw.IsActive());
    tw.Kill(true);
    Frames(70);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(tweens().ActiveCount(), 0u);
}

} // namespace
