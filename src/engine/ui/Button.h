#pragma once
// A button: fires onClick when a press that began on it is released over it, unless the touch
// turned into a drag (a scroll view took it). While held it looks pressed (a darker tint, or a
// slightly smaller scale); when it cannot be used it looks dimmed and ignores touches, though it
// still stops them from reaching what lies below.
//
// Keys (EventSystem.h): a button may be its panel's default, pressed by Enter, or its cancel, pressed
// by Escape as its back or close button would be; Tab moves a focus ring over a panel's buttons.
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace engine {

enum class ButtonTransition : uint8_t { None, ColorTint, Scale };

class Button : public UIBehaviour,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
  public:
    bool interactable = true;
    ButtonTransition transition = ButtonTransition::ColorTint;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f}; // both transitions show it
    float pressedScale = 0.9f;                      // Scale transition
    // What the tint goes on; by default the first graphic of the button's own object.
    Graphic* targetGraphic = nullptr;

    // Pressed by Enter (default) or Escape (cancel) while its panel is the topmost one; a button may
    // be both (a pause panel's Resume).
    bool isDefault = false, isCancel = false;

    UiEvent<> onClick;
    // Press and release of a usable button (press looks, sounds).
    UiEvent<const PointerEventData&> onPointerDown;
    UiEvent<const PointerEventData&> onPointerUp;

    // Usable: interactable, enabled and allowed by every CanvasGroup above.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    // Marks the button as its panel's Enter (default) or Escape (back, close) button; one line per
    // button where the panel is built.
    Button* MarkDefault() {
        isDefault = true;
        return this;
    }
    Button* MarkCancel() {
        isCancel = true;
        return this;
    }
    // A press from the keyboard: onClick when the button is usable. True when it was.
    bool Press();

    // A rounded-rectangle button under `parent` with an optional centred label (child "Text").
    static Button* Create(Transform* parent, std::string name, Anchor anchor, Vec2 position, Vec2 size,
                          Color color, std::string label = "", float fontSize = 32,
                          Color labelColor = {1, 1, 1, 1});

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    void LateUpdate() override;
    void OnEnable() override { ApplyLook(); }
    void OnDisable() override;

  private:
    Graphic* Target();
    void ApplyLook();
    void Unpress();

    bool pressed_ = false;
    Vec3 restScale_{1, 1, 1};
};

} // namespace engine
