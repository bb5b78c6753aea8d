// The three background tunes: eight-bar loops written as note lists, one instrument per track.
// Notes are mixed into the loop with wrap-around, so the tails of the last bar ring on into the
// first and the loop has no seam.
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "game/presentation/SoundBankRecipes.h"

namespace game::sounds {

using namespace engine::synth;

namespace {

using Instrument = Buffer (*)(float midi, float seconds, Rng& rng);

struct Track {
    std::vector<Note> notes;
    Instrument play;
    float gain;
    float pan;
    float jitter = 0.004f; // seconds of human looseness
};

// Each bar's text starts on its own downbeat, so a bar that is short or long cannot shift the next.
std::vector<Note> Bars(std::initializer_list<std::string_view> bars, int repeat = 1) {
    std::vector<Note> out;
    int bar = 0;
    for (int r = 0; r < repeat; ++r)
        for (std::string_view text : bars) {
            auto notes = ParseNotes(text, 4.f * static_cast<float>(bar++));
            out.insert(out.end(), notes.begin(), notes.end());
        }
    return out;
}

Stereo RenderLoop(float bpm, int bars, const std::vector<Track>& tracks, Rng& rng) {
    const double framesPerBeat = 60.0 / bpm * kSampleRate;
    const auto frames = static_cast<long long>(std::llround(framesPerBeat * 4 * bars));
    const float secondsPerBeat = 60.f / bpm;
    // A loop repeats itself: each distinct note (and chord) is rendered once and mixed wherever
    // it recurs (velocity and timing still vary), which keeps start-up synthesis cheap.
    std::map<std::tuple<Instrument, std::vector<float>, float>, Buffer> sounds;
    std::map<std::tuple<Instrument, float, float>, Buffer> chordNotes;
    struct Event {
        long long at;
        const Buffer* sound;
        float gain, pan;
    };
    std::vector<Event> events;
    std::vector<float> chord;
    for (const Track& t : tracks)
        for (size_t i = 0; i < t.notes.size();) {
            const Note& n = t.notes[i];
            chord.clear();
            for (; i < t.notes.size() && t.notes[i].beat == n.beat && t.notes[i].beats == n.beats; ++i)
                chord.push_back(t.notes[i].midi);
            const float seconds = n.beats * secondsPerBeat;
            auto [it, fresh] = sounds.try_emplace({t.play, chord, n.beats});
            if (fresh && chord.size() == 1) {
                it->second = t.play(chord[0], seconds, rng);
            } else if (fresh) {
                Buffer& sum = it->second;
                for (float midi : chord) {
                    auto [nt, newNote] = chordNotes.try_emplace({t.play, midi, n.beats});
                    if (newNote) nt->second = t.play(midi, seconds, rng);
                    if (sum.size() < nt->second.size()) sum.resize(nt->second.size(), 0.f);
                    for (size_t k = 0; k < nt->second.size(); ++k) sum[k] += nt->second[k];
                }
            }
            const double shift = static_cast<double>(rng.Bipolar() * t.jitter) * kSampleRate;
            const auto at = static_cast<long long>(std::llround(n.beat * framesPerBeat + shift));
            events.push_back({(at % frames + frames) % frames, &it->second,
                              t.gain * (1.f + 0.08f * rng.Bipolar()), t.pan});
        }
    // Mixed in time order, the part of the loop being written stays in cache.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.at < b.at; });
    Stereo out(static_cast<size_t>(frames));
    for (const Event& e : events) MixWrapped(out, *e.sound, static_cast<size_t>(e.at), e.gain, e.pan);
    return out;
}

// --- instruments --------------------------------------------------------------------------------

Buffer PluckI(float midi, float seconds, Rng& rng) {
    Buffer b = Pluck(seconds + 0.2f, MidiToHz(midi), rng, 0.8f, 0.55f);
    Fade(b, 0.001f, 0.05f);
    return b;
}

Buffer HarpI(float midi, float seconds, Rng& rng) {
    Buffer b = Pluck(seconds + 0.3f, MidiToHz(midi), rng, 1.3f, 0.8f);
    Fade(b, 0.001f, 0.08f);
    return b;
}

Buffer PizzBassI(float midi, float seconds, Rng& rng) {
    Buffer b = Pluck(seconds + 0.15f, MidiToHz(midi), rng, 0.5f, 0.35f);
    Apply(b, Filter::Lowpass, 900);
    Fade(b, 0.001f, 0.05f);
    return b;
}

Buffer BassI(float midi, float seconds, Rng& /*rng*/) {
    Osc o;
    o.wave = Wave::Triangle;
    o.hz = MidiToHz(midi);
    Buffer b = Tone(o, seconds * 0.92f);
    OnePole(b, 700);
    Adsr(b, 0.004f, 0.08f, 0.75f, 0.04f);
    return b;
}

Buffer LeadI(float midi, float seconds, Rng& /*rng*/) {
    Osc o;
    o.wave = Wave::Square;
    o.hz = MidiToHz(midi);
    o.pulseWidth = 0.3f;
    o.vibratoHz = 5.5f;
    o.vibratoCents = seconds > 0.4f ? 10.f : 0.f;
    Buffer b = Tone(o, seconds * 0.95f);
    OnePole(b, 2800);
    Adsr(b, 0.008f, 0.1f, 0.65f, 0.06f);
    return b;
}

// Breath for the flute, shared by its notes: noise in the band a flute's edge tone sits in.
const Buffer& Breath() {
    static const Buffer breath = [] {
        Rng rng(SeedFromName("breath"));
        Buffer b = Noise(3.f, rng);
        Apply(b, Filter::Bandpass, 1600, 1.2f);
        return b;
    }();
    return breath;
}

Buffer FluteI(float midi, float seconds, Rng& rng) {
    Osc o;
    o.hz = MidiToHz(midi);
    o.vibratoHz = 5.f;
    o.vibratoCents = 15;
    Buffer b = Tone(o, seconds * 0.97f);
    const Buffer& breath = Breath();
    // A stretch of the shared breath, from a random place (notes are shorter than half of it).
    const auto from = static_cast<size_t>(rng.Uniform() * static_cast<float>(breath.size() / 2));
    const size_t n = std::min(b.size(), breath.size() - from);
    for (size_t i = 0; i < n; ++i) b[i] += 0.25f * breath[from + i];
    Adsr(b, 0.04f, 0.1f, 0.85f, 0.08f);
    return b;
}

Buffer GlockI(float midi, float seconds, Rng& /*rng*/) {
    return Bell(MidiToHz(midi), seconds + 0.7f, 0.8f, 0.8f);
}

// Soft and cheap: a slowly swelling triangle.
Buffer PadI(float midi, float seconds, Rng& /*rng*/) {
    Osc o;
    o.wave = Wave::Triangle;
    o.hz = MidiToHz(midi);
    Buffer b = Tone(o, seconds);
    Adsr(b, 0.25f, 0.3f, 0.7f, 0.35f);
    return b;
}

Buffer DrumI(float midi, float /*seconds*/, Rng& rng) {
    switch (static_cast<int>(std::lround(midi))) {
    case 36:
        return Thump(150, 48, 0.3f, 0.22f); // kick
    case 38: {                              // snare
        Buffer b = Noise(0.16f, rng);
        Apply(b, Filter::Bandpass, 1800, 0.8f);
        Percussive(b, 0.001f, 0.12f);
        Buffer body = Thump(200, 180, 0.1f, 0.06f);
        for (size_t i = 0; i < body.size(); ++i) b[i] += 0.5f * body[i];
        return b;
    }
    case 42:
    case 46: { // closed and open hat
        Buffer b = Noise(midi > 44 ? 0.18f : 0.05f, rng);
        Apply(b, Filter::Highpass, 7000);
        Percussive(b, 0.0005f, midi > 44 ? 0.15f : 0.03f);
        Gain(b, 0.5f);
        return b;
    }
    case 45:
    case 47:
    case 50: { // toms, skins tuned by the note
        const float hz = MidiToHz(midi - 12);
        Buffer b = Thump(hz * 1.5f, hz, 0.35f, 0.28f);
        Buffer skin = Noise(0.05f, rng);
        Apply(skin, Filter::Bandpass, 900, 1);
        Percussive(skin, 0.001f, 0.04f);
        for (size_t i = 0; i < skin.size(); ++i) b[i] += 0.3f * skin[i];
        return b;
    }
    case 70: { // shaker
        Buffer b = Noise(0.08f, rng);
        Apply(b, Filter::Bandpass, 5000, 1);
        Shape(b, {{0, 0}, {0.012f, 1}, {0.08f, 0}});
        Gain(b, 0.4f);
        return b;
    }
    case 84: { // sleigh bells: a shake of little jingles
        Buffer b(Frames(0.16f), 0.f);
        for (int j = 0; j < 5; ++j) {
            const Mode jingle[] = {{rng.Range(5200, 7800), 1.f, 0.05f}, {rng.Range(8000, 9500), 0.5f, 0.04f}};
            Mix(b, Modes(0.07f, jingle), 0.012f * static_cast<float>(j) + rng.Range(0, 0.006f),
                1.f - 0.15f * static_cast<float>(j));
        }
        Buffer rattle = Noise(0.12f, rng);
        Apply(rattle, Filter::Highpass, 6000);
        Percussive(rattle, 0.002f, 0.1f);
        for (size_t i = 0; i < rattle.size(); ++i) b[i] += 0.3f * rattle[i];
        return b;
    }
    default:
        return {};
    }
}

// --- the tunes ------------------------------------------------------------------------------------

// Match tune one: driving A minor, square lead over plucked arpeggios and a bouncing bass.
Stereo Bg1(Rng& rng) {
    std::vector<Track> t;
    t.push_back(
        {Bars({"E5:1 C5:0.5 D5:0.5 E5:1 A4:1", "F5:1.5 E5:0.5 D5:1 C5:1", "E5:1 G5:1 E5:0.5 D5:0.5 C5:1",
               "D5:2 B4:1 G4:1", "A4:0.5 C5:0.5 E5:1 A5:1 G5:0.5 E5:0.5", "F5:1 A5:1 G5:0.5 F5:0.5 E5:1",
               "D5:1 E5:0.5 F5:0.5 G5:1 B4:1", "G#4:1 B4:1 E5:2"}),
         LeadI, 0.28f, 0.15f});
    t.push_back(
        {Bars({"A3:0.5 C4 E4 A4 E4 C4 A3 C4", "F3:0.5 A3 C4 F4 C4 A3 F3 A3", "C4:0.5 E4 G4 C5 G4 E4 C4 E4",
               "G3:0.5 B3 D4 G4 D4 B3 G3 B3", "A3:0.5 C4 E4 A4 E4 C4 A3 C4", "F3:0.5 A3 C4 F4 C4 A3 F3 A3",
               "G3:0.5 B3 D4 G4 D4 B3 G3 B3", "E3:0.5 G#3 B3 E4 B3 G#3 E3 G#3"}),
         PluckI, 0.5f, -0.35f});
    t.push_back(
        {Bars({"A2:0.5 A2 A3 A2 r A2 A3 E3", "F2:0.5 F2 F3 F2 r F2 F3 C3", "C3:0.5 C3 C4 C3 r C3 C4 G2",
               "G2:0.5 G2 G3 G2 r G2 G3 D3", "A2:0.5 A2 A3 A2 r A2 A3 E3", "F2:0.5 F2 F3 F2 r F2 F3 C3",
               "G2:0.5 G2 G3 G2 r G2 G3 D3", "E2:0.5 E2 E3 E2 G#2 B2 E3 G#3"}),
         BassI, 0.55f, 0.f, 0.002f});
    t.push_back({Bars({"C2:1.5 C2:1 C2:1.5"}, 8), DrumI, 0.8f, 0.f, 0.001f});
    auto snare = Bars({"r:1 D2:2 D2:1"}, 7);
    const auto fill = ParseNotes("r:1 D2:1 D2:0.5 D2:0.5 D2:0.25 D2 D2 D2", 28.f); // into the loop's top
    snare.insert(snare.end(), fill.begin(), fill.end());
    t.push_back({snare, DrumI, 0.45f, 0.1f, 0.002f});
    t.push_back({Bars({"F#2:0.5 F#2 F#2 F#2 F#2 F#2 F#2 A#2"}, 8), DrumI, 0.35f, 0.3f, 0.003f});
    return RenderLoop(126, 8, t, rng);
}

// Match tune two: a roaming D minor with a breathy flute over harp, toms and shaker.
Stereo Bg2(Rng& rng) {
    std::vector<Track> t;
    t.push_back({Bars({"D5:1.5 F5:0.5 A5:1 G5:0.5 F5:0.5", "E5:1.5 G5:0.5 E5:1 C5:1", "D5:1 F5:1 Bb4:1 D5:1",
                       "C5:1 E5:0.5 G5:0.5 E5:2", "A5:1.5 G5:0.5 F5:1 D5:1", "C5:1 F5:1 A5:1 C6:1",
                       "Bb5:1 A5:0.5 G5:0.5 D5:1 G5:1", "E5:1 C#5:1 A4:2"}),
                 FluteI, 0.35f, 0.2f, 0.006f});
    t.push_back(
        {Bars({"D3:0.5 A3 D4 F4 A4 F4 D4 A3", "C3:0.5 G3 C4 E4 G4 E4 C4 G3", "Bb2:0.5 F3 Bb3 D4 F4 D4 Bb3 F3",
               "C3:0.5 G3 C4 E4 G4 E4 C4 G3", "D3:0.5 A3 D4 F4 A4 F4 D4 A3", "F3:0.5 C4 F4 A4 C5 A4 F4 C4",
               "G3:0.5 D4 G4 Bb4 D5 Bb4 G4 D4", "A3:0.5 E4 A4 C#5 E5 C#5 A4 E4"}),
         HarpI, 0.4f, -0.4f});
    t.push_back({Bars({"D2:2 A2:2", "C2:2 G2:2", "Bb1:2 F2:2", "C2:2 G2:2", "D2:2 A2:2", "F2:2 C3:2",
                       "G2:2 D3:2", "A1:2 E2:1 A2:1"}),
                 BassI, 0.6f, 0.f, 0.002f});
    t.push_back({Bars({"C2:2 C2:2"}, 8), DrumI, 0.55f, 0.f, 0.001f});
    t.push_back({Bars({"A2:0.75 A2:0.25 D3:1 A2:0.75 A2:0.25 B2:1"}, 8), DrumI, 0.4f, -0.15f});
    t.push_back({Bars({"A#4:0.5 A#4 A#4 A#4 A#4 A#4 A#4 A#4"}, 8), DrumI, 0.3f, 0.35f});
    return RenderLoop(108, 8, t, rng);
}

// The festive tune: a bright C major glockenspiel melody, sleigh bells, a walking pizzicato bass.
Stereo BgNoel(Rng& rng) {
    std::vector<Track> t;
    t.push_back({Bars({"E5:0.5 E5:0.5 G5:1 E5:0.5 D5:0.5 C5:1", "A4:0.5 C5:0.5 E5:1 D5:2",
                       "F5:0.5 F5:0.5 A5:1 G5:0.5 F5:0.5 E5:1", "D5:0.5 E5:0.5 F5:0.5 D5:0.5 G5:2",
                       "E5:0.5 G5:0.5 C6:1 B5:0.5 A5:0.5 G5:1", "A5:0.5 G5:0.5 E5:1 C5:1 E5:1",
                       "D5:1 F5:1 B4:1 D5:1", "C5:2 G4:1 r:1"}),
                 GlockI, 0.45f, -0.2f, 0.003f});
    t.push_back({Bars({"C3:1 E3 G3 E3", "A2:1 C3 E3 C3", "F2:1 A2 C3 A2", "G2:1 B2 D3 B2", "C3:1 E3 G3 E3",
                       "A2:1 C3 E3 G3", "D3:1 F3 G2 B2", "C3:1 G2 C3 r"}),
                 PizzBassI, 0.7f, 0.f, 0.002f});
    t.push_back({Bars({"E4+G4+C5:4", "E4+A4+C5:4", "F4+A4+C5:4", "D4+G4+B4:4", "E4+G4+C5:4", "E4+A4+C5:4",
                       "F4+A4+D5:2 D4+G4+B4:2", "E4+G4+C5:4"}),
                 PadI, 0.07f, 0.f, 0.f});
    t.push_back({Bars({"C6:0.5 C6 C6 C6 C6 C6 C6 C6"}, 8), DrumI, 0.35f, 0.4f, 0.003f});
    t.push_back({Bars({"C2:2 C2:2"}, 8), DrumI, 0.5f, 0.f, 0.001f});
    t.push_back({Bars({"r:1 D2:2 D2:1"}, 8), DrumI, 0.25f, -0.1f, 0.002f});
    return RenderLoop(144, 8, t, rng);
}

} // namespace

Stereo MakeTune(std::string_view name, Rng& rng) {
    if (name == "bg1") return Bg1(rng);
    if (name == "bg2") return Bg2(rng);
    if (name == "bgNoel") return BgNoel(rng);
    return Stereo{};
}

} // namespace game::sounds
