// The sound effects: impacts, the bow, elements, the interface and the end-of-match jingles.
// Lengths are in seconds; levels are relative (every clip is normalised afterwards).
#include <cmath>

#include "game/presentation/SoundBankRecipes.h"

namespace game::sounds {

using namespace engine::synth;

namespace {

Buffer Sine(float hz, float seconds, float hzEnd = 0, float glide = 0) {
    Osc o;
    o.hz = hz;
    o.hzEnd = hzEnd;
    o.glideTime = glide;
    return Tone(o, seconds);
}

Buffer Burst(float seconds, Rng& rng, NoiseColor color, Filter f, float hz, float q, float attack,
             float t60) {
    Buffer b = Noise(seconds, rng, color);
    Apply(b, f, hz, q);
    Percussive(b, attack, t60);
    return b;
}

void Add(Buffer& dst, const Buffer& src, float gain = 1) {
    if (dst.size() < src.size()) dst.resize(src.size(), 0.f);
    for (size_t i = 0; i < src.size(); ++i) dst[i] += gain * src[i];
}

// A voiced sound: a buzzing source through three vowel formants.
Buffer Vocal(float hzFrom, float hzTo, float seconds, float f1, float f2, float f3, Rng& rng) {
    Osc o;
    o.wave = Wave::Saw;
    o.hz = hzFrom;
    o.hzEnd = hzTo;
    o.vibratoHz = 5.5f;
    o.vibratoCents = 25;
    Buffer src = Tone(o, seconds);
    Add(src, Noise(seconds, rng), 0.12f);
    Buffer out(src.size(), 0.f);
    const float formants[3][2] = {{f1, 1.f}, {f2, 0.5f}, {f3, 0.22f}};
    for (const auto& fm : formants) {
        Buffer band = src;
        Apply(band, Filter::Bandpass, fm[0], 6.f);
        Add(out, band, fm[1]);
    }
    return out;
}

// A run of bell notes `step` seconds apart.
Buffer Arpeggio(std::initializer_list<float> midis, float step, float t60, float tail) {
    Buffer out;
    float at = 0, gain = 1;
    for (float m : midis) {
        Mix(out, Bell(MidiToHz(m), t60 * 1.2f + tail, t60, 0.8f), at, gain);
        at += step;
        gain *= 0.92f;
    }
    return out;
}

// --- the bow --------------------------------------------------------------------------------------

// Drawing the bow: stick-slip clicks of the limbs ringing wooden resonances, speeding up as the
// pull grows, over the faint stretch of the string.
Buffer KeoCung(Rng& rng) {
    const float len = 0.55f;
    Buffer clicks(Frames(len), 0.f);
    for (float t = 0.012f; t < len - 0.02f;) {
        const float k = t / len;
        clicks[Frames(t)] += rng.Range(0.4f, 1.f) * (rng.Uniform() < 0.5f ? -1.f : 1.f);
        t += (1.f / (70.f + 120.f * k)) * (1.f + 0.35f * rng.Bipolar());
    }
    Buffer creak(clicks.size(), 0.f);
    const float bodies[3][3] = {{520, 12, 1.f}, {1250, 10, 0.6f}, {2400, 6, 0.25f}};
    for (const auto& b : bodies) {
        Buffer band = clicks;
        Apply(band, Filter::Bandpass, b[0], b[1]);
        Add(creak, band, b[2] * b[1]);
    }
    Osc string;
    string.wave = Wave::Saw;
    string.hz = 150;
    string.hzEnd = 240;
    Buffer stretch = Tone(string, len);
    Apply(stretch, Filter::Bandpass, 900, 2);
    Add(creak, stretch, 0.5f);
    Shape(creak, {{0, 0}, {0.06f, 0.8f}, {0.4f, 1.f}, {len, 0}});
    return creak;
}

// Firing: the released string's twang with its body, a slap at the grip and the arrow's whoosh.
Buffer Fire(Rng& rng) {
    Buffer out = Pluck(0.7f, 98, rng, 0.5f, 0.6f);
    Add(out, Pluck(0.7f, 147, rng, 0.35f, 0.8f), 0.5f);
    Add(out, Thump(220, 90, 0.1f, 0.08f), 0.6f);
    Buffer whoosh = Noise(0.28f, rng);
    Sweep(whoosh, Filter::Bandpass, 3200, 1100, 1.5f);
    Percussive(whoosh, 0.012f, 0.25f);
    Add(out, whoosh, 0.3f);
    Drive(out, 1.5f);
    return out;
}

// --- impacts --------------------------------------------------------------------------------------

// An arrow into wood or earth: a dull knock of the target and the shaft's quivering buzz.
Buffer TrungGo(Rng& rng) {
    Buffer out = Burst(0.02f, rng, NoiseColor::White, Filter::Highpass, 2000, 0.7f, 0.0005f, 0.02f);
    Gain(out, 0.4f);
    const Mode wood[] = {{260, 1.f, 0.07f}, {620, 0.8f, 0.05f}, {1450, 0.5f, 0.035f}, {2900, 0.25f, 0.02f}};
    Add(out, Modes(0.2f, wood), 0.8f);
    Add(out, Thump(140, 70, 0.15f, 0.1f), 0.4f);
    Buffer quiver = Sine(240, 0.45f);
    Tremolo(quiver, 28, 1.f);
    Percussive(quiver, 0.01f, 0.45f);
    Mix(out, quiver, 0.01f, 0.35f);
    return out;
}

Buffer BodyHit(Rng& rng) {
    Buffer out = Thump(110, 55, 0.18f, 0.13f);
    Add(out, Burst(0.09f, rng, NoiseColor::Pink, Filter::Lowpass, 1800, 0.7f, 0.001f, 0.06f), 0.8f);
    Buffer squelch = Noise(0.11f, rng);
    Sweep(squelch, Filter::Bandpass, 900, 380, 4);
    Percussive(squelch, 0.003f, 0.09f);
    Add(out, squelch, 1.2f);
    return out;
}

// A fighter hit and still standing: a wet body blow and a short grunt.
Buffer TrungNguoi(Rng& rng) {
    Buffer out = BodyHit(rng);
    Buffer grunt = Vocal(150, 112, 0.22f, 640, 1190, 2390, rng);
    Shape(grunt, {{0, 0}, {0.02f, 1}, {0.12f, 0.7f}, {0.22f, 0}});
    Mix(out, grunt, 0.03f, 0.7f);
    return out;
}

// A head hit that kills: a sharp crack, then the bright ding of the reward.
Buffer Headshot(Rng& rng) {
    Buffer out = Burst(0.035f, rng, NoiseColor::White, Filter::Highpass, 1500, 0.7f, 0.0005f, 0.03f);
    const Mode bone[] = {{900, 0.6f, 0.03f}, {1700, 0.4f, 0.025f}, {2600, 0.3f, 0.02f}};
    Add(out, Modes(0.06f, bone));
    Add(out, Thump(160, 70, 0.14f, 0.1f), 0.7f);
    Buffer ding = Bell(1568, 0.75f, 0.6f);
    Add(ding, Bell(2349, 0.75f, 0.45f), 0.5f);
    Mix(out, ding, 0.06f, 0.55f);
    return out;
}

// A body hit that kills: the blow, a falling groan, the body hitting the ground.
Buffer Dead(Rng& rng) {
    Buffer out = BodyHit(rng);
    Buffer groan = Vocal(170, 82, 0.7f, 760, 1100, 2450, rng);
    Shape(groan, {{0, 0}, {0.05f, 1}, {0.45f, 0.8f}, {0.7f, 0}});
    Mix(out, groan, 0.05f, 0.8f);
    Buffer fall = Thump(90, 45, 0.25f, 0.2f);
    Add(fall, Burst(0.16f, rng, NoiseColor::Brown, Filter::Lowpass, 400, 0.7f, 0.002f, 0.12f), 0.8f);
    Mix(out, fall, 0.72f, 0.9f);
    return out;
}

// An arrow glancing off a shield: the clang of a metal plate, its partials beating.
Buffer AttackShield(Rng& rng) {
    Buffer out = Burst(0.015f, rng, NoiseColor::White, Filter::Highpass, 3000, 0.7f, 0.0003f, 0.015f);
    const Mode plate[] = {{620, 1.f, 1.4f},    {627, 0.5f, 1.3f},    {1390, 0.7f, 1.0f},  {2310, 0.5f, 0.7f},
                          {3480, 0.35f, 0.5f}, {4770, 0.25f, 0.35f}, {6150, 0.15f, 0.25f}};
    Add(out, Modes(1.3f, plate), 0.5f);
    return out;
}

// A bomb arrow going off: a falling roar, a sub-bass blow and scattered debris.
Buffer ArrowExplosion(Rng& rng) {
    Buffer out = Noise(1.6f, rng, NoiseColor::Brown);
    Sweep(out, Filter::Lowpass, 2500, 120, 0.9f);
    Percussive(out, 0.005f, 1.2f);
    Add(out, Thump(70, 30, 1.1f, 0.8f), 0.9f);
    Add(out, Burst(0.06f, rng, NoiseColor::White, Filter::Highpass, 1000, 0.7f, 0.0005f, 0.05f), 0.5f);
    Buffer debris = Crackle(1.4f, rng, 40, 0.003f);
    Apply(debris, Filter::Bandpass, 2500, 0.8f);
    Shape(debris, {{0, 1}, {1.4f, 0}});
    Mix(out, debris, 0.1f, 0.35f);
    Drive(out, 2.f);
    return out;
}

// --- elements -------------------------------------------------------------------------------------

Buffer Flames(Rng& rng, float len, float loHz, float hiHz, float crackleRate, float rumble) {
    Buffer out = Noise(len, rng, NoiseColor::Pink);
    Sweep(out, Filter::Bandpass, loHz, hiHz, 0.9f);
    Gain(out, 2.f);
    Buffer crackle = Crackle(len, rng, crackleRate, 0.0015f);
    Apply(crackle, Filter::Highpass, 1500);
    Add(out, crackle, 0.6f);
    Buffer low = Noise(len, rng, NoiseColor::Brown);
    Apply(low, Filter::Lowpass, 300);
    Tremolo(low, 9, 0.6f);
    Add(out, low, rumble);
    return out;
}

// Catching fire: an igniting whoosh with a sizzle of sparks.
Buffer FireGrowSmall(Rng& rng) {
    Buffer out = Flames(rng, 0.9f, 250, 1800, 35, 0.4f);
    Shape(out, {{0, 0}, {0.2f, 1}, {0.55f, 0.6f}, {0.9f, 0}});
    return out;
}

// A blaze: a longer, lower roar that flutters, with dense crackling.
Buffer FireGrowBig(Rng& rng) {
    Buffer out = Flames(rng, 1.6f, 150, 1200, 70, 1.f);
    Shape(out, {{0, 0}, {0.35f, 1}, {1.1f, 0.8f}, {1.6f, 0}});
    Drive(out, 1.8f);
    return out;
}

// Freezing: a crack, then a crunch of ice crystals and glassy pings that thin out.
Buffer Ice(Rng& rng) {
    const float len = 0.9f;
    Buffer out = Burst(0.04f, rng, NoiseColor::White, Filter::Highpass, 4000, 0.7f, 0.0003f, 0.04f);
    Buffer crunch = Crackle(0.75f, rng, 180, 0.0008f);
    Apply(crunch, Filter::Highpass, 2500);
    Shape(crunch, {{0, 1}, {0.3f, 0.6f}, {0.75f, 0}});
    Add(out, crunch, 0.9f);
    for (int i = 0; i < 12; ++i) {
        const float at = 0.02f + 0.7f * static_cast<float>(i) / 12.f + rng.Range(0, 0.04f);
        const Mode glass[] = {{rng.Range(2500, 7000), 1.f, rng.Range(0.08f, 0.2f)}};
        Mix(out, Modes(0.25f, glass), at, 0.5f * (1.f - static_cast<float>(i) / 14.f));
    }
    out.resize(Frames(len), 0.f);
    return out;
}

// Raising the shield: a rising swish and the ring of metal settling into place.
Buffer UseShield(Rng& rng) {
    Buffer out = Noise(0.5f, rng);
    Sweep(out, Filter::Bandpass, 600, 5000, 3);
    Shape(out, {{0, 0}, {0.15f, 1}, {0.5f, 0}});
    Gain(out, 1.5f);
    Osc hum;
    hum.wave = Wave::Saw;
    hum.hz = 220;
    hum.hzEnd = 440;
    hum.glideTime = 0.3f;
    Buffer energy = Tone(hum, 0.45f);
    Apply(energy, Filter::Lowpass, 1200);
    Adsr(energy, 0.05f, 0.1f, 0.6f, 0.2f);
    Add(out, energy, 0.3f);
    const Mode ring[] = {{1320, 1.f, 0.5f}, {2667, 0.5f, 0.35f}, {3960, 0.3f, 0.3f}};
    Mix(out, Modes(0.5f, ring), 0.12f, 0.35f);
    return out;
}

// Healing: a soft rising sparkle over a shimmering major chord.
Buffer Heal(Rng& /*rng*/) {
    Buffer out = Arpeggio({72, 76, 79, 84, 88}, 0.07f, 0.45f, 0.1f);
    Buffer pad;
    for (float m : {72.f, 76.f, 79.f}) Add(pad, Sine(MidiToHz(m), 0.8f));
    Tremolo(pad, 7, 0.5f);
    Adsr(pad, 0.15f, 0.2f, 0.6f, 0.3f);
    Add(out, pad, 0.25f);
    Echo(out, 0.09f, 0.3f, 0.5f, 3);
    return out;
}

// --- interface ------------------------------------------------------------------------------------

// The hop of a spinning highlight: a tick short enough to repeat every tenth of a second.
Buffer Spin(Rng& rng) {
    const Mode tick[] = {{2100, 1.f, 0.03f}, {4800, 0.4f, 0.02f}};
    Buffer out = Modes(0.06f, tick);
    Add(out, Burst(0.004f, rng, NoiseColor::White, Filter::Highpass, 3000, 0.7f, 0.0002f, 0.004f), 0.4f);
    return out;
}

// Paging a store: a soft swish with a tick at the start.
Buffer Scroll(Rng& rng) {
    Buffer out = Noise(0.18f, rng, NoiseColor::Pink);
    Sweep(out, Filter::Bandpass, 900, 2600, 1.2f);
    Shape(out, {{0, 0}, {0.05f, 1}, {0.18f, 0}});
    const Mode tick[] = {{1800, 0.3f, 0.02f}};
    Add(out, Modes(0.03f, tick));
    return out;
}

// A button: a quick bright pop.
Buffer ClickButton(Rng& /*rng*/) {
    Buffer out = Sine(1400, 0.08f, 900, 0.03f);
    Percussive(out, 0.001f, 0.06f);
    const Mode tick[] = {{2800, 0.3f, 0.03f}};
    Add(out, Modes(0.04f, tick));
    return out;
}

// A store slot under the finger: a softer, lower pop than a button.
Buffer ClickButtonInfoScroll(Rng& /*rng*/) {
    Osc o;
    o.wave = Wave::Triangle;
    o.hz = 700;
    o.hzEnd = 520;
    Buffer out = Tone(o, 0.07f);
    Percussive(out, 0.002f, 0.05f);
    Apply(out, Filter::Lowpass, 3000);
    return out;
}

// A gift or chest opening: a cork-like pop, then a cascade of sparkling bells.
Buffer OpenBox(Rng& rng) {
    Buffer out = Sine(300, 0.09f, 1100, 0.04f);
    Percussive(out, 0.001f, 0.07f);
    Add(out, Burst(0.03f, rng, NoiseColor::White, Filter::Bandpass, 1200, 1.f, 0.0005f, 0.03f), 0.8f);
    Mix(out, Arpeggio({79, 84, 88, 91, 96}, 0.06f, 0.5f, 0.1f), 0.08f, 0.6f);
    Echo(out, 0.11f, 0.3f, 0.4f, 3);
    return out;
}

// An upgrade: a fast rising square-wave climb landing on a shining chord.
Buffer Upgrade(Rng& /*rng*/) {
    Buffer out;
    float at = 0;
    for (float m : {72.f, 76.f, 79.f, 84.f, 88.f, 91.f}) {
        Osc o;
        o.wave = Wave::Square;
        o.hz = MidiToHz(m);
        o.pulseWidth = 0.25f;
        Buffer n = Tone(o, 0.09f);
        Adsr(n, 0.003f, 0.03f, 0.6f, 0.03f);
        Mix(out, n, at, 0.5f);
        at += 0.06f;
    }
    Apply(out, Filter::Lowpass, 5000);
    Buffer sweep = Sine(400, 0.36f, 1600);
    Adsr(sweep, 0.02f, 0.1f, 0.7f, 0.1f);
    Add(out, sweep, 0.2f);
    Buffer chord = Bell(MidiToHz(84), 0.6f, 0.5f);
    Add(chord, Bell(MidiToHz(91), 0.6f, 0.45f), 0.7f);
    Mix(out, chord, at, 0.7f);
    return out;
}

// A new bow or outfit: an upward shimmer glissando that opens onto a magical major-seventh chord.
Buffer GetNewWeapon(Rng& rng) {
    Buffer out = Sine(400, 0.45f, 2000);
    Tremolo(out, 16, 0.7f);
    Adsr(out, 0.05f, 0.1f, 0.8f, 0.1f);
    Gain(out, 0.4f);
    Buffer chord;
    for (float m : {72.f, 76.f, 79.f, 83.f}) Add(chord, Bell(MidiToHz(m), 1.2f, 1.0f, 0.7f));
    Add(chord, Brass(MidiToHz(60), 1.f, rng), 0.5f);
    Mix(out, chord, 0.35f, 0.6f);
    Buffer sparkle = Crackle(1.3f, rng, 60, 0.001f);
    Apply(sparkle, Filter::Highpass, 6000);
    Shape(sparkle, {{0, 0}, {0.4f, 1}, {1.3f, 0}});
    Mix(out, sparkle, 0.2f, 0.3f);
    return out;
}

// A coin: the classic two-step blip, a fourth up.
Buffer CoinAdd(Rng& /*rng*/) {
    Osc o;
    o.wave = Wave::Square;
    o.hz = MidiToHz(83); // B5
    Buffer a = Tone(o, 0.06f);
    Fade(a, 0.001f, 0.002f);
    o.hz = MidiToHz(88); // E6
    Buffer b = Tone(o, 0.16f);
    Percussive(b, 0.001f, 0.2f);
    Buffer out = Concat({&a, &b});
    Apply(out, Filter::Lowpass, 8000);
    return out;
}

// A stamp coming down: a padded thud and the slap of paper.
Buffer DongDau(Rng& rng) {
    Buffer out = Thump(130, 60, 0.2f, 0.12f);
    Add(out, Burst(0.06f, rng, NoiseColor::Pink, Filter::Bandpass, 1400, 1.f, 0.0008f, 0.05f), 0.9f);
    const Mode wood[] = {{260, 0.4f, 0.06f}, {610, 0.3f, 0.05f}};
    Add(out, Modes(0.1f, wood));
    return out;
}

// --- jingles --------------------------------------------------------------------------------------

// Victory: a brass fanfare up the major chord, a drum roll into the held tonic, sparkle on top.
Buffer EndGameWin(Rng& rng) {
    Buffer out;
    const std::vector<Note> notes = ParseNotes("G4:0.5 C5 E5 G5:1.5 E5:0.5 G5:3");
    const float beat = 0.15f;
    for (const Note& n : notes)
        Mix(out, Brass(MidiToHz(n.midi), n.beats * beat + 0.05f, rng), n.beat * beat, 0.6f);
    const float last = notes.back().beat * beat;
    for (float m : {48.f, 55.f, 60.f, 64.f}) Mix(out, Brass(MidiToHz(m), 0.45f * 3, rng), last, 0.3f);
    for (int i = 0; i < 4; ++i) Mix(out, Thump(110, 80, 0.3f, 0.25f), last - 0.2f + 0.05f * i, 0.4f);
    Mix(out, Arpeggio({84, 88, 91, 96}, 0.05f, 0.6f, 0.2f), last + 0.1f, 0.35f);
    return out;
}

// Defeat: the sad trombone, three falling half steps and a long wobbling last note.
Buffer EndGameLose(Rng& rng) {
    Buffer out;
    float at = 0;
    const float notes[] = {67, 66, 65, 64};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        const float len = last ? 1.1f : 0.36f;
        Osc o;
        o.wave = Wave::Saw;
        o.hz = MidiToHz(notes[i]);
        o.hzEnd = last ? MidiToHz(notes[i] - 0.6f) : 0;
        o.vibratoHz = last ? 5.f : 0;
        o.vibratoCents = last ? 40 : 0;
        Buffer n = Tone(o, len);
        Add(n, Noise(len, rng), 0.05f);
        Sweep(n, Filter::Lowpass, 1600, last ? 350 : 600, 2.f); // the mute closing: "wah"
        Adsr(n, 0.03f, 0.1f, 0.8f, last ? 0.4f : 0.06f);
        Mix(out, n, at, 0.8f);
        at += len + 0.04f;
    }
    return out;
}

// A draw: two soft notes settling on an open, unresolved chord.
Buffer EndGameDraw(Rng& rng) {
    Buffer out = Pluck(0.6f, MidiToHz(76), rng, 0.5f, 0.6f);
    Mix(out, Pluck(0.6f, MidiToHz(74), rng, 0.5f, 0.6f), 0.22f);
    Buffer chord;
    for (float m : {67.f, 72.f, 74.f}) Add(chord, Brass(MidiToHz(m), 1.0f, rng));
    Apply(chord, Filter::Lowpass, 1800);
    Mix(out, chord, 0.45f, 0.4f);
    return out;
}

// A black-list range completed: a low hit and a triumphant bell run over a brass chord.
Buffer BlackListComplete(Rng& rng) {
    Buffer out = Thump(80, 40, 0.5f, 0.4f);
    Add(out, Burst(0.3f, rng, NoiseColor::Brown, Filter::Lowpass, 500, 0.7f, 0.002f, 0.25f), 0.7f);
    Mix(out, Arpeggio({72, 79, 84, 88, 91, 96}, 0.06f, 0.6f, 0.2f), 0.05f, 0.5f);
    Buffer chord;
    for (float m : {72.f, 76.f, 79.f}) Add(chord, Brass(MidiToHz(m), 1.0f, rng));
    Mix(out, chord, 0.4f, 0.35f);
    return out;
}

// The black list: an ominous sting, a low gong and a trembling minor chord.
Buffer BlackList(Rng& rng) {
    Buffer out = Thump(70, 55, 0.6f, 0.5f);
    const Mode gong[] = {{110, 1.f, 1.2f}, {247, 0.5f, 0.9f}, {362, 0.4f, 0.7f}, {531, 0.2f, 0.5f}};
    Add(out, Modes(1.3f, gong), 0.6f);
    Buffer chord;
    for (float m : {45.f, 52.f, 57.f, 60.f}) {
        Osc o;
        o.wave = Wave::Saw;
        o.hz = MidiToHz(m);
        Add(chord, Tone(o, 1.3f));
    }
    Add(chord, Noise(1.3f, rng, NoiseColor::Pink), 0.1f);
    Apply(chord, Filter::Lowpass, 800);
    Tremolo(chord, 7, 0.4f);
    Adsr(chord, 0.08f, 0.3f, 0.6f, 0.5f);
    Add(out, chord, 0.25f);
    return out;
}

struct Recipe {
    std::string_view name;
    Buffer (*make)(Rng&);
};

constexpr Recipe kRecipes[] = {
    {"keoCung", KeoCung},
    {"fire", Fire},
    {"trungGo", TrungGo},
    {"trungnguoi", TrungNguoi},
    {"headshot", Headshot},
    {"dead", Dead},
    {"attackShield", AttackShield},
    {"arrowExplosion", ArrowExplosion},
    {"fireGrowSmall", FireGrowSmall},
    {"fireGrowBig", FireGrowBig},
    {"ice", Ice},
    {"useShield", UseShield},
    {"heal", Heal},
    {"spin", Spin},
    {"scroll", Scroll},
    {"clickButton", ClickButton},
    {"clickButtonInfoScroll", ClickButtonInfoScroll},
    {"openBox", OpenBox},
    {"upgrade", Upgrade},
    {"getNewWeapon", GetNewWeapon},
    {"coinAdd", CoinAdd},
    {"dongDau", DongDau},
    {"endGameWin", EndGameWin},
    {"endGameLose", EndGameLose},
    {"endGameDraw", EndGameDraw},
    {"blackListComplete", BlackListComplete},
    {"blackList", BlackList},
};

} // namespace

