/*
 * Builds a fixed set of named audio clips from synthesis recipes, with one table tying each name
 * to its public slot and its kind. The constructor only creates the clips and hands each a
 * function that makes its samples; MakeAll or MakeInBackground runs that work ahead of need. The
 * clips belong to the bank, and the slots are plain pointers into it, so they last no longer than
 * the bank does.
 */
#include "game/presentation/SoundBank.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <thread>

#include "game/presentation/SoundBankRecipes.h"

namespace game {

using namespace engine::synth;

namespace {

struct Entry {
    std::string_view name;
    // A pointer to member, which lets the constructor fill each named field from the table in one
    // loop.
    SoundBank::Clip SoundBank::*slot;
    bool music;
};

// The constructor adds clips in this order and Find uses a table index to reach clips_, so the two
// must stay aligned.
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
    // A silent or empty buffer has no peak to measure against, so it is left as it is.
    if (peak <= 0) return;
    size_t end = b.size();
    while (end > 0 && std::fabs(b[end - 1]) < peak * 0.001f) --end; // -60 dB
    // Keeps up to 10 ms past the last audible sample, but never more than the buffer already
    // holds. Levelling comes last, so the peak is set on the trimmed and faded sound.
    b.resize(std::min(b.size(), end + Frames(0.01f)));
    Fade(b, 0.0015f, 0.012f);
    Normalize(b, SoundBank::kEffectPeakDb);
}

std::vector<float> Synthesise(const Entry& e) {
    // Seeding from the name makes a clip's random sequence independent of which thread makes it
    // and in what order.
    Rng rng(SeedFromName(e.name));
    if (e.music) {
        // A loop keeps every sample: its end runs straight into its start.
        Stereo s = sounds::MakeTune(e.name, rng);
        Normalize(s, SoundBank::kTunePeakDb);
        return Interleave(s);
    }
    Buffer b = sounds::MakeEffect(e.name, rng);
    Finish(b);
    return b;
}

} // namespace

SoundBank::SoundBank() {
    clips_.reserve(std::size(kEntries));
    for (const Entry& e : kEntries) {
        // Capturing the entry by reference holds for later calls because kEntries has static
        // storage. The channel count must agree with Synthesise: two interleaved for a tune, one
        // for an effect.
        clips_.push_back(std::make_unique<engine::AudioClip>(std::string(e.name), e.music ? 2 : 1,
                                                             [&e] { return Synthesise(e); }));
        this->*e.slot = clips_.back().get();
    }
}

SoundBank::SoundBank(int threads) : SoundBank() { MakeAll(threads); }

SoundBank::~SoundBank() {
    if (worker_.joinable()) {
        // The worker holds raw pointers to the clips, so it must end before they are freed. The
        // join may wait for the clip in progress.
        worker_.request_stop();
        worker_.join();
    }
}

void SoundBank::MakeAll(int threads) {
    const size_t n = clips_.size();
    // The tunes come first in the table: the longest jobs start first.
    std::atomic<size_t> next{0};
    auto work = [&] {
        // fetch_add gives each index to one thread only, so no clip is handed out twice and quick
        // threads take more of them.
        for (size_t i; (i = next.fetch_add(1)) < n;) clips_[i]->Make();
    };
    // hardware_concurrency may return 0 when the number is unknown.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned count = threads > 0 ? static_cast<unsigned>(threads) : std::min(cores, 8u);
    std::vector<std::thread> helpers;
    // Counting starts at 1 because the calling thread works too: a count of 4 starts three
    // helpers. There are never more threads than clips.
    for (unsigned t = 1; t < std::min<unsigned>(count, static_cast<unsigned>(n)); ++t)
        helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers) t.join();
}

void SoundBank::MakeInBackground() {
    // A jthread stays joinable after its work is done, so the background pass starts only once per
    // bank.
    if (worker_.joinable()) return;
    std::vector<const engine::AudioClip*> order{bgNoel}; // heard as soon as the menu is up
    for (const auto& c : clips_)
        if (!IsMusic(c->name())) order.push_back(c.get());
    order.push_back(bg1);
    order.push_back(bg2);
    worker_ = std::jthread([order = std::move(order)](std::stop_token stop) {
        for (const engine::AudioClip* c : order) {
            // A stop request is seen between clips, not in the middle of one.
            if (stop.stop_requested()) return;
            c->Make();
        }
    });
}

SoundBank::Clip SoundBank::Find(std::string_view name) const {
    for (size_t i = 0; i < std::size(kEntries); ++i)
        if (kEntries[i].name == name) return clips_[i].get();
    return nullptr;
}

std::span<const std::string_view> SoundBank::Names() { return kNames; }

bool SoundBank::IsMusic(std::string_view name) {
    for (const Entry& e : kEntries)
        if (e.name == name) return e.music;
    return false;
}

} // namespace game
