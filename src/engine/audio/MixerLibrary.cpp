#include "engine/audio/MixerLibrary.h"

#include <SDL_error.h>
#include <SDL_loadso.h>

#include <type_traits>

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
    void* lib = SDL_LoadObject(kMixerLibrary);
    if (!lib) {
        std::string why = std::string(kMixerLibrary) + " cannot be loaded (" + SDL_GetError() + ")";
        SDL_ClearError();
        return why;
    }
    std::string missing;
    auto resolve = [&](auto& slot, const char* name) {
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(SDL_LoadFunction(lib, name));
        if (!slot && missing.empty()) missing = name;
    };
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
    SDL_ClearError();
    return missing.empty() ? "" : std::string(kMixerLibrary) + " has no " + missing;
}

} // namespace

const MixerApi* LoadMixer(std::string* why) {
    Loaded& l = L();
    if (!l.tried) {
        l.tried = true;
        l.why = Load(l.api);
    }
    if (!l.why.empty() && why) *why = l.why;
    return l.why.empty() ? &l.api : nullptr;
}

const MixerApi* LoadedMixer() {
    const Loaded& l = L();
    return l.tried && l.why.empty() ? &l.api : nullptr;
}

} // namespace engine
