#pragma once
// engine/audio: the sound device, the mixer, clips and audio sources, and the synthesiser that
// makes every clip from a short recipe. Uses core/ and SDL2_mixer (opened when the device is, see
// MixerLibrary.h).
//
// The sound device and the mixer: effect channels, one music stream and the two master switches.
// Everything here is called from the main thread; the music stream is fed on the mixer's thread.
#include <cstdint>
#include <string>

namespace engine {

class AudioClip;

// Which switch governs a sound: effects play on mixer channels, music on the looping stream.
enum class AudioBus { Effects, Music };

struct AudioOptions {
    int mixChannels = 32; // simultaneous effects
    int chunkSize = 1024; // frames per mixer callback
};

class Audio {
  public:
    // Opens the device and the mixer. Headless never touches a sound card: the mixer runs on SDL's
    // dummy driver (the game itself opens nothing headless). When no device can be opened the same fallback
    // applies, announced by exactly one warning line. Returns whether a mixer is open (if even the fallback
    // fails, every play is a no-op).
    static bool Open(bool headless, const AudioOptions& options = {});
    static void Close();
    // For the end of the process: silences everything at once but leaves the device open, since
    // closing it waits on SDL's audio thread (it drains two buffers, tens of milliseconds). Later
    // calls act as on a closed mixer; SDL's audio subsystem must then be left running too.
    static void CloseWithoutWaiting();
    static bool deviceLeftOpen();
    static bool isOpen();
    static const std::string& driver(); // SDL's driver name, "" when closed
    static bool isSilent();             // nobody will hear it: closed, dummy or disk driver
    static int outputChannels();        // the mixer's layout (2 when open)

    // Effects off halts every effect channel and turns later plays away. Music off mutes the
    // stream; the tune keeps its place and is heard again when music is switched back on.
    static void SetEffectsEnabled(bool on);
    static bool effectsEnabled();
    static void SetMusicEnabled(bool on);
    static bool musicEnabled();

    // --- effect channels --------------------------------------------------------------------------
    // A started sound; the serial tells a reused channel from the one that was started.
    struct Voice {
        int channel = -1;
        uint64_t serial = 0;
        explicit operator bool() const { return channel >= 0; }
    };
    // Plays on a free channel, taking over the oldest one when all are busy. An empty voice when
    // nothing started: closed, effects off, or an empty clip.
    static Voice PlayEffect(const AudioClip& clip, bool loop, float volume);
    static bool IsPlaying(Voice v);
    static void Stop(Voice v);
    static void SetVolume(Voice v, float volume);
    static void StopAllEffects();
    static int playingEffects();

    // --- music --------------------------------------------------------------------------------------
    // Starts `clip` on the music stream, cross-fading from whatever played (no clicks). A looping
    // clip wraps sample-exactly. Returns a serial for this start, 0 when the mixer is closed.
    static uint64_t PlayMusic(const AudioClip& clip, bool loop = true, float volume = 1);
    static void StopMusic(); // fades out over a few milliseconds
    static void SetMusicVolume(float volume);
    static bool musicPlaying(); // a tune is running (muted or not)
    static const AudioClip* currentMusic();
    static uint64_t musicSerial(); // serial of the running tune, 0 when none
    static double musicPosition(); // seconds into the running tune

    // A clip being destroyed leaves the music stream at once (effect channels are halted by the
    // mixer when the clip frees its chunk).
    static void ForgetClip(const AudioClip* clip);
};

} // namespace engine
