/*
 * Starts and stops clips through the shared Audio interface, with Accepts guarding each start. An
 * effect is followed by its voice handle and music by a serial number, because music is one stream
 * that another source may take over. Stopping or changing the music volume therefore first checks
 * that the current serial is still this source's.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"

namespace engine {

bool AudioSource::Accepts(const AudioClip* c, AudioBus on) const {
    if (!c || c->empty() || !isActiveAndEnabled()) return false;
    return on == AudioBus::Music || Audio::effectsEnabled();
}

void AudioSource::Play() {
    if (!Accepts(clip, bus)) return;
    // Stop looks at both handles whatever the bus is now, so switching `bus` between plays leaves
    // no earlier sound running.
    Stop();
    lastPlayed_ = clip;
    ++playCount_;
    if (bus == AudioBus::Music)
        musicSerial_ = Audio::PlayMusic(*clip, loop, volume);
    else
        voice_ = Audio::PlayEffect(*clip, loop, volume);
}

void AudioSource::Stop() {
    if (voice_) Audio::Stop(voice_);
    voice_ = {};
    if (musicSerial_ && Audio::musicSerial() == musicSerial_) Audio::StopMusic();
    musicSerial_ = 0;
}

void AudioSource::PlayOneShot(const AudioClip* c, float volumeScale) {
    if (!Accepts(c, AudioBus::Effects)) return;
    lastPlayed_ = c;
    ++playCount_;
    // Music is one stream, so a one-shot always goes to an effect channel.
    Audio::PlayEffect(*c, false, volume * volumeScale);
}

bool AudioSource::isPlaying() const {
    if (bus == AudioBus::Music) return musicSerial_ && Audio::musicSerial() == musicSerial_;
    return Audio::IsPlaying(voice_);
}

void AudioSource::SetVolume(float v) {
    volume = v;
    if (voice_) Audio::SetVolume(voice_, v);
    if (musicSerial_ && Audio::musicSerial() == musicSerial_) Audio::SetMusicVolume(v);
}

} // namespace engine
