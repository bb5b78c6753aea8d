/*
 * Draws a downloaded picture inside a UI element and builds the widgets that hold one. Create
 * makes a bare picture and lists it by name; CreateButton puts one inside a button that starts
 * hidden, and ShowPromoParent can then show or hide that button through the picture. SetImage
 * hands the image to the texture holder, which Draw asks for a texture for its renderer.
 */
#include "game/services/PromoImage.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "game/services/CrossPromotionManager.h"

namespace game {

void PromoImage::SetImage(std::shared_ptr<const engine::Image> image) {
    if (image == image_) return;
    image_ = std::move(image);
    texture_.Set(image_);
}

void PromoImage::Draw(engine::UiDrawContext& ctx) {
    engine::RectTransform* rt = rectTransform();
    if (!rt) return;
    engine::Rect r = rt->rect();
    if (r.w <= 0 || r.h <= 0) return;
    engine::Color c = DrawColor(ctx);
    engine::Renderer& R = ctx.renderer;
    // Drawn before the picture is tested, so the backing shows even while there is no image.
    if (backColor.a > 0) {
        engine::Vec2 quad[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
        engine::Color back = backColor;
        back.a *= ctx.alpha;
        R.Polygon(quad, back);
    }
    SDL_Texture* t = image_ ? texture_.For(R) : nullptr;
    if (!t || c.a <= 0) return;
    // Fitted inside the rect, centred, keeping the picture's shape.
    float aspect = static_cast<float>(image_->width()) / static_cast<float>(std::max(1, image_->height()));
    engine::Rect dst = r;
    // A 100x100 picture (aspect 1) in a 200x100 rect: 2 > 1, so the width shrinks to 100 and x
    // moves by 50. In a 100x200 rect the height shrinks instead.
    if (r.w / r.h > aspect) {
        dst.w = r.h * aspect;
        dst.x = r.x + (r.w - dst.w) * 0.5f;
    } else {
        dst.h = r.w / aspect;
        dst.y = r.y + (r.h - dst.h) * 0.5f;
    }
    // Local y is up, the picture's rows run down.
    R.TexturedQuad(t, dst, c, {0, 1, 1, -1});
}

void PromoImage::OnDestroy() {
    // Matched by object, not by name: a newer widget may have taken over the name, and its entry
    // must stay. Entries whose widget is already gone are swept out too.
    for (auto it = widgets_.begin(); it != widgets_.end();)
        it = it->second.get() == this || !it->second ? widgets_.erase(it) : std::next(it);
}

PromoImage* PromoImage::Create(engine::Transform* parent, const std::string& name, engine::Anchor anchor,
                               engine::Vec2 position, engine::Vec2 size) {
    engine::GameObject* obj = parent->gameObject()->world()->CreateObject(name, parent);
    obj->AddComponent<engine::RectTransform>()->Place(anchor, position, size);
    auto* img = obj->AddComponent<PromoImage>();
    img->raycastTarget = false;
    widgets_[name] = img;
    return img;
}

PromoImage* PromoImage::CreateButton(engine::Transform* parent, const std::string& name, engine::Anchor anchor,
                                     engine::Vec2 position, engine::Vec2 size) {
    engine::Button* b = engine::Button::Create(parent, name + "Btn", anchor, position, size,
                                               engine::Color::Rgb(0xffffff, 0.9f));
    b->onClick.AddListener([] {
        if (CrossPromotionManager::instance) CrossPromotionManager::instance->clickCrossPromotionGame();
    });
    // Eight units less each way leaves a border of 4 on every side of the centred picture.
    PromoImage* img = Create(b->transform(), name, engine::Anchor::Center, {0, 0}, {size.x - 8, size.y - 8});
    b->gameObject()->SetActive(false); // hidden until the promotion says otherwise
    return img;
}

void ShowPromoParent(engine::GameObject* widget, bool shown) {
    if (!widget) return;
    if (engine::Transform* p = widget->transform()->parent()) p->gameObject()->SetActive(shown);
}

} // namespace game
