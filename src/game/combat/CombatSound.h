#pragma once
// Plays one of the game's clips on a fighter's or an arrow's own source.
// Without the sound manager (tools, some tests) nothing plays.
#include "engine/audio/AudioSource.h"
#include "game/presentation/SoundAndAudioManager.h"
#include "game/presentation/SoundBank.h"

namespace game {

inline void PlayClip(engine::AudioSource* source, SoundBank::Clip SoundBank::*clip) {
    SoundAndAudioManager* m = SoundAndAudioManager::instance;
    if (!source || !m) return;
    source->clip = m->clips().*clip;
    if (source->clip) source->Play();
}

} // namespace game