// Bar partials (1, 2.76, 5.40, 8.93): glockenspiel, chimes, the reward ding.
Buffer Bell(float hz, float seconds, float t60, float brightness) {
    const Mode bar[] = {{hz, 1.f, t60},
                        {hz * 2.76f, 0.45f * brightness, t60 * 0.45f},
                        {hz * 5.40f, 0.22f * brightness, t60 * 0.25f},
                        {hz * 8.93f, 0.1f * brightness, t60 * 0.15f}};
    return Modes(seconds, bar);
}

// A sine whose pitch drops fast: kick drums, thuds, timpani.
Buffer Thump(float hzFrom, float hzTo, float seconds, float t60) {
    Buffer b = Sine(hzFrom, seconds, hzTo, std::min(seconds, t60 * 0.5f));
    Percussive(b, 0.001f, t60);
    return b;
}

// A saw through a lowpass that opens on the attack, like a brass section's blare.
Buffer Brass(float hz, float seconds, Rng& rng) {
    Osc o;
    o.wave = Wave::Saw;
    o.hz = hz;
    o.vibratoHz = 5.2f;
    o.vibratoCents = 8;
    o.phase = rng.Uniform();
    Buffer out = Tone(o, seconds);
    // The cutoff moves only during the first half second; after that it holds.
    const size_t moving = Frames(0.5f);
    Biquad f;
    for (size_t i = 0; i < out.size(); ++i) {
        if (i % 64 == 0 && i <= moving) {
            const float t = Seconds(i);
            const float open = t < 0.06f ? 1.5f + 4.5f * t / 0.06f : 4.f + 2.f * std::exp(-(t - 0.06f) * 8.f);
            f.Set(Filter::Lowpass, hz * open, 0.9f);
        }
        out[i] = f.Process(out[i]);
    }
    Adsr(out, 0.03f, 0.1f, 0.8f, std::min(0.12f, seconds * 0.3f));
    return out;
}

Buffer MakeEffect(std::string_view name, Rng& rng) {
    for (const Recipe& r : kRecipes)
        if (r.name == name) return r.make(rng);
    return {};
}

} // namespace game::sounds
