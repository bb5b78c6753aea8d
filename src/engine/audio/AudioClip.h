#pragma once
// A sound held in memory as 16-bit PCM at the mixer's rate, mono or interleaved stereo. The mixer's
// chunk over it is made on first play (the mixer must be open for that) and freed with the clip.
#include <cstdint>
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
    ~AudioClip();
    // Fixed in memory: the mixer and the music stream point into it while it plays.
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return kRate; }
    size_t frames() const { return channels_ ? pcm_.size() / static_cast<size_t>(channels_) : 0; }
    float length() const { return static_cast<float>(frames()) / kRate; }
    bool empty() const { return pcm_.empty(); }
    const std::vector<int16_t>& pcm() const { return pcm_; }

    // The mixer's chunk for a mixer of `mixChannels` channels, made on demand; null when the
    // mixer is closed or the clip is empty. Mono clips are spread to stereo here.
    Mix_Chunk* Chunk(int mixChannels) const;

  private:
    std::string name_;
    int channels_ = 0;
    std::vector<int16_t> pcm_;
    mutable std::vector<int16_t> spread_; // pcm_ in the mixer's channel layout, when it differs
    mutable Mix_Chunk* chunk_ = nullptr;
    mutable int chunkChannels_ = 0;
};

} // namespace engine
