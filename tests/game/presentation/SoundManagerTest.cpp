/*
 * Runs the sound component on simulated frames against an in-memory preference store and judges it
 * by play counts, enabled flags and the last clip started, so no output is listened to. The
 * fixture puts the game controller, the background source and the sound manager on one object,
 * then runs one frame so that the background has already started when a test begins. From there a
 * test sets the two switches on the controller and hands sources to the manager to apply them, or
 * lets time pass to follow the background cycle.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/state/GameController.h"
#include "game/presentation/SoundAndAudioManager.h"

using namespace game;

namespace {

constexpr engine::Ticks kFrame = engine::kTicksPerSecond / 60;

class SoundManager : public ::testing::Test {
  protected:
    void SetUp() override {
        store.OpenInMemory();
        engine::PlayerPrefs::Install(&store);
        obj = world.CreateObject("GameController");
        gc = obj->AddComponent<GameController>();
        gc->audioSource = obj->AddComponent<engine::AudioSource>();
        sam = obj->AddComponent<SoundAndAudioManager>();
        world.Frame(kFrame);
    }
    void TearDown() override { engine::PlayerPrefs::Install(nullptr); }
    void Seconds(float s) {
        // Adding a half before truncating rounds to the nearest frame: 0.1 s gives 6 frames.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) world.Frame(kFrame);
    }
    engine::Prefs store;
    engine::World world;
    engine::GameObject* obj = nullptr;
    GameController* gc = nullptr;
    SoundAndAudioManager* sam = nullptr;
};

TEST_F(SoundManager, SwitchesGovernBackgroundAndEffectsApart) {
    auto* fighter = world.CreateObject("fighter")->AddComponent<engine::AudioSource>();

    // The `sound` field gates the background source and `music` gates the effects, so each half of
    // the test expects opposite results for the two sources.
    gc->sound = 0;
    gc->music = 1;
    sam->SetSound(gc->audioSource);
    sam->SetAudio(fighter);
    EXPECT_FALSE(gc->audioSource->enabled());
    EXPECT_TRUE(fighter->enabled());
    int before = fighter->playCount();
    sam->SetAudioHuman(fighter, sam->clips().fire);
    EXPECT_EQ(fighter->playCount(), before + 1);

    gc->sound = 1;
    gc->music = 0;
    sam->SetSound(gc->audioSource);
    sam->SetAudio(fighter);
    EXPECT_TRUE(gc->audioSource->enabled());
    EXPECT_FALSE(fighter->enabled());
    int otherBefore = sam->otherSource->playCount();
    sam->SetAudioOther(sam->clips().clickButton);
    EXPECT_EQ(sam->otherSource->playCount(), otherBefore); // effects off: no interface sounds
}

TEST_F(SoundManager, BackgroundCyclesMusicThenSilenceAndPicksTheTrackAtEachStart) {
    EXPECT_EQ(gc->audioSource->lastPlayed(), sam->clips().bgNoel); // outside a match
    gc->stateGame = StateGame::RunningGame; // a match begins mid-phase: the menu track stays
    Seconds(20);
    EXPECT_EQ(gc->audioSource->lastPlayed(), sam->clips().bgNoel);
    EXPECT_EQ(gc->audioSource->playCount(), 1);
    // 37 s have now been simulated, and the next 10.1 s carry the total to 47.1 s, by when the
    // silence is over.
    Seconds(17); // past 36 s: silence
    EXPECT_FALSE(sam->isRunBG);
    Seconds(10.1f);
    EXPECT_TRUE(sam->isRunBG);
    Seconds(0.1f);
    const engine::AudioClip* track = gc->audioSource->lastPlayed();
    EXPECT_TRUE(track == sam->clips().bg1 || track == sam->clips().bg2);
    EXPECT_EQ(gc->audioSource->playCount(), 2);
}

} // namespace
