#pragma once
// Hooks that animations call at their events: a teleport flash, a glow, a gift box opening.
#include "engine/core/Component.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/motion/SkeletonAnimation.h"

namespace game {

class EventAnimation : public engine::Component {
  public:
    engine::ParticleSystem* teleport = nullptr;
    engine::ParticleSystem* glow = nullptr;
    engine::SkeletonAnimation* skeletonGraphic = nullptr;

    static constexpr const char* kOpenAnimation = "in-time_open";
    static constexpr const char* kOpenIdleAnimation = "open_idle";

    void PlayTeleport();
    void PlayGlow();
    // Plays the box's opening once, then keeps it idling open.
    void OpenGift();
};

} // namespace game
