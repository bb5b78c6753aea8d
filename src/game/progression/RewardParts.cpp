/*
 * Shared helpers for the reward panels, written as free functions. The paying ones add items to
 * the saved counts and copy the new totals to GameController, hand bow pieces to MatchUi, and wrap
 * a payment so that one video request triggers it at most once. The drawing ones stack on the
 * panel and menu builders and return what they made, so the caller can set its text or listener.
 */
#include "game/progression/RewardParts.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/motion/Tween.h"
#include "game/content/GameContent.h"
#include "game/match/MatchUi.h"
#include "game/match/PanelParts.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/MenuWidgets.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/Limits.h"

namespace game::reward {

using engine::Anchor;
using engine::Color;
using engine::Shape;
using engine::Transform;
using engine::UIImage;
using GPV = GamePlayVariable;

// An amount of zero leaves its count alone. The live copy takes the total AddToSavedCount returns
// instead of adding by itself, so the two cannot drift apart here; without a GameController only
// the saved count changes.
void AddItems(int heals, int shields) {
    GameController* gc = GameController::instance;
    if (heals != 0) {
        int n = AddToSavedCount(GPV::heal, heals);
        if (gc) gc->heal = n;
    }
    if (shields != 0) {
        int n = AddToSavedCount(GPV::shield, shields);
        if (gc) gc->shield = n;
    }
}

bool AddBowPiece(int idBow) {
    MatchUi* ui = MatchUi::instance;
    // False without a MatchUi, and then no piece is saved.
    return ui && ui->SaveBowPiece(idBow);
}

ZQ::Sdk::Callback PayOnSuccess(engine::GameObject* panel, std::function<void()> pay) {
    // The native part says SUCC once per video; a second one must not pay twice all the same.
    auto paid = std::make_shared<bool>(false);
    // Copies of this handler share the one flag through the pointer, which a bool captured by
    // value would not give them. Each call of PayOnSuccess makes a new flag, so a later request
    // can pay again.
    return WhileShown(panel, [paid, pay = std::move(pay)](AdState state) {
        if (state != AdState::SUCC || *paid) return;
        *paid = true;
        // The flag is already up here, so another SUCC arriving during the payment is ignored too.
        pay();
    });
}

void CountWatchedVideo() { AddToSavedCount(GPV::countWatchAds, 1); }


void ShowBow(Transform* holder, int idBow, float size) {
    if (!holder) return;
    // Cleared before the lookup: an unknown id leaves the holder empty rather than showing the
    // previous bow.
    panel::ClearHolder(holder);
    const BowTemplate* bow = GameContent::Get().bows.Find(idBow);
    if (!bow) return;
    UIImage* shown = panel::Icon(holder, "bow", Anchor::Center, {0, 0}, size);
    panel::BowIcon(shown, bow->look.bowColor, bow->look.arrowColor);
    shown->transform()->SetLocalRotation(45);
}

void ChestIcon(UIImage* i, int tier) {
    // Wood, iron, bronze, silver, gold.
    static constexpr uint32_t body[] = {0x9a6a3a, 0x7b848f, 0xc07a3a, 0xc9d2db, 0xf2c230};
    static constexpr uint32_t band[] = {0x5e3b1c, 0x4a525c, 0x7a4418, 0x7d8a97, 0xb0780a};
    // Keeps the index inside both colour tables: -1 becomes 0 and 7 becomes 4.
    const int t = tier < 0 ? 0 : tier > 4 ? 4 : tier;
    Color b = Color::Rgb(body[t]), d = Color::Rgb(band[t]);
    i->shape = engine::ImageShape::Shapes;
    i->raycastTarget = false;
    // Each wide band shape is followed by a smaller body shape at the same centre, which leaves a
    // dark rim: 0.92 against 0.84 is 0.04 on either side. Assigning the whole list also drops the
    // shapes of an earlier tier.
    i->shapes = {{Shape::RoundedBox({0.92f, 0.5f}, 0.06f, {0, -0.18f}), d},
                 {Shape::RoundedBox({0.84f, 0.44f}, 0.05f, {0, -0.18f}), b},
                 {Shape::RoundedBox({0.92f, 0.32f}, 0.12f, {0, 0.2f}), d},
                 {Shape::RoundedBox({0.84f, 0.26f}, 0.1f, {0, 0.2f}), b},
                 {Shape::Box({0.1f, 0.84f}, {-0.26f, 0}), d},
                 {Shape::Box({0.1f, 0.84f}, {0.26f, 0}), d},
                 {Shape::RoundedBox({0.16f, 0.2f}, 0.04f, {0, 0.04f}), Color::Rgb(0xffe680)},
                 {Shape::Circle(0.03f, {0, 0.02f}), Color::Rgb(0x3b2a10)}};
    if (t == 4) // the gold chest wears a crown of gems
        for (float x : {-0.22f, 0.0f, 0.22f})
            i->shapes.push_back({Shape::Circle(0.06f, {x, 0.4f}), Color::Rgb(0x4fd1ff)});
}

const std::string& Extra(std::string_view key) { return LanguageManager::ExtraText(key); }

std::string Amount(char sign, int n) {
    std::string s(1, sign);
    s += std::to_string(n);
    return s;
}

void SetText(engine::UIText* t, const std::string& s) {
    if (t) t->text = s;
}

engine::UIText* Label(Transform* parent, const char* name, float size, Anchor a, engine::Vec2 pos,
                      engine::Vec2 box, Color c) {
    return panel::Label(parent, name, size, a, pos, box, c);
}

UIImage* Picture(Transform* parent, const char* name, Anchor a, engine::Vec2 pos, float size) {
    return panel::Icon(parent, name, a, pos, size);
}

engine::Button* TextButton(Transform* parent, const char* name, Anchor a, engine::Vec2 pos, engine::Vec2 size,
                           Color color, float fontSize) {
    engine::Button* b = menu::MenuButton(parent, name, a, pos, size, color, "-", fontSize);
    b->GetComponent<UIImage>()->cornerRadius = 24;
    if (engine::UIText* t = menu::LabelOf(b)) {
        t->bold = true;
        // Lets a long translation shrink to fit the button, down to size 14.
        t->bestFit = true;
        t->minSize = 14;
    }
    return b;
}

engine::Button* VideoButton(Transform* parent, const char* name, Anchor a, engine::Vec2 pos, engine::Vec2 size,
                            Color color, float fontSize) {
    engine::Button* b = TextButton(parent, name, a, pos, size, color, fontSize);
    // The icon's side follows the button's height, and the label gives up that width. For a 360 by
    // 86 button the icon is about 53, so the label moves right by about 31 and is about 279 wide.
    const float icon = size.y * 0.62f;
    menu::MakeIcon(b->transform(), "videoIcon", menu::Icon::Video, Anchor::Left, {10, 0}, {icon, icon});
    if (engine::UIText* t = menu::LabelOf(b)) {
        auto* rt = t->rectTransform();
        rt->SetAnchoredPosition({icon / 2 + 4, 0});
        rt->SetSize({size.x - icon - 28, size.y - 8});
    }
    return b;
}

engine::UIText* ItemChip(Transform* parent, const char* name, engine::Vec2 pos, float size,
                         void (*icon)(UIImage*)) {
    engine::World& w = *parent->gameObject()->world();
    engine::GameObject* chip = w.CreateObject(name, parent);
    // The box is sized so that icon and amount fit without overlapping: at size 100 it is 150
    // high, with 100 for the icon at the top and 50 for the text at the bottom.
    chip->AddComponent<engine::RectTransform>()->Place(Anchor::Center, pos, {size * 1.6f, size * 1.5f});
    UIImage* i = panel::Icon(chip->transform(), "icon", Anchor::Top, {0, 0}, size);
    icon(i);
    engine::UIText* t =
        panel::Label(chip->transform(), "amount", size * 0.38f, Anchor::Bottom, {0, 0}, {size * 1.6f, size * 0.5f},
                     menu::kGold);
    t->bold = true;
    return t;
}

void Pulse(Transform* t, bool on) {
    if (!t) return;
    // Old tweens go first and the scale returns to 1, so a repeated call neither stacks pulses nor
    // starts from a half-grown size.
    engine::KillTweens(t);
    t->SetLocalScale({1, 1, 1});
    if (on)
        engine::TweenScale(t, 1.08f, 0.55f).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
}

} // namespace game::reward
