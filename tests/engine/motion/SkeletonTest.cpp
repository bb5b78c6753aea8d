// Skeletal figures: bone chains, timeline sampling, the track player's order of starts, loops and
// callbacks, skins, and the figure drawn on the real offscreen renderer (reference images in
// tests/engine/golden/, QUIVER_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/GoldenSupport.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/draw/Camera.h"
#include "engine/draw/Image.h"
#include "engine/draw/Renderer.h"
#include "engine/motion/SkeletonAnimation.h"
#include "engine/motion/SkeletonBuilder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The same sixtieth of a second in two units: seconds for calling AnimationState::Update()
// directly, ticks for stepping a whole World.
constexpr float kDt = 1.0f / 60;
constexpr Ticks kFrame = kTicksPerSecond / 60;

void ExpectNear(Vec2 actual, Vec2 expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol) << "x";
    EXPECT_NEAR(actual.y, expected.y, tol) << "y";
}

// Collects warnings and errors for the duration of a test.
struct LogCapture {
    std::vector<std::string> lines;
    // The sink holds a pointer to this object, so the object must stay where it was built, and the
    // destructor has to remove the sink before the lines go away. Info messages are ignored, since
    // a test only cares whether a problem was reported.
    LogCapture() {
        SetLogSink([this](LogLevel level, std::string_view m) {
            if (level != LogLevel::Info) lines.emplace_back(m);
        });
    }
    ~LogCapture() { SetLogSink({}); }
    bool Has(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

// --- bones --------------------------------------------------------------------------------------

// root -> a (at (1,0), pointing up, length 2) -> b (at a's tip, pointing right again) -> c (1 along b).
std::shared_ptr<SkeletonData> MakeChain() {
    // Each bone is placed in its parent's space as x, y and degrees. b sits at (2,0) along a,
    // which points up from (1,0), so it lands at (1,2). Its -90 cancels a's 90, and c then lies
    // one unit to the right, at (2,2). The bone tests reuse these numbers.
    auto d = std::make_shared<SkeletonData>();
    d->AddBone("root", "");
    d->AddBone("a", "root", {1, 0, 90}, 2);
    d->AddBone("b", "a", {2, 0, -90}, 1);
    d->AddBone("c", "b", {1, 0});
    return d;
}

TEST(SkeletonBones, ChainComposesParentToChild) {
    Skeleton s(MakeChain());
    s.UpdateWorldTransform();
    ExpectNear(s.FindBone("a")->worldPosition(), {1, 0});
    ExpectNear(s.FindBone("b")->worldPosition(), {1, 2});
    ExpectNear(s.FindBone("c")->worldPosition(), {2, 2});
    EXPECT_NEAR(s.FindBone("a")->worldRotation(), 90, 1e-3f);
    EXPECT_NEAR(s.FindBone("c")->worldRotation(), 0, 1e-3f);
    ExpectNear(s.FindBone("a")->LocalToWorld({2, 0}), {1, 2}); // a's tip is b's origin

    // Turning the middle bone swings everything below it, and only that.
    s.FindBone("b")->pose.rotation = 0; // now points up like a
    // Changing a pose alters only local values, and world positions stay stale until this call.
    // With b pointing up, c moves from (2,2) to (1,3), while b's own origin stays put.
    s.UpdateWorldTransform();
    ExpectNear(s.FindBone("b")->worldPosition(), {1, 2});
    ExpectNear(s.FindBone("c")->worldPosition(), {1, 3});
}

TEST(SkeletonBones, ParentScaleStretchesAlongItsOwnAxis) {
    Skeleton s(MakeChain());
    // Doubling a's x axis moves b from 2 to 4 units up. b's own x axis lies across a's, along the
    // direction a does not scale, so c is still one unit from b.
    s.FindBone("a")->pose.scaleX = 2; // a's x runs up the world
    s.UpdateWorldTransform();
    ExpectNear(s.FindBone("b")->worldPosition(), {1, 4});
    ExpectNear(s.FindBone("c")->worldPosition(), {2, 4}); // b runs along world x: not stretched
}

TEST(SkeletonBones, SkeletonPlacementMovesAndMirrorsTheWholeTree) {
    Skeleton s(MakeChain());
    // The placement scales first and then moves. a at (1,0) mirrors to (-1,0) and lands at (9,5),
    // and c at (2,2) becomes (-2,2) and lands at (8,7).
    s.position = {10, 5};
    s.scale = {-1, 1};
    s.UpdateWorldTransform();
    ExpectNear(s.FindBone("a")->worldPosition(), {9, 5});
    ExpectNear(s.FindBone("c")->worldPosition(), {8, 7});
}

TEST(SkeletonBones, SetupPoseRestoresLocalValues) {
    Skeleton s(MakeChain());
    // Overwrites every local value: position, rotation and both scales. If the reset missed one of
    // them, c at the end of the chain would be in the wrong place.
    s.FindBone("a")->pose = {5, 5, 0, 3, 3};
    s.SetBonesToSetupPose();
    s.UpdateWorldTransform();
    ExpectNear(s.FindBone("c")->worldPosition(), {2, 2});
}

// An unknown parent, a bone name already in use and a slot on an unknown bone each give -1 instead
// of an index. The definition keeps its four bones, so a refused call leaves nothing half added.
TEST(SkeletonBones, BadTreeDefinitionsAreRefused) {
    LogCapture log;
    auto d = MakeChain();
    EXPECT_EQ(d->AddBone("x", "missing"), -1);
    EXPECT_EQ(d->AddBone("a", "root"), -1);
    EXPECT_EQ(d->AddSlot("s", "missing"), -1);
    EXPECT_EQ(d->bones().size(), 4u);
    EXPECT_TRUE(log.Has("missing"));
}

// --- timelines ----------------------------------------------------------------------------------

struct SampleCase {
    const char* name;
    float time;
    float expected;
};

TEST(SkeletonTimeline, SamplesLinearSteppedAndOutsideTheKeys) {
    // The curve type belongs to the key that opens a segment. From 0.5 to 1.5 the value runs
    // linearly, so 0.75 gives 10 + 0.25 * 20 = 15. The stepped key at 1.5 holds 30 until the key
    // at 2.5 takes over.
    BoneTimeline t;
    t.keys = {{0.5f, {10, 0}}, {1.5f, {30, 0}, CurveType::Stepped}, {2.5f, {-10, 0}}};
    const SampleCase cases[] = {
        {"before the first key holds it", 0.0f, 10},
        {"on the first key", 0.5f, 10},
        {"linear a quarter in", 0.75f, 15},
        {"linear halfway", 1.0f, 20},
        {"on a stepped key", 1.5f, 30},
        {"stepped segment holds", 2.4f, 30},
        {"on the last key", 2.5f, -10},
        {"after the last key holds it", 9.0f, -10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(t.Sample(c.time).x, c.expected, 1e-4f);
    }
}

TEST(SkeletonTimeline, ColourAndAttachmentKeys) {
    SlotColorTimeline c;
    // All four channels are interpolated, alpha included. A quarter of the way, red has dropped to
    // 0.75, blue has risen to 0.25 and alpha is down to 0.75.
    c.keys = {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 0}}};
    Color mid = c.Sample(0.25f);
    EXPECT_NEAR(mid.r, 0.75f, 1e-5f);
    EXPECT_NEAR(mid.b, 0.25f, 1e-5f);
    EXPECT_NEAR(mid.a, 0.75f, 1e-5f);

    SlotAttachmentTimeline a;
    // Sample() returns a pointer to the key's name. Null is kept for a timeline without keys, so
    // it differs from a key whose name is empty, and callers have to check before they
    // dereference.
    a.keys = {{0.2f, "open"}, {0.6f, ""}, {1.0f, "shut"}};
    EXPECT_EQ(*a.Sample(0), "open");     // before the first key
    EXPECT_EQ(*a.Sample(0.59f), "open"); // attachment keys step
    EXPECT_EQ(*a.Sample(0.6f), "");
    EXPECT_EQ(*a.Sample(3), "shut");
    EXPECT_EQ(SlotAttachmentTimeline{}.Sample(1), nullptr);
}

TEST(SkeletonTimeline, DurationCoversKeysAndEventsUnlessGiven) {
    Animation a("a");
    // The length is the later of the last key, at 0.4, and the last event, at 0.9. A length passed
    // to the constructor wins over both, as the second animation shows.
    a.Rotate("x", {{0, 0}, {0.4f, 1}}).Event(0.9f, "late");
    EXPECT_FLOAT_EQ(a.duration(), 0.9f);
    Animation b("b", 2.0f);
    b.Rotate("x", {{0, 0}, {0.4f, 1}});
    EXPECT_FLOAT_EQ(b.duration(), 2.0f);
}

TEST(SkeletonTimeline, ApplyOffsetsFromTheSetupPose) {
    auto d = MakeChain();
    Animation a("pose");
    // Rotation and translation keys are offsets from the set-up pose. b is set up at (2,0), so
    // (0.5,-1) puts it at (2.5,-1). c has no scale of its own in the set-up, so the keyed 2 and 3
    // come out as they are.
    a.Rotate("a", {{0, 30}}).Translate("b", {{0, {0.5f, -1}}}).Scale("c", {{0, {2, 3}}});
    const Animation& stored = d->AddAnimation(std::move(a));
    Skeleton s(d);
    stored.Apply(s, 0);
    EXPECT_FLOAT_EQ(s.FindBone("a")->pose.rotation, 120); // setup 90 + 30
    EXPECT_FLOAT_EQ(s.FindBone("b")->pose.x, 2.5f);
    EXPECT_FLOAT_EQ(s.FindBone("b")->pose.y, -1);
    EXPECT_FLOAT_EQ(s.FindBone("c")->pose.scaleX, 2);
    EXPECT_FLOAT_EQ(s.FindBone("c")->pose.scaleY, 3);
}

TEST(SkeletonTimeline, PartialApplyTurnsTheShortWayRound) {
    auto d = MakeChain();
    // a's set-up rotation is 90; key it to 90 + 170 = 260 (i.e. -100) and start it at 170.
    const Animation& stored = d->AddAnimation(std::move(Animation("turn").Rotate("a", {{0, 170}})));
    Skeleton s(d);
    s.FindBone("a")->pose.rotation = 170;
    // The third argument is the weight, 0.5 here. 260 and -100 are the same angle, but averaging
    // 170 with -100 would give 35 and swing the arm the wrong way. The check wraps the difference,
    // so 215 and -145 both count as right.
    stored.Apply(s, 0, 0.5f);
    // From 170 to 260 the short way is +90, so halfway is 215 (not 170 + 45 backwards).
    EXPECT_NEAR(WrapDegrees(s.FindBone("a")->pose.rotation - 215), 0, 1e-3f);
}

TEST(SkeletonTimeline, UnknownBonesAndSlotsAreDroppedWhenAdded) {
    LogCapture log;
    auto d = MakeChain();
    // Names are resolved against the skeleton when the animation is added. The timeline for the
    // known bone survives, the other two are dropped with a log line each, and applying the
    // animation later never meets an unknown name.
    const Animation& a = d->AddAnimation(std::move(
        Animation("bad").Rotate("nobody", {{0, 1}}).Rotate("a", {{0, 1}}).SlotColor("noslot", {{0, {}}})));
    EXPECT_EQ(a.boneTimelines().size(), 1u);
    EXPECT_TRUE(a.colorTimelines().empty());
    EXPECT_TRUE(log.Has("nobody"));
    EXPECT_TRUE(log.Has("noslot"));
}

// --- tracks -------------------------------------------------------------------------------------

// "arm" is keyed by every animation so the pose shows which one is applied:
//   attack: 1 s one-shot, arm offset 0 -> 40 -> 80 (held at 80 after its end), event "shoot" at 0.5
//   idle01: 0.5 s loop, arm offset 10, events "step" at 0 and 0.25
//   wave:   2 s one-shot, arm offset -30, glow slot fades out
//   other:  0.5 s, hand offset 5 only (for layering)
class SkeletonTracks : public ::testing::Test {
  protected:
    void SetUp() override {
        data = std::make_shared<SkeletonData>();
        data->AddBone("root", "");
        data->AddBone("arm", "root", {0, 0, 0}, 1);
        data->AddBone("hand", "arm", {1, 0, 0});
        int glow = data->AddSlot("glow", "hand", "dot", {1, 1, 0, 1});
        data->defaultSkin().SetAttachment(glow, Attachment("dot", Shape::Circle(0.1f), {}));
        // Both attachments live in the default skin under the same slot. "dot" is the set-up one
        // and "spark" is shown only by the wave animation, so the name on the slot tells whether
        // the timeline or the set-up pose is in force.
        data->defaultSkin().SetAttachment(glow, Attachment("spark", Shape::Circle(0.2f), {}));
        data->AddAnimation(
            std::move(Animation("attack").Rotate("arm", {{0, 0}, {0.5f, 40}, {1, 80}}).Event(0.5f, "shoot")));
        data->AddAnimation(std::move(
            Animation("idle01", 0.5f).Rotate("arm", {{0, 10}}).Event(0, "step").Event(0.25f, "step")));
        data->AddAnimation(std::move(Animation("wave", 2)
                                         .Rotate("arm", {{0, -30}})
                                         .SlotColor("glow", {{0, {1, 1, 1, 1}}, {2, {1, 1, 1, 0}}})
                                         .SlotAttachment("glow", {{0, "spark"}})));
        data->AddAnimation(std::move(Animation("other", 0.5f).Rotate("hand", {{0, 5}})));
        // The skeleton and the player share one definition, handed over only once the bones, slots
        // and animations are all in it.
        skeleton = Skeleton(data);
        state.SetData(data);
        // Builds one callback per kind of notification. The inner lambda keeps the bare character
        // pointer, so pass string literals only. The frame number is read when the callback runs.
        auto note = [this](const char* what) {
            return [this, what](TrackEntry& e) {
                notes.push_back(std::string(what) + " " + e.animation()->name() + " @" +
                                std::to_string(frame));
            };
        };
        state.onStart = note("start");
        state.onInterrupt = note("interrupt");
        state.onComplete = note("complete");
        state.onEnd = note("end");
        state.onEvent = [this](TrackEntry& e, const SkeletonEvent& ev) {
            notes.push_back("event " + ev.name + " " + e.animation()->name() + " @" + std::to_string(frame));
        };
    }
    // The counter goes up before the update, so a callback fired during an update carries that
    // frame's number. Calls made between steps are stamped with the last frame that ran.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            state.Update(kDt);
        }
    }
    // Not a plain getter: it applies the player's current state to the skeleton first. The
    // rotation it returns is the local one, so no world transform update is needed.
    float Arm() {
        state.Apply(skeleton);
        return skeleton.FindBone("arm")->pose.rotation;
    }

    std::shared_ptr<SkeletonData> data;
    Skeleton skeleton;
    AnimationState state;
    std::vector<std::string> notes;
    int frame = 0;
};

