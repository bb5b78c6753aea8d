#pragma once
// A scroll view: dragging moves its content's anchored position inside a viewport that clips it,
// with an elastic or hard stop at the content's ends and optional inertia. The view reports every
// change of the content's position (drags, inertia, and tweens that move the content too) through
// onValueChanged, and its presses through onPointerDown/onPointerUp with the element under the
// pointer (PointerEventData::hit), so the game can tell which slot or tagged part was pressed.
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace engine {

// Clips the elements below it (not itself) to its rect, for drawing and for touches alike.
class RectMask : public UIBehaviour {
  public:
    RectMask() : UIBehaviour(kMask) {}
};

enum class MovementType : uint8_t { Unrestricted, Elastic, Clamped };

class ScrollRect : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  public:
    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr; // null: the scroll view's own rect
    bool horizontal = true;
    bool vertical = false;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f; // seconds the spring takes to pull back, roughly
    bool inertia = true;
    float decelerationRate = 0.135f; // velocity kept after one second

    UiEvent<Vec2> onValueChanged; // normalised position
    UiEvent<const PointerEventData&> onPointerDown;
    UiEvent<const PointerEventData&> onPointerUp;

    // 0 with the content's left (bottom) end at the viewport's, 1 with its right (top) end there.
    Vec2 normalizedPosition();
    void SetNormalizedPosition(Vec2 v);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v);
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v);
    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }

    // A clipped horizontal scroll view under `parent` with an empty "Content" child as tall as the
    // view, `contentWidth` wide, its left edge on the view's left edge.
    static ScrollRect* Create(Transform* parent, std::string name, Anchor anchor, Vec2 position, Vec2 size,
                              float contentWidth);

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    bool Usable() const;
    RectTransform* View() const { return viewport ? viewport : rectTransform(); }
    void UpdateBounds();
    Vec2 CalculateOffset(Vec2 delta) const;
    // Pointer position in the space of the content's anchored position.
    Vec2 PointerInContentParent(Vec2 screen) const;
    void SetContentPosition(Vec2 p);
    void SetNormalized(int axis, float value);

    Rect viewBounds_{}, contentBounds_{};
    Rect prevViewBounds_{}, prevContentBounds_{};
    Vec2 prevPosition_{};
    bool hasPrev_ = false;
    Vec2 written_{}; // the content position this view last set
    bool wrote_ = false;
    Vec2 velocity_{};
    bool dragging_ = false;
    Vec2 pointerStart_{}, contentStart_{};
};

} // namespace engine
