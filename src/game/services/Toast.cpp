/*
 * Shows one message card at a time on a canvas that outlives scene loads. Show sets the text, fits
 * the card to it and restarts the clock; Update counts age_ up, fades the card and hides it. Words
 * supplies translated texts for callers to pass to Show.
 */
#include "game/services/Toast.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "game/content/GameContent.h"
#include "game/state/GameController.h"

namespace game {

namespace {
constexpr int kSortingOrder = 210; // over the sponsored video too
// kPad is the margin on each side, which leaves the text 944 units of width.
constexpr float kWidth = 1000, kPad = 28;
} // namespace

std::string Toast::Words(std::string_view key, std::string_view arg) {
    int language = GameController::instance ? GameController::instance->language : 0;
    std::string out = GameContent::Get().languages.Extra(language, key);
    // With no arg the placeholder is simply removed.
    if (size_t at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, arg);
    return out;
}

Toast* Toast::Create(engine::World& world) {
    engine::Canvas* canvas = engine::Canvas::Create(world, "Toast", kSortingOrder);
    world.DontDestroyOnLoad(canvas->gameObject());
    auto* t = canvas->gameObject()->AddComponent<Toast>();
    t->back = engine::UIImage::Create(canvas->transform(), "back", engine::Anchor::Bottom, {0, 128},
                                      {kWidth, 64}, engine::Color::Rgb(0x121a24, 0.92f));
    t->back->cornerRadius = 18;
    t->back->borderWidth = 2;
    t->back->borderColor = engine::Color::Rgb(0xf0a030);
    t->back->raycastTarget = false; // a message, not a wall: play goes on under it
    t->label = engine::UIText::Create(t->back->transform(), "text", "", 24, engine::Anchor::Center, {0, 0},
                                      {kWidth - 2 * kPad, 56});
    canvas->gameObject()->SetActive(false);
    return t;
}

void Toast::Show(const std::string& text) {
    label->text = text;
    // Long paths wrap onto a second line; the card grows with them.
    float h = std::max(64.0f, label->preferredHeight() + 24);
    back->GetComponent<engine::RectTransform>()->SetSize({kWidth, h});
    label->GetComponent<engine::RectTransform>()->SetSize({kWidth - 2 * kPad, h - 8});
    age_ = 0;
    // The last fade may have left both colours transparent, so they are restored here.
    back->color.a = 0.92f;
    label->color.a = 1;
    gameObject()->SetActive(true);
}

void Toast::Update() {
    age_ += engine::Time::deltaTime;
    if (age_ >= kShown + kFade) {
        gameObject()->SetActive(false);
        return;
    }
    // Full strength for 4 s, then a straight fall to 0 over half a second: at 4.25 s a is 0.5 and
    // the card's alpha 0.46.
    float a = age_ <= kShown ? 1.0f : 1.0f - (age_ - kShown) / kFade;
    back->color.a = 0.92f * a;
    label->color.a = a;
}

} // namespace game
