#pragma once
// Keeps the whole stage in view whatever the window's shape: the camera shows at least 18 units
// of height and 32 of width (both archers' ledges and the sky above them), widening on wide
// windows and growing taller on narrow or portrait ones.
#include "engine/core/Component.h"

namespace engine {
class Camera;
}

namespace game {

class StageFit : public engine::Component {
  public:
    static constexpr float kHalfHeight = 9;  // the stage's own view: 18 units high
    static constexpr float kHalfWidth = 16;  // ... and 32 wide at 16:9

    // Half the height the camera must show for an output of this shape.
    static float OrthographicSizeFor(int width, int height);

    void Awake() override;
    void Update() override;

  private:
    void Fit();
    engine::Camera* camera_ = nullptr;
    int lastW_ = -1, lastH_ = -1;
};

} // namespace game
