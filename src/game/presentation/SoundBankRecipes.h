#pragma once
// The recipes behind SoundBank: effects are mono, tunes are stereo loops. Each takes the
// generator seeded for its clip, so a recipe's output never depends on the others.
#include <string_view>

#include "engine/audio/Synth.h"

namespace game::sounds {

// Empty buffer for a name that is not an effect.
engine::synth::Buffer MakeEffect(std::string_view name, engine::synth::Rng& rng);
// Empty loop for a name that is not a tune.
engine::synth::Stereo MakeTune(std::string_view name, engine::synth::Rng& rng);

// Shared instruments.
engine::synth::Buffer Bell(float hz, float seconds, float t60, float brightness = 1);
engine::synth::Buffer Thump(float hzFrom, float hzTo, float seconds, float t60);
engine::synth::Buffer Brass(float hz, float seconds, engine::synth::Rng& rng);

} // namespace game::sounds
