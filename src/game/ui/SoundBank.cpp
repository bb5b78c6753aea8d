/*
 * Synthesises the game's music and effects at construction and gives access to them by member or
 * by name. One table ties each name to its member and its kind, and clips_ uses the same index as
 * the table. Worker threads fill clips_, and the members are pointed at its clips after the
 * workers have finished.
 */
#include "game/ui/SoundBank.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <thread>

#include "game/ui/SoundBankRecipes.h"

namespace game {

using namespace engine::synth;

namespace {

// One sound; slot is a pointer to the SoundBank member for the finished clip, so the constructor
// can set the members in a loop.
struct Entry {
    std::string_view name;
    SoundBank::Clip SoundBank::*slot;
    bool music;
};

constexpr Entry kEntries[] = {
    {"bg1", &SoundBank::bg1, true},
    {"bg2", &SoundBank::bg2, true},
    {"bgNoel", &SoundBank::bgNoel, true},
    {"headshot", &SoundBank::headshot, false},
    {"dead", &SoundBank::dead, false},
    {"trungnguoi", &SoundBank::trungnguoi, false},
    {"trungGo", &SoundBank::trungGo, false},
    {"attackShield", &SoundBank::attackShield, false},
    {"arrowExplosion", &SoundBank::arrowExplosion, false},
    {"fire", &SoundBank::fire, false},
    {"keoCung", &SoundBank::keoCung, false},
    {"fireGrowSmall", &SoundBank::fireGrowSmall, false},
    {"ice", &SoundBank::ice, false},
    {"useShield", &SoundBank::useShield, false},
    {"spin", &SoundBank::spin, false},
    {"scroll", &SoundBank::scroll, false},
    {"clickButton", &SoundBank::clickButton, false},
    {"openBox", &SoundBank::openBox, false},
    {"upgrade", &SoundBank::upgrade, false},
    {"endGameWin", &SoundBank::endGameWin, false},
    {"endGameLose", &SoundBank::endGameLose, false},
    {"endGameDraw", &SoundBank::endGameDraw, false},
    {"blackListComplete", &SoundBank::blackListComplete, false},
    {"getNewWeapon", &SoundBank::getNewWeapon, false},
    {"coinAdd", &SoundBank::coinAdd, false},
    {"heal", &SoundBank::heal, false},
    {"blackList", &SoundBank::blackList, false},
    {"clickButtonInfoScroll", &SoundBank::clickButtonInfoScroll, false},
    {"dongDau", &SoundBank::dongDau, false},
    {"fireGrowBig", &SoundBank::fireGrowBig, false},
};

constexpr auto kNames = [] {
    std::array<std::string_view, std::size(kEntries)> names{};
    for (size_t i = 0; i < names.size(); ++i) names[i] = kEntries[i].name;
    return names;
}();

// Cuts the inaudible tail, softens both ends against clicks and sets the effects' peak level.
void Finish(Buffer& b) {
    const float peak = Peak(b);
    // Silence has no level to scale up and no audible end to cut at, so it is left as it is.
    if (peak <= 0) return;
    size_t end = b.size();
    while (end > 0 && std::fabs(b[end - 1]) < peak * 0.001f) --end; // -60 dB
    b.resize(std::min(b.size(), end + Frames(0.01f)));
    Fade(b, 0.0015f, 0.012f);
    // Comes last because the fades can lower the peak, and the level must hold for the finished
    // clip.
    Normalize(b, SoundBank::kEffectPeakDb);
}

std::unique_ptr<engine::AudioClip> Build(const Entry& e) {
    // Seeded from the name, so the random numbers of a sound don't depend on which thread builds
    // it or in what order.
    Rng rng(SeedFromName(e.name));
    if (e.music) {
        // A loop keeps every sample: its end runs straight into its start.
        Stereo s = sounds::MakeTune(e.name, rng);
        Normalize(s, SoundBank::kTunePeakDb);
        return std::make_unique<engine::AudioClip>(std::string(e.name), s.l, s.r);
    }
    Buffer b = sounds::MakeEffect(e.name, rng);
    Finish(b);
    return std::make_unique<engine::AudioClip>(std::string(e.name), b, 1);
}

} // namespace

SoundBank::SoundBank(int threads) {
    constexpr size_t n = std::size(kEntries);
    clips_.resize(n);
    // The tunes come first in the table: the longest jobs start first.
    std::atomic<size_t> next{0};
    // fetch_add gives each index to one worker, and clips_ already has its full size, so the
    // workers write separate elements without a lock.
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < n;) clips_[i] = Build(kEntries[i]);
    };
    // hardware_concurrency may return 0 when the number is unknown, hence the floor of 1. With no
    // thread count asked for, 16 cores give 8 workers.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned count = threads > 0 ? static_cast<unsigned>(threads) : std::min(cores, 8u);
    std::vector<std::thread> helpers;
    // Starts at 1 because the calling thread works too: a count of 4 starts three helpers.
    for (unsigned t = 1; t < std::min<unsigned>(count, n); ++t) helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers) t.join();
    for (size_t i = 0; i < n; ++i) this->*kEntries[i].slot = clips_[i].get();
}

SoundBank::Clip SoundBank::Find(std::string_view name) const {
    for (size_t i = 0; i < std::size(kEntries); ++i)
        if (kEntries[i].name == name) return clips_[i].get();
    return nullptr;
}

std::span<const std::string_view> SoundBank::Names() { return kNames; }

// An unknown name also gives false, so this can't tell an effect from a missing sound; Find can.
bool SoundBank::IsMusic(std::string_view name) {
    for (const Entry& e : kEntries)
        if (e.name == name) return e.music;
    return false;
}

} // namespace game
