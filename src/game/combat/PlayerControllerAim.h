#pragma once
// What a key or controller draw aims at, drawn at the archer while the draw is held: a faint arc
// over the bow's range of angles, a needle along the shot's angle, and along the needle a fill
// that grows with the pull. Touches and the mouse show their own drag line instead.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/draw/SpriteRenderer.h"

namespace game {

class KeyAimGauge : public engine::Component {
  public:
    static constexpr float kRadius = 2.6f;    // the arc, world units from the bow
    static constexpr float kInner = 1.1f;     // where the needle starts
    static constexpr int kSortingOrder = 35;  // over the bow and its hint dots

    // A hidden gauge as a root object of the stage.
    static KeyAimGauge* Create(engine::World& world);

    // At `bow`, facing right or left, `aim` radians above level within ±maxAngle degrees, `power`
    // the pull's share of the bow's maximum (0..1).
    void Show(engine::Vec3 bow, bool facingRight, float aim, float maxAngleDeg, float power);
    void Hide();
    bool shown() const;

    // The needle's direction on the stage (degrees, counter-clockwise from the right) and the fill's
    // share of the needle, as last shown.
    float needleDegrees() const { return needleDeg_; }
    float fillShare() const { return fill_; }

    engine::SpriteRenderer *trackBack = nullptr, *track = nullptr, *needleBack = nullptr, *needleFill = nullptr, *tip = nullptr;

  private:
    float needleDeg_ = 0, fill_ = 0;
};

} // namespace game