TEST_F(SkeletonTracks, QueuedAfterAOneShotStartsAsItEnds) {
    state.SetAnimation(0, "attack", false);
    // A delay of 0 is replaced by the time at which the previous entry ends, here attack's full
    // length of 1 s.
    TrackEntry* idle = state.AddAnimation(0, "idle01", true, 0);
    ASSERT_NE(idle, nullptr);
    EXPECT_FLOAT_EQ(idle->delay(), 1.0f);
    Step(59);
    EXPECT_NEAR(Arm(), 80 * 59.0f / 60, 1e-3f);
    // The order at the hand-over is fixed: the old entry completes, is interrupted and ends before
    // the new one starts and fires its event at time 0. At each loop point, the finished pass
    // completes before the next pass fires its first event.
    Step(61); // to 2 s: the idle loop completes at 1.5 and 2.0
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "start attack @0",
                         "event shoot attack @30",
                         "complete attack @60",
                         "interrupt attack @60",
                         "end attack @60",
                         "start idle01 @60",
                         "event step idle01 @60",
                         "event step idle01 @75",
                         "complete idle01 @90",
                         "event step idle01 @90",
                         "event step idle01 @105",
                         "complete idle01 @120",
                         "event step idle01 @120",
                     }));
    EXPECT_EQ(state.GetCurrent(0)->animation()->name(), "idle01");
    EXPECT_FLOAT_EQ(Arm(), 10);
}

