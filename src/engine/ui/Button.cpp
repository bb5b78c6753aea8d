/*
 * Turns pointer and key presses into onClick and keeps the button's look in step with its state.
 * An accepted pointer down sets pressed_; Unpress clears it on release, on disabling, or in
 * LateUpdate once the button stops being usable. LateUpdate also reapplies the tint, so a change
 * in a CanvasGroup above shows up without any notification.
 */
#include "engine/ui/Button.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace engine {

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

Graphic* Button::Target() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    return targetGraphic;
}

void Button::ApplyLook() {
    Graphic* g = Target();
    if (!g || transition == ButtonTransition::None) return;
    bool usable = IsInteractable();
    // Unusable wins over pressed. With the Scale transition a held button keeps normalColor, since
    // its size already shows the press.
    Color c = !usable                                                 ? disabledColor
              : pressed_ && transition == ButtonTransition::ColorTint ? pressedColor
                                                                      : normalColor;
    g->SetTint(c);
}

void Button::Unpress() {
    // OnDisable calls this for unpressed buttons too; without the check their scale would be
    // overwritten by restScale_, which still holds {1, 1, 1} before the first press.
    if (!pressed_) return;
    pressed_ = false;
    if (transition == ButtonTransition::Scale) transform()->SetLocalScale(restScale_);
    ApplyLook();
}

void Button::OnPointerDown(const PointerEventData& e) {
    if (!IsInteractable()) return;
    pressed_ = true;
    if (transition == ButtonTransition::Scale) {
        restScale_ = transform()->localScale();
        transform()->SetLocalScale({restScale_.x * pressedScale, restScale_.y * pressedScale, restScale_.z});
    }
    ApplyLook();
    onPointerDown.Invoke(e);
}

void Button::OnPointerUp(const PointerEventData& e) {
    // False when the press was refused or LateUpdate already ended it, so onPointerUp stays silent
    // then.
    if (!pressed_) return;
    Unpress();
    onPointerUp.Invoke(e);
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

bool Button::Press() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

void Button::LateUpdate() {
    if (pressed_ && !IsInteractable()) Unpress();
    ApplyLook();
}

void Button::OnDisable() {
    Unpress();
    // A disabled button gets no further LateUpdate to restore a dimmed or pressed tint.
    if (Graphic* g = Target(); g && transition != ButtonTransition::None) g->SetTint(normalColor);
}

Button* Button::Create(Transform* parent, std::string name, Anchor anchor, Vec2 position, Vec2 size,
                       Color color, std::string label, float fontSize, Color labelColor) {
    UIImage* img = UIImage::Create(parent, std::move(name), anchor, position, size, color);
    if (!img) return nullptr;
    auto* b = img->gameObject()->AddComponent<Button>();
    b->targetGraphic = img;
    if (!label.empty()) {
        UIText* t = UIText::Create(img->transform(), "Text", std::move(label), fontSize, Anchor::Center, {},
                                   size, labelColor);
        t->rectTransform()->Stretch(8, 4, 8, 4);
        t->bestFit = true;
        t->horizontalOverflow = HorizontalWrap::Overflow;
    }
    return b;
}

} // namespace engine
