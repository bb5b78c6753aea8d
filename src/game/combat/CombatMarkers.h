#pragma once
// The small components arrows look for on what they touch, and the spawn-area
// record.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class StickMan;

// On every body-part collider: the fighter it belongs to.
class BodyPart : public engine::Component {
  public:
    StickMan* stickMan = nullptr;
};

// On a helmet collider (tag "Helmet"): arrows it stops before it falls.
class Helmet : public engine::Component {
  public:
    StickMan* stickMan = nullptr;
    int countBlockArrow = 0;
};

// On the shield collider (tag "Shield").
class Shield : public engine::Component {
  public:
    StickMan* stickMan = nullptr;
};

// On a boss's teleport zone (tag "CheckTeleport").
class CheckTeleport : public engine::Component {
  public:
    StickMan* boss = nullptr;
};

// What a Christmas gift (tag "Gift") does when a player's arrow breaks it; the
// gift derives from this.
class GiftTarget : public engine::Component {
  public:
    virtual void OnGiftExplosion() = 0;
};

// One spawn rectangle of the computer fighters.
struct PostionEnemy {
    engine::Vec2 minXAndY, maxXAndY;
};

} // namespace game
