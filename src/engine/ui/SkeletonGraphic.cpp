/*
 * Advances animation tracks, poses a skeleton from them, and draws that pose fitted into the
 * element's rect.
 */
#include "engine/ui/SkeletonGraphic.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

void SkeletonGraphic::Initialize(std::shared_ptr<const SkeletonData> data, Rect f) {
    frame = f;
    // The tracks take their data first, since the move below may leave the pointer empty.
    state_.SetData(data);
    skeleton_ = Skeleton(std::move(data));
    skeleton_.UpdateWorldTransform();
}

void SkeletonGraphic::Refresh() {
    if (!valid()) return;
    state_.Apply(skeleton_);
    skeleton_.UpdateWorldTransform();
}

Affine SkeletonGraphic::SkeletonToLocal() const {
    RectTransform* rt = rectTransform();
    if (!rt || frame.w <= 0 || frame.h <= 0) return Affine{};
    Rect r = rt->rect();
    // The tighter axis sets the scale: a 2x2 frame in a 100x300 rect gives min(50, 150) = 50, so
    // the figure is 100x100 units.
    float s = std::min(r.w / frame.w, r.h / frame.h);
    Vec2 at{r.center().x - s * frame.center().x, r.y - s * frame.y};
    return Affine::Trs(at, 0, {s, s});
}

void SkeletonGraphic::Update() {
    if (!valid()) return;
    state_.Update(Time::deltaTime * timeScale);
    // World transforms are recomputed after the tracks apply, so Draw sees this frame's pose.
    state_.Apply(skeleton_);
    skeleton_.UpdateWorldTransform();
}

void SkeletonGraphic::Draw(UiDrawContext& ctx) {
    if (!valid()) return;
    Color c = DrawColor(ctx);
    if (c.a <= 0) return;
    skeleton_.color = c;
    skeleton_.Draw(ctx.renderer, ctx.toScreen * SkeletonToLocal());
}

} // namespace engine
