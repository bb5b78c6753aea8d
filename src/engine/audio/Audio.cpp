#include "engine/audio/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// A tune on the music stream. The pcm pointer stays valid until ForgetClip clears the voice.
struct MusicVoice {
    // Null marks an empty slot; assigning {} to a voice drops it.
    const AudioClip* clip = nullptr;
    const int16_t* pcm = nullptr;
    size_t frames = 0;
    int channels = 0;
    // Counts frames, not samples, so it is multiplied by channels to index pcm.
    size_t pos = 0;
    bool loop = true;
    float gain = 0; // current, ramped toward the target each frame
    uint64_t serial = 0;
};

// The mutex guards everything in here. volume and muted only set the target that the current
// voice's gain moves toward, so changing them makes no jump in the sound.
struct MusicState {
    std::mutex mutex;
    MusicVoice current;
    MusicVoice leaving; // the previous tune, fading out
    float volume = 1;
    bool muted = false;
};

struct State {
    bool open = false;
    // Set when Open started SDL's audio subsystem, so that Close quits it.
    bool ownsSubsystem = false;
    bool leftOpen = false;
    std::string driver;
    int outputChannels = 0;
    // The serial of the last sound started on each mixer channel, 0 if none yet.
    std::vector<uint64_t> channelSerial;
    // Shared by effects and music and never reset, so a voice from before a Close cannot match
    // after a new Open. It starts at 1 because 0 means no sound.
    uint64_t nextSerial = 1;
    bool effectsOn = true;
    bool musicOn = true;
    MusicState music;
};

// Never destroyed: clips held in static banks still reach it while the process exits.
State& S() {
    static State* s = new State;
    return *s;
}

// Time for a gain change of 1. The step per frame is fixed, so fading from volume 0.5 takes half
// as long, 15 ms.
constexpr float kRampSeconds = 0.03f;

// The mixer's functions; only reached once Open has loaded them (every caller checks `open`).
const MixerApi& Mix() { return *LoadedMixer(); }

void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints its own complaints to stderr when there is no card; our single log line says it.
void SilenceAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    void* lib = SDL_LoadObject("libasound.so.2");
    if (!lib) {
        // Clears the failed load from SDL's error text, so it cannot be taken for the cause of a
        // later failure.
        SDL_ClearError();
        return;
    }
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto set = reinterpret_cast<int (*)(Handler)>(SDL_LoadFunction(lib, "snd_lib_error_set_handler"));
    if (set)
        set(&QuietAlsa);
    else
        SDL_ClearError();
    // The library stays loaded: it keeps a pointer to our handler.
}

// Mixes one voice into the stream; returns false once the voice has ended.
bool MixVoice(MusicVoice& v, float target, int16_t* out, int frames, int outCh) {
    if (!v.clip || v.frames == 0) return false;
    const float step = 1.f / (kRampSeconds * AudioClip::kRate);
    for (int f = 0; f < frames; ++f) {
        // min and max stop the gain exactly on the target, where neither branch applies any more.
        if (v.gain < target)
            v.gain = std::min(target, v.gain + step);
        else if (v.gain > target)
            v.gain = std::max(target, v.gain - step);
        const int16_t* src = v.pcm + v.pos * static_cast<size_t>(v.channels);
        for (int c = 0; c < outCh; ++c) {
            // A mono clip feeds its single channel to every output; a clip with fewer channels
            // than the output repeats its last one.
            const int sc = std::min(c, v.channels - 1);
            int16_t& o = out[f * outCh + c];
            // Added to what the stream already holds, in int, then clamped: 30000 + 10000 becomes
            // 32767 instead of wrapping to a negative sample.
            const int mixed = o + static_cast<int>(std::lround(src[sc] * v.gain));
            o = static_cast<int16_t>(std::clamp(mixed, -32768, 32767));
        }
        // The wrap happens inside the buffer, so the first frame of a loop directly follows the
        // last.
        if (++v.pos >= v.frames) {
            if (!v.loop) return false;
            v.pos = 0;
        }
    }
    return true;
}

// len is in bytes: 4096 bytes of 16-bit stereo are 1024 frames.
void SDLCALL MusicHook(void* /*udata*/, Uint8* stream, int len) {
    State& s = S();
    MusicState& m = s.music;
    std::lock_guard lock(m.mutex);
    const int outCh = std::max(1, s.outputChannels);
    auto* out = reinterpret_cast<int16_t*>(stream);
    const int frames = len / static_cast<int>(sizeof(int16_t)) / outCh;
    // The old tune heads for gain 0 and its slot is emptied when it gets there or when its samples
    // run out.
    if (m.leaving.clip && (!MixVoice(m.leaving, 0.f, out, frames, outCh) || m.leaving.gain <= 0.f))
        m.leaving = {};
    if (m.current.clip) {
        // A muted tune is still mixed, at a gain falling to 0, so its position moves on and one
        // that does not loop still ends.
        if (!MixVoice(m.current, m.muted ? 0.f : m.volume, out, frames, outCh)) m.current = {};
    }
}