TEST_F(SkeletonTracks, PositiveDelayCountsFromThePreviousStartAndTheLastPoseHolds) {
    // The menu figure's cycle: attack at once, idle again 1.5 s after the attack began.
    for (int cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE(cycle);
        notes.clear();
        int start = frame;
        state.SetAnimation(0, "attack", false);
        // A positive delay is used as given, counted from the start of the entry in front. Attack
        // completes at frame 60 and idle starts at frame 90, leaving 30 frames in which the arm
        // rests at 80.
        state.AddAnimation(0, "idle01", true, 1.5f);
        Step(75);
        EXPECT_FLOAT_EQ(Arm(), 80); // ended at 60 frames, holding its last pose
        EXPECT_TRUE(state.GetCurrent(0)->IsComplete());
        Step(14);
        EXPECT_EQ(state.GetCurrent(0)->animation()->name(), "attack");
        Step(1);
        EXPECT_EQ(state.GetCurrent(0)->animation()->name(), "idle01");
        EXPECT_FLOAT_EQ(Arm(), 10);
        EXPECT_NE(std::find(notes.begin(), notes.end(), "start idle01 @" + std::to_string(start + 90)),
                  notes.end());
        EXPECT_EQ(std::count(notes.begin(), notes.end(), "complete attack @" + std::to_string(start + 60)),
                  1);
        // Fills each cycle up to 240 frames, so the second one starts by replacing a looping idle
        // instead of starting on an empty track.
        Step(240 - 90); // idle until the next attack
    }
}

