#pragma once
// A sound held in memory as 16-bit PCM at the mixer's rate, mono or interleaved stereo. The mixer's
// chunk over it is made on first play (the mixer must be open for that) and freed with the clip.
// A clip may instead be given a recipe: its samples are made the first time anything reads them
// (on whichever thread asks first; others asking meanwhile wait for that one).
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

class AudioClip {
  public:
    static constexpr int kRate = 44100;

    AudioClip() = default;
    // Samples in [-1, 1], interleaved when stereo; values outside are clamped.
    AudioClip(std::string name, std::span<const float> samples, int channels);
    // Stereo from its two sides (the shorter one sets the length).
    AudioClip(std::string name, std::span<const float> left, std::span<const float> right);
    // Made on demand: `make` returns the samples in [-1, 1], interleaved when `channels` is 2.
    using Recipe = std::function<std::vector<float>()>;
    AudioClip(std::string name, int channels, Recipe make);
    ~AudioClip();
    // Fixed in memory: the mixer and the music stream point into it while it plays.
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return kRate; }
    size_t frames() const { return channels_ ? pcm().size() / static_cast<size_t>(channels_) : 0; }
    float length() const { return static_cast<float>(frames()) / kRate; }
    // A clip with a recipe counts as sound before it is made, so that asking whether a source
    // would play never makes it.
    bool empty() const { return ready() && pcm_.empty(); }
    const std::vector<int16_t>& pcm() const {
        if (!ready()) Make();
        return pcm_;
    }
    // The samples exist (always, for a clip made from samples).
    bool ready() const { return ready_.load(std::memory_order_acquire); }
    // Makes the samples now if they are not made yet.
    void Make() const;
    // How many recipes have run in this process.
    static int recipesRun() { return recipesRun_.load(std::memory_order_relaxed); }

    // The mixer's chunk for a mixer of `mixChannels` channels, made on demand; null when the
    // mixer is closed or the clip is empty. Mono clips are spread to stereo here.
    Mix_Chunk* Chunk(int mixChannels) const;

  private:
    std::string name_;
    int channels_ = 0;
    mutable std::vector<int16_t> pcm_;
    mutable Recipe make_;
    mutable std::mutex making_;
    mutable std::atomic<bool> ready_{true};
    mutable std::vector<int16_t> spread_;
    static inline std::atomic<int> recipesRun_{0}; // pcm_ in the mixer's channel layout, when it differs
    mutable Mix_Chunk* chunk_ = nullptr;
    mutable int chunkChannels_ = 0;
};

} // namespace engine
