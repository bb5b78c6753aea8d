#pragma once
// SDL2_mixer, opened with dlopen when the sound device is first opened: headless runs never open
// one, so they never map the mixer or the music decoders it pulls in (FluidSynth and JACK, GLib,
// ModPlug, Vorbis, Opus). Only the functions Audio and AudioClip call are resolved.
#include <SDL_mixer.h>

#include <string>

namespace engine {

inline constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

struct MixerApi {
    decltype(&Mix_OpenAudioDevice) OpenAudioDevice;
    decltype(&Mix_QuerySpec) QuerySpec;
    decltype(&Mix_AllocateChannels) AllocateChannels;
    decltype(&Mix_HookMusic) HookMusic;
    decltype(&Mix_HaltChannel) HaltChannel;
    decltype(&Mix_CloseAudio) CloseAudio;
    decltype(&Mix_Playing) Playing;
    decltype(&Mix_Volume) Volume;
    decltype(&Mix_PlayChannel) PlayChannel;
    decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW;
    decltype(&Mix_FreeChunk) FreeChunk;
};

// Loads the library and its functions once; nullptr when it or one of them is missing, with `why`
// naming the library. Main thread only, as the rest of the audio module.
const MixerApi* LoadMixer(std::string* why = nullptr);
// The table once LoadMixer has succeeded, else nullptr (never loads).
const MixerApi* LoadedMixer();

} // namespace engine