TEST_F(SkeletonTracks, QueuedAfterALoopStartsAtTheEndOfTheCurrentPass) {
    state.SetAnimation(0, "idle01", true);
    Step(40); // 0.667 s: into the second pass
    // For a looping entry in front, a delay of 0 means the end of the pass now playing. At 0.667 s
    // that is the second 0.5 s pass, so the delay becomes 1.0 s and the attack starts 20 frames
    // from now.
    TrackEntry* attack = state.AddAnimation(0, "attack", false, 0);
    EXPECT_FLOAT_EQ(attack->delay(), 1.0f);
    Step(19);
    EXPECT_EQ(state.GetCurrent(0)->animation()->name(), "idle01");
    Step(1);
    EXPECT_EQ(state.GetCurrent(0), attack);
    // idle01 completes its second pass; the third never plays, so its step at 0 does not fire.
    EXPECT_EQ(std::vector<std::string>(notes.end() - 4, notes.end()),
              (std::vector<std::string>{"complete idle01 @60", "interrupt idle01 @60", "end idle01 @60",
                                        "start attack @60"}));
}

TEST_F(SkeletonTracks, DelayedFirstEntryShowsTheSetupPoseUntilItStarts) {
    // On an empty track the entry becomes current at once, so its start callback fires when it is
    // queued and not when the delay runs out. Its track time stays at 0 for the 30 frames of
    // delay.
    TrackEntry* e = state.AddAnimation(0, "wave", false, 0.5f);
    EXPECT_EQ(notes, (std::vector<std::string>{"start wave @0"}));
    Step(29);
    EXPECT_FLOAT_EQ(Arm(), 0);
    EXPECT_FLOAT_EQ(e->trackTime(), 0);
    Step(1);
    EXPECT_FLOAT_EQ(Arm(), -30);
    Step(1);
    EXPECT_NEAR(e->trackTime(), kDt, 1e-6f);
}

TEST_F(SkeletonTracks, EntriesQueuedBehindAChainStartInOrder) {
    state.SetAnimation(0, "idle01", false);
    state.AddAnimation(0, "other", false, 0);
    // The delay counts from the start of "other", which is itself still waiting in the queue.
    // "other" starts at frame 30 when idle01 ends, so attack starts 15 frames later, at 45, and
    // cuts "other" off halfway.
    state.AddAnimation(0, "attack", false, 0.25f); // 0.25 s into "other"
    Step(60);
    std::vector<std::string> starts;
    for (const auto& n : notes)
        if (n.rfind("start", 0) == 0) starts.push_back(n);
    EXPECT_EQ(starts, (std::vector<std::string>{"start idle01 @0", "start other @30", "start attack @45"}));
}

TEST_F(SkeletonTracks, SetAnimationReplacesAtOnceAndDropsTheQueue) {
    state.SetAnimation(0, "attack", false);
    state.AddAnimation(0, "idle01", true, 0);
    Step(10);
    notes.clear();
    state.SetAnimation(0, "wave", false);
    EXPECT_EQ(notes, (std::vector<std::string>{"interrupt attack @10", "end attack @10", "start wave @10"}));
    // Runs well past the 1 s mark where the dropped idle01 would have started. The 2 s one-shot
    // has finished by then too and stays current, since nothing replaces it.
    Step(200);
    EXPECT_EQ(state.GetCurrent(0)->animation()->name(), "wave");
    for (const auto& n : notes) EXPECT_EQ(n.find("idle01"), std::string::npos) << n;
}

TEST_F(SkeletonTracks, ClearTrackEndsItAndTheFigureReturnsToSetup) {
    // Gives the slots their set-up colour and attachment before the animation changes them.
    skeleton.SetToSetupPose();
    state.SetAnimation(0, "wave", false);
    Step(60);
    state.Apply(skeleton);
    // The same slot pointer is read again after the track is cleared. The slot changes only when
    // the state is applied, so the last checks on it depend on the Arm() call before them.
    const Slot* glow = skeleton.FindSlot("glow");
    EXPECT_NEAR(glow->color.a, 0.5f, 1e-4f);
    EXPECT_EQ(glow->attachment->name, "spark");
    // Clearing the track does not touch the skeleton. The next Apply() finds that nothing keys the
    // arm and the glow slot any more and puts them back to their set-up values.
    state.ClearTrack(0);
    EXPECT_EQ(notes.back(), "end wave @60");
    EXPECT_EQ(state.GetCurrent(0), nullptr);
    EXPECT_FLOAT_EQ(Arm(), 0);
    EXPECT_EQ(glow->color, (Color{1, 1, 0, 1})); // set-up colour and attachment again
    EXPECT_EQ(glow->attachment->name, "dot");
}

TEST_F(SkeletonTracks, TimeScalesOfStateAndEntryMultiply) {
    state.timeScale = 2;
    state.SetAnimation(0, "attack", false);
    // 30 frames at double speed are 1 s of animation. Further down, an entry at half speed needs
    // 120 frames for the same second, so frame 119 must still be short of the end.
    Step(30);
    EXPECT_TRUE(state.GetCurrent(0)->IsComplete());
    state.timeScale = 1;
    TrackEntry* e = state.SetAnimation(0, "attack", false);
    e->timeScale = 0.5f;
    Step(119);
    EXPECT_FALSE(e->IsComplete());
    Step(1);
    EXPECT_TRUE(e->IsComplete());
}

