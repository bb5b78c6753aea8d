#pragma once
// Easing curves for tweens: each maps progress t in [0, 1] to eased progress, exactly 0 at t = 0 and
// exactly 1 at t = 1 (Back and Elastic overshoot in between).
#include <cstdint>

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// What a tween uses when no ease is set: a gentle slow-down, the usual default of tween libraries.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// t is clamped to [0, 1].
float ApplyEase(Ease ease, float t);

} // namespace engine
