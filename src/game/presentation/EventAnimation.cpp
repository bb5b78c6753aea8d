/*
 * Passes animation events on to the effects wired to this component; a hook whose pointer is null
 * does nothing.
 */
#include "game/presentation/EventAnimation.h"

namespace game {

void EventAnimation::PlayTeleport() {
    if (teleport) teleport->Play();
}

void EventAnimation::PlayGlow() {
    if (glow) glow->Play();
}

void EventAnimation::OpenGift() {
    if (!skeletonGraphic) return;
    skeletonGraphic->state().SetAnimation(0, kOpenAnimation, false);
    skeletonGraphic->state().AddAnimation(0, kOpenIdleAnimation, true, 0);
}

} // namespace game