TEST_F(SkeletonTracks, CallbacksMayChangeTheTracks) {
    TrackEntry* attack = state.SetAnimation(0, "attack", false);
    int ends = 0;
    // Replaces the entry from inside its own callback, in the middle of an update. The old entry
    // must stay valid until that callback returns, and its end must be reported exactly once.
    attack->onComplete = [this](TrackEntry&) { state.SetAnimation(0, "idle01", true); };
    attack->onEnd = [&ends](TrackEntry&) { ++ends; };
    Step(61);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(state.GetCurrent(0)->animation()->name(), "idle01");
    // The released entry is reused for the next animation and carries none of the old callbacks.
    TrackEntry* wave = state.SetAnimation(0, "wave", false);
    // Entries are recycled, so a TrackEntry pointer kept after its end may later stand for a
    // different animation. The old onEnd must be gone by then: ending this entry below leaves the
    // count at 1.
    EXPECT_EQ(wave, attack);
    state.SetAnimation(0, "attack", false);
    EXPECT_EQ(ends, 1);
}

TEST_F(SkeletonTracks, HigherTracksOverrideWhatTheyKey) {
    state.SetAnimation(0, "wave", true);
    // Tracks are applied from low to high. "other" keys only the hand, so the arm keeps the value
    // from track 0. Once idle01 on track 1 keys the arm as well it wins with 10, and clearing that
    // track lets -30 through again.
    state.SetAnimation(1, "other", true);
    state.Apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.FindBone("arm")->pose.rotation, -30);
    EXPECT_FLOAT_EQ(skeleton.FindBone("hand")->pose.rotation, 5);
    state.SetAnimation(1, "idle01", true);
    EXPECT_FLOAT_EQ(Arm(), 10);
    state.ClearTrack(1);
    EXPECT_FLOAT_EQ(Arm(), -30);
}

TEST_F(SkeletonTracks, MixCrossfadesThenEndsTheOldEntry) {
    // The mix time belongs to the pair of animations, in this direction. With it set, replacing
    // wave does not end it: the new entry holds it in mixingFrom() for 0.5 s, or 30 frames, and
    // the end callback waits until then.
    state.SetMix("wave", "idle01", 0.5f);
    state.SetAnimation(0, "wave", true);
    Step(1);
    notes.clear();
    TrackEntry* idle = state.SetAnimation(0, "idle01", true);
    EXPECT_EQ(idle->mixingFrom()->animation()->name(), "wave");
    EXPECT_EQ(notes, (std::vector<std::string>{"interrupt wave @1", "start idle01 @1"}));
    Step(15); // halfway through the mix: halfway from -30 to 10
    EXPECT_NEAR(Arm(), -10, 1e-3f);
    // The mix began at frame 1, so it is still running at frame 30 and is over at frame 31.
    Step(14);
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "end wave @30"), 0);
    Step(1);
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "end wave @31"), 1);
    EXPECT_EQ(idle->mixingFrom(), nullptr);
    EXPECT_FLOAT_EQ(Arm(), 10);
}

TEST_F(SkeletonTracks, UnknownAnimationChangesNothing) {
    LogCapture log;
    TrackEntry* attack = state.SetAnimation(0, "attack", false);
    // An unknown name gives null, so a caller must check before it sets callbacks or scales on the
    // result. The playing entry keeps running and nothing is queued behind it.
    EXPECT_EQ(state.SetAnimation(0, "idle02", false), nullptr);
    EXPECT_EQ(state.AddAnimation(0, "idle02", false, 0), nullptr);
    EXPECT_EQ(state.GetCurrent(0), attack);
    EXPECT_EQ(attack->next(), nullptr);
    EXPECT_TRUE(log.Has("idle02"));
}

TEST_F(SkeletonTracks, LongStallReportsEveryPassInOrder) {
    state.SetAnimation(0, "idle01", true);
    // A single large step must report the same things, in the same order, as many small ones. 1.1
    // s covers passes ending at 0.5 and 1.0 s and leaves 0.1 s. The frame counter is bypassed
    // here, so every note is stamped @0.
    state.Update(1.1f); // two full passes and a bit
    EXPECT_EQ(notes,
              (std::vector<std::string>{"start idle01 @0", "event step idle01 @0", "event step idle01 @0",
                                        "complete idle01 @0", "event step idle01 @0", "event step idle01 @0",
                                        "complete idle01 @0", "event step idle01 @0"}));
    EXPECT_NEAR(state.GetCurrent(0)->animationTime(), 0.1f, 1e-4f);
}

// --- skins --------------------------------------------------------------------------------------

const Color kBody = Color::Rgb(0x2d3142);
const Color kRed = Color::Rgb(0xe04040), kBlue = Color::Rgb(0x3070e0), kWhite = Color::Rgb(0xf4f4f4);
const Color kWood = Color::Rgb(0xb5651d), kGold = Color::Rgb(0xf0c030), kSteel = Color::Rgb(0xc8ccd0);

