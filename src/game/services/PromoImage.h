#pragma once
// A picture of the promoted game on a panel (its icon or banner) or the promotional video's
// surface: a downloaded image drawn as a textured quad, fitted inside the element's rect. Empty, it
// draws nothing. Every widget made here is listed by name for the dump.
#include <map>
#include <memory>
#include <string>

#include "engine/draw/Image.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/PixelTexture.h"

namespace game {

class PromoImage : public engine::Graphic {
  public:
    // Drawn behind the picture, filling the rect (the video's black square); clear by default.
    engine::Color backColor{0, 0, 0, 0};

    void SetImage(std::shared_ptr<const engine::Image> image);
    const std::shared_ptr<const engine::Image>& image() const { return image_; }
    void Draw(engine::UiDrawContext& ctx) override;
    void OnDestroy() override;

    static PromoImage* Create(engine::Transform* parent, const std::string& name, engine::Anchor anchor,
                              engine::Vec2 position, engine::Vec2 size);
    // The picture inside a button of the same size, its parent: shown and hidden through the
    // button, which opens the promoted game when pressed.
    static PromoImage* CreateButton(engine::Transform* parent, const std::string& name, engine::Anchor anchor,
                                    engine::Vec2 position, engine::Vec2 size);
    // Every live widget by name (the panels' sprIcon... and sprBanner...).
    static const std::map<std::string, engine::Ref<PromoImage>>& Widgets() { return widgets_; }

  private:
    std::shared_ptr<const engine::Image> image_;
    engine::PixelTexture texture_;
    static inline std::map<std::string, engine::Ref<PromoImage>> widgets_;
};

// The widget's parent, shown or hidden (the Part's "hide its parent").
void ShowPromoParent(engine::GameObject* widget, bool shown);

} // namespace game
