// A paused world: its clock stands still, the stage does not tick, the interface does, and resuming
// continues exactly as if the paused frames had never been.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"

using namespace engine;

namespace {

constexpr Ticks kFrame = kTicksPerSecond / 60;

// What a stage object does with time: integrates it, counts frames and fixed steps, waits.
struct Mover : Component {
    // Sums of floats depend on how many steps were added and in which order, so an extra, missing
    // or different step can show in the last bits.
    float x = 0, smooth = 0;
    int updates = 0, lates = 0, fixed = 0, waitsDone = 0, frameSteps = 0;
    void Update() override {
        ++updates;
        x += 3 * Time::deltaTime;
        smooth += Time::smoothDeltaTime;
    }
    void LateUpdate() override { ++lates; }
    void FixedUpdate() override { ++fixed; }
    // Neither this sequence nor Frames ends by itself; they keep waiting and counting for as long
    // as the world runs them.
    Sequence Waits() {
        for (;;) {
            co_await Wait(0.25f);
            ++waitsDone;
        }
    }
    Sequence Frames() {
        for (;;) {
            co_await NextFrame();
            ++frameSteps;
        }
    }
};

struct Snapshot {
    float x, smooth;
    int updates, fixed, waitsDone, frameSteps;
    Ticks ticks;
    // The floats are compared exactly, on purpose: a resumed run has to match bit for bit, not
    // nearly.
    bool operator==(const Snapshot&) const = default;
};

struct Stage {
    World world;
    Mover* mover = nullptr;
    Mover* hud = nullptr;
    Ticks start = 0;
    // Time is static and is not reset between stages, so the starting tick is kept and Of reports
    // time relative to it. The constructor already runs one frame, which adds one to the update
    // count of every stage.
    Stage() {
        World::SetCurrent(&world);
        start = Time::ticks;
        mover = world.CreateObject("archer")->AddComponent<Mover>();
        hud = world.CreateObject("clockText")->AddComponent<Mover>();
        // The hud carries the same component as the mover; this flag is what keeps it updating
        // during a pause. It is given no sequences.
        hud->ticksWhilePaused = true;
        world.Frame(kFrame);
        mover->StartSequence(mover->Waits());
        mover->StartSequence(mover->Frames());
    }
    ~Stage() { World::SetCurrent(nullptr); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    Snapshot Of(const Mover& m) const {
        return {m.x, m.smooth, m.updates, m.fixed, m.waitsDone, m.frameSteps, Time::ticks - start};
    }
};

TEST(WorldPause, APausedWorldStandsStillAndResumesExactlyWhereItStopped) {
    Snapshot reference;
    {
        // The inner scope ends the reference stage before the next one is built, as both would use
        // the same static clock and current world.
        Stage s;
        s.Frames(100);
        reference = s.Of(*s.mover);
    }
    Stage s;
    s.Frames(37);
    s.world.SetPaused(true);
    EXPECT_FALSE(s.world.paused()) << "asked between frames, it starts with the next one";
    s.Frames(1);
    Snapshot atPause = s.Of(*s.mover);
    // One frame in the constructor and 37 afterwards make 38; the paused frame adds none.
    EXPECT_EQ(atPause.updates, 38) << "the first paused frame took no game time";
    int hudUpdates = s.hud->updates, hudLates = s.hud->lates;
    s.Frames(200);
    EXPECT_TRUE(s.world.paused());
    EXPECT_EQ(s.Of(*s.mover), atPause) << "nothing of the stage moved, counted or waited";
    EXPECT_EQ(Time::deltaTime, 0.0f);
    EXPECT_EQ(Time::smoothDeltaTime, 0.0f);
    EXPECT_EQ(s.hud->updates, hudUpdates + 200) << "the interface goes on";
    EXPECT_EQ(s.hud->lates, hudLates + 200);
    // Both objects added up the same deltas until the pause, and the hud has added zeros since, so
    // exact equality holds.
    EXPECT_EQ(s.hud->x, atPause.x) << "with no game time passing";
    EXPECT_NEAR(Time::unscaledDeltaTime, 1.0f / 60, 1e-7f);

    s.world.SetPaused(false);
    s.Frames(101 - 38); // the reference ran 101 frames: the first one and 100
    EXPECT_EQ(s.Of(*s.mover), reference) << "the same as a run that never paused, to the last bit";
}

} // namespace