// The humanoid with two outfit skins, two bows, an arrow and a menu figure's animations.
std::shared_ptr<SkeletonData> MakeArcher() {
    // The same proportions go to both the builder and the measuring function, so attachments
    // placed from the measures fit the body that was built.
    HumanoidProportions body;
    body.body = kBody;
    auto d = BuildHumanoid(body);
    const HumanoidMeasures m = MeasureHumanoid(body);
    const float top = 2 * m.headRadius; // the head bone's x runs up; y points back (-x in the world)
    int bow = d->FindSlot(humanoid::kBow), arrow = d->FindSlot(humanoid::kArrow);
    int hat = d->FindSlot(humanoid::kHat), face = d->FindSlot(humanoid::kFace);

    // Two bows of one shape that differ only in wood colour, so a test can sample the same pixel
    // and tell which is held. The arc's ends, 60 degrees either side with radius 0.9, come to x =
    // -0.45 and y = ±0.78, which is where the string is tied.
    auto makeBow = [](const char* name, Color wood) {
        Shape limb = Shape::Arc(0.9f, -60, 60, 0.14f);
        limb.center = {-0.9f, 0}; // the grip, the arc's middle, sits in the hand
        Shape string = Shape::Capsule({-0.45f, -0.78f}, {-0.45f, 0.78f}, 0.04f);
        return Attachment(name, {ShapePart{string, kWhite}, ShapePart{limb, wood}});
    };
    d->defaultSkin().SetAttachment(bow, makeBow("bowl/bow0", kWood));
    d->defaultSkin().SetAttachment(bow, makeBow("bowl/bow4", kGold));
    d->defaultSkin().SetAttachment(
        arrow, Attachment("arrow/0",
                          {ShapePart{Shape::Capsule({-0.2f, 0}, {1.6f, 0}, 0.06f), kSteel},
                           ShapePart{Shape::Polygon({{1.6f, -0.12f}, {1.85f, 0}, {1.6f, 0.12f}}), kSteel}}));
    // Bows and arrow go into the default skin, so they can be used with any outfit. The outfits
    // share the name "hat" because pieces are swapped by name. Only set01 has a face, and the skin
    // tests depend on set02 lacking one.
    Skin& set01 = d->AddSkin("set01");
    set01.SetAttachment(hat,
                        Attachment("hat", Shape::RoundedBox({0.35f, 1.2f}, 0.08f, {top + 0.05f, 0}), kRed));
    set01.SetAttachment(
        face, Attachment("face", Shape::Circle(0.09f, {m.headRadius * 1.15f, -m.headRadius * 0.5f}), kWhite));
    Skin& set02 = d->AddSkin("set02");
    set02.SetAttachment(
        hat,
        Attachment("hat", Shape::Polygon({{top - 0.1f, -0.6f}, {top + 0.8f, 0}, {top - 0.1f, 0.6f}}), kBlue));
    d->AddSkin("empty");

    using namespace humanoid;
    // The first and last keys are equal, so the loop has no jump.
    d->AddAnimation(std::move(Animation("idle01", 1.0f).Rotate(kTorso, {{0, 0}, {0.5f, -3}, {1, 0}})));
    // Bow arm out in front, string arm drawn back, the arrow gone once loosed.
    d->AddAnimation(
        std::move(Animation("attack", 0.8f)
                      .Rotate(kUpperArmFront, {{0, 0}, {0.2f, 75}})
                      .Rotate(kForeArmFront, {{0, 0}, {0.2f, -20}})
                      .Rotate(kUpperArmBack, {{0, 0}, {0.2f, -80}})
                      .Rotate(kForeArmBack, {{0, 0}, {0.2f, -180}})
                      .Rotate(kTorso, {{0, 0}, {0.2f, -8}})
                      .SlotColor(kArrow, {{0, {1, 1, 1, 1}, CurveType::Stepped}, {0.5f, {1, 1, 1, 0}}})
                      .Event(0.5f, "shoot")));
    return d;
}

TEST(SkeletonSkins, SkinFirstThenDefaultSkin) {
    auto d = MakeArcher();
    Skeleton s(d);
    int hat = d->FindSlot(humanoid::kHat), torso = d->FindSlot(humanoid::kTorso);
    EXPECT_EQ(s.FindSlot(humanoid::kHat)->attachment, nullptr); // no skin: the default has no hat
    EXPECT_NE(s.FindSlot(humanoid::kTorso)->attachment, nullptr);
    ASSERT_TRUE(s.SetSkin("set01"));
    // The lookup tries the chosen skin and then the default one. The hat comes from set01 and the
    // torso, which set01 does not have, from the default. A name in neither gives null.
    EXPECT_EQ(s.GetAttachment(hat, "hat"), d->FindSkin("set01")->GetAttachment(hat, "hat"));
    EXPECT_EQ(s.GetAttachment(torso, "torso"), d->defaultSkin().GetAttachment(torso, "torso"));
    EXPECT_EQ(s.GetAttachment(hat, "nothing"), nullptr);
}

TEST(SkeletonSkins, SwitchingSwapsAttachmentsByName) {
    auto d = MakeArcher();
    Skeleton s(d);
    const Skin* set01 = d->FindSkin("set01");
    const Skin* set02 = d->FindSkin("set02");
    int hat = d->FindSlot(humanoid::kHat), face = d->FindSlot(humanoid::kFace);

    // From no skin: empty slots take the new skin's piece for their set-up name.
    s.SetSkin("set01");
    EXPECT_EQ(s.FindSlot("hat")->attachment, set01->GetAttachment(hat, "hat"));
    EXPECT_EQ(s.FindSlot("face")->attachment, set01->GetAttachment(face, "face"));

    // Skin to skin: what the old skin showed is replaced where the new one has that name; the face,
    // which set02 lacks, stays until the slots go back to their set-up pose.
    s.SetSkin("set02");
    EXPECT_EQ(s.FindSlot("hat")->attachment, set02->GetAttachment(hat, "hat"));
    EXPECT_EQ(s.FindSlot("face")->attachment, set01->GetAttachment(face, "face"));
    // Looks up each slot's set-up name again under the current skin. Neither set02 nor the default
    // skin has a face, so that slot is emptied at last.
    s.SetSlotsToSetupPose();
    EXPECT_EQ(s.FindSlot("face")->attachment, nullptr);

    // The bare skin shows the default skin's figure alone.
    s.SetSkin("empty");
    s.SetSlotsToSetupPose();
    EXPECT_EQ(s.FindSlot("hat")->attachment, nullptr);
    EXPECT_NE(s.FindSlot("head")->attachment, nullptr);
}

TEST(SkeletonSkins, UnknownSkinOrAttachmentChangesNothing) {
    LogCapture log;
    auto d = MakeArcher();
    Skeleton s(d);
    s.SetSkin("set01");
    EXPECT_FALSE(s.SetSkin("set_santa"));
    EXPECT_EQ(s.skin(), d->FindSkin("set01"));
    // Sets a known piece first, so the refused calls below have something they could wrongly
    // clear. An unknown attachment name and an unknown slot both return false and log the name
    // that was not found.
    ASSERT_TRUE(s.SetAttachment("bow", "bowl/bow0"));
    const Attachment* before = s.FindSlot("bow")->attachment;
    EXPECT_FALSE(s.SetAttachment("bow", "bowl/bow99"));
    EXPECT_FALSE(s.SetAttachment("quiver", "bowl/bow0"));
    EXPECT_EQ(s.FindSlot("bow")->attachment, before);
    EXPECT_TRUE(log.Has("set_santa"));
    EXPECT_TRUE(log.Has("bowl/bow99"));
    EXPECT_TRUE(log.Has("quiver"));
}

