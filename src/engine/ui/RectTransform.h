#pragma once
// The rectangle of an interface element, laid out inside its parent's rectangle.
//
// Units are canvas units with y up, like the stage: a 1280x720 reference canvas spans 1280 units
// across whatever the real render resolution is (Canvas.h does the scaling). Screen points, as
// everywhere in the engine, are render pixels from the top left with y down.
//
// Layout, per axis: the anchors pick two points of the parent's rect (fractions 0..1); the element's
// size is the distance between them plus sizeDelta; its pivot (fraction of its own rect) sits at the
// anchors' point interpolated by the pivot, plus anchoredPosition.
//
// The GameObject's Transform stays the one source of local rotation and scale, and its local
// position is kept equal to the pivot's place in the parent: setters here write it, and a change
// made to it directly (a tween, an animator curve, physics) is taken back as a new anchoredPosition.
// When the parent's rect changes size (a resolution change), the element keeps its anchored
// position and its Transform follows at the next layout pass (the canvas runs one before it draws
// and before touches are tested) or at once through ForceUpdate().
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/draw/Camera.h"
#include "engine/draw/Shapes.h"

namespace engine {

class Canvas;
class Tween;

// Common anchor presets: anchors and pivot at the same point of the parent.
enum class Anchor : uint8_t { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
// The point of a unit square an anchor preset names (y up: Top is 1).
Vec2 AnchorPoint(Anchor a);

class RectTransform : public Component {
  public:
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const;
    Vec2 sizeDelta() const { return sizeDelta_; }

    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    // Keeps anchoredPosition, so the rect moves around the new pivot.
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetAnchoredPositionX(float x) { SetAnchoredPosition({x, anchoredPosition().y}); }
    void SetAnchoredPositionY(float y) { SetAnchoredPosition({anchoredPosition().x, y}); }
    void SetSizeDelta(Vec2 v);

    // Corners of the rect relative to the anchor corners (lower left, upper right).
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    // The rect in the element's own space, relative to the pivot.
    Rect rect() const;
    Vec2 size() const;
    // Sets sizeDelta so that the rect has this size with the current anchors.
    void SetSize(Vec2 size);

    // Shorthands for building panels in code.
    // Anchors and pivot at `a`, then the position from that point and the size.
    RectTransform& Place(Anchor a, Vec2 position, Vec2 size);
    // Fills the parent, inset by the given margins.
    RectTransform& Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // --- conversions ----------------------------------------------------------------------------
    // The canvas this element is drawn by (the nearest one above it, itself included); null when
    // the element is not under a canvas.
    Canvas* canvas() const;
    // Own local space -> screen pixels (render resolution, y down).
    Affine LocalToScreenMatrix() const;
    Vec2 LocalToScreen(Vec2 local) const;
    Vec2 ScreenToLocal(Vec2 screen) const;
    bool ContainsScreenPoint(Vec2 screen) const;
    // Where the pivot is on the screen; moving it keeps the anchors.
    Vec2 screenPosition() const;
    void SetScreenPosition(Vec2 screen);
    // Bounding box of the rect on the screen.
    Rect ScreenRect() const;
    // The rect's corners in the Transform's world space (for an overlay canvas: pixels from the
    // bottom left), lower left first, clockwise.
    void GetWorldCorners(Vec2 (&corners)[4]) const;
    // Puts the pivot over a point of the stage as the camera (default: the main one) sees it; for
    // elements of an overlay canvas that follow something in the world. Elements of a world-space
    // canvas are simply placed with transform()->SetPosition.
    void PlaceAtWorldPoint(Vec3 world, const Camera* camera = nullptr);

    // Brings this element's Transform in line with its layout now (parents first).
    void ForceUpdate();
    // One element's layout step; the canvas calls it parents first.
    void Sync();

  private:
    friend class Canvas;
    // The parent's rect in the parent's local space; a zero rect when there is no parent element.
    Rect ParentRect() const;
    RectTransform* ParentRectTransform() const;
    Vec2 AnchorReference() const { return AnchorReferenceIn(ParentRect()); }
    // Where the pivot sits when anchoredPosition is zero, in a parent of this rect.
    Vec2 AnchorReferenceIn(const Rect& parentRect) const;
    // Sync and rect with the parent's rect known already: a canvas walking down its tree.
    void SyncIn(const Rect& parentRect);
    Rect RectIn(const Rect& parentRect) const;
    Canvas* OwnCanvas() const;
    void Commit(); // writes the Transform from the layout

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    mutable Vec2 anchored_{};
    mutable Vec2 written_{}; // the local position last written to the Transform
    mutable Vec2 lastRef_{}; // the anchor reference it was written for
    mutable bool initialised_ = false;
    mutable const Transform* syncedParent_ = nullptr; // the parent the layout was last made under
    // Set by a canvas on its own element: the size and the place it drives.
    bool driven_ = false;
    Vec2 drivenSize_{};

    mutable const Transform* cachedParent_ = nullptr;
    mutable Ref<RectTransform> parentRt_;
    mutable size_t cachedComponentCount_ = 0;
    mutable Canvas* ownCanvas_ = nullptr;
};

// Tweens of the anchored position; the element's GameObject is the target, as for transform tweens.
Tween& TweenAnchorPos(RectTransform* rt, Vec2 to, float duration);
Tween& TweenAnchorPosX(RectTransform* rt, float x, float duration);
Tween& TweenAnchorPosY(RectTransform* rt, float y, float duration);
// Tweens the size (sizeDelta through SetSize).
Tween& TweenSize(RectTransform* rt, Vec2 to, float duration);

} // namespace engine
