// UIManager's gift group: the login gift (progression/DailyGift) with its button on the main panel,
// and the Christmas boxes (progression/NoelManager) along the main panel's foot.
#include <algorithm>

#include "engine/core/World.h"
#include "game/frontend/UIManager.h"
#include "game/presentation/MenuWidgets.h"
#include "game/presentation/MoveMobile.h"
#include "game/progression/DailyGift.h"
#include "game/progression/NoelManager.h"

namespace game {

using engine::Anchor;
using engine::Color;
using engine::Shape;

namespace {

// A page of a calendar: a red top with two rings, a white sheet with a grid of days.
void CalendarIcon(engine::UIImage* i) {
    i->shape = engine::ImageShape::Shapes;
    i->shapes = {{Shape::RoundedBox({0.8f, 0.72f}, 0.08f, {0, -0.08f}), Color::Rgb(0xffffff)},
                 {Shape::RoundedBox({0.8f, 0.22f}, 0.06f, {0, 0.2f}), Color::Rgb(0xe0493b)},
                 {Shape::Capsule({-0.2f, 0.24f}, {-0.2f, 0.4f}, 0.07f), Color::Rgb(0x5d6b7a)},
                 {Shape::Capsule({0.2f, 0.24f}, {0.2f, 0.4f}, 0.07f), Color::Rgb(0x5d6b7a)}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            i->shapes.push_back({Shape::Box({0.14f, 0.12f}, {-0.22f + 0.22f * static_cast<float>(c),
                                                             -0.06f - 0.2f * static_cast<float>(r)}),
                                 r == 1 && c == 2 ? Color::Rgb(0xf0a030) : Color::Rgb(0xb8c2cc)});
}

} // namespace

void UIManager::BuildGiftPanels() {
    dailyGift = gameObject()->AddComponent<DailyGift>();
    dailyGift->Build(transform());
    if (mainPanel) {
        engine::Button* b = menu::MenuButton(mainPanel->transform(), "dailyGiftBtn", Anchor::BottomLeft,
                                             {130, 24}, {84, 84}, Color::Rgb(0xc8503a), "");
        b->GetComponent<engine::UIImage>()->shape = engine::ImageShape::Ellipse;
        auto* icon = engine::UIImage::Create(b->transform(), "icon", Anchor::Center, {0, 2}, {54, 54},
                                             Color::Rgb(0xffffff));
        icon->raycastTarget = false;
        CalendarIcon(icon);
        b->onClick.AddListener([this] { PressedDailyGiftBtnMainPanel(); });
        dailyGiftBtnMainPanel = b->gameObject();
    }
    menu::IgnorePressesFromBefore(dailyGift->dailyBonusPanel);
    noelManager = gameObject()->AddComponent<NoelManager>();
    if (!mainPanel) return;
    noelManager->Build(mainPanel->transform());
    // The boxes stand at the foot, between the calendar and the access button (and the promoted
    // game's icon beside it); a canvas too narrow for that lifts them over the bottom row.
    engine::Transform* row = mainPanel->transform()->Find("noelGifts");
    if (!row) return;
    CanvasShapeLayout::On(*row->gameObject(), [row](engine::Vec2 canvas) {
        constexpr float kHalf = 112 + 50 + 14, kGap = 12, kLeft = 130 + 84, kRight = 350 + 84;
        const float from = kLeft + kGap, to = canvas.x - kRight - kGap;
        // Centred on the canvas when they can be, else on the free stretch of the foot.
        const bool fits = to - from >= 2 * kHalf;
        const float x = fits ? std::clamp(0.0f, from + kHalf - canvas.x / 2, to - kHalf - canvas.x / 2) : 0;
        row->gameObject()->GetComponent<engine::RectTransform>()->SetAnchoredPosition(
            fits ? engine::Vec2{x, 12} : engine::Vec2{0, 12 + 84 + 24});
    });
}

void UIManager::PressedDailyGiftBtnMainPanel() {
    if (dailyGift) dailyGift->ShowSeriesPanel();
}

void UIManager::SetGiftTexts() {
    if (dailyGift) dailyGift->SetLanguageTxt();
}

} // namespace game
