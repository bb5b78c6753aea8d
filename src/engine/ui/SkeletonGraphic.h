#pragma once
// A skeletal figure drawn inside an interface element: it plays its tracks every frame while shown
// and draws in the element's rect, clipped and scaled with the panel it sits on.
//
// The figure's `frame` (a box in skeleton space, y up) is fitted into the rect keeping its aspect,
// centred across and standing on the rect's bottom edge, so a rect twice as tall draws the figure
// twice as large. Touches pass through it unless raycastTarget is set.
#include <memory>

#include "engine/motion/SkeletonAnimation.h"
#include "engine/ui/Canvas.h"

namespace engine {

class SkeletonGraphic : public Graphic {
  public:
    SkeletonGraphic() { raycastTarget = false; }
    explicit SkeletonGraphic(std::shared_ptr<const SkeletonData> data, Rect frame) : SkeletonGraphic() {
        Initialize(std::move(data), frame);
    }

    // A fresh skeleton in its set-up pose, no skin and empty tracks.
    void Initialize(std::shared_ptr<const SkeletonData> data, Rect frame);
    bool valid() const { return skeleton_.valid(); }

    Skeleton& skeleton() { return skeleton_; }
    const Skeleton& skeleton() const { return skeleton_; }
    AnimationState& state() { return state_; }

    Rect frame{-1, 0, 2, 2};
    float timeScale = 1;

    // Poses the skeleton from its tracks without advancing time, after a skin or attachment change.
    void Refresh();
    // Skeleton space -> the element's local space (canvas units, y up).
    Affine SkeletonToLocal() const;

    void Update() override;
    void Draw(UiDrawContext& ctx) override;

  private:
    Skeleton skeleton_;
    AnimationState state_;
};

} // namespace engine
