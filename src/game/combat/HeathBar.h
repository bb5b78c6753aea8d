#pragma once
// The pooled health bar under a fighter: a frame and a fill drawn on the stage.
#include "engine/core/Object.h"
#include "engine/core/Pool.h"
#include "engine/draw/Renderer.h"

namespace game {

class StickMan;

// The fill (child 0 of the bar): the share of health left, 0..1.
class BarFill : public engine::Renderable {
  public:
    float fillAmount = 1;
    engine::Vec2 size{4.0f, 0.5f};
    engine::Color back = engine::Color::Rgb(0x1b1f27, 0.8f);
    engine::Color fill = engine::Color::Rgb(0x5fd35f);
    engine::Color low = engine::Color::Rgb(0xe0493b);

    void Render(engine::Renderer& r) override;
};

class HeathBar : public engine::Component {
  public:
    engine::Ref<StickMan> stickMan;
    static const engine::Prefab kPrefab;

    void Update() override;
};

} // namespace game
