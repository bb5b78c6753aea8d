#pragma once
// A small synthesis toolkit: every sound of the game is built from these at start-up, so they
// must be cheap (table oscillators, recursive resonators, biquads) and deterministic (each recipe
// seeds its own Rng; nothing here touches a global random source).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine::synth {

inline constexpr int kSampleRate = 44100;

using Buffer = std::vector<float>; // mono, kSampleRate

inline size_t Frames(float seconds) {
    return seconds <= 0 ? 0 : static_cast<size_t>(seconds * kSampleRate + 0.5f);
}
inline float Seconds(size_t frames) { return static_cast<float>(frames) / kSampleRate; }

float MidiToHz(float midi);
float DbToGain(float db);

// PCG32: small, fast and the same on every platform.
class Rng {
  public:
    explicit Rng(uint64_t seed);
    uint32_t Next();
    float Uniform(); // [0, 1)
    float Bipolar(); // [-1, 1)
    float Range(float a, float b) { return a + (b - a) * Uniform(); }

  private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

// FNV-1a: a stable seed from a clip's name.
uint64_t SeedFromName(std::string_view name);

// --- sources ------------------------------------------------------------------------------------

enum class Wave { Sine, Triangle, Square, Saw };

struct Osc {
    Wave wave = Wave::Sine;
    float hz = 440;      // pitch at the start
    float hzEnd = 0;     // pitch at the end (0: steady); the glide is exponential
    float glideTime = 0; // seconds the glide takes (0: the whole length)
    float vibratoHz = 0;
    float vibratoCents = 0;
    float pulseWidth = 0.5f; // square only
    float phase = 0;         // start phase, in cycles
};

// Band-limited (polyBLEP) where the wave has edges.
Buffer Tone(const Osc& osc, float seconds);

enum class NoiseColor { White, Pink, Brown };
Buffer Noise(float seconds, Rng& rng, NoiseColor color = NoiseColor::White);

// Karplus-Strong string. `t60` is the time the note takes to fall by 60 dB; `brightness` (0..1)
// colours the excitation from dull to bright.
Buffer Pluck(float seconds, float hz, Rng& rng, float t60 = 1.0f, float brightness = 0.7f);

// One damped sine of a struck body; a sum of them makes wood, metal, glass or bells.
struct Mode {
    float hz;
    float amp;
    float t60; // seconds to fall by 60 dB
};
Buffer Modes(float seconds, std::span<const Mode> modes);

// Sparse random clicks (sizzle, crackle, creak): `rate` per second, each a decaying noise grain.
Buffer Crackle(float seconds, Rng& rng, float rate, float grainSeconds = 0.002f);

// --- envelopes (in place) -----------------------------------------------------------------------

struct Point {
    float t;     // seconds
    float level; // linear gain
};
// Piecewise linear through the points; before the first and after the last the ends hold.
void Shape(Buffer& b, std::span<const Point> points);
void Shape(Buffer& b, std::initializer_list<Point> points);
void Adsr(Buffer& b, float attack, float decay, float sustain, float release);
// Linear attack, then exponential decay by 60 dB over t60 seconds.
void Percussive(Buffer& b, float attack, float t60);
// Linear ramps at both ends: the guard against clicks.
void Fade(Buffer& b, float inSeconds, float outSeconds);
void Gain(Buffer& b, float gain);
// Amplitude modulation: 1 - depth/2 + depth/2 * sin.
void Tremolo(Buffer& b, float hz, float depth);

// --- filters (in place) -------------------------------------------------------------------------

enum class Filter { Lowpass, Highpass, Bandpass, Peak };

class Biquad {
  public:
    Biquad() = default;
    Biquad(Filter type, float hz, float q, float gainDb = 0) { Set(type, hz, q, gainDb); }
    void Set(Filter type, float hz, float q, float gainDb = 0);
    float Process(float x) {
        float y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

  private:
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float z1_ = 0, z2_ = 0;
};

void Apply(Buffer& b, Filter type, float hz, float q = 0.707f, float gainDb = 0);
// A gentle (6 dB per octave) lowpass, cheaper than a biquad.
void OnePole(Buffer& b, float hz);
// Cutoff glides exponentially from hzFrom to hzTo over the buffer.
void Sweep(Buffer& b, Filter type, float hzFrom, float hzTo, float q = 0.707f);
// Soft saturation; `drive` 1 is gentle, 10 is harsh.
void Drive(Buffer& b, float drive);
// Feedback echo; the buffer grows by the tail it needs.
void Echo(Buffer& b, float delaySeconds, float feedback, float wet, int repeats = 4);

// --- mixing -------------------------------------------------------------------------------------

// Adds src into dst starting at `atSeconds`; dst grows to fit.
void Mix(Buffer& dst, const Buffer& src, float atSeconds, float gain = 1);
// Adds src into dst starting at frame `at`, wrapping past the end: the tails of a loop's last
// notes land on its start, so the loop joins without a seam.
void MixWrapped(Buffer& dst, const Buffer& src, size_t at, float gain = 1);
Buffer Concat(std::initializer_list<const Buffer*> parts);

struct Stereo {
    Buffer l, r;
    explicit Stereo(size_t frames = 0) : l(frames, 0.f), r(frames, 0.f) {}
    size_t frames() const { return l.size(); }
};
// Constant-power pan, -1 left .. +1 right.
void MixWrapped(Stereo& dst, const Buffer& src, size_t at, float gain, float pan);
std::vector<float> Interleave(const Stereo& s);

// Scales so that the loudest sample sits at `peakDb` dBFS; silence stays silence.
void Normalize(Buffer& b, float peakDb = -3.0f);
void Normalize(Stereo& s, float peakDb = -3.0f);

// --- note lists ---------------------------------------------------------------------------------

struct Note {
    float beat;  // start, in beats from the loop's start
    float beats; // length
    float midi;
};
// "C4:1 E4 G4:0.5 r:0.5 C4+E4+G4:2": pitch (letter, # or b, octave) or `r` for a rest, chords
// joined by '+', an optional length in beats that also becomes the default for what follows.
std::vector<Note> ParseNotes(std::string_view text, float startBeat = 0);

// --- analysis -----------------------------------------------------------------------------------

float Peak(std::span<const float> b);
float Rms(std::span<const float> b);
// Energy-weighted mean frequency over Hann-windowed frames (Hz).
float SpectralCentroid(std::span<const float> b);
// RMS of `segments` equal slices: the loudness shape over time.
std::vector<float> RmsEnvelope(std::span<const float> b, int segments);
// Strongest periodicity between minHz and maxHz by autocorrelation (Hz), 0 if none is clear.
float EstimatePitch(std::span<const float> b, float minHz, float maxHz);

} // namespace engine::synth
