#pragma once
// A short message at the bottom of the screen, on its own canvas above the game's panels: it stays
// a few seconds, then fades. A new message replaces the one shown.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace game {

class Toast : public engine::Component {
  public:
    static constexpr float kShown = 4.0f, kFade = 0.5f;

    // A hidden toast on its own canvas "Toast", kept across scene loads.
    static Toast* Create(engine::World& world);

    void Show(const std::string& text);
    // A text of the language table's "extra" in the player's language, "{0}" replaced by `arg`.
    static std::string Words(std::string_view key, std::string_view arg = {});
    bool showing() const { return age_ < kShown + kFade && gameObject()->activeSelf(); }

    void Update() override;

    engine::UIImage* back = nullptr;
    engine::UIText* label = nullptr;

  private:
    float age_ = kShown + kFade;
};

} // namespace game
