/*
 * Turns float samples into clamped 16-bit PCM, either in the constructor or, for a clip with a
 * recipe, on the first read through Make. Music reads that PCM directly, while effects go through
 * Chunk, which wraps it, or a copy in the mixer's channel layout, for SDL2_mixer. Both borrow the
 * clip's buffers, so the destructor detaches them before the memory goes.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/MixerLibrary.h"

namespace engine {

namespace {
// Rounded by truncating a biased positive value: lround would be a call per sample.
inline int16_t ToPcm(float x) {
    x = x > 1.f ? 1.f : x; // written out, unlike std::clamp these vectorise
    x = x < -1.f ? -1.f : x;
    // The bias keeps the value positive, so truncation rounds to nearest: -1 gives 1.5, cut to 1,
    // then -32767.
    const float v = x * 32767.f + 32768.5f;
    return static_cast<int16_t>(static_cast<int>(v) - 32768);
}
} // namespace

AudioClip::AudioClip(std::string name, std::span<const float> samples, int channels)
    : name_(std::move(name)), channels_(std::clamp(channels, 1, 2)) {
    // An incomplete last frame is dropped: 5 stereo samples give 2 frames, 4 values.
    const size_t frames = samples.size() / static_cast<size_t>(channels_);
    pcm_.resize(frames * static_cast<size_t>(channels_));
    for (size_t i = 0; i < pcm_.size(); ++i) pcm_[i] = ToPcm(samples[i]);
}

AudioClip::AudioClip(std::string name, std::span<const float> left, std::span<const float> right)
    : name_(std::move(name)), channels_(2) {
    const size_t frames = std::min(left.size(), right.size());
    pcm_.resize(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        pcm_[2 * i] = ToPcm(left[i]);
        pcm_[2 * i + 1] = ToPcm(right[i]);
    }
}

AudioClip::AudioClip(std::string name, int channels, Recipe make)
    : name_(std::move(name)), channels_(std::clamp(channels, 1, 2)), make_(std::move(make)) {
    // An empty recipe counts as ready, so Make never calls it and the clip is simply empty.
    ready_.store(!make_, std::memory_order_release);
}

void AudioClip::Make() const {
    if (ready()) return;
    std::lock_guard lock(making_);
    // A thread that waited for the lock finds the work done here; the mutex already orders this
    // read.
    if (ready_.load(std::memory_order_relaxed)) return;
    const std::vector<float> samples = make_();
    recipesRun_.fetch_add(1, std::memory_order_relaxed);
    const size_t n = samples.size() / static_cast<size_t>(channels_) * static_cast<size_t>(channels_);
    pcm_.resize(n);
    for (size_t i = 0; i < n; ++i) pcm_[i] = ToPcm(samples[i]);
    make_ = nullptr;
    // Stored last: a reader that sees true without the lock must also see the finished pcm_.
    ready_.store(true, std::memory_order_release);
}

AudioClip::~AudioClip() {
    // Takes the music lock, so the mixer's thread cannot be reading pcm_ while it is freed.
    Audio::ForgetClip(this);
    if (chunk_) LoadedMixer()->FreeChunk(chunk_); // halts any channel still playing it
}

Mix_Chunk* AudioClip::Chunk(int mixChannels) const {
    const MixerApi* mix = LoadedMixer();
    if (!mix || mixChannels <= 0 || pcm().empty()) return nullptr;
    if (chunk_ && chunkChannels_ == mixChannels) return chunk_;
    // The old chunk may point into spread_, so it is freed before that buffer is refilled or
    // released.
    if (chunk_) {
        mix->FreeChunk(chunk_);
        chunk_ = nullptr;
    }
    const std::vector<int16_t>* data = &pcm_;
    if (mixChannels != channels_) {
        const size_t n = frames();
        spread_.assign(n * static_cast<size_t>(mixChannels), 0);
        for (size_t f = 0; f < n; ++f)
            for (int c = 0; c < mixChannels; ++c) {
                const size_t out = f * static_cast<size_t>(mixChannels) + static_cast<size_t>(c);
                if (channels_ == 1) {
                    spread_[out] = pcm_[f];
                } else { // stereo to mono: the mean of both sides
                    const int l = pcm_[2 * f], r = pcm_[2 * f + 1];
                    spread_[out] = static_cast<int16_t>((l + r) / 2);
                }
            }
        data = &spread_;
    } else {
        spread_.clear();
        spread_.shrink_to_fit();
    }
    // The chunk borrows our buffer (QuickLoad does not copy); it lives as long as this clip.
    auto* bytes = reinterpret_cast<Uint8*>(const_cast<int16_t*>(data->data()));
    chunk_ = mix->QuickLoad_RAW(bytes, static_cast<Uint32>(data->size() * sizeof(int16_t)));
    // After a failure both fields are reset, so the next call tries again.
    chunkChannels_ = chunk_ ? mixChannels : 0;
    return chunk_;
}

} // namespace engine
