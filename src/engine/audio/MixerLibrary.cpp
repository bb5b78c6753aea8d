/*
 * Fills a table of SDL2_mixer functions on the first LoadMixer call and keeps the outcome for the
 * whole process. LoadedMixer only reads that outcome, so it gives null until a load has succeeded.
 */
#include "engine/audio/MixerLibrary.h"


#include "engine/core/SharedLibrary.h"

namespace engine {

namespace {

struct Loaded {
    bool tried = false;
    MixerApi api{};
    std::string why; // empty when loaded
};

Loaded& L() {
    static Loaded l;
    return l;
}

std::string Load(MixerApi& a) {
    SharedLibrary resolve(kMixerLibrary);
    resolve(a.OpenAudioDevice, "Mix_OpenAudioDevice");
    resolve(a.QuerySpec, "Mix_QuerySpec");
    resolve(a.AllocateChannels, "Mix_AllocateChannels");
    resolve(a.HookMusic, "Mix_HookMusic");
    resolve(a.HaltChannel, "Mix_HaltChannel");
    resolve(a.CloseAudio, "Mix_CloseAudio");
    resolve(a.Playing, "Mix_Playing");
    resolve(a.Volume, "Mix_Volume");
    resolve(a.PlayChannel, "Mix_PlayChannel");
    resolve(a.QuickLoad_RAW, "Mix_QuickLoad_RAW");
    resolve(a.FreeChunk, "Mix_FreeChunk");
    return resolve.why();
}

} // namespace

const MixerApi* LoadMixer(std::string* why) {
    Loaded& l = L();
    // Marked as tried before loading, so a failure is remembered and later calls return null with
    // the same reason.
    if (!l.tried) {
        l.tried = true;
        l.why = Load(l.api);
    }
    if (!l.why.empty() && why) *why = l.why;
    return l.why.empty() ? &l.api : nullptr;
}

const MixerApi* LoadedMixer() {
    const Loaded& l = L();
    // An empty reason alone is not enough, since it is also empty before the first attempt.
    return l.tried && l.why.empty() ? &l.api : nullptr;
}

} // namespace engine