bool OpenMixer(const AudioOptions& o) {
    if (Mix().OpenAudioDevice(AudioClip::kRate, AUDIO_S16SYS, 2, o.chunkSize, nullptr, 0) != 0) return false;
    State& s = S();
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix().QuerySpec(&freq, &format, &channels);
    s.outputChannels = channels;
    const int n = Mix().AllocateChannels(std::max(1, o.mixChannels));
    s.channelSerial.assign(static_cast<size_t>(n), 0);
    s.driver = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
    s.open = true;
    {
        std::lock_guard lock(s.music.mutex);
        s.music.current = {};
        s.music.leaving = {};
        s.music.muted = !s.musicOn;
    }
    Mix().HookMusic(&MusicHook, nullptr);
    return true;
}

// Opens on a named driver whatever the environment asks for.
bool OpenOn(const char* name, const AudioOptions& o) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, name, SDL_HINT_OVERRIDE);
    bool inited = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // Someone else may hold the subsystem on another driver; this module is its only user.
    if (inited && SDL_strcmp(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "", name) != 0)
        inited = SDL_AudioInit(name) == 0;
    // The override is needed only during initialisation; left in place it would force the driver
    // on later ones.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (inited && OpenMixer(o)) {
        S().ownsSubsystem = true;
        return true;
    }
    if (inited) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

// MIX_MAX_VOLUME is 128, so 0.5 becomes 64; values outside 0..1 are clamped.
int ToMixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)); }

// A voice stays valid after its sound ends, until another takes the channel. That is why IsPlaying
// asks the mixer as well.
bool Valid(Audio::Voice v) {
    const State& s = S();
    return s.open && v.channel >= 0 && static_cast<size_t>(v.channel) < s.channelSerial.size() &&
           s.channelSerial[static_cast<size_t>(v.channel)] == v.serial;
}

} // namespace

bool Audio::Open(bool headless, const AudioOptions& options) {
    State& s = S();
    if (s.open) return true;
    if (s.leftOpen) return false; // the process is ending
    std::string missing;
    if (!LoadMixer(&missing)) {
        LogWarning("audio: " + missing + "; the game runs silently");
        return false;
    }
    if (headless) {
        if (OpenOn("dummy", options)) return true;
        LogWarning(std::string("audio: no mixer even on the dummy driver (") + Mix_GetError() + ")");
        return false;
    }

    SilenceAlsa();
    std::string why;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        if (OpenMixer(options)) {
            s.ownsSubsystem = true;
            LogInfo("audio: " + s.driver + " at " + std::to_string(AudioClip::kRate) + " Hz");
            return true;
        }
        why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
        why = SDL_GetError();
    }
    LogWarning("audio: no sound device (" + why + "); the game runs silently");
    return OpenOn("dummy", options);
}

