#pragma once
// The stage's moving barrier: a post in the middle of the stage that rides up and down between two
// heights and, after its tenth arrival at the bottom, starts to spin. Arrows stick in it as in the
// ground. A campaign start may switch it on; the end of a match hides it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class BarrierController : public engine::Component {
  public:
    float speedMove = 2.0f; // units per second
    bool isRotate = false;
    float speedRotate = 90.0f;      // degrees per second
    engine::Vec2 minAndMaxY{-2, 4}; // lowest y in x, highest in y
    engine::Vec2 startPos{};
    engine::Vec2 dirMove{0, -1};
    int countMove = 0; // arrivals at the bottom

    // The barrier as a stage object (hidden) under `parent`, at `position`.
    static BarrierController* Create(engine::World& w, engine::Transform* parent, engine::Vec2 position);

    void Awake() override;
    void Update() override;

    void OnStart();
    void Move(float speed);
};

} // namespace game
