/*
 * Moves a content rectangle inside a view from drags, leftover velocity and a spring at the ends,
 * and reports each change of position or bounds. UpdateBounds measures both rectangles in the
 * view's space, and CalculateOffset and the normalised positions work from that measurement, so it
 * has to run first. Drag handlers place the content directly. LateUpdate samples the drag's speed
 * and, once the finger is up, turns it into glide or pull-back. written_ holds the last position
 * seen or set here, which is how a move made elsewhere is noticed.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIImage.h"

namespace engine {

namespace {

// Resistance past an end: the result grows ever more slowly and stays below viewSize. With a view
// of 400, an overstretch of 100 gives about 48.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    float k = 1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1);
    return k * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// A damped spring step, with e approximating exp(-x) so that large steps stay stable. velocity is
// carried from call to call.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float goal = target;
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // The step reached or passed the goal, so it lands there with zero velocity instead of
    // swinging back.
    if ((goal - current > 0) == (out > goal)) {
        out = goal;
        velocity = dt > 0 ? (out - goal) / dt : 0;
    }
    return out;
}

float Axis(Vec2 v, int a) { return a == 0 ? v.x : v.y; }
void SetAxis(Vec2& v, int a, float value) { (a == 0 ? v.x : v.y) = value; }

} // namespace

ScrollRect* ScrollRect::Create(Transform* parent, std::string name, Anchor anchor, Vec2 position, Vec2 size,
                               float contentWidth) {
    // The view's own image takes touches between the items; it draws nothing.
    UIImage* view = UIImage::Create(parent, std::move(name), anchor, position, size, {1, 1, 1, 0});
    // Null when there is neither a parent nor a current world.
    if (!view) return nullptr;
    GameObject* go = view->gameObject();
    go->AddComponent<RectMask>();
    auto* s = go->AddComponent<ScrollRect>();
    GameObject* c = go->world()->CreateObject("Content", go->transform());
    auto* crt = c->AddComponent<RectTransform>();
    // Both x anchors sit on the left edge, so sizeDelta.x is the full width; the y anchors span
    // the view, so a zero sizeDelta.y means full height.
    crt->SetAnchors({0, 0}, {0, 1});
    crt->SetPivot({0, 0.5f});
    crt->SetSizeDelta({contentWidth, 0});
    crt->SetAnchoredPosition({0, 0});
    s->content = crt;
    return s;
}

bool ScrollRect::Usable() const {
    return content && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = View();
    if (!view || !content) return;
    viewBounds_ = view->rect();
    // The content's rect as the viewport sees it.
    content->ForceUpdate();
    view->ForceUpdate();
    // Both matrices come from Transforms, which may lag behind the layout until ForceUpdate has
    // run.
    Affine toView = view->transform()->WorldToLocal() * content->transform()->LocalToWorld();
    Rect r = content->rect();
    // All four corners are needed because the content may be rotated or scaled relative to the
    // view.
    const Vec2 pts[4] = {toView.Apply(r.min()), toView.Apply({r.x + r.w, r.y}), toView.Apply(r.max()),
                         toView.Apply({r.x, r.y + r.h})};
    Vec2 lo = pts[0], hi = pts[0];
    for (const Vec2& p : pts) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    Vec2 size = hi - lo, centre = (lo + hi) * 0.5f;
    // Content smaller than the view behaves as if it filled it, resting on its pivot's side.
    Vec2 pivot = content->pivot();
    for (int a = 0; a < 2; ++a) {
        float excess = Axis({viewBounds_.w, viewBounds_.h}, a) - Axis(size, a);
        if (excess > 0) {
            // Shifts the centre so the pivot's side stays put. View 400 wide, content 0..100,
            // pivot x 0: excess is 300, the centre goes from 50 to 200 and the bounds become
            // 0..400.
            SetAxis(centre, a, Axis(centre, a) - excess * (Axis(pivot, a) - 0.5f));
            SetAxis(size, a, Axis({viewBounds_.w, viewBounds_.h}, a));
        }
    }
    contentBounds_ = Rect::Centered(centre, size);
}

// The correction that closes a gap at an end after moving by delta, which must be counted from
// where the bounds were measured. View 0..400, content 0..1000: a delta of 50 gives -50, a delta
// of -700 gives 100.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset{};
    if (movementType == MovementType::Unrestricted) return offset;
    Vec2 min = contentBounds_.min(), max = contentBounds_.max();
    for (int a = 0; a < 2; ++a) {
        if ((a == 0 && !horizontal) || (a == 1 && !vertical)) continue;
        float lo = Axis(min, a) + Axis(delta, a), hi = Axis(max, a) + Axis(delta, a);
        float maxOffset = Axis(viewBounds_.max(), a) - hi;
        float minOffset = Axis(viewBounds_.min(), a) - lo;
        if (minOffset < -0.001f)
            SetAxis(offset, a, minOffset);
        else if (maxOffset > 0.001f)
            SetAxis(offset, a, maxOffset);
    }
    return offset;
}

// Anchored position differs from this space only by a constant offset, so differences between two
// results can be added to it directly.
Vec2 ScrollRect::PointerInContentParent(Vec2 screen) const {
    const Transform* p = content->transform()->parent();
    Canvas* c = content->canvas();
    Affine base = c ? c->CanvasToScreen() : Affine{};
    Affine toScreen = p ? base * p->LocalToWorld() : base;
    return toScreen.Inverse().Apply(screen);
}

// Axes that may not scroll keep their current value. The position is recorded even when unchanged,
// so LateUpdate doesn't take it for an outside move.
void ScrollRect::SetContentPosition(Vec2 p) {
    Vec2 cur = content->anchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p != cur) content->SetAnchoredPosition(p);
    written_ = p;
    wrote_ = true;
}

void ScrollRect::OnPointerDown(const PointerEventData& e) {
    if (!Usable()) return;
    // A touch stops the glide.
    velocity_ = {};
    onPointerDown.Invoke(e);
}

void ScrollRect::OnPointerUp(const PointerEventData& e) {
    // Unlike a press, a release is reported even if a CanvasGroup has blocked interaction since.
    if (!content || !isActiveAndEnabled()) return;
    onPointerUp.Invoke(e);
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    if (!Usable()) return;
    UpdateBounds();
    // From where the finger went down, so the content tracks it exactly past the drag threshold.
    pointerStart_ = PointerInContentParent(e.pressPosition);
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    if (!dragging_ || !Usable()) return;
    UpdateBounds();
    // Computed from the drag's start, not the previous event, so errors don't add up.
    Vec2 pos = contentStart_ + (PointerInContentParent(e.position) - pointerStart_);
    Vec2 offset = CalculateOffset(pos - content->anchoredPosition());
    // This puts the content exactly at the end; Elastic then gives back part of the overshoot.
    // Pulled 100 past the end of a 400 view, it rests about 48 past.
    pos += offset;
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0) pos.x -= RubberDelta(offset.x, viewBounds_.w);
        if (offset.y != 0) pos.y -= RubberDelta(offset.y, viewBounds_.h);
    }
    SetContentPosition(pos);
}

// velocity_ is kept, so LateUpdate carries on with the drag's speed.
void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    UpdateBounds();
    float dt = Time::deltaTime;
    Vec2 pos = content->anchoredPosition();
    // Someone else moved the content (a snapping tween): our own motion gives way to it.
    if (!dragging_ && wrote_ && pos != written_) velocity_ = {};
    Vec2 offset = CalculateOffset({});
    if (!dragging_ && dt > 0 && (offset != Vec2{} || velocity_ != Vec2{})) {
        for (int a = 0; a < 2; ++a) {
            if ((a == 0 && !horizontal) || (a == 1 && !vertical)) continue;
            float v = Axis(velocity_, a);
            if (movementType == MovementType::Elastic && Axis(offset, a) != 0) {
                float p = SmoothDamp(Axis(pos, a), Axis(pos, a) + Axis(offset, a), v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
                SetAxis(pos, a, p);
            } else if (inertia) {
                // Raising to dt makes the slowdown independent of frame rate: at 0.135, a speed of
                // 600 falls to about 220 after half a second.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                SetAxis(pos, a, Axis(pos, a) + v * dt);
            } else {
                v = 0;
            }
            SetAxis(velocity_, a, v);
        }
        if (movementType == MovementType::Clamped) {
            Vec2 off = CalculateOffset(pos - content->anchoredPosition());
            pos += off;
        }
        SetContentPosition(pos);
        // Read back because a locked axis may have kept its old value.
        pos = content->anchoredPosition();
    }
    if (dragging_ && inertia && dt > 0) {
        Vec2 now = (pos - prevPosition_) / dt;
        // Blends in a share of the newest speed, 20% at a dt of 0.02, so one uneven frame doesn't
        // decide the throw.
        velocity_ = Lerp(velocity_, now, std::min(1.0f, dt * 10));
    }
    UpdateBounds();
    if (!hasPrev_ || viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ ||
        pos != prevPosition_) {
        // The first pass only stores a baseline and raises no event.
        bool first = !hasPrev_;
        hasPrev_ = true;
        prevViewBounds_ = viewBounds_;
        prevContentBounds_ = contentBounds_;
        prevPosition_ = pos;
        if (!first) onValueChanged.Invoke(normalizedPosition());
    }
    // Stored after every pass, so an outside move cancels the velocity once. If a listener moved
    // the content just now, the next pass sees a difference.
    written_ = pos;
    wrote_ = true;
}

Vec2 ScrollRect::normalizedPosition() {
    if (!content) return {};
    UpdateBounds();
    Vec2 out;
    for (int a = 0; a < 2; ++a) {
        float cs = a == 0 ? contentBounds_.w : contentBounds_.h, vs = a == 0 ? viewBounds_.w : viewBounds_.h;
        float cmin = Axis(contentBounds_.min(), a), vmin = Axis(viewBounds_.min(), a);
        // View 0..400 and content -150..850 give 150 / 600 = 0.25. Content that fits has nothing
        // to divide by, so the result is 0 or 1.
        float v = cs <= vs + 1e-3f ? (vmin > cmin ? 1.0f : 0.0f) : (vmin - cmin) / (cs - vs);
        SetAxis(out, a, v);
    }
    return out;
}

// The inverse of normalizedPosition: 0.25 with 600 hidden puts the content's low edge 150 below
// the view's. The value isn't clamped, and the horizontal and vertical switches aren't consulted.
void ScrollRect::SetNormalized(int axis, float value) {
    if (!content) return;
    UpdateBounds();
    float cs = axis == 0 ? contentBounds_.w : contentBounds_.h,
          vs = axis == 0 ? viewBounds_.w : viewBounds_.h;
    float hidden = cs - vs;
    float wantMin = Axis(viewBounds_.min(), axis) - value * hidden;
    float delta = wantMin - Axis(contentBounds_.min(), axis);
    Vec2 p = content->anchoredPosition();
    SetAxis(p, axis, Axis(p, axis) + delta);
    if (p != content->anchoredPosition()) content->SetAnchoredPosition(p);
    velocity_ = {};
}

void ScrollRect::SetNormalizedPosition(Vec2 v) {
    SetNormalized(0, v.x);
    SetNormalized(1, v.y);
}
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }

} // namespace engine
