/*
 * Steps a World through frames of fixed length and checks what its components, sequences, scenes
 * and services did, and in which order. Small components and services count their callbacks or
 * write them to a log, and the tests compare those with values worked out by hand. Most tests
 * share a fixture that resets the static clock first; those that run a table of cases, and the one
 * on services, build a World of their own. Objects are changed both between frames and from inside
 * a running tick, since the two take effect at different moments.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace engine;

namespace {

// Whole ticks, so frames add up without rounding; the tests that take 60 of them for one second
// rely on that.
constexpr Ticks kFrame = kTicksPerSecond / 60;

// Lifecycle callbacks go to the log as "name:callback", while ticks are only counted, which keeps
// the log short enough to compare whole. With no log attached the callbacks pass silently, as they
// do during AddComponent, before the caller has the pointer.
struct Probe : Component {
    std::vector<std::string>* log = nullptr;
    int updates = 0;
    int fixed = 0;
    void Note(const char* what) {
        if (log) log->push_back(gameObject()->name + ":" + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixed; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

struct Counter : Component {
    int ticks = 0;
    // -1 stands for not resumed yet, as frame counts start from 0.
    int64_t resumedAtFrame = -1;
    bool finished = false;
    // Has no end of its own, so ticks stands still only when something stops the sequence.
    Sequence Forever() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
    Sequence WaitThenMark(float seconds) {
        co_await Wait(seconds);
        resumedAtFrame = Time::frameCount;
        finished = true;
    }
    Sequence Inner() {
        co_await WaitFrames(2);
        ++ticks;
    }
    // The second Inner starts only after the first has finished, so the waits add up: 2 + 2
    // frames.
    Sequence Outer() {
        co_await Inner();
        co_await Inner();
        finished = true;
    }
};

class WorldTest : public ::testing::Test {
  protected:
    // Time is static and outlives each World; without the reset, a test would start at the tick
    // and frame where the one before it ended.
    void SetUp() override {
        Time::ticks = 0;
        Time::frameCount = 0;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    // Must stay declared above world: members are destroyed in reverse order.
    std::vector<std::string> log; // outlives the world, whose teardown still logs
    World world;
};

TEST_F(WorldTest, LifecycleRunsInOrderAndStartPrecedesFirstUpdate) {
    GameObject* a = world.CreateObject("a");
    auto* p = a->AddComponent<Probe>();
    p->log = &log;
    // AddComponent on an active object runs Awake/OnEnable at once; log was attached after.
    log.clear();
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:Start"}));
    EXPECT_EQ(p->updates, 1);
}

TEST_F(WorldTest, HiddenObjectGetsNoTicksAndItsSequencesStop) {
    GameObject* parent = world.CreateObject("parent");
    GameObject* child = world.CreateObject("child", parent->transform());
    auto* probe = child->AddComponent<Probe>();
    auto* counter = child->AddComponent<Counter>();
    // A fixed step lasts 1/50 s and a frame 1/60 s, so a single frame may hold no step. These
    // frames and the three below come to 5/60 s, enough for the check that fixed is above 0.
    Frames(2);
    ASSERT_NE(counter->StartSequence(counter->Forever()), 0u);
    Frames(3);
    int updatesBefore = probe->updates, fixedBefore = probe->fixed, ticksBefore = counter->ticks;
    EXPECT_GT(fixedBefore, 0);

    parent->SetActive(false); // hiding an ancestor hides the child
    EXPECT_FALSE(child->activeInHierarchy());
    // Checked before any further frame: hiding stops the sequences at once, not at the next tick.
    EXPECT_EQ(world.RunningSequenceCount(), 0u);
    Frames(10);
    EXPECT_EQ(probe->updates, updatesBefore);
    EXPECT_EQ(probe->fixed, fixedBefore);
    EXPECT_EQ(counter->ticks, ticksBefore);

    // Showing it again resumes ticks but not the stopped sequence.
    parent->SetActive(true);
    Frames(2);
    EXPECT_EQ(probe->updates, updatesBefore + 2);
    EXPECT_EQ(counter->ticks, ticksBefore);
}

// A tick that shows, hides, disables or destroys others: within the pass each component is ticked in
// the order it was made, if it is active and enabled when its turn comes.
struct Ticker : Component {
    std::vector<std::string>* log = nullptr;
    std::function<void()> onUpdate; // run once, at the frame it is set for
    void Update() override {
        log->push_back(gameObject()->name);
        // Moved into a local and cleared before the call, so it runs once and stays alive even if
        // it destroys this component. Nothing here touches a member after f().
        if (auto f = std::move(onUpdate)) {
            onUpdate = nullptr;
            f();
        }
    }
};

// One frame ticks all four as a baseline, then the actor's callback changes the others in the
// middle of the next pass.
TEST_F(WorldTest, ATickThatChangesOthersLeavesThePassInOrder) {
    struct Case {
        const char* what;
        int actor; // 0..3: a b c d
        std::function<void(GameObject* [4])> act;
        std::vector<std::string> pass; // what the frame of the act ticks
    };
    // Only the state at a component's own turn counts. When c hides a, a has already ticked, so
    // the pass is still a b c d; when a hides b and c and shows c again, c is active by its turn,
    // giving a c d. Being shown again after its turn earns a no second tick.
    const Case cases[] = {
        {"a hides c", 0, [](GameObject* o[4]) { o[2]->SetActive(false); }, {"a", "b", "d"}},
        {"c hides a", 2, [](GameObject* o[4]) { o[0]->SetActive(false); }, {"a", "b", "c", "d"}},
        {"b hides itself and shows a again", 1,
         [](GameObject* o[4]) { o[0]->SetActive(false), o[0]->SetActive(true), o[1]->SetActive(false); },
         {"a", "b", "c", "d"}},
        {"a hides b and c, then shows c", 0,
         [](GameObject* o[4]) { o[1]->SetActive(false), o[2]->SetActive(false), o[2]->SetActive(true); },
         {"a", "c", "d"}},
        {"a disables d's ticker", 0, [](GameObject* o[4]) { o[3]->GetComponent<Ticker>()->SetEnabled(false); },
         {"a", "b", "c"}},
        {"b destroys c at once", 1, [](GameObject* o[4]) { o[2]->world()->DestroyImmediate(o[2]); },
         {"a", "b", "d"}},
        {"a makes e", 0, [](GameObject* o[4]) { o[0]->world()->CreateObject("e")->AddComponent<Ticker>(); },
         {"a", "b", "c", "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> ticks;
        World w;
        GameObject* o[4];
        const char* names[] = {"a", "b", "c", "d"};
        for (int i = 0; i < 4; ++i) {
            o[i] = w.CreateObject(names[i]);
            o[i]->AddComponent<Ticker>()->log = &ticks;
        }
        w.Frame(kFrame);
        ASSERT_EQ(ticks, (std::vector<std::string>{"a", "b", "c", "d"}));
        ticks.clear();
        // A newly made ticker gets its log within the act, so a tick in this same pass would show
        // up as an extra entry. The loop goes through Roots() and not o, where a destroyed
        // object's pointer is left dangling.
        o[c.actor]->GetComponent<Ticker>()->onUpdate = [&] {
            c.act(o);
            // What the act made ticks from the next frame on, with this log.
            for (GameObject* g : w.Roots())
                if (auto* t = g->GetComponent<Ticker>(); t && !t->log) t->log = &ticks;
        };
        w.Frame(kFrame);
        EXPECT_EQ(ticks, c.pass);
    }
}

// Both counters sit on one object, which shows that the owner is the component and not the object.
TEST_F(WorldTest, StopAllSequencesStopsOnlyWhatItsOwnerStarted) {
    GameObject* o = world.CreateObject("o");
    auto* a = o->AddComponent<Counter>();
    auto* b = o->AddComponent<Counter>();
    a->StartSequence(a->Forever());
    b->StartSequence(b->Forever());
    Frames(3);
    a->StopAllSequences();
    int aTicks = a->ticks, bTicks = b->ticks;
    Frames(3);
    EXPECT_EQ(a->ticks, aTicks);
    EXPECT_EQ(b->ticks, bTicks + 3);
}

// Both sequences raise the same counter, so two frames tell the outcomes apart: 4 if neither
// stopped, 2 if one did, 0 if both did.
TEST_F(WorldTest, StopSequenceStopsOneById) {
    GameObject* o = world.CreateObject("o");
    auto* a = o->AddComponent<Counter>();
    uint64_t first = a->StartSequence(a->Forever());
    a->StartSequence(a->Forever());
    Frames(1);
    a->StopSequence(first);
    int t = a->ticks;
    Frames(2);
    EXPECT_EQ(a->ticks, t + 2); // the other one still ticks once per frame
}

TEST_F(WorldTest, DestroyIsDeferredToEndOfFrame) {
    GameObject* o = world.CreateObject("o");
    GameObject* kid = world.CreateObject("kid", o->transform());
    auto* p = o->AddComponent<Probe>();
    kid->AddComponent<Probe>()->log = &log;
    p->log = &log;
    Ref<GameObject> ref = o;
    Frames(1);
    log.clear();

    // The frame is run in its three parts so that the state between Simulate and EndFrame can be
    // looked at. Destroy comes before Simulate, yet o gets its second update.
    world.BeginFrame(kFrame);
    world.Destroy(o);
    world.Simulate();
    EXPECT_TRUE(ref);         // still there during the frame
    EXPECT_EQ(p->updates, 2); // and still ticked
    EXPECT_TRUE(log.empty());
    world.EndFrame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.Find("o"), nullptr);
    // Every OnDisable before any OnDestroy, parents before children.
    EXPECT_EQ(log,
              (std::vector<std::string>{"o:OnDisable", "kid:OnDisable", "o:OnDestroy", "kid:OnDestroy"}));
}

TEST_F(WorldTest, WaitsCountInTicks) {
    GameObject* o = world.CreateObject("o");
    auto* c = o->AddComponent<Counter>();
    Frames(1);
    int64_t startFrame = Time::frameCount;
    c->StartSequence(c->WaitThenMark(1.0f));
    // 59 frames fall one short of a second and the 60th completes it, so a wait that ends a frame
    // early or late fails here.
    Frames(59);
    EXPECT_FALSE(c->finished);
    Frames(1);
    EXPECT_TRUE(c->finished);
    EXPECT_EQ(c->resumedAtFrame, startFrame + 60);
}

TEST_F(WorldTest, AwaitedChildSequencesRunInTurn) {
    GameObject* o = world.CreateObject("o");
    auto* c = o->AddComponent<Counter>();
    c->StartSequence(c->Outer());
    // After 3 frames the first 2-frame wait is over and the second is not, so ticks is 1; after 5
    // both are done, and neither the outer nor an awaited sequence may be left running.
    Frames(3);
    EXPECT_EQ(c->ticks, 1);
    Frames(2);
    EXPECT_EQ(c->ticks, 2);
    EXPECT_TRUE(c->finished);
    EXPECT_EQ(world.RunningSequenceCount(), 0u);
}

TEST_F(WorldTest, FixedStepsFollowTheTickClock) {
    GameObject* o = world.CreateObject("o");
    auto* p = o->AddComponent<Probe>();
    Frames(60); // one second at 50 fixed steps per second
    EXPECT_EQ(p->fixed, 50);
}

TEST_F(WorldTest, SceneLoadStepsReportProgressAndWaitForActivation) {
    int built = 0;
    world.RegisterScene(0, "loading", [] { return std::vector<SceneStep>{}; });
    // The steps run in later frames, after this function has returned, so they hold a reference to
    // the test's built and to nothing local.
    world.RegisterScene(1, "game", [&] {
        std::vector<SceneStep> steps;
        for (int i = 0; i < 4; ++i)
            steps.push_back([&](World& w) {
                ++built;
                w.CreateObject("built" + std::to_string(built))->AddComponent<Probe>();
            });
        return steps;
    });
    GameObject* old = world.CreateObject("old");
    GameObject* keep = world.CreateObject("keep");
    world.DontDestroyOnLoad(keep);
    Ref<GameObject> oldRef = old, keepRef = keep;

    auto op = world.LoadSceneAsync(1);
    // Set before the first frame, so the load can't activate as soon as its steps are done.
    op->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        progress.push_back(op->progress);
    }
    EXPECT_EQ(built, 4);
    // One step runs per frame and the four share the first 0.9 of the progress: 0.9 * 1/4 = 0.225.
    // It reaches 0.9 at the fourth frame and stays there for the last two, while activation is
    // held back.
    EXPECT_FLOAT_EQ(progress[0], 0.225f);
    EXPECT_EQ(progress[3], 0.9f);
    EXPECT_EQ(progress[5], 0.9f);
    EXPECT_FALSE(op->isDone);
    ASSERT_NE(world.Find("built1"), nullptr);
    EXPECT_FALSE(world.Find("built1")->activeInHierarchy()); // staged, not yet awake
    EXPECT_TRUE(oldRef);

    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(world.activeSceneName(), "game");
    EXPECT_FALSE(oldRef);
    EXPECT_TRUE(keepRef);
    EXPECT_TRUE(world.Find("built1")->activeInHierarchy());
    // Activated and updated within the same frame, hence 1 already.
    EXPECT_EQ(world.Find("built1")->GetComponent<Probe>()->updates, 1);
}

TEST_F(WorldTest, RefReadsNullAfterDestroy) {
    GameObject* o = world.CreateObject("o");
    Ref<Probe> r = o->AddComponent<Probe>();
    EXPECT_TRUE(r);
    world.DestroyImmediate(o);
    EXPECT_FALSE(r);
}

} // namespace

namespace {

// Services that make other services from their own ticks, as an answer that starts the first tween does.
template <int N>
struct Later : WorldService {
    explicit Later(World&) {}
    // Each N is a separate type, so the World keeps a separate service with its own counts for it.
    int updates = 0, steps = 0;
    void Update(float) override { ++updates; }
    void FixedStep(float) override { ++steps; }
};
// Asks for the services on every tick, but only the first request makes them. That adds to the
// World's services while it is going through them, the situation under test.
struct Maker : WorldService {
    explicit Maker(World& w) : world(w) {}
    World& world;
    void Update(float) override {
        world.Service<Later<1>>();
        world.Service<Later<2>>();
        world.Service<Later<3>>();
    }
    void FixedStep(float) override {
        world.Service<Later<4>>();
        world.Service<Later<5>>();
    }
};

} // namespace

TEST(WorldServices, AServiceMadeDuringAnotherServicesTickIsTickedTooAndNothingDangles) {
    World w;
    w.Service<Maker>();
    // Double-length frames last 1/30 s, longer than a fixed step of 1/50 s, so each holds at least
    // one step and Maker's FixedStep already runs in the first.
    for (int f = 0; f < 3; ++f) w.Frame(kFrame * 2);
    // Made in the first frame's ticks, each is ticked in that frame or the next.
    EXPECT_GE(w.Service<Later<1>>().updates, 2);
    EXPECT_GE(w.Service<Later<3>>().updates, 2);
    EXPECT_GE(w.Service<Later<5>>().steps, 2);
}