TEST(SkeletonSkins, CombinedSkinTakesPiecesFromBoth) {
    auto d = MakeArcher();
    // This skin is not part of the skeleton data, and the skeleton keeps only a pointer to it.
    // Declared before the skeleton, it is destroyed after it.
    Skin mix("mix");
    mix.AddSkin(*d->FindSkin("set01"));
    mix.AddSkin(*d->FindSkin("set02")); // its hat wins; set01's face stays
    Skeleton s(d);
    s.SetSkin(&mix);
    s.SetSlotsToSetupPose();
    int hat = d->FindSlot("hat"), face = d->FindSlot("face");
    EXPECT_EQ(s.FindSlot("hat")->attachment, d->FindSkin("set02")->GetAttachment(hat, "hat"));
    EXPECT_EQ(s.FindSlot("face")->attachment, d->FindSkin("set01")->GetAttachment(face, "face"));
    // Two entries and not three: both skins have a "hat" on the same slot, so the later one
    // replaced the earlier.
    EXPECT_EQ(mix.entries().size(), 2u);
}

// --- drawing ------------------------------------------------------------------------------------

constexpr int kW = 200, kH = 200;
const Color kBackground = Color::Rgb(0x9fd3f0);

using goldentest::ExpectMatchesGolden;

// Compares red, green and blue only and ignores alpha. The default tolerance is two steps of an
// 8-bit channel.
bool Near(Color a, Color b, float tol = 2.0f / 255) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}

// A point on the bow's upper limb in hand space (30 degrees round the arc from the grip).
const Vec2 kOnBowLimb{-0.9f + 0.9f * 0.8660f, 0.9f * 0.5f};

class SkeletonRender : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::ticks = 0;
        Time::frameCount = 0;
        r = Renderer::CreateOffscreen(kW, kH);
        // A fatal failure during SetUp() makes GoogleTest skip the test body, so the tests may use
        // the renderer without checking it.
        ASSERT_TRUE(r);
        GameObject* cam = world.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetLocalPosition({0, 2.5f});
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 3;
        camera->backgroundColor = kBackground;
        figure = world.CreateObject("archer");
        anim = figure->AddComponent<SkeletonAnimation>(MakeArcher());
    }
    // Draws the current state without advancing time, so a test can change something and draw
    // again in the same pose.
    Image Draw() {
        RenderWorld(world, *r);
        return r->Capture();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    // The pixel under a point of the figure's skeleton space.
    Color PixelAt(const Image& img, Vec2 skeletonPoint) const {
        Vec2 w = anim->SkeletonToSpace().Apply(skeletonPoint);
        Vec2 s = camera->View(kW, kH).WorldToScreen(w);
        // Rounds down to the pixel that contains the point. A bare cast would round towards zero
        // and pull slightly negative coordinates onto pixel 0.
        return img.GetPixel(static_cast<int>(std::floor(s.x)), static_cast<int>(std::floor(s.y)));
    }
    // Reads the bone's transform from the last update, in skeleton space, before the object's own
    // position and scale apply. PixelAt() adds those.
    Vec2 BoneAt(const char* bone, Vec2 local = {}) const {
        return anim->skeleton().FindBone(bone)->LocalToWorld(local);
    }
    // The menu figure's dressing: skin, set-up slots, weapon in both hands, applied at once.
    void Dress(const char* skin, const char* bow) {
        Skeleton& s = anim->skeleton();
        // The order matters. The slot reset looks names up in the new skin, and it would also undo
        // weapons set earlier, so bow and arrow come after it. Refresh() brings the figure up to
        // date, which lets a test draw without running a frame. A failed assertion here leaves
        // only this helper, not the test.
        ASSERT_TRUE(s.SetSkin(skin));
        s.SetSlotsToSetupPose();
        ASSERT_TRUE(s.SetAttachment(humanoid::kArrow, "arrow/0"));
        ASSERT_TRUE(s.SetAttachment(humanoid::kBow, bow));
        anim->Refresh();
    }

    // Declared before the world, so it is destroyed after it and outlives the components that were
    // drawn with it.
    std::unique_ptr<Renderer> r;
    World world;
    Camera* camera = nullptr;
    GameObject* figure = nullptr;
    SkeletonAnimation* anim = nullptr;
};