void Audio::Close() {
    State& s = S();
    if (!s.open) return;
    Mix().HookMusic(nullptr, nullptr);
    Mix().HaltChannel(-1);
    Mix().CloseAudio();
    {
        std::lock_guard lock(s.music.mutex);
        s.music.current = {};
        s.music.leaving = {};
    }
    if (s.ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.ownsSubsystem = false;
    s.open = false;
    s.driver.clear();
    s.outputChannels = 0;
    s.channelSerial.clear();
}

void Audio::CloseWithoutWaiting() {
    State& s = S();
    if (!s.open) return;
    // The mixer's thread keeps running on silence until the process ends; clips freed later
    // still halt their channels under its lock.
    Mix().HookMusic(nullptr, nullptr);
    Mix().HaltChannel(-1);
    {
        std::lock_guard lock(s.music.mutex);
        s.music.current = {};
        s.music.leaving = {};
    }
    s.leftOpen = true;
    s.open = false;
    s.driver.clear();
    s.outputChannels = 0;
    s.channelSerial.clear();
}

bool Audio::deviceLeftOpen() { return S().leftOpen; }

bool Audio::isOpen() { return S().open; }
const std::string& Audio::driver() { return S().driver; }
bool Audio::isSilent() { return !S().open || S().driver == "dummy" || S().driver == "disk"; }
int Audio::outputChannels() { return S().outputChannels; }

void Audio::SetEffectsEnabled(bool on) {
    State& s = S();
    s.effectsOn = on;
    // Looping effects are halted as well and do not resume when effects are switched back on.
    if (!on) StopAllEffects();
}
bool Audio::effectsEnabled() { return S().effectsOn; }

void Audio::SetMusicEnabled(bool on) {
    State& s = S();
    s.musicOn = on;
    std::lock_guard lock(s.music.mutex);
    s.music.muted = !on;
}
bool Audio::musicEnabled() { return S().musicOn; }

Audio::Voice Audio::PlayEffect(const AudioClip& clip, bool loop, float volume) {
    State& s = S();
    if (!s.open || !s.effectsOn || clip.empty()) return {};
    Mix_Chunk* chunk = clip.Chunk(s.outputChannels);
    if (!chunk) return {};
    int ch = -1;
    for (size_t i = 0; i < s.channelSerial.size(); ++i)
        if (!Mix().Playing(static_cast<int>(i))) {
            ch = static_cast<int>(i);
            break;
        }
    if (ch < 0) { // all busy: the sound started longest ago gives way (serials count starts)
        const auto oldest = std::min_element(s.channelSerial.begin(), s.channelSerial.end());
        if (oldest == s.channelSerial.end()) return {};
        ch = static_cast<int>(oldest - s.channelSerial.begin());
        Mix().HaltChannel(ch);
    }
    Mix().Volume(ch, ToMixVolume(volume)); // before it starts, so the first block is not too loud
    if (Mix().PlayChannel(ch, chunk, loop ? -1 : 0) < 0) return {};
    const uint64_t serial = s.nextSerial++;
    s.channelSerial[static_cast<size_t>(ch)] = serial;
    return {ch, serial};
}

bool Audio::IsPlaying(Voice v) { return Valid(v) && Mix().Playing(v.channel) != 0; }

void Audio::Stop(Voice v) {
    if (Valid(v)) Mix().HaltChannel(v.channel);
}

void Audio::SetVolume(Voice v, float volume) {
    if (Valid(v)) Mix().Volume(v.channel, ToMixVolume(volume));
}

void Audio::StopAllEffects() {
    if (S().open) Mix().HaltChannel(-1);
}

int Audio::playingEffects() { return S().open ? Mix().Playing(-1) : 0; }

uint64_t Audio::PlayMusic(const AudioClip& clip, bool loop, float volume) {
    State& s = S();
    if (!s.open || clip.empty()) return 0;
    // Made (if need be) before taking the lock the mixer's thread waits on.
    const std::vector<int16_t>& pcm = clip.pcm();
    if (pcm.empty()) return 0;
    MusicState& m = s.music;
    std::lock_guard lock(m.mutex);
    // The old tune fades out under the new one; a tune already leaving is dropped (rare, and
    // by then it is nearly silent).
    if (m.current.clip) m.leaving = m.current;
    // Its gain starts at 0, so the new tune fades in. Restarting the running clip works too, as
    // each voice has its own position.
    MusicVoice v;
    v.clip = &clip;
    v.pcm = pcm.data();
    v.frames = clip.frames();
    v.channels = clip.channels();
    v.loop = loop;
    v.serial = s.nextSerial++;
    m.current = v;
    m.volume = std::clamp(volume, 0.f, 1.f);
    return v.serial;
}

void Audio::StopMusic() {
    State& s = S();
    std::lock_guard lock(s.music.mutex);
    // The slot is empty at once, so musicPlaying is false while the fade is still heard.
    if (s.music.current.clip) {
        s.music.leaving = s.music.current;
        s.music.current = {};
    }
}

void Audio::SetMusicVolume(float volume) {
    State& s = S();
    std::lock_guard lock(s.music.mutex);
    s.music.volume = std::clamp(volume, 0.f, 1.f);
}

bool Audio::musicPlaying() { return currentMusic() != nullptr; }

const AudioClip* Audio::currentMusic() {
    State& s = S();
    std::lock_guard lock(s.music.mutex);
    return s.music.current.clip;
}

uint64_t Audio::musicSerial() {
    State& s = S();
    std::lock_guard lock(s.music.mutex);
    return s.music.current.clip ? s.music.current.serial : 0;
}

double Audio::musicPosition() {
    State& s = S();
    std::lock_guard lock(s.music.mutex);
    // An empty slot has position 0, and a looping tune starts again from 0 at each wrap.
    return static_cast<double>(s.music.current.pos) / AudioClip::kRate;
}

// MusicHook holds the same lock while mixing, so after this returns it no longer reads the clip's
// samples. Both slots are checked, since a clip may be fading out under itself.
void Audio::ForgetClip(const AudioClip* clip) {
    State& s = S();
    std::lock_guard lock(s.music.mutex);
    if (s.music.current.clip == clip) s.music.current = {};
    if (s.music.leaving.clip == clip) s.music.leaving = {};
}

} // namespace engine
