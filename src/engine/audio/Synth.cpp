/*
 * Generates, shapes, mixes and measures float sample buffers at kSampleRate. The generators return
 * new mono buffers, envelopes and filters rework a buffer in place, and the mixing functions layer
 * buffers into longer mono or stereo ones, which Interleave flattens into one sample stream.
 * Random generators draw from the Rng passed in, so the order of calls on one Rng is part of the
 * result. Oscillator phases and filter memory start afresh in each processing call, so handling a
 * sound in two halves differs from handling it whole. The analysis functions only read their
 * input.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <complex>

namespace engine::synth {
namespace {

constexpr double kTau = 6.283185307179586;
constexpr int kTableBits = 12;
constexpr int kTableSize = 1 << kTableBits;

// std::sin per sample would cost more than the whole bank's budget allows.
const std::array<float, kTableSize + 1>& SineTable() {
    // Built by the first caller while any others wait, which matters because clip recipes may run
    // on different threads.
    static const auto table = [] {
        std::array<float, kTableSize + 1> t{};
        // The extra last entry closes the turn, so interpolating from index 4095 can read index
        // 4096 without wrapping.
        for (int i = 0; i <= kTableSize; ++i) t[i] = static_cast<float>(std::sin(kTau * i / kTableSize));
        return t;
    }();
    return table;
}

// phase in cycles, [0, 1)
inline float FastSin(const std::array<float, kTableSize + 1>& t, float phase) {
    float x = phase * kTableSize;
    int i = static_cast<int>(x);
    float f = x - static_cast<float>(i);
    // A tiny negative phase can round up to exactly 1 in Wrap01, giving index 4096. The mask turns
    // that into 0, so reading t[i + 1] stays inside the table.
    i &= kTableSize - 1;
    return t[i] + (t[i + 1] - t[i]) * f;
}

inline float Wrap01(float p) { return p - std::floor(p); }

// Correction that rounds off a jump of height 2 at phase 0, where t is the phase since the jump
// and dt the phase step per sample. It is -1 right at the jump, -0.25 half a step later, close to
// 1 just before the jump, and 0 more than one step away.
inline float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.f;
    }
    if (t > 1.f - dt) {
        t = (t - 1.f) / dt;
        return t * t + t + t + 1.f;
    }
    return 0.f;
}

// Decay factor per sample for a fall of 60 dB over t60 seconds.
inline float DecayPerSample(float t60) {
    // 60 dB is a factor of 1000, so the result raised to the number of samples in t60 is 0.001;
    // one second gives about 0.99984. A time of zero or less returns 0, which silences everything
    // after the first sample and avoids the division.
    if (t60 <= 0) return 0.f;
    return static_cast<float>(std::pow(10.0, -3.0 / (static_cast<double>(t60) * kSampleRate)));
}

// In-place forward transform without scaling. The length must be a power of two, since both the
// reordering and the doubling passes rely on halving it evenly.
void Fft(std::vector<std::complex<float>>& a) {
    const size_t n = a.size();
    // j counts in bit-reversed order by adding one at the top bit and carrying downwards: for n =
    // 8 it runs 4, 2, 6, 1 and so on. Swapping only when i < j exchanges each pair once instead of
    // undoing it later.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const double ang = -kTau / static_cast<double>(len);
        const std::complex<float> wl(static_cast<float>(std::cos(ang)), static_cast<float>(std::sin(ang)));
        for (size_t i = 0; i < n; i += len) {
            std::complex<float> w(1.f, 0.f);
            for (size_t k = 0; k < len / 2; ++k) {
                auto u = a[i + k];
                auto v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= wl;
            }
        }
    }
}

} // namespace

float MidiToHz(float midi) { return 440.f * std::exp2((midi - 69.f) / 12.f); }
float DbToGain(float db) { return std::pow(10.f, db / 20.f); }

// The increment must be odd for the state to pass through all 2^64 values, hence the | 1. The seed
// sets both the increment and the starting state, and the two Next calls stir it in before the
// first number is handed out.
Rng::Rng(uint64_t seed) : inc_((seed << 1u) | 1u) {
    Next();
    state_ += seed ^ 0x853c49e6748fea9bULL;
    Next();
}

uint32_t Rng::Next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    // Rotates right by rot. The mask matters when rot is 0: the left shift would otherwise be by
    // 32, which is undefined for a 32-bit value.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

// Keeps the top 24 bits, which a float holds exactly, so the largest result is 16777215/16777216
// and 1 is not reached. Crackle depends on that when it takes log(1 - u).
float Rng::Uniform() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
float Rng::Bipolar() { return Uniform() * 2.f - 1.f; }

// The product is meant to wrap at 64 bits. Going through unsigned char keeps bytes above 127 from
// being sign-extended, which would make the seed depend on the platform's char type.
uint64_t SeedFromName(std::string_view name) {
    uint64_t h = 1469598103934665603ULL;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return h;
}

// --- sources ------------------------------------------------------------------------------------

namespace {

// One loop per wave so the per-sample work has no branch on the wave.
template <Wave W>
void RunOsc(Buffer& out, const Osc& osc, size_t glideFrames, float ratio) {
    const auto& table = SineTable();
    const float inv = 1.f / kSampleRate;
    const float vibDepth = osc.vibratoCents * 0.000577623f; // ln(2)/1200: cents to a frequency factor
    const float vibStep = osc.vibratoHz * inv;
    const float pw = std::clamp(osc.pulseWidth, 0.05f, 0.95f);
    float hz = osc.hz;
    float phase = Wrap01(osc.phase);
    float vibPhase = 0;
    constexpr size_t kVibBlock = 16; // vibrato is slow: its factor is refreshed once per block
    float vib = 1.f;
    for (size_t i = 0; i < out.size(); ++i) {
        if (vibDepth != 0 && i % kVibBlock == 0) {
            vib = 1.f + vibDepth * FastSin(table, vibPhase);
            vibPhase += vibStep * kVibBlock;
            vibPhase -= std::floor(vibPhase);
        }
        // Half a cycle per sample is the highest pitch the rate can carry. The limit also lets one
        // subtraction wrap the phase below, and keeps the two zones of PolyBlep from overlapping.
        const float dt = std::min(hz * vib * inv, 0.5f);
        float v;
        if constexpr (W == Wave::Sine) {
            v = FastSin(table, phase);
        } else if constexpr (W == Wave::Triangle) {
            // Rises from -1 at phase 0 to 1 at phase 0.5 and falls back. There is no jump, so no
            // correction is applied.
            v = 1.f - 4.f * std::fabs(phase - 0.5f);
        } else if constexpr (W == Wave::Square) {
            v = phase < pw ? 1.f : -1.f;
            v += PolyBlep(phase, dt);
            // Phase measured from the falling edge at pw: with pw 0.25 and phase 0.3 it is 1.05,
            // wrapped to 0.05. That edge goes down, so its correction is subtracted, while the
            // rising edge at phase 0 has its own added.
            float shifted = phase + 1.f - pw;
            if (shifted >= 1.f) shifted -= 1.f;
            v -= PolyBlep(shifted, dt);
        } else {
            // The ramp drops from 1 to -1 where the phase wraps, so this correction is subtracted
            // as well.
            v = 2.f * phase - 1.f - PolyBlep(phase, dt);
        }
        out[i] = v;
        phase += dt;
        if (phase >= 1.f) phase -= 1.f;
        if (i < glideFrames) hz *= ratio;
    }
}

} // namespace

Buffer Tone(const Osc& osc, float seconds) {
    Buffer out(Frames(seconds));
    size_t glideFrames = 0;
    float ratio = 1.f;
    if (osc.hzEnd > 0 && osc.hz > 0) {
        // At least one frame, because the ratio below divides by it. A glide longer than the
        // buffer is simply cut off before it reaches hzEnd.
        glideFrames = std::max<size_t>(1, osc.glideTime > 0 ? Frames(osc.glideTime) : out.size());
        // The factor that, applied once per frame, covers the whole interval in glideFrames steps:
        // 440 to 880 Hz over 44100 frames is 2^(1/44100), about 1.0000157. RunOsc then holds the
        // pitch it has reached.
        ratio = static_cast<float>(std::exp(std::log(osc.hzEnd / osc.hz) / static_cast<double>(glideFrames)));
    }
    switch (osc.wave) {
    case Wave::Sine:
        RunOsc<Wave::Sine>(out, osc, glideFrames, ratio);
        break;
    case Wave::Triangle:
        RunOsc<Wave::Triangle>(out, osc, glideFrames, ratio);
        break;
    case Wave::Square:
        RunOsc<Wave::Square>(out, osc, glideFrames, ratio);
        break;
    case Wave::Saw:
        RunOsc<Wave::Saw>(out, osc, glideFrames, ratio);
        break;
    }
    return out;
}

Buffer Noise(float seconds, Rng& rng, NoiseColor color) {
    Buffer out(Frames(seconds));
    float b0 = 0, b1 = 0, b2 = 0, brown = 0;
    for (float& s : out) {
        // One draw per sample whatever the colour, so changing the colour does not shift what
        // later users of the same Rng receive.
        const float w = rng.Bipolar();
        switch (color) {
        case NoiseColor::White:
            s = w;
            break;
        case NoiseColor::Pink:
            // Kellet's economy filter: within a dB of 1/f over the audible band.
            b0 = 0.99765f * b0 + w * 0.0990460f;
            b1 = 0.96300f * b1 + w * 0.2965164f;
            b2 = 0.57000f * b2 + w * 1.0526913f;
            s = (b0 + b1 + b2 + w * 0.1848f) * 0.25f;
            break;
        case NoiseColor::Brown:
            // Dividing by 1.02 makes the running sum leak towards zero, so it cannot wander past 1
            // in size. The factor below lifts its low level, and may therefore push a rare sample
            // beyond full scale.
            brown = (brown + 0.02f * w) / 1.02f;
            s = brown * 3.5f;
            break;
        }
    }
    return out;
}

Buffer Pluck(float seconds, float hz, Rng& rng, float t60, float brightness) {
    Buffer y(Frames(seconds));
    if (y.empty() || hz <= 0) return y;
    const float period = static_cast<float>(kSampleRate) / hz;
    // The two extra samples keep the loop's first read at a positive position. With a period of
    // 100.2 the excitation is 102 long, x starts at 1.8 and the lower read is at 1.3.
    const auto excite = std::min(y.size(), static_cast<size_t>(period) + 2);
    // Excitation: noise through a one-pole lowpass, then made zero-mean so the string has no DC.
    const float a = std::clamp(brightness, 0.02f, 1.f);
    float lp = 0, mean = 0;
    for (size_t i = 0; i < excite; ++i) {
        lp += a * (rng.Bipolar() - lp);
        y[i] = lp;
        mean += lp;
    }
    mean /= static_cast<float>(excite);
    for (size_t i = 0; i < excite; ++i) y[i] -= mean;
    // Loss per trip round the string, not per sample: after t60 * hz periods the product is 0.001.
    // At 440 Hz and one second this is about 0.984.
    const float g = static_cast<float>(std::pow(10.0, -3.0 / (static_cast<double>(t60) * hz)));
    auto at = [&](float x) {
        const auto i = static_cast<size_t>(x);
        const float f = x - static_cast<float>(i);
        return y[i] + (y[i + 1] - y[i]) * f;
    };
    // Each new sample averages two points half a sample either side of one period back. The
    // average wears down high harmonics faster than low ones, and interpolating allows periods
    // that are not whole numbers of samples.
    for (size_t n = excite; n < y.size(); ++n) {
        const float x = static_cast<float>(n) - period;
        y[n] = g * 0.5f * (at(x + 0.5f) + at(x - 0.5f));
    }
    return y;
}

Buffer Modes(float seconds, std::span<const Mode> modes) {
    Buffer out(Frames(seconds), 0.f);
    // Each mode is a phasor z turning by c = r e^{iw} per sample. Four samples at a time: their
    // values are Im(z c^k), k = 0..3, independent of each other (so they vectorise), and z then
    // steps by c^4. Written out rather than with std::complex, whose product checks for NaNs.
    constexpr size_t kStep = 4;
    for (const Mode& m : modes) {
        // A mode at or above half the sample rate would fold back as a wrong, lower pitch, so it
        // is left out.
        if (m.hz <= 0 || m.hz >= kSampleRate * 0.5f || m.amp == 0) continue;
        const double w = kTau * m.hz / kSampleRate;
        const double r = DecayPerSample(m.t60);
        float pr[kStep], pi[kStep]; // c^k
        for (size_t k = 0; k < kStep; ++k) {
            const double rk = std::pow(r, static_cast<double>(k));
            pr[k] = static_cast<float>(rk * std::cos(w * static_cast<double>(k)));
            pi[k] = static_cast<float>(rk * std::sin(w * static_cast<double>(k)));
        }
        const double r4 = std::pow(r, 4.0);
        const double c4r = r4 * std::cos(4 * w), c4i = r4 * std::sin(4 * w);
        // Past 100 dB down the mode is silent.
        const size_t audible = std::min(out.size(), Frames(m.t60 * 100.f / 60.f));
        // With zi at 0 each mode begins at a zero crossing, so the sound starts without a click. z
        // is kept in double because it is multiplied over and over and its rounding errors would
        // build up.
        double zr = m.amp, zi = 0;
        size_t n = 0;
        for (; n + kStep <= audible; n += kStep) {
            const float fr = static_cast<float>(zr), fi = static_cast<float>(zi);
            float* o = out.data() + n;
            for (size_t k = 0; k < kStep; ++k) o[k] += fr * pi[k] + fi * pr[k];
            const double nr = zr * c4r - zi * c4i;
            zi = zr * c4i + zi * c4r;
            zr = nr;
        }
        // Up to three samples are left over. z already stands at frame n, so k restarts at 0 and
        // stays within the c^k tables.
        for (size_t k = 0; n < audible; ++n, ++k)
            out[n] += static_cast<float>(zr) * pi[k] + static_cast<float>(zi) * pr[k];
    }
    return out;
}

Buffer Crackle(float seconds, Rng& rng, float rate, float grainSeconds) {
    Buffer out(Frames(seconds), 0.f);
    if (rate <= 0 || out.empty()) return out;
    // A grain runs for four times grainSeconds and falls 60 dB in that time, so grainSeconds
    // itself marks a fall of 15 dB. The default of 0.002 gives 353 frames.
    const size_t grain = std::max<size_t>(1, Frames(grainSeconds * 4));
    const float decay = DecayPerSample(grainSeconds * 4);
    // Gaps between grains are exponentially distributed with a mean of 1/rate, as for independent
    // random events: at rate 10, a draw of 0.5 gives 0.069 s. Grains may overlap, and they add up.
    double t = -std::log(1.0 - rng.Uniform()) / rate;
    for (;;) {
        const auto start = static_cast<size_t>(t * kSampleRate);
        if (start >= out.size()) break;
        float amp = rng.Range(0.2f, 1.f);
        // Squaring spreads the level over 0.04 to 1 and favours quiet grains, with a loud one now
        // and then.
        amp *= amp;
        float env = amp;
        for (size_t i = start; i < std::min(out.size(), start + grain); ++i) {
            out[i] += env * rng.Bipolar();
            env *= decay;
        }
        t += -std::log(1.0 - rng.Uniform()) / rate;
    }
    return out;
}

// --- envelopes ----------------------------------------------------------------------------------

void Shape(Buffer& b, std::span<const Point> points) {
    // The points must be in order of time. With no points the buffer is left as it is.
    if (points.empty() || b.empty()) return;
    const size_t n = b.size();
    size_t i = 0;
    // Before the first point its level holds, then each segment is a linear ramp.
    for (const size_t first = std::min(n, Frames(points.front().t)); i < first; ++i)
        b[i] *= points.front().level;
    for (size_t k = 0; k + 1 < points.size() && i < n; ++k) {
        const Point& p = points[k];
        const Point& q = points[k + 1];
        const size_t to = std::min(n, Frames(q.t));
        // Two points at the same time cover no frames and are passed over, which makes a step: the
        // next segment starts from the later point's level.
        if (to <= i) continue;
        const float span = (q.t - p.t) * kSampleRate;
        const float slope = span > 0 ? (q.level - p.level) / span : 0.f;
        // Writing the line from frame 0 lets the loop use i directly. From level 0 at 1 s to 1 at
        // 2 s the base is -1 and the slope 1/44100, so frame 66150 gets 0.5.
        const float base = p.level - slope * p.t * kSampleRate; // level at frame 0 on this line
        for (; i < to; ++i) b[i] *= base + slope * static_cast<float>(i);
    }
    for (; i < n; ++i) b[i] *= points.back().level;
}

void Shape(Buffer& b, std::initializer_list<Point> points) {
    Shape(b, std::span<const Point>(points.begin(), points.size()));
}

// The release ends at the end of the buffer rather than extending it, and attack and decay are cut
// short where it begins. With attack 0.1, release 0.1 and a 0.15 s buffer, the release starts at
// 0.05 s from level 0.5.
void Adsr(Buffer& b, float attack, float decay, float sustain, float release) {
    const float len = Seconds(b.size());
    const float relStart = std::max(0.f, len - release);
    const float atkEnd = std::min(attack, relStart);
    const float decEnd = std::min(attack + decay, relStart);
    // The level where the release starts, so a short note releases from where it got to.
    auto levelAt = [&](float t) {
        if (t < attack) return attack > 0 ? t / attack : 1.f;
        // With a decay of 0 this branch cannot be entered after the attack test, so the division
        // never sees zero.
        if (t < attack + decay) return 1.f + (sustain - 1.f) * (t - attack) / decay;
        return sustain;
    };
    const float relLevel = levelAt(relStart);
    Shape(b, {{0, attack > 0 ? 0.f : 1.f},
              {atkEnd, levelAt(atkEnd)},
              {decEnd, levelAt(decEnd)},
              {relStart, relLevel},
              {len, 0.f}});
}

void Percussive(Buffer& b, float attack, float t60) {
    const size_t atk = Frames(attack);
    const float k = DecayPerSample(t60);
    float env = 1;
    for (size_t i = 0; i < b.size(); ++i) {
        // The decay starts counting only after the attack, so t60 is measured from the peak. With
        // no attack the first sample is already at full level and the division is not reached.
        if (i < atk) {
            b[i] *= static_cast<float>(i) / static_cast<float>(atk);
        } else {
            b[i] *= env;
            env *= k;
        }
    }
}

void Fade(Buffer& b, float inSeconds, float outSeconds) {
    const size_t fi = std::min(b.size(), Frames(inSeconds));
    const size_t fo = std::min(b.size(), Frames(outSeconds));
    // The outermost sample at each end becomes 0; a ramp of 4 frames gives 0, 0.25, 0.5, 0.75.
    // Where the two ramps overlap in a short buffer, both gains apply.
    for (size_t i = 0; i < fi; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(fi);
    for (size_t i = 0; i < fo; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fo);
}

void Gain(Buffer& b, float gain) {
    for (float& s : b) s *= gain;
}

void Tremolo(Buffer& b, float hz, float depth) {
    const auto& table = SineTable();
    float phase = 0;
    const float step = hz / kSampleRate;
    for (float& s : b) {
        // The gain swings between 1 - depth and 1, so a depth within 0..1 never raises the level.
        // A depth of 0.4 starts at 0.8 and moves between 0.6 and 1.
        s *= 1.f - depth * 0.5f + depth * 0.5f * FastSin(table, phase);
        phase = Wrap01(phase + step);
    }
}

// --- filters ------------------------------------------------------------------------------------

void Biquad::Set(Filter type, float hz, float q, float gainDb) {
    // Keeping the frequency above zero and below half the sample rate, and q positive, keeps alpha
    // positive, which the recursion needs to stay stable. The filter's memory is not reset here,
    // so Sweep can retune it in the middle of a sound.
    hz = std::clamp(hz, 10.f, kSampleRate * 0.45f);
    q = std::max(q, 0.05f);
    const double w0 = kTau * hz / kSampleRate;
    const double c = std::cos(w0);
    const double alpha = std::sin(w0) / (2.0 * q);
    double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    switch (type) {
    case Filter::Lowpass:
        b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
        a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
        break;
    case Filter::Highpass:
        b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
        a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
        break;
    case Filter::Bandpass:
        b0 = alpha, b1 = 0, b2 = -alpha;
        a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
        break;
    case Filter::Peak: {
        // gainDb is used by this type only. A is the square root of the linear gain, and the terms
        // above and below the line each contribute one A at hz: 6 dB gives A of about 1.41 and a
        // gain of about 2.
        const double A = std::pow(10.0, gainDb / 40.0);
        b0 = 1 + alpha * A, b1 = -2 * c, b2 = 1 - alpha * A;
        a0 = 1 + alpha / A, a1 = -2 * c, a2 = 1 - alpha / A;
        break;
    }
    }
    // Dividing through by a0 once spares Process a division for every sample.
    b0_ = static_cast<float>(b0 / a0);
    b1_ = static_cast<float>(b1 / a0);
    b2_ = static_cast<float>(b2 / a0);
    a1_ = static_cast<float>(a1 / a0);
    a2_ = static_cast<float>(a2 / a0);
}

void Apply(Buffer& b, Filter type, float hz, float q, float gainDb) {
    Biquad f(type, hz, q, gainDb);
    for (float& s : b) s = f.Process(s);
}

void OnePole(Buffer& b, float hz) {
    // Share of the distance to the input covered per sample: about 0.13 at 1000 Hz. A higher
    // cutoff brings it closer to 1, where the input passes nearly unchanged.
    const float a =
        1.f - static_cast<float>(std::exp(-kTau * std::clamp(hz, 10.f, kSampleRate * 0.45f) / kSampleRate));
    float y = 0;
    for (float& s : b) s = y += a * (s - y);
}

void Sweep(Buffer& b, Filter type, float hzFrom, float hzTo, float q) {
    constexpr size_t kBlock = 32;
    Biquad f(type, hzFrom, q);
    // Both frequencies must be above zero for this ratio to have a logarithm. The glide has equal
    // steps in pitch, so halfway from 200 to 3200 Hz it stands at 800.
    const double lr = std::log(static_cast<double>(hzTo) / hzFrom);
    const double n = static_cast<double>(std::max<size_t>(1, b.size()));
    for (size_t i = 0; i < b.size(); ++i) {
        // Set needs several costly functions, so the cutoff moves in steps of 32 frames rather
        // than at each sample.
        if (i % kBlock == 0)
            f.Set(type, static_cast<float>(hzFrom * std::exp(lr * static_cast<double>(i) / n)), q);
        b[i] = f.Process(b[i]);
    }
}

void Drive(Buffer& b, float drive) {
    auto sat = [](float x) {
        // The curve below follows tanh and reaches exactly 1 at 3 (3 * 36 / 108), so the clamp
        // joins it without a corner. Beyond 3 the formula would keep growing.
        x = std::clamp(x, -3.f, 3.f);
        return x * (27.f + x * x) / (27.f + 9.f * x * x);
    };
    // Scales the result so that an input of 1 comes out as 1, while quieter samples gain level.
    // Drive has to be above 0, as sat(0) would make this a division by zero.
    const float norm = 1.f / sat(drive);
    for (float& s : b) s = sat(s * drive) * norm;
}

void Echo(Buffer& b, float delaySeconds, float feedback, float wet, int repeats) {
    const size_t d = Frames(delaySeconds);
    if (d == 0 || repeats <= 0) return;
    const size_t dry = b.size();
    // Room for the last dry sample to be heard `repeats` more times. Earlier samples may echo more
    // often, since the feedback runs on to the end of the buffer.
    b.resize(dry + d * static_cast<size_t>(repeats), 0.f);
    Buffer tail(b.size(), 0.f);
    for (size_t n = d; n < b.size(); ++n) {
        // tail holds echoes only, so each pass loses another factor of feedback: at 0.5 the echoes
        // are 0.5, 0.25, 0.125. Since b is not changed until the last loop, wet is applied once
        // and does not compound.
        const float src = (n - d < dry ? b[n - d] : 0.f) + tail[n - d];
        tail[n] = feedback * src;
    }
    for (size_t n = 0; n < b.size(); ++n) b[n] += wet * tail[n];
}

// --- mixing -------------------------------------------------------------------------------------

void Mix(Buffer& dst, const Buffer& src, float atSeconds, float gain) {
    const size_t at = Frames(atSeconds);
    // dst only grows, with silence filling any gap before `at`. src must be a different buffer,
    // because the resize would change its length as well.
    if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.f);
    for (size_t i = 0; i < src.size(); ++i) dst[at + i] += gain * src[i];
}

void MixWrapped(Buffer& dst, const Buffer& src, size_t at, float gain) {
    if (dst.empty()) return;
    // Contiguous runs up to the loop's end, so the inner loop vectorises.
    size_t j = at % dst.size();
    for (size_t i = 0; i < src.size();) {
        // A source longer than the loop goes round more than once: 130 frames from frame 90 of a
        // 100-frame loop are added as runs of 10, 100 and 20.
        const size_t run = std::min(src.size() - i, dst.size() - j);
        float* d = dst.data() + j;
        const float* s = src.data() + i;
        for (size_t k = 0; k < run; ++k) d[k] += gain * s[k];
        i += run;
        j = 0;
    }
}

Buffer Concat(std::initializer_list<const Buffer*> parts) {
    Buffer out;
    for (const Buffer* p : parts) out.insert(out.end(), p->begin(), p->end());
    return out;
}

void MixWrapped(Stereo& dst, const Buffer& src, size_t at, float gain, float pan) {
    if (dst.l.empty()) return;
    // Maps pan to an angle from 0 to a quarter turn. Cosine and sine squared add up to 1, so the
    // power stays level: the centre gives each side about 0.707.
    const float angle = (std::clamp(pan, -1.f, 1.f) + 1.f) * 0.25f * static_cast<float>(kTau) * 0.5f;
    MixWrapped(dst.l, src, at, gain * std::cos(angle));
    MixWrapped(dst.r, src, at, gain * std::sin(angle));
}

std::vector<float> Interleave(const Stereo& s) {
    // The length comes from the left side, so the right must be at least as long.
    std::vector<float> out(s.frames() * 2);
    for (size_t i = 0; i < s.frames(); ++i) {
        out[2 * i] = s.l[i];
        out[2 * i + 1] = s.r[i];
    }
    return out;
}

void Normalize(Buffer& b, float peakDb) {
    const float p = Peak(b);
    // Near-silence is left alone, as dividing by such a peak would blow it up. Otherwise the gain
    // may raise or lower the level; -3 dB puts the peak at about 0.708.
    if (p > 1e-9f) Gain(b, DbToGain(peakDb) / p);
}

void Normalize(Stereo& s, float peakDb) {
    const float p = std::max(Peak(s.l), Peak(s.r));
    if (p <= 1e-9f) return;
    // One gain for both sides, taken from the louder, so the balance between left and right is
    // kept.
    const float g = DbToGain(peakDb) / p;
    Gain(s.l, g);
    Gain(s.r, g);
}

// --- note lists ---------------------------------------------------------------------------------

std::vector<Note> ParseNotes(std::string_view text, float startBeat) {
    std::vector<Note> out;
    float beat = startBeat;
    float len = 1;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i >= text.size()) break;
        size_t end = i;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        std::string_view tok = text.substr(i, end - i);
        i = end;
        std::string_view pitches = tok;
        if (auto colon = tok.find(':'); colon != std::string_view::npos) {
            pitches = tok.substr(0, colon);
            // The view is not null-terminated, so strtof gets a copy. Text that is not a number
            // gives a length of 0, and the following token then starts on the same beat.
            len = std::strtof(std::string(tok.substr(colon + 1)).c_str(), nullptr);
        }
        if (pitches != "r") {
            size_t p = 0;
            while (p < pitches.size()) {
                static constexpr int kSemis[] = {9, 11, 0, 2, 4, 5, 7}; // A..G
                const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(pitches[p])));
                // An unknown character drops the rest of the token, but notes already read from it
                // stay and the beat still advances.
                if (letter < 'A' || letter > 'G') break;
                int semi = kSemis[letter - 'A'];
                ++p;
                // After the letter a 'b' means flat, so "bb3" is B flat: 11 - 1 = 10 semitones
                // above C, and 12 * 4 + 10 = 58.
                if (p < pitches.size() && pitches[p] == '#')
                    semi++, ++p;
                else if (p < pitches.size() && pitches[p] == 'b')
                    semi--, ++p;
                int octave = 0;
                bool neg = false;
                if (p < pitches.size() && pitches[p] == '-') neg = true, ++p;
                while (p < pitches.size() && std::isdigit(static_cast<unsigned char>(pitches[p])))
                    octave = octave * 10 + (pitches[p++] - '0');
                if (neg) octave = -octave;
                // C4 comes out as 60 and A4 as 69, the note MidiToHz maps to 440 Hz. Notes of a
                // chord share the same beat and length.
                out.push_back({beat, len, static_cast<float>(12 * (octave + 1) + semi)});
                if (p < pitches.size() && pitches[p] == '+') ++p;
            }
        }
        // Advances once per token, not per note, so chords stay together and a rest only moves
        // time on.
        beat += len;
    }
    return out;
}

// --- analysis -----------------------------------------------------------------------------------

float Peak(std::span<const float> b) {
    // Eight running maxima side by side, so the loop vectorises.
    float lanes[8] = {};
    size_t i = 0;
    for (; i + 8 <= b.size(); i += 8)
        for (size_t k = 0; k < 8; ++k) {
            const float a = std::fabs(b[i + k]);
            lanes[k] = a > lanes[k] ? a : lanes[k];
        }
    float p = 0;
    for (float l : lanes) p = std::max(p, l);
    for (; i < b.size(); ++i) p = std::max(p, std::fabs(b[i]));
    return p;
}

float Rms(std::span<const float> b) {
    if (b.empty()) return 0;
    // Summed in double, since a float total would start to lose small squares over a long sound.
    double sum = 0;
    for (float s : b) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(b.size())));
}

float SpectralCentroid(std::span<const float> b) {
    constexpr size_t kN = 1024;
    std::vector<std::complex<float>> frame(kN);
    double weighted = 0, total = 0;
    // Frames overlap by half, so sound dimmed by one window's edge counts in the next. The max
    // gives empty input one silent frame, which ends in a result of 0.
    for (size_t start = 0; start < std::max<size_t>(b.size(), 1); start += kN / 2) {
        for (size_t i = 0; i < kN; ++i) {
            const float w = 0.5f - 0.5f * static_cast<float>(std::cos(kTau * static_cast<double>(i) / kN));
            frame[i] = {start + i < b.size() ? b[start + i] * w : 0.f, 0.f};
        }
        Fft(frame);
        // Bin 0 is the constant offset and the upper half mirrors the lower for real input, so
        // both are left out. Bin k stands for k * 44100 / 1024 Hz; bin 10 is about 431 Hz.
        for (size_t k = 1; k < kN / 2; ++k) {
            const double e = std::norm(frame[k]);
            weighted += e * static_cast<double>(k) * kSampleRate / kN;
            total += e;
        }
        if (start + kN >= b.size()) break;
    }
    return total > 0 ? static_cast<float>(weighted / total) : 0.f;
}

std::vector<float> RmsEnvelope(std::span<const float> b, int segments) {
    std::vector<float> out;
    if (segments <= 0) return out;
    const size_t n = b.size();
    for (int s = 0; s < segments; ++s) {
        // Computing both bounds from the total leaves no gap or leftover: 10 samples in 3 segments
        // split as 0-3, 3-6 and 6-10. With fewer samples than segments some slices are empty and
        // read 0.
        const size_t from = n * static_cast<size_t>(s) / static_cast<size_t>(segments);
        const size_t to = n * static_cast<size_t>(s + 1) / static_cast<size_t>(segments);
        out.push_back(Rms(b.subspan(from, to - from)));
    }
    return out;
}

float EstimatePitch(std::span<const float> b, float minHz, float maxHz) {
    if (b.empty()) return 0;
    const size_t peakAt = static_cast<size_t>(
        std::max_element(b.begin(), b.end(), [](float x, float y) { return std::fabs(x) < std::fabs(y); }) -
        b.begin());
    // A high pitch has a short period, so maxHz sets the shortest lag: 1000 Hz gives 44 samples
    // and 50 Hz gives 882.
    const auto minLag = static_cast<size_t>(kSampleRate / maxHz);
    const auto maxLag = static_cast<size_t>(kSampleRate / minHz);
    // From the loudest moment on, moved back if need be to leave room for the longest lag.
    const size_t window = std::min<size_t>(2048 + maxLag, b.size());
    const size_t from = std::min(peakAt, b.size() - window);
    if (window <= maxLag + 1) return 0;
    // Leaves room for b[from + i + lag] at the longest lag. The one lag beyond maxLag is there so
    // that maxLag also has a right-hand neighbour to compare with.
    const size_t n = window - maxLag - 1; // lags run to maxLag + 1
    std::vector<float> corr(maxLag + 2, 0.f);
    for (size_t lag = minLag; lag <= maxLag + 1; ++lag) {
        double xy = 0, xx = 0, yy = 0;
        for (size_t i = 0; i < n; ++i) {
            const double x = b[from + i], y = b[from + i + lag];
            xy += x * y, xx += x * x, yy += y * y;
        }
        // Dividing by both energies brings a perfect repeat to 1 whatever its loudness, so a
        // decaying note does not favour short lags. Silence counts as no match.
        corr[lag] = xx > 0 && yy > 0 ? static_cast<float>(xy / std::sqrt(xx * yy)) : 0.f;
    }
    // Skip the fall from lag 0: a smooth signal resembles itself at tiny lags whatever its period.
    size_t start = std::max<size_t>(minLag, 1);
    while (start < maxLag && corr[start + 1] <= corr[start]) ++start;
    const float best = *std::max_element(corr.begin() + static_cast<ptrdiff_t>(start), corr.end());
    if (best < 0.5f) return 0;
    // The shortest lag that is nearly as good: longer ones are the same period counted twice.
    for (size_t lag = start; lag <= maxLag; ++lag)
        if (corr[lag] >= 0.9f * best && corr[lag] >= corr[lag - 1] && corr[lag] >= corr[lag + 1])
            return static_cast<float>(kSampleRate) / static_cast<float>(lag);
    // Reached when no lag in range is a local peak close to the best, for instance when the curve
    // is still rising at maxLag + 1.
    return 0;
}

} // namespace engine::synth
