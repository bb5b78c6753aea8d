#pragma once
// A player attached to an object: a clip, loop and volume, started and stopped by the game. A
// disabled source, or one on a hidden object, plays nothing, and hiding it stops its clip.
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"

namespace engine {

class AudioClip;

class AudioSource : public Component {
  public:
    const AudioClip* clip = nullptr;
    bool loop = false;
    float volume = 1; // 0..1; SetVolume also changes a sound already playing
    AudioBus bus = AudioBus::Effects;

    // (Re)starts `clip` from its beginning.
    void Play();
    // Stops what Play started; one-shots finish on their own.
    void Stop();
    // Fires `c` on a channel of its own, leaving `clip` and a playing clip alone.
    void PlayOneShot(const AudioClip* c, float volumeScale = 1);
    bool isPlaying() const;
    void SetVolume(float v);

    // The last clip this source accepted to play and how many it accepted: counted whether or
    // not a device is open, so headless tests can tell which sounds the game asked for.
    const AudioClip* lastPlayed() const { return lastPlayed_; }
    int playCount() const { return playCount_; }

    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

  private:
    bool Accepts(const AudioClip* c, AudioBus on) const;

    Audio::Voice voice_;
    uint64_t musicSerial_ = 0;
    const AudioClip* lastPlayed_ = nullptr;
    int playCount_ = 0;
};

} // namespace engine