TEST_F(SkeletonRender, TwoPosesMatchTheirReferences) {
    Dress("set01", "bowl/bow0");
    anim->state().SetAnimation(0, "idle01", true);
    Frames(1);
    Image idle = Draw();
    float headRadius = MeasureHumanoid({}).headRadius;
    EXPECT_TRUE(Near(PixelAt(idle, BoneAt(humanoid::kHead, {headRadius * 0.6f, headRadius * 0.3f})), kBody));
    EXPECT_TRUE(Near(PixelAt(idle, BoneAt(humanoid::kHead, {2 * headRadius + 0.05f, 0})), kRed)); // hat
    EXPECT_TRUE(Near(PixelAt(idle, BoneAt(humanoid::kHandFront, {-0.3f, 0})), kBody));            // forearm
    // Where the attack's last pose puts the bow hand: empty sky while idling.
    Skeleton probe(anim->skeleton().sharedData());
    // Poses a separate skeleton on the same data, so the drawn figure stays in its idle pose while
    // the test finds out where the hand will be.
    probe.data()->FindAnimation("attack")->Apply(probe, 0.8f);
    probe.UpdateWorldTransform();
    Vec2 drawnHandLater = probe.FindBone(humanoid::kHandFront)->worldPosition();
    EXPECT_TRUE(Near(PixelAt(idle, drawnHandLater), kBackground));
    ExpectMatchesGolden(idle, "skeleton_idle");

    Dress("set02", "bowl/bow4");
    int shots = 0;
    anim->state().onEvent = [&shots](TrackEntry&, const SkeletonEvent& e) { shots += e.name == "shoot"; };
    anim->state().SetAnimation(0, "attack", false);
    // 40 frames are 0.667 s. The arm keys stop changing at 0.2 s, so the pose already equals the
    // final one taken by the probe, and the shot at 0.5 s has been reported once.
    Frames(40); // past the shot: arms held up, arrow gone
    Image attack = Draw();
    EXPECT_EQ(shots, 1);
    Vec2 hand = BoneAt(humanoid::kHandFront);
    EXPECT_NEAR(hand.x, drawnHandLater.x, 0.1f);
    EXPECT_NEAR(hand.y, drawnHandLater.y, 0.1f);
    EXPECT_TRUE(Near(PixelAt(attack, BoneAt(humanoid::kForeArmFront, {0.3f, 0})), kBody));
    EXPECT_TRUE(Near(PixelAt(attack, BoneAt(humanoid::kHandFront, kOnBowLimb)), kGold));
    EXPECT_TRUE(Near(PixelAt(attack, BoneAt(humanoid::kHead, {2 * headRadius + 0.3f, 0})), kBlue));
    // The arrow slot's alpha is keyed to 0 after the shot: nothing where the arrow lay.
    EXPECT_TRUE(Near(PixelAt(attack, BoneAt(humanoid::kHandBack, {1.2f, 0})), kBackground));
    ExpectMatchesGolden(attack, "skeleton_attack");
}

TEST_F(SkeletonRender, HiddenSlotsAndSkinsChangeWhatIsDrawn) {
    Dress("set01", "bowl/bow0");
    // Both sample points are worked out once and reused. No frame runs in this test, so the pose
    // stays the same and a colour change can only come from the skin or the attachment.
    Vec2 hatPoint = BoneAt(humanoid::kHead, {2 * MeasureHumanoid({}).headRadius + 0.05f, 0.4f});
    Vec2 bowPoint = BoneAt(humanoid::kHandFront, kOnBowLimb);
    EXPECT_TRUE(Near(PixelAt(Draw(), hatPoint), kRed));
    EXPECT_TRUE(Near(PixelAt(Draw(), bowPoint), kWood));

    Dress("empty", "bowl/bow4");
    Image bare = Draw();
    EXPECT_TRUE(Near(PixelAt(bare, hatPoint), kBackground));
    EXPECT_TRUE(Near(PixelAt(bare, bowPoint), kGold));

    // Takes effect without Refresh(): the next draw already shows background where the bow was.
    ASSERT_TRUE(anim->skeleton().SetAttachment(humanoid::kBow, ""));
    EXPECT_TRUE(Near(PixelAt(Draw(), bowPoint), kBackground));
}

TEST_F(SkeletonRender, MirroredObjectFacesTheOtherWay) {
    Dress("set01", "bowl/bow0");
    anim->state().SetAnimation(0, "attack", false);
    Frames(40);
    Vec2 hand = BoneAt(humanoid::kHandFront); // skeleton space: in front, at +x
    // The hand must be clearly off the centre line, or the mirrored point and the original would
    // fall on almost the same pixel and the two checks would contradict each other.
    ASSERT_GT(hand.x, 1);
    figure->transform()->SetLocalScale({-1, 1, 1});
    Image img = Draw();
    // The figure stands at the origin with unit size, so skeleton coordinates can be used as world
    // coordinates here and the mirror is just a negated x.
    Vec2 s = camera->View(kW, kH).WorldToScreen({-hand.x, hand.y});
    EXPECT_TRUE(Near(img.GetPixel(static_cast<int>(s.x), static_cast<int>(s.y)), kBody));
    s = camera->View(kW, kH).WorldToScreen(hand);
    EXPECT_TRUE(Near(img.GetPixel(static_cast<int>(s.x), static_cast<int>(s.y)), kBackground));
}

TEST_F(SkeletonRender, ScreenSpaceFigureStandsUpright) {
    Dress("set01", "bowl/bow0");
    anim->space = DrawSpace::Screen;
    // Here the object's position is in pixels and marks the point between the feet. Screen y grows
    // downwards while the skeleton's y grows upwards, so a height h is found at 190 - 30 * h. The
    // head at 4.5 is at row 55 and the empty spot at 5.5 is at row 25.
    figure->transform()->SetLocalPosition({100, 190});
    figure->transform()->SetLocalScale({30, 30, 1}); // pixels per skeleton unit
    Image img = Draw();
    // The head is near the top of the image, the feet near the bottom.
    float headY = 190 - 30 * 4.5f;
    EXPECT_TRUE(Near(img.GetPixel(100, static_cast<int>(headY)), kBody));
    EXPECT_TRUE(Near(img.GetPixel(100, static_cast<int>(190 - 30 * 3.0f)), kBody)); // torso
    EXPECT_TRUE(Near(img.GetPixel(100, static_cast<int>(190 - 30 * 5.5f)), kBackground));
}

TEST_F(SkeletonRender, HiddenFigureDoesNotAdvance) {
    TrackEntry* e = anim->state().SetAnimation(0, "idle01", true);
    Frames(30);
    EXPECT_NEAR(e->trackTime(), 0.5f, 1e-5f);
    // Hiding pauses the figure where it is, and showing it resumes from there, unlike an Animator,
    // which starts its clip over. Track time also runs on across loop points, so it reads 1.0 at
    // the end of the 1 s loop instead of returning to 0.
    figure->SetActive(false);
    Frames(30);
    EXPECT_NEAR(e->trackTime(), 0.5f, 1e-5f);
    figure->SetActive(true);
    Frames(30);
    EXPECT_NEAR(e->trackTime(), 1.0f, 1e-5f);
}

} // namespace
