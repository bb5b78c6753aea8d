/*
 * Checks sound from calculation to mixed output: synthesis functions fill float buffers, clips
 * turn them into 16-bit samples, and sources or direct calls play the clips through one mixer. The
 * synthesis tests need no device and measure pitch, level or spectrum. Most device tests open the
 * mixer with Audio::Open(true), which selects SDL's dummy driver, and ask what is playing. The
 * last group records through SDL's disk driver and inspects the samples written. The mixer, its
 * two switches and the log sink are shared by the whole process, so the fixture resets them around
 * each of its tests.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Sets an environment variable for the lifetime of the object, then puts the old value back.
class ScopedEnv {
  public:
    // The name is kept as a pointer, so it must outlive the object; the tests pass literals. The
    // old value is copied, since setenv may overwrite what getenv's pointer refers to.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    // A variable that was set but empty is put back as empty, and one that was absent is removed;
    // the optional keeps the two apart.
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would restore the variable a second time, perhaps over a value set since.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// The process id separates test processes running side by side, and the counter separates calls
// within one. The counter has no lock, so call this from one thread. Callers remove the directory
// themselves.
fs::path UniqueTempDir() {
    static int counter = 0;
    fs::path dir = fs::temp_directory_path() /
                   ("quiver-audio-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    fs::create_directories(dir);
    return dir;
}

// Repeats each mono sample once per channel, which gives interleaved frames: two channels double
// the sample count but not the length. The default level of 0.5 peaks near 16384 in 16 bits, the
// figure the mixing tests compare with.
std::unique_ptr<AudioClip> ToneClip(float hz, float seconds, int channels = 1, float level = 0.5f) {
    synth::Osc o;
    o.hz = hz;
    synth::Buffer mono = synth::Tone(o, seconds);
    synth::Gain(mono, level);
    std::vector<float> samples;
    for (float s : mono)
        for (int c = 0; c < channels; ++c) samples.push_back(s);
    return std::make_unique<AudioClip>("tone", samples, channels);
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The device is process-wide: every test starts and ends with it closed and both switches on.
class AudioFixture : public ::testing::Test {
  protected:
    void SetUp() override { Reset(); }
    void TearDown() override {
        Reset();
        SetLogSink({});
    }
    static void Reset() {
        Audio::Close();
        Audio::SetEffectsEnabled(true);
        Audio::SetMusicEnabled(true);
    }
    // The world owns the source, so the returned pointer is only borrowed. The source points at
    // the clip without owning it.
    AudioSource* Source(const AudioClip* clip, bool loop = false, AudioBus bus = AudioBus::Effects) {
        auto* s = world.CreateObject("speaker")->AddComponent<AudioSource>();
        s->clip = clip;
        s->loop = loop;
        s->bus = bus;
        return s;
    }
    // At 50 ms this clip ends within the waits used here, while the 5 s tone below is still
    // sounding after any of them.
    std::unique_ptr<AudioClip> beep = ToneClip(880, 0.05f);
    std::unique_ptr<AudioClip> longTone = ToneClip(440, 5.f);
    // Declared after the clips, so it is destroyed before them: its sources go while the fixture's
    // clips they point at still exist.
    World world;
};

// --- synthesis ------------------------------------------------------------------------------------

TEST(AudioSynth, RngIsReproducibleAndSeedsDiffer) {
    synth::Rng a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const uint32_t x = a.Next();
        EXPECT_EQ(x, b.Next());
        // The third generator is drawn in every round to stay in step. Two seeds may agree on
        // single draws; one difference in a hundred is enough.
        differs |= x != c.Next();
    }
    EXPECT_TRUE(differs);
    for (int i = 0; i < 10000; ++i) {
        // The range is half open: 0 may come up, 1 may not.
        const float u = a.Uniform();
        ASSERT_GE(u, 0.f);
        ASSERT_LT(u, 1.f);
    }
}

TEST(AudioSynth, OscillatorsSoundAtTheirPitch) {
    for (synth::Wave w : {synth::Wave::Sine, synth::Wave::Triangle, synth::Wave::Square, synth::Wave::Saw}) {
        synth::Osc o;
        o.wave = w;
        o.hz = 440;
        const synth::Buffer b = synth::Tone(o, 0.2f);
        // The search range of 50 to 2000 Hz is far wider than the 4 Hz tolerance, so an octave
        // error, 220 or 880 Hz, would show.
        EXPECT_NEAR(synth::EstimatePitch(b, 50, 2000), 440.f, 4.f) << static_cast<int>(w);
        EXPECT_LE(synth::Peak(b), 1.1f) << static_cast<int>(w);
    }
}

TEST(AudioSynth, GlideEndsOnItsTargetPitch) {
    synth::Osc o;
    o.hz = 200;
    o.hzEnd = 800;
    o.glideTime = 0.2f;
    const synth::Buffer b = synth::Tone(o, 0.5f);
    // The tail covers 0.3 to 0.5 s, after the 0.2 s glide has ended. The head is the first tenth
    // of the glide, where a straight rise from 200 to 800 Hz has only reached 260 Hz.
    const std::span<const float> tail = std::span(b).last(synth::Frames(0.2f));
    EXPECT_NEAR(synth::EstimatePitch(tail, 50, 2000), 800.f, 12.f);
    const std::span<const float> head = std::span(b).first(synth::Frames(0.02f));
    EXPECT_LT(synth::EstimatePitch(head, 50, 2000), 300.f);
}

TEST(AudioSynth, PluckedStringIsTunedAndDecays) {
    for (float hz : {98.f, 220.f, 440.f, 880.f}) {
        // Seeded afresh for each pitch, so a result does not depend on which pitches were tried
        // before it.
        synth::Rng rng(7);
        const synth::Buffer b = synth::Pluck(1.f, hz, rng, 0.5f, 0.7f);
        EXPECT_NEAR(synth::EstimatePitch(b, 50, 2000), hz, hz * 0.02f) << hz;
        const auto env = synth::RmsEnvelope(b, 10);
        EXPECT_LT(env[9], env[0] * 0.05f) << hz; // well past its 0.5 s fall of 60 dB
    }
}

TEST(AudioSynth, FiltersPassAndStopTheRightBands) {
    // Returns the filter's gain at one frequency. A full-scale sine has an RMS of 1/sqrt(2), so
    // dividing by that makes 1 mean untouched. Only the last 0.2 s of 0.3 s is measured, which
    // leaves out the filter's settling.
    auto rmsAfter = [](float hz, synth::Filter f, float cutoff) {
        synth::Osc o;
        o.hz = hz;
        synth::Buffer b = synth::Tone(o, 0.3f);
        synth::Apply(b, f, cutoff);
        return synth::Rms(std::span(b).last(synth::Frames(0.2f))) / (1 / std::sqrt(2.f));
    };
    EXPECT_GT(rmsAfter(100, synth::Filter::Lowpass, 1000), 0.95f);
    // Ten times the cutoff is about 3.3 octaves away. A slope of 6 dB per octave would still leave
    // a gain near 0.1, so a limit of 0.02 (-34 dB) demands a steeper filter.
    EXPECT_LT(rmsAfter(10000, synth::Filter::Lowpass, 1000), 0.02f);
    EXPECT_GT(rmsAfter(10000, synth::Filter::Highpass, 1000), 0.95f);
    EXPECT_LT(rmsAfter(100, synth::Filter::Highpass, 1000), 0.02f);
    EXPECT_GT(rmsAfter(1000, synth::Filter::Bandpass, 1000), 0.9f);
    EXPECT_LT(rmsAfter(8000, synth::Filter::Bandpass, 1000), 0.2f);
}

TEST(AudioSynth, ModesFallBySixtyDecibelsOverTheirT60) {
    const synth::Mode m[] = {{600, 1.f, 0.5f}};
    const synth::Buffer b = synth::Modes(0.7f, m);
    const float start = synth::Rms(std::span(b).first(synth::Frames(0.02f)));
    // This window runs from 0.49 to 0.51 s, centred on the 0.5 s T60. The first is centred on 0.01
    // s, so they lie 0.49 s apart and the expected fall is 58.8 dB, inside the 3 dB tolerance. The
    // 0.7 s buffer keeps the window within bounds.
    const float at = synth::Rms(std::span(b).subspan(synth::Frames(0.49f), synth::Frames(0.02f)));
    EXPECT_NEAR(20 * std::log10(at / start), -60.f, 3.f);
}

TEST(AudioSynth, CentroidFollowsTheSpectrum) {
    synth::Osc o;
    o.hz = 1000;
    EXPECT_NEAR(synth::SpectralCentroid(synth::Tone(o, 0.2f)), 1000.f, 60.f);
    synth::Rng rng(1);
    synth::Buffer white = synth::Noise(0.2f, rng);
    // Filtering a copy compares the same noise before and after, so the drop in centroid comes
    // from the filter alone.
    synth::Buffer dull = white;
    synth::Apply(dull, synth::Filter::Lowpass, 500);
    // Flat noise up to 22050 Hz has its centre near 11 kHz, so 8 kHz leaves room for chance.
    EXPECT_GT(synth::SpectralCentroid(white), 8000.f);
    EXPECT_LT(synth::SpectralCentroid(dull), 1500.f);
}

TEST(AudioSynth, NormalizeSetsThePeakAndLeavesSilenceAlone) {
    synth::Buffer b = {0.1f, -0.4f, 0.2f};
    // The peak is the negative sample, 0.4 in size. Reaching -3 dB, about 0.708, takes a gain of
    // about 1.77 on every sample, which keeps the ratio of -4 between the first two.
    synth::Normalize(b, -3.f);
    EXPECT_NEAR(synth::Peak(b), synth::DbToGain(-3.f), 1e-5f);
    EXPECT_NEAR(b[1] / b[0], -4.f, 1e-4f);
    // Silence has a peak of zero, so there is no gain that would reach the target; the samples
    // must stay zero instead of becoming NaN.
    synth::Buffer quiet(100, 0.f);
    synth::Normalize(quiet);
    EXPECT_EQ(synth::Peak(quiet), 0.f);
}

TEST(AudioSynth, FadeSilencesBothEnds) {
    synth::Buffer b(1000, 1.f);
    // At 44100 Hz the fades span about 44 and 88 samples. Samples 20 and 40 therefore lie on the
    // first ramp, 500 is in the untouched middle, and the last sample may sit one step above zero,
    // about 0.011.
    synth::Fade(b, 0.001f, 0.002f);
    EXPECT_EQ(b.front(), 0.f);
    EXPECT_NEAR(b.back(), 0.f, 0.02f);
    EXPECT_EQ(b[500], 1.f);
    EXPECT_LT(b[20], b[40]); // a ramp, not a step
}

TEST(AudioSynth, ShapeRampsBetweenPointsAndHoldsTheEnds) {
    synth::Buffer b(synth::Frames(1.f), 1.f);
    // The buffer holds ones, so what comes out is the envelope itself. 0.3 s is halfway from 0 to
    // 1, giving 0.5; 0.5 s is halfway from 1 to 0.5, giving 0.75. 0.1 s and 0.9 s lie outside the
    // points and take the nearest one's value.
    synth::Shape(b, {{0.2f, 0.f}, {0.4f, 1.f}, {0.6f, 0.5f}});
    EXPECT_EQ(b[synth::Frames(0.1f)], 0.f);
    EXPECT_NEAR(b[synth::Frames(0.3f)], 0.5f, 1e-3f);
    EXPECT_NEAR(b[synth::Frames(0.5f)], 0.75f, 1e-3f);
    EXPECT_NEAR(b[synth::Frames(0.9f)], 0.5f, 1e-6f);
}

TEST(AudioSynth, WrappedMixCarriesTailsToTheStart) {
    synth::Buffer loop(10, 0.f);
    const synth::Buffer note = {1, 2, 3, 4};
    // The note starts at index 8 of 10: its 1 and 2 land on 8 and 9 as 0.5 and 1, then 3 and 4
    // wrap to 0 and 1 as 1.5 and 2.
    synth::MixWrapped(loop, note, 8, 0.5f);
    EXPECT_EQ(loop, (synth::Buffer{1.5f, 2, 0, 0, 0, 0, 0, 0, 0.5f, 1}));

    synth::Stereo st(6);
    // Starting at frame 4 of 6, the note's third sample wraps to frame 0, so the checks below
    // cover panning and wrapping together.
    synth::MixWrapped(st, synth::Buffer{1, 1, 1, 1}, 4, 1.f, -1.f); // hard left
    EXPECT_NEAR(st.l[0], 1.f, 1e-6f);
    EXPECT_NEAR(st.r[0], 0.f, 1e-6f);
    EXPECT_EQ(synth::Interleave(st).size(), 12u);
}

TEST(AudioSynth, NoteListsParseRestsChordsAndLengths) {
    // The list starts at beat 4. C4, E4 and G4 fall on 4, 5 and 6, the rest fills 6.5 to 7, the
    // chord holds 7 to 9, and Bb1 starts at 9. The rest yields no note and the chord yields three,
    // making eight.
    const auto notes = synth::ParseNotes("C4:1 E4 G4:0.5 r:0.5 C4+E4+G4:2 Bb1 F#2", 4);
    ASSERT_EQ(notes.size(), 8u);
    EXPECT_EQ(notes[0].midi, 60);
    EXPECT_EQ(notes[0].beat, 4);
    EXPECT_EQ(notes[1].midi, 64);
    EXPECT_EQ(notes[1].beat, 5); // the length carries over
    EXPECT_EQ(notes[2].beats, 0.5f);
    for (int i = 3; i < 6; ++i) {
        EXPECT_EQ(notes[i].beat, 7.f); // after the rest, the chord's notes start together
        EXPECT_EQ(notes[i].beats, 2.f);
    }
    EXPECT_EQ(notes[5].midi, 67);
    EXPECT_EQ(notes[6].midi, 34);
    EXPECT_EQ(notes[6].beat, 9.f);
    EXPECT_EQ(notes[7].midi, 42);
    EXPECT_NEAR(synth::MidiToHz(69), 440.f, 1e-3f);
}

// --- clips ----------------------------------------------------------------------------------------

TEST(AudioClip, ConvertsToSixteenBitAndClamps) {
    const float samples[] = {0.f, 1.f, -1.f, 2.f, -3.f, 0.5f};
    AudioClip mono("m", samples, 1);
    // Full scale is 32767 both ways, so -1 gives -32767 and -32768 is not used. Values beyond 1
    // are clamped instead of wrapping round, and 0.5 comes to 16383.5, which rounds up.
    EXPECT_EQ(mono.pcm(), (std::vector<int16_t>{0, 32767, -32767, 32767, -32767, 16384}));
    EXPECT_EQ(mono.frames(), 6u);
    AudioClip stereo("s", samples, 2);
    EXPECT_EQ(stereo.frames(), 3u);
    EXPECT_EQ(stereo.channels(), 2);
    AudioClip odd("o", std::span(samples).first(5), 2); // a half frame is dropped
    EXPECT_EQ(odd.frames(), 2u);
    EXPECT_NEAR(ToneClip(100, 0.5f)->length(), 0.5f, 1e-4f);
    EXPECT_TRUE(AudioClip().empty());
}

TEST(AudioClip, RecipeRunsOnceWhenFirstReadWhoeverAsks) {
    std::atomic<int> runs{0};
    const std::vector<float> samples = {0.25f, -0.5f, 1.f, 0.f, 0.75f, -1.f};
    AudioClip lazy("lazy", 2, [&] {
        ++runs;
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // others arrive while it works
        return samples;
    });
    EXPECT_FALSE(lazy.ready());
    EXPECT_FALSE(lazy.empty()); // asking whether it has sound does not make it
    EXPECT_EQ(lazy.channels(), 2);
    EXPECT_EQ(runs, 0);
    std::vector<std::thread> readers;
    std::vector<size_t> seen(4);
    // Each thread writes its own element and is joined before the results are read, so the vector
    // needs no lock. The index is captured by value because the loop goes on changing it.
    for (size_t i = 0; i < seen.size(); ++i) readers.emplace_back([&, i] { seen[i] = lazy.pcm().size(); });
    for (std::thread& t : readers) t.join();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(lazy.ready());
    // Built from the same samples without a recipe, this clip shows that making one late changes
    // nothing in the conversion.
    const AudioClip eager("eager", samples, 2);
    EXPECT_EQ(lazy.pcm(), eager.pcm());
    for (size_t n : seen) EXPECT_EQ(n, eager.pcm().size());
    EXPECT_EQ(lazy.frames(), 3u);

    // Before the recipe has run, nobody can know that it yields nothing, so the clip reports
    // itself as not empty until Make has been called.
    AudioClip silent("silent", 1, [] { return std::vector<float>{}; });
    EXPECT_FALSE(silent.empty());
    silent.Make();
    EXPECT_TRUE(silent.empty()); // once made, it is what the recipe gave
    EXPECT_EQ(silent.Chunk(2), nullptr);
}

TEST_F(AudioFixture, ChunkNeedsTheMixerAndMatchesItsLayout) {
    EXPECT_EQ(beep->Chunk(2), nullptr); // closed
    ASSERT_TRUE(Audio::Open(true));
    ASSERT_EQ(Audio::outputChannels(), 2);
    Mix_Chunk* c = beep->Chunk(2);
    ASSERT_NE(c, nullptr);
    // The chunk's length is in bytes: each mono frame becomes two 16-bit values, so 1000 frames
    // would take 4000 bytes. The stereo clip below already holds both sides in pcm().size() and
    // needs no doubling.
    EXPECT_EQ(c->alen, beep->frames() * 2 * sizeof(int16_t)); // mono spread to both sides
    auto st = ToneClip(500, 0.1f, 2);
    ASSERT_NE(st->Chunk(2), nullptr);
    EXPECT_EQ(st->Chunk(2)->alen, st->pcm().size() * sizeof(int16_t));
    EXPECT_EQ(AudioClip().Chunk(2), nullptr);
}

// --- device -------------------------------------------------------------------------------------

TEST_F(AudioFixture, HeadlessUsesTheDummyDriverSilently) {
    const fs::path dir = UniqueTempDir();
    ScopedEnv driver("SDL_AUDIODRIVER", "disk"); // would write this file if it were obeyed
    ScopedEnv file("SDL_DISKAUDIOFILE", (dir / "out.raw").string());
    int lines = 0;
    SetLogSink([&](LogLevel, std::string_view) { ++lines; });
    // Passing true must win over the driver named in the environment, and without a log line,
    // since silence was asked for here.
    ASSERT_TRUE(Audio::Open(true));
    EXPECT_EQ(Audio::driver(), "dummy");
    EXPECT_TRUE(Audio::isSilent());
    EXPECT_EQ(lines, 0);
    Audio::Close();
    EXPECT_FALSE(fs::exists(dir / "out.raw"));
    fs::remove_all(dir);
}

TEST_F(AudioFixture, NoDeviceFallsBackWithOneLogLineAndPlaysSafely) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    std::vector<std::string> lines;
    SetLogSink([&](LogLevel, std::string_view m) { lines.emplace_back(m); });
    // With false the environment's driver is tried. When it cannot be opened, Open still succeeds
    // on the dummy driver, and the single log line is the only notice of the change.
    ASSERT_TRUE(Audio::Open(false));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("audio"), std::string::npos);
    EXPECT_EQ(Audio::driver(), "dummy");
    AudioSource* s = Source(beep.get());
    s->Play();
    s->PlayOneShot(beep.get());
    EXPECT_EQ(s->playCount(), 2);
    EXPECT_EQ(lines.size(), 1u); // playing says nothing more
}

TEST_F(AudioFixture, OpenAndCloseAreIdempotentAndReopen) {
    ASSERT_TRUE(Audio::Open(true));
    EXPECT_TRUE(Audio::Open(true));
    Audio::Close();
    Audio::Close();
    EXPECT_FALSE(Audio::isOpen());
    EXPECT_EQ(Audio::driver(), "");
    ASSERT_TRUE(Audio::Open(true));
    // A play that works shows that the reopened mixer is usable, beyond merely reporting itself
    // open.
    EXPECT_TRUE(Audio::IsPlaying(Audio::PlayEffect(*longTone, false, 1)));
}

TEST_F(AudioFixture, ClosedMixerMakesEveryPlayANoOp) {
    AudioSource* s = Source(beep.get());
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->playCount(), 1); // the request still counts: headless tests read it
    EXPECT_EQ(s->lastPlayed(), beep.get());
    EXPECT_FALSE(Audio::PlayEffect(*beep, false, 1));
    // Zero is the music call's answer for "not started"; the effect call returns a handle that
    // tests false.
    EXPECT_EQ(Audio::PlayMusic(*beep), 0u);
    EXPECT_EQ(Audio::playingEffects(), 0);
    s->Stop();
}

TEST_F(AudioFixture, ClosedMixerCountsARecipeClipWithoutMakingIt) {
    auto recipe = [] {
        synth::Osc o;
        return synth::Tone(o, 2.f);
    };
    // The test's own clips go at the end of its body, before TearDown closes the mixer, so a clip
    // must cope with being destroyed while its effect is still on a channel.
    AudioClip lazy("lazy", 1, recipe);
    AudioSource* s = Source(&lazy);
    s->Play();
    s->PlayOneShot(&lazy);
    EXPECT_EQ(s->playCount(), 2);
    EXPECT_EQ(s->lastPlayed(), &lazy);
    EXPECT_FALSE(lazy.ready()); // nobody would hear it
    ASSERT_TRUE(Audio::Open(true));
    s->Play(); // now it is needed: made on the spot
    EXPECT_TRUE(lazy.ready());
    EXPECT_TRUE(s->isPlaying());
    AudioClip tune("tune", 1, recipe);
    EXPECT_NE(Audio::PlayMusic(tune), 0u);
    EXPECT_TRUE(tune.ready());
    EXPECT_EQ(Audio::currentMusic(), &tune);
    Audio::StopMusic();
}

// Failures recorded in a child process do not reach the parent, so each step is folded into `ok`
// and reported as the exit code. After CloseWithoutWaiting the mixer counts as closed although the
// device is left open, plays are refused, and Open fails from then on. The sleep lets the device
// run on after both clips are gone.
TEST(AudioExit, ClosingWithoutWaitingSilencesAndKeepsTheDeviceForTheEnd) {
    // In a child process: the device stays open until that process ends.
    EXPECT_EXIT(
        {
            bool ok = Audio::Open(true);
            auto tone = ToneClip(440, 5.f);
            auto tune = ToneClip(330, 5.f);
            ok = ok && Audio::IsPlaying(Audio::PlayEffect(*tone, true, 1)) && Audio::PlayMusic(*tune) != 0;
            Audio::CloseWithoutWaiting();
            ok = ok && !Audio::isOpen() && Audio::deviceLeftOpen() && Audio::playingEffects() == 0 &&
                 Audio::currentMusic() == nullptr && !Audio::PlayEffect(*tone, false, 1) &&
                 Audio::PlayMusic(*tune) == 0 && !Audio::Open(true);
            tone.reset(); // clips may still go after it
            tune.reset();
            Sleep(50);
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// --- sources --------------------------------------------------------------------------------------

TEST_F(AudioFixture, SourcePlaysStopsAndRestarts) {
    ASSERT_TRUE(Audio::Open(true));
    AudioSource* s = Source(longTone.get());
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(Audio::playingEffects(), 1);
    s->Play(); // restarts on a channel of its own, never two copies
    EXPECT_EQ(Audio::playingEffects(), 1);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Audio::playingEffects(), 0);
    // Both calls to Play count, the restart included; Stop leaves the count alone.
    EXPECT_EQ(s->playCount(), 2);
}

TEST_F(AudioFixture, DisabledOrHiddenSourcesStayQuiet) {
    ASSERT_TRUE(Audio::Open(true));
    AudioSource* s = Source(longTone.get());
    s->SetEnabled(false);
    s->Play();
    s->PlayOneShot(beep.get());
    EXPECT_FALSE(s->isPlaying());
    // A disabled source drops the request before it is counted, unlike a closed mixer, which plays
    // nothing but still counts it.
    EXPECT_EQ(s->playCount(), 0);

    s->SetEnabled(true);
    s->Play();
    ASSERT_TRUE(s->isPlaying());
    s->SetEnabled(false); // disabling a playing source stops it
    EXPECT_FALSE(s->isPlaying());

    s->SetEnabled(true);
    s->Play();
    s->gameObject()->SetActive(false); // so does hiding its object
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioFixture, EffectsSwitchSilencesEffectsButNotMusic) {
    ASSERT_TRUE(Audio::Open(true));
    AudioSource* fx = Source(longTone.get());
    AudioSource* bg = Source(longTone.get(), true, AudioBus::Music);
    fx->Play();
    bg->Play();
    Audio::SetEffectsEnabled(false);
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_TRUE(bg->isPlaying());
    fx->Play();
    EXPECT_FALSE(fx->isPlaying());
    // The count stays at 1 from before the switch was turned: a play refused by the switch is not
    // counted.
    EXPECT_EQ(fx->playCount(), 1);
    Audio::SetEffectsEnabled(true);
    fx->Play();
    EXPECT_TRUE(fx->isPlaying());
}

TEST_F(AudioFixture, LoopsKeepPlayingAndOneShotsEnd) {
    ASSERT_TRUE(Audio::Open(true));
    AudioSource* looped = Source(beep.get(), true);
    AudioSource* once = Source(beep.get());
    looped->Play();
    once->Play();
    // The dummy driver takes samples at about playing speed, so waiting in real time is what lets
    // the short clip run out.
    Sleep(400); // eight times the clip's length
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_FALSE(once->isPlaying());
}

TEST_F(AudioFixture, OneShotLeavesTheSourceClipAlone) {
    ASSERT_TRUE(Audio::Open(true));
    AudioSource* s = Source(longTone.get(), true);
    s->Play();
    // The same clip is used on purpose: Stop has to tell the source's own play from the one-shot
    // by something other than the clip.
    s->PlayOneShot(longTone.get(), 0.5f);
    EXPECT_EQ(Audio::playingEffects(), 2);
    EXPECT_EQ(s->clip, longTone.get());
    s->Stop(); // stops its clip; the one-shot finishes on its own
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Audio::playingEffects(), 1);
}

TEST_F(AudioFixture, BusyChannelsGiveWayToTheNewestSound) {
    AudioOptions few;
    // The sounds loop, so none frees its channel by ending, and the fifth play on four channels
    // has to take one over.
    few.mixChannels = 4;
    ASSERT_TRUE(Audio::Open(true, few));
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 5; ++i) {
        sources.push_back(Source(longTone.get(), true));
        sources.back()->Play();
    }
    EXPECT_FALSE(sources[0]->isPlaying()); // the oldest was taken over
    for (int i = 1; i < 5; ++i) EXPECT_TRUE(sources[static_cast<size_t>(i)]->isPlaying()) << i;
    // The source has to notice that the channel is no longer its own, or this Stop would cut off
    // the fifth source.
    sources[0]->Stop(); // its old channel now belongs to another source
    EXPECT_TRUE(sources[4]->isPlaying());
}

TEST_F(AudioFixture, MusicIsOneStreamThatSourcesTakeOver) {
    ASSERT_TRUE(Audio::Open(true));
    auto tuneB = ToneClip(330, 5.f);
    AudioSource* a = Source(longTone.get(), true, AudioBus::Music);
    AudioSource* b = Source(tuneB.get(), true, AudioBus::Music);
    a->Play();
    EXPECT_EQ(Audio::currentMusic(), longTone.get());
    b->Play();
    EXPECT_EQ(Audio::currentMusic(), tuneB.get());
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    a->Stop(); // not its tune any more
    EXPECT_TRUE(b->isPlaying());
    EXPECT_EQ(Audio::playingEffects(), 0); // music takes no effect channel

    Audio::SetMusicEnabled(false); // muted, but the tune keeps its place
    EXPECT_TRUE(b->isPlaying());
    // The source still holds the stream while muted, so its Stop takes effect. The stream reports
    // itself stopped at once, even though the sound fades out, as the last mixing test shows.
    b->Stop();
    EXPECT_FALSE(Audio::musicPlaying());
}

TEST_F(AudioFixture, DestroyedClipLeavesTheMusicStream) {
    ASSERT_TRUE(Audio::Open(true));
    auto tune = ToneClip(330, 5.f);
    ASSERT_NE(Audio::PlayMusic(*tune), 0u);
    ASSERT_EQ(Audio::currentMusic(), tune.get());
    // Destroying the clip must take it off the stream, because mixing goes on in the background
    // and would otherwise read freed samples.
    tune.reset();
    EXPECT_EQ(Audio::currentMusic(), nullptr);
    Sleep(60); // the stream keeps running without it
}

// --- real mixing on the disk driver ---------------------------------------------------------------

// Opens the mixer on SDL's disk driver, runs `play`, lets it mix for `ms`, closes and returns the
// written output (16-bit stereo).
class AudioMixer : public AudioFixture {
  protected:
    template <class F>
    std::vector<int16_t> Capture(int ms, F&& play) {
        const fs::path dir = UniqueTempDir();
        const fs::path file = dir / "mix.raw";
        std::vector<int16_t> out;
        {
            ScopedEnv driver("SDL_AUDIODRIVER", "disk");
            ScopedEnv path("SDL_DISKAUDIOFILE", file.string());
            EXPECT_TRUE(Audio::Open(false));
            EXPECT_EQ(Audio::driver(), "disk");
            play();
            Sleep(ms);
            Audio::Close();
        }
        std::ifstream in(file, std::ios::binary);
        in.seekg(0, std::ios::end);
        out.resize(static_cast<size_t>(in.tellg()) / sizeof(int16_t));
        in.seekg(0);
        in.read(reinterpret_cast<char*>(out.data()),
                static_cast<std::streamsize>(out.size() * sizeof(int16_t)));
        fs::remove_all(dir);
        return out;
    }
    static int PeakOf(const std::vector<int16_t>& pcm) {
        int p = 0;
        for (int16_t s : pcm) p = std::max(p, std::abs(static_cast<int>(s)));
        return p;
    }
    // Counts single values, not frames, so a stereo caller halves the result. The threshold of
    // 1000 is about 3% of full scale; a half-scale tone is above it except close to its zero
    // crossings.
    static size_t Loud(const std::vector<int16_t>& pcm) {
        size_t n = 0;
        for (int16_t s : pcm) n += std::abs(static_cast<int>(s)) > 1000;
        return n;
    }
};

TEST_F(AudioMixer, PlayedEffectReachesTheOutput) {
    const auto pcm = Capture(250, [&] { Source(longTone.get())->Play(); });
    ASSERT_GT(pcm.size(), 4000u);
    // The tone is at half scale: the output carries it at that level, neither lost nor clipped.
    EXPECT_NEAR(PeakOf(pcm), 16384, 800);
}

TEST_F(AudioMixer, EffectsSwitchedOffMixNothing) {
    // Covers three ways to start an effect: a source's clip, a one-shot and a direct call. Each
    // has to obey the switch.
    const auto pcm = Capture(250, [&] {
        Audio::SetEffectsEnabled(false);
        Source(longTone.get())->Play();
        Source(beep.get())->PlayOneShot(beep.get());
        Audio::PlayEffect(*longTone, false, 1);
    });
    // Silence proves something only if output was written: 4000 values are 2000 frames, about 45
    // ms at 44100 Hz.
    ASSERT_GT(pcm.size(), 4000u); // the mixer ran
    EXPECT_EQ(PeakOf(pcm), 0);
}

TEST_F(AudioMixer, VolumeScalesTheMix) {
    const auto pcm = Capture(250, [&] {
        AudioSource* s = Source(longTone.get());
        s->volume = 0.25f;
        s->Play();
    });
    EXPECT_NEAR(PeakOf(pcm), 16384 / 4, 400);
}

TEST_F(AudioMixer, MusicLoopsPastTheEndOfItsClip) {
    // The 0.15 s threshold below equals three full passes of the 50 ms clip. The peak limit after
    // it rules out copies overlapping at the seam, whose levels would add up.
    const auto pcm = Capture(400, [&] { Source(beep.get(), true, AudioBus::Music)->Play(); });
    // 50 ms of tone, yet far more than 50 ms of the output is loud: it went round again.
    EXPECT_GT(Loud(pcm) / 2, synth::Frames(0.15f));
    EXPECT_LE(PeakOf(pcm), 16384 + 800);
}

TEST_F(AudioMixer, MutedMusicMixesNothing) {
    const auto pcm = Capture(250, [&] {
        Audio::SetMusicEnabled(false);
        Source(longTone.get(), true, AudioBus::Music)->Play();
    });
    ASSERT_GT(pcm.size(), 4000u);
    EXPECT_EQ(PeakOf(pcm), 0);
}

TEST_F(AudioMixer, StoppedMusicFadesInsteadOfClicking) {
    // The music sounds for 120 ms before Stop, and Capture then waits another 300 ms, which leaves
    // time for the fade to finish on record.
    std::vector<int16_t> pcm = Capture(300, [&] {
        AudioSource* bg = Source(longTone.get(), true, AudioBus::Music);
        bg->Play();
        Sleep(120);
        bg->Stop();
    });
    // The tone's own largest step is about 2*pi*440/44100 of its amplitude per sample; a cut
    // would jump by up to the full amplitude at once.
    int maxStep = 0;
    // Left and right alternate, so stepping by two compares neighbouring samples of the left side.
    // The tone's own step is about 0.063 * 16384, or 1027; the limit of 2048 lets that through but
    // not a cut near the peak.
    for (size_t i = 2; i < pcm.size(); i += 2) maxStep = std::max(maxStep, std::abs(pcm[i] - pcm[i - 2]));
    EXPECT_LT(maxStep, 16384 / 8);
    // Without this check, a recording with no sound in it would pass the step test.
    EXPECT_GT(PeakOf(pcm), 15000);
    EXPECT_EQ(pcm.back(), 0); // and it did stop
}

} // namespace
