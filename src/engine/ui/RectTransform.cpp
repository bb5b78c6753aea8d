/*
 * Turns anchors, pivot, size and an anchored offset into a Transform's local position, and reads
 * them back when something else has moved that Transform. The position is always an anchor
 * reference point, derived from the parent's rect, plus anchored_. SyncIn reconciles the two sides
 * using the last reference and the last position written, and Commit writes the result out.
 * Setters therefore sync first, change their fields, take the reference again if it depends on
 * them, then commit. Screen conversions bring the chain of parents up to date before using any
 * matrix.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/motion/Tween.h"
#include "engine/ui/Canvas.h"

namespace engine {

// Gives the anchor as a fraction of the parent's rect with y pointing up, so the top edge is 1 and
// TopRight is {1, 1}.
Vec2 AnchorPoint(Anchor a) {
    switch (a) {
    case Anchor::TopLeft:
        return {0, 1};
    case Anchor::Top:
        return {0.5f, 1};
    case Anchor::TopRight:
        return {1, 1};
    case Anchor::Left:
        return {0, 0.5f};
    case Anchor::Center:
        return {0.5f, 0.5f};
    case Anchor::Right:
        return {1, 0.5f};
    case Anchor::BottomLeft:
        return {0, 0};
    case Anchor::Bottom:
        return {0.5f, 0};
    case Anchor::BottomRight:
        return {1, 0};
    }
    // Reached only by a value outside the enum, which is treated as the centre.
    return {0.5f, 0.5f};
}

namespace {
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
// An overlay's canvas world is pixels from the bottom left; the screen counts from the top.
Affine OverlayFlip() { return {1, 0, 0, -1, 0, static_cast<float>(Screen::height)}; }
} // namespace

// --- structure ----------------------------------------------------------------------------------

RectTransform* RectTransform::ParentRectTransform() const {
    const Transform* p = transform()->parent();
    // An empty cache is looked up again even under the same parent, so a parent that gains its
    // RectTransform later is still found.
    if (p != cachedParent_ || (p && !parentRt_)) {
        cachedParent_ = p;
        parentRt_ = p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
    }
    return parentRt_.get();
}

Canvas* RectTransform::OwnCanvas() const {
    size_t n = gameObject()->components().size();
    // The search runs again only when the number of components changes; a null answer is cached as
    // well, which spares plain elements a search on every size query.
    if (n != cachedComponentCount_) {
        cachedComponentCount_ = n;
        ownCanvas_ = gameObject()->GetComponent<Canvas>();
    }
    return ownCanvas_;
}

Canvas* RectTransform::canvas() const {
    if (Canvas* c = OwnCanvas()) return c;
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) return c;
    return nullptr;
}

Rect RectTransform::ParentRect() const {
    RectTransform* p = ParentRectTransform();
    return p ? p->rect() : Rect{};
}

Vec2 RectTransform::size() const {
    // A root canvas takes its size from the render resolution, so it is refreshed before its
    // sizeDelta_ is read.
    if (Canvas* c = OwnCanvas(); c && c->isRootCanvas()) c->Refresh();
    Rect pr = ParentRect();
    // The anchors' share of the parent plus sizeDelta_: stretched anchors in a parent 1280 wide
    // with a sizeDelta_ of -40 give 1240. When both anchors coincide, the size is sizeDelta_
    // alone.
    return {(anchorMax_.x - anchorMin_.x) * pr.w + sizeDelta_.x,
            (anchorMax_.y - anchorMin_.y) * pr.h + sizeDelta_.y};
}

Rect RectTransform::rect() const {
    Vec2 s = size();
    // The local origin is the pivot: a 200x100 element with a centred pivot has its rect from
    // (-100, -50) to (100, 50).
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// Same result as rect(), but from a parent rect the caller already holds, so no climb through the
// parents and no canvas refresh.
Rect RectTransform::RectIn(const Rect& pr) const {
    Vec2 s{(anchorMax_.x - anchorMin_.x) * pr.w + sizeDelta_.x, (anchorMax_.y - anchorMin_.y) * pr.h + sizeDelta_.y};
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vec2 RectTransform::AnchorReferenceIn(const Rect& pr) const {
    Vec2 lo = pr.min() + Mul(anchorMin_, {pr.w, pr.h});
    Vec2 hi = pr.min() + Mul(anchorMax_, {pr.w, pr.h});
    // The pivot picks the point between the two anchors. In a centred parent 1280 wide, anchors 0
    // and 1 with pivot 0.5 give x = 0, while both anchors at 1 give x = 640.
    return {Lerp(lo.x, hi.x, pivot_.x), Lerp(lo.y, hi.y, pivot_.y)};
}

// --- keeping the Transform in step ---------------------------------------------------------------

void RectTransform::Sync() { SyncIn(ParentRect()); }

void RectTransform::SyncIn(const Rect& parentRect) {
    Vec3 lp = transform()->localPosition();
    Vec2 ref = AnchorReferenceIn(parentRect);
    const Transform* parent = transform()->parent();
    if (!initialised_ || parent != syncedParent_) {
        // The object's position when the element is first laid out, or when it changes parent,
        // is where it stays: SetParent has already placed the Transform as asked.
        initialised_ = true;
        syncedParent_ = parent;
        anchored_ = lp.xy() - ref;
        written_ = lp.xy();
        lastRef_ = ref;
        return;
    }
    // This must come before the reference is updated: the moved position was set against the old
    // lastRef_, and subtracting the new one would mix a parent resize into anchored_.
    if (lp.xy() != written_) {
        // Moved directly (tween, animator, physics): that is the new anchored position.
        anchored_ = lp.xy() - lastRef_;
        written_ = lp.xy();
    }
    // With lastRef_ 100 and anchored_ 20 the element sits at 120; when the parent grows and the
    // reference becomes 200, Commit moves it to 220 and anchored_ stays 20.
    if (ref != lastRef_) {
        lastRef_ = ref;
        Commit();
    }
}

void RectTransform::Commit() {
    written_ = lastRef_ + anchored_;
    Vec3 lp = transform()->localPosition();
    // Only x and y belong to the layout, so z is carried over. written_ must match what the
    // Transform holds, or the next SyncIn would take the difference for a direct move.
    if (lp.xy() != written_) transform()->SetLocalPosition({written_.x, written_.y, lp.z});
}

void RectTransform::ForceUpdate() {
    // Parents go first, because each reference point is computed from the rect above it. The climb
    // ends at the first parent without a RectTransform.
    if (RectTransform* p = ParentRectTransform()) p->ForceUpdate();
    if (Canvas* c = OwnCanvas(); c && c->isRootCanvas()) c->Refresh();
    Sync();
}

// --- properties -----------------------------------------------------------------------------------

Vec2 RectTransform::anchoredPosition() const {
    // Even a read may move the Transform, since pending direct moves and parent resizes are
    // settled here.
    const_cast<RectTransform*>(this)->Sync();
    return anchored_;
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    Sync();
    anchored_ = v;
    Commit();
}

void RectTransform::SetAnchorMin(Vec2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(Vec2 v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    Sync();
    anchorMin_ = min;
    anchorMax_ = max;
    // anchored_ is kept, so the element shifts with its reference: going from centre to right
    // anchors in a parent 1280 wide moves it 640 units.
    lastRef_ = AnchorReference();
    Commit();
}

void RectTransform::SetPivot(Vec2 v) {
    Sync();
    // The pivot's offset is kept, not the rect's edges: with coinciding anchors, a 200-wide
    // element going from pivot 0.5 to 0 shifts 100 units right.
    pivot_ = v;
    lastRef_ = AnchorReference();
    Commit();
}

void RectTransform::SetSizeDelta(Vec2 v) {
    Sync();
    // No commit is needed, as the reference point does not depend on sizeDelta_.
    sizeDelta_ = v;
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition() - Mul(sizeDelta_, pivot_); }
Vec2 RectTransform::offsetMax() const { return anchoredPosition() + Mul(sizeDelta_, Vec2{1, 1} - pivot_); }

void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 d = v - offsetMin();
    SetSizeDelta(sizeDelta_ - d);
    // Moving the pivot by this share holds the opposite edge still. With size 100, pivot 0.5 and
    // anchored 0, raising the minimum from -50 to -30 gives size 80 and anchored 10, so the
    // maximum remains 50.
    SetAnchoredPosition(anchored_ + Mul(d, Vec2{1, 1} - pivot_));
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 d = v - offsetMax();
    SetSizeDelta(sizeDelta_ + d);
    SetAnchoredPosition(anchored_ + Mul(d, pivot_));
}

void RectTransform::SetSize(Vec2 s) {
    Rect pr = ParentRect();
    // Solves size() for sizeDelta_ against the parent's present rect; with anchors apart, a later
    // parent resize still changes the size.
    SetSizeDelta({s.x - (anchorMax_.x - anchorMin_.x) * pr.w, s.y - (anchorMax_.y - anchorMin_.y) * pr.h});
}

RectTransform& RectTransform::Place(Anchor a, Vec2 position, Vec2 s) {
    Vec2 p = AnchorPoint(a);
    // The synced anchored_ is overwritten below, but the call also records the parent; otherwise
    // the next SyncIn would adopt the position as a first layout and miss a parent resize in
    // between.
    Sync();
    // Sharing one point makes the position run from the parent's corner to the element's same
    // corner: TopRight with (-20, -10) leaves gaps of 20 and 10.
    anchorMin_ = anchorMax_ = pivot_ = p;
    sizeDelta_ = s;
    anchored_ = position;
    lastRef_ = AnchorReference();
    Commit();
    return *this;
}

RectTransform& RectTransform::Stretch(float left, float bottom, float right, float top) {
    Sync();
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    // Margins of 10 left and 30 right give -40; with pivot 0.5 the anchored x is 10 - 20 = -10,
    // which puts both edges at their margins.
    sizeDelta_ = {-(left + right), -(bottom + top)};
    // offsetMin = anchored - sizeDelta * pivot = (left, bottom)
    anchored_ = Vec2{left, bottom} + Mul(sizeDelta_, pivot_);
    lastRef_ = AnchorReference();
    Commit();
    return *this;
}

// --- conversions ----------------------------------------------------------------------------------

Affine RectTransform::LocalToScreenMatrix() const {
    const_cast<RectTransform*>(this)->ForceUpdate();
    Canvas* c = canvas();
    Affine base = c ? c->CanvasToScreen() : OverlayFlip();
    // Applied right to left: local to canvas world, then to screen. Without a canvas, world units
    // are taken as pixels from the bottom left.
    return base * transform()->LocalToWorld();
}

Vec2 RectTransform::LocalToScreen(Vec2 local) const { return LocalToScreenMatrix().Apply(local); }
Vec2 RectTransform::ScreenToLocal(Vec2 screen) const { return LocalToScreenMatrix().Inverse().Apply(screen); }
// Testing in local space keeps the answer exact for rotated or scaled elements.
bool RectTransform::ContainsScreenPoint(Vec2 screen) const { return rect().Contains(ScreenToLocal(screen)); }
Vec2 RectTransform::screenPosition() const { return LocalToScreen({0, 0}); }

void RectTransform::SetScreenPosition(Vec2 screen) {
    ForceUpdate();
    Canvas* c = canvas();
    Affine base = c ? c->CanvasToScreen() : OverlayFlip();
    const Transform* p = transform()->parent();
    Affine parentToScreen = p ? base * p->LocalToWorld() : base;
    // The Transform's position is in its parent's space, so the point is brought there first;
    // ForceUpdate above made lastRef_ current for the subtraction.
    anchored_ = parentToScreen.Inverse().Apply(screen) - lastRef_;
    Commit();
}

Rect RectTransform::ScreenRect() const { return TransformedBounds(LocalToScreenMatrix(), rect()); }

void RectTransform::GetWorldCorners(Vec2 (&corners)[4]) const {
    const_cast<RectTransform*>(this)->ForceUpdate();
    const Affine& m = transform()->LocalToWorld();
    Rect r = rect();
    // Corners run bottom left, top left, top right, bottom right in the element's own axes.
    corners[0] = m.Apply(r.min());
    corners[1] = m.Apply({r.x, r.y + r.h});
    corners[2] = m.Apply(r.max());
    corners[3] = m.Apply({r.x + r.w, r.y});
}

void RectTransform::PlaceAtWorldPoint(Vec3 world, const Camera* camera) {
    if (!camera) camera = Camera::main();
    // With neither a given nor a main camera the element stays where it is.
    if (!camera) return;
    SetScreenPosition(camera->WorldToScreenPoint(world).xy());
}

// --- tweens -------------------------------------------------------------------------------------
// A null element gets the tween library's inert tween (empty accessors), never a dangling one.

Tween& TweenAnchorPos(RectTransform* rt, Vec2 to, float duration) {
    if (!rt) return TweenVec2(nullptr, nullptr, nullptr, to, duration);
    // Each step goes through the anchored position, so a parent resized midway shifts the element
    // without disturbing the tween's values.
    return TweenVec2(
        rt->gameObject(), [rt] { return rt->anchoredPosition(); },
        [rt](Vec2 v) { rt->SetAnchoredPosition(v); }, to, duration);
}

Tween& TweenAnchorPosX(RectTransform* rt, float x, float duration) {
    if (!rt) return TweenFloat(nullptr, nullptr, nullptr, x, duration);
    return TweenFloat(
        rt->gameObject(), [rt] { return rt->anchoredPosition().x; },
        [rt](float v) { rt->SetAnchoredPositionX(v); }, x, duration);
}

Tween& TweenAnchorPosY(RectTransform* rt, float y, float duration) {
    if (!rt) return TweenFloat(nullptr, nullptr, nullptr, y, duration);
    return TweenFloat(
        rt->gameObject(), [rt] { return rt->anchoredPosition().y; },
        [rt](float v) { rt->SetAnchoredPositionY(v); }, y, duration);
}

Tween& TweenSize(RectTransform* rt, Vec2 to, float duration) {
    if (!rt) return TweenVec2(nullptr, nullptr, nullptr, to, duration);
    // The target is the real size, not sizeDelta; SetSize converts every step against the parent's
    // rect at that moment.
    return TweenVec2(
        rt->gameObject(), [rt] { return rt->size(); }, [rt](Vec2 v) { rt->SetSize(v); }, to, duration);
}

} // namespace engine
