/*
 * Builds the menu's shared widgets on top of the engine's UI objects and draws its icons from
 * plain shapes. A panel holds cards, and cards hold labels and buttons; the richer builders call
 * the simpler ones, so a tile is a menu button with an icon and a caption added. Small components
 * attached to panels and buttons carry the behaviour that must outlive the call: closing on match
 * start, ignoring old presses, undoing the press scale. Their presence also marks an object as
 * already set up, which makes the functions that attach them harmless to repeat.
 */
#include "game/presentation/MenuWidgets.h"

#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "game/state/GameController.h"
#include "game/presentation/UIEffect.h"

namespace game::menu {

using engine::Anchor;
using engine::Color;
using engine::Shape;
using engine::ShapePart;
using engine::Vec2;

// The new object lives in the parent's world, so `parent` must be non-null and belong to one.
engine::GameObject* Panel(engine::Transform* parent, const std::string& name) {
    engine::GameObject* o = parent->gameObject()->world()->CreateObject(name, parent);
    o->AddComponent<engine::RectTransform>()->Stretch();
    return o;
}

engine::Transform* Card(engine::Transform* panel, Vec2 size, Color border) {
    auto* dim = engine::UIImage::Create(panel, "dim", Anchor::Center, {0, 0}, {1280, 720},
                                        Color::Rgb(0x000000, 0.5f));
    // Stretching ties the backdrop to the panel's size instead of the 1280 by 720 it is created
    // with.
    dim->rectTransform()->Stretch();
    // Square corners, so no undimmed notch is left at the corners of the screen.
    dim->cornerRadius = 0;
    auto* card = engine::UIImage::Create(panel, "card", Anchor::Center, {0, 0}, size, kCard);
    card->cornerRadius = 28;
    card->borderWidth = 4;
    card->borderColor = border;
    return card->transform();
}

engine::UIText* Label(engine::Transform* parent, const std::string& name, const std::string& text, float size,
                      Anchor anchor, Vec2 pos, Vec2 box, Color color) {
    engine::UIText* t = engine::UIText::Create(parent, name, text, size, anchor, pos, box, color);
    t->outline = 2;
    // Best fit lets a long translation shrink to stay inside `box`, but not below 14.
    t->bestFit = true;
    t->minSize = 14;
    return t;
}

namespace {

// A button hidden while held (its panel closed under the finger) comes back at its own size.
class PressScaleReset : public engine::Component {
  public:
    // The pointer-up that would undo the press scale may not reach a hidden button, so hiding
    // resets it. This takes 1 as every button's own scale.
    void OnDisable() override { transform()->SetLocalScale({1, 1, 1}); }
};

// Polls the game state while the pop-up is shown. Deactivating the object also stops the polling,
// and the component stays on it, so the next showing is watched again. With no controller yet, the
// pop-up stays open.
class MenuPopup : public engine::Component {
  public:
    void Update() override {
        GameController* gc = GameController::instance;
        if (gc && gc->stateGame == StateGame::RunningGame) gameObject()->SetActive(false);
    }
};

// A latch on the panel's CanvasGroup: enabling the panel closes it if a press is down, and the
// first update with nothing held opens it.
class FreshPanelGuard : public engine::Component {
  public:
    engine::CanvasGroup* group = nullptr;
    bool waiting = false;
    static bool Held() {
        for (int i = 0; i < engine::Input::touchCount(); ++i) {
            // A touch in its Ended or Canceled phase is still listed but already let go, so it
            // must not count as held.
            engine::TouchPhase p = engine::Input::GetTouch(i).phase;
            if (p != engine::TouchPhase::Ended && p != engine::TouchPhase::Canceled) return true;
        }
        return false;
    }
    // Runs at each showing, so a panel that is hidden and shown again checks afresh for a held
    // press.
    void OnEnable() override {
        waiting = Held();
        if (group) group->interactable = !waiting;
    }
    void Update() override {
        // Once released, this returns early until the next enabling, so it does not keep
        // overwriting `interactable`.
        if (!waiting || Held()) return;
        waiting = false;
        if (group) group->interactable = true;
    }
};

} // namespace

void IgnorePressesFromBefore(engine::GameObject* panel) {
    if (!panel || panel->GetComponent<FreshPanelGuard>()) return;
    // Reuses a CanvasGroup the panel already has, so the guard and any other user of it act on the
    // same one.
    auto* group = panel->GetComponent<engine::CanvasGroup>();
    if (!group) group = panel->AddComponent<engine::CanvasGroup>();
    auto* guard = panel->AddComponent<FreshPanelGuard>();
    // Without this, a panel opened while the game is paused would not see the release and would
    // stay deaf to presses.
    guard->ticksWhilePaused = true;
    guard->group = group;
}

void CloseWhenMatchStarts(engine::GameObject* popup) {
    if (popup && !popup->GetComponent<MenuPopup>()) popup->AddComponent<MenuPopup>();
}

void AddPressLook(engine::Button* b, bool clickSound) {
    // Once per button: the first call decides whether it clicks.
    if (!b || b->GetComponent<PressScaleReset>()) return;
    // The listeners capture this object as a raw pointer; they are stored in a button component on
    // that same object.
    engine::GameObject* o = b->gameObject();
    o->AddComponent<PressScaleReset>();
    b->onPointerDown.AddListener([o, clickSound](const engine::PointerEventData&) {
        if (clickSound)
            UIEffect::EffectClickDownButton(o);
        else
            UIEffect::EffectClickDownModeCampain(o);
    });
    b->onPointerUp.AddListener([o](const engine::PointerEventData&) { UIEffect::EffectClickUpButton(o); });
}

// Uses the default click sound, so a button meant to press without it needs its own
// AddPressLook(b, false) before this sweep reaches it.
void AddPressLookToAll(engine::GameObject* root) {
    if (!root) return;
    std::vector<engine::Button*> buttons;
    root->GetComponentsInChildren(buttons, true);
    for (engine::Button* b : buttons) AddPressLook(b);
}

// Looks at direct children only and stops at the first one named "Text", so a label nested deeper
// is not found.
engine::UIText* LabelOf(engine::Button* b) {
    if (!b) return nullptr;
    for (engine::Transform* c : b->transform()->children())
        if (c->gameObject()->name == "Text") return c->gameObject()->GetComponent<engine::UIText>();
    return nullptr;
}

engine::Button* MenuButton(engine::Transform* parent, const std::string& name, Anchor anchor, Vec2 pos,
                           Vec2 size, Color color, const std::string& label, float fontSize,
                           bool clickSound) {
    engine::Button* b = engine::Button::Create(parent, name, anchor, pos, size, color, label, fontSize);
    auto* img = b->GetComponent<engine::UIImage>();
    // The rounding follows the height: a button 80 high gets a radius of 24.
    img->cornerRadius = size.y * 0.3f;
    img->borderWidth = 3;
    img->borderColor = Color(1, 1, 1, 0.35f);
    // Disabled buttons fade their face but keep the label readable.
    b->disabledColor = {0.6f, 0.6f, 0.6f, 0.75f};
    if (engine::UIText* t = LabelOf(b)) {
        t->outline = 2;
        t->bold = true;
        t->minSize = 14;
    }
    AddPressLook(b, clickSound);
    return b;
}

namespace {

ShapePart P(Shape s, Color c) { return {std::move(s), c}; }

// Appends the icon's parts from back to front, in a unit square centred on the origin with y up.
// Order matters: the coin's 0.4 disc covers the 0.48 one and leaves a 0.08 rim.
void Draw(Icon icon, std::vector<ShapePart>& out) {
    const Color white{1, 1, 1, 1}, shade{0, 0, 0, 0.25f};
    switch (icon) {
    case Icon::Coin:
        out.push_back(P(Shape::Circle(0.48f), Color::Rgb(0xb8860b)));
        out.push_back(P(Shape::Circle(0.4f), Color::Rgb(0xf7c531)));
        out.push_back(P(Shape::Ring(0.26f, 0.07f), Color::Rgb(0xdba520)));
        out.push_back(P(Shape::Circle(0.08f, {-0.14f, 0.16f}), Color(1, 1, 1, 0.75f)));
        break;
    case Icon::Gear:
        // Each capsule runs through the centre and makes two opposite teeth, so four of them over
        // half a turn give eight. For i = 1 the angle is 45 degrees and the ends lie at about
        // (0.297, 0.297) and (-0.297, -0.297).
        for (int i = 0; i < 4; ++i) {
            Shape s = Shape::Capsule({0, 0}, {0, 0}, 0.2f);
            float a = 3.14159f * static_cast<float>(i) / 4;
            s.a = {0.42f * std::cos(a), 0.42f * std::sin(a)};
            s.b = {-0.42f * std::cos(a), -0.42f * std::sin(a)};
            s.thickness = 0.2f;
            out.push_back(P(s, white));
        }
        out.push_back(P(Shape::Circle(0.32f), white));
        // The hole is a painted grey disc, not an opening, so the background does not show through
        // it.
        out.push_back(P(Shape::Circle(0.13f), Color::Rgb(0x5d6b7a)));
        break;
    case Icon::Bow: {
        Shape arc = Shape::Arc(0.42f, -80, 80, 0.1f);
        // With this centre the arc's ends fall at x = -0.12 + 0.42 cos 80° ≈ -0.047 and y ≈
        // ±0.414, where the string below is attached.
        arc.center = {-0.12f, 0};
        out.push_back(P(arc, Color::Rgb(0x8b5a2b)));
        out.push_back(P(Shape::Capsule({-0.05f, 0.41f}, {-0.05f, -0.41f}, 0.03f), white));
        out.push_back(P(Shape::Capsule({-0.3f, 0}, {0.4f, 0}, 0.06f), Color::Rgb(0xdddddd)));
        out.push_back(P(Shape::Polygon({{0.48f, 0}, {0.34f, 0.09f}, {0.34f, -0.09f}}), white));
        break;
    }
    case Icon::Shirt:
        out.push_back(
            P(Shape::Polygon({{-0.46f, 0.22f}, {-0.2f, 0.4f}, {-0.2f, 0.05f}, {-0.34f, -0.02f}}), white));
        out.push_back(
            P(Shape::Polygon({{0.46f, 0.22f}, {0.2f, 0.4f}, {0.2f, 0.05f}, {0.34f, -0.02f}}), white));
        out.push_back(P(Shape::RoundedBox({0.46f, 0.8f}, 0.06f, {0, -0.02f}), white));
        out.push_back(P(Shape::Circle(0.1f, {0, 0.38f}), shade));
        break;
    case Icon::Skull:
        out.push_back(P(Shape::Circle(0.36f, {0, 0.08f}), white));
        out.push_back(P(Shape::RoundedBox({0.38f, 0.3f}, 0.06f, {0, -0.24f}), white));
        out.push_back(P(Shape::Circle(0.1f, {-0.14f, 0.06f}), Color::Rgb(0x222222)));
        out.push_back(P(Shape::Circle(0.1f, {0.14f, 0.06f}), Color::Rgb(0x222222)));
        out.push_back(P(Shape::Box({0.04f, 0.14f}, {-0.07f, -0.3f}), Color::Rgb(0x444444)));
        out.push_back(P(Shape::Box({0.04f, 0.14f}, {0.07f, -0.3f}), Color::Rgb(0x444444)));
        break;
    case Icon::Gift:
        out.push_back(P(Shape::RoundedBox({0.8f, 0.52f}, 0.05f, {0, -0.18f}), Color::Rgb(0xe0493b)));
        out.push_back(P(Shape::RoundedBox({0.9f, 0.2f}, 0.04f, {0, 0.16f}), Color::Rgb(0xf06050)));
        out.push_back(P(Shape::Box({0.14f, 0.74f}, {0, -0.08f}), Color::Rgb(0xffd23f)));
        out.push_back(P(Shape::Ring(0.11f, 0.06f, {-0.13f, 0.36f}), Color::Rgb(0xffd23f)));
        out.push_back(P(Shape::Ring(0.11f, 0.06f, {0.13f, 0.36f}), Color::Rgb(0xffd23f)));
        break;
    case Icon::Star:
    case Icon::Crown:
        if (icon == Icon::Star) {
            // Five points round a pentagon: every part convex.
            const float outer = 0.5f, inner = 0.2f, deg = 3.14159265f / 180;
            std::vector<Vec2> core;
            for (int k = 0; k < 5; ++k) {
                // Tips stand 72 degrees apart, starting straight up. Each triangle's inner corners
                // lie 36 degrees either side of its tip, so `b` of one point is `a` of the next:
                // 126 degrees for both k = 0 and k = 1. Collecting `b` alone therefore yields all
                // five pentagon corners in order.
                float tip = (90 + 72 * static_cast<float>(k)) * deg;
                // A star reaches 0.5 up but only about 0.405 down; lowering everything by 0.03
                // brings it nearer the middle.
                Vec2 a{inner * std::cos(tip - 36 * deg), inner * std::sin(tip - 36 * deg) - 0.03f};
                Vec2 b{inner * std::cos(tip + 36 * deg), inner * std::sin(tip + 36 * deg) - 0.03f};
                out.push_back(
                    P(Shape::Polygon({{outer * std::cos(tip), outer * std::sin(tip) - 0.03f}, a, b}), kGold));
                core.push_back(b);
            }
            out.push_back(P(Shape::Polygon(core), kGold));
        } else {
            // The band's top edge is -0.2 + 0.18 = -0.02, the height at which the three spikes
            // have their base.
            out.push_back(P(Shape::Box({0.8f, 0.36f}, {0, -0.2f}), kGold));
            out.push_back(P(Shape::Polygon({{-0.4f, -0.02f}, {-0.4f, 0.38f}, {-0.12f, -0.02f}}), kGold));
            out.push_back(P(Shape::Polygon({{-0.2f, -0.02f}, {0, 0.44f}, {0.2f, -0.02f}}), kGold));
            out.push_back(P(Shape::Polygon({{0.12f, -0.02f}, {0.4f, 0.38f}, {0.4f, -0.02f}}), kGold));
            out.push_back(P(Shape::Circle(0.07f, {0, -0.2f}), kRed));
        }
        break;
    case Icon::Video:
        out.push_back(P(Shape::RoundedBox({0.62f, 0.5f}, 0.08f, {-0.1f, 0}), white));
        out.push_back(P(Shape::Polygon({{0.2f, 0}, {0.46f, 0.22f}, {0.46f, -0.22f}}), white));
        out.push_back(P(Shape::Polygon({{-0.2f, 0.13f}, {-0.2f, -0.13f}, {0.02f, 0}}), kRed));
        break;
    case Icon::Scroll:
        out.push_back(P(Shape::RoundedBox({0.66f, 0.84f}, 0.08f), white));
        for (int i = 0; i < 3; ++i) {
            float y = 0.22f - 0.2f * static_cast<float>(i);
            out.push_back(P(Shape::Circle(0.06f, {-0.18f, y}), kGreen));
            out.push_back(P(Shape::Capsule({-0.06f, y}, {0.2f, y}, 0.06f), Color::Rgb(0x5d6b7a)));
        }
        break;
    case Icon::Back:
    case Icon::Left:
        out.push_back(P(Shape::Polygon({{-0.4f, 0}, {0.2f, 0.4f}, {0.2f, -0.4f}}), white));
        // The shaft spans x from 0.1 to 0.46 and overlaps the head, which ends at 0.2, so no seam
        // shows.
        if (icon == Icon::Back) out.push_back(P(Shape::Box({0.36f, 0.22f}, {0.28f, 0}), white));
        break;
    case Icon::Right:
        out.push_back(P(Shape::Polygon({{0.4f, 0}, {-0.2f, 0.4f}, {-0.2f, -0.4f}}), white));
        break;
    case Icon::Bag:
        out.push_back(P(Shape::Ring(0.18f, 0.07f, {0, 0.26f}), Color::Rgb(0x8b5a2b)));
        out.push_back(P(Shape::RoundedBox({0.78f, 0.6f}, 0.14f, {0, -0.12f}), Color::Rgb(0xc58b4a)));
        out.push_back(P(Shape::Circle(0.14f, {0, -0.12f}), kGold));
        break;
    }
}

} // namespace

engine::UIImage* MakeIcon(engine::Transform* parent, const std::string& name, Icon icon, Anchor anchor,
                          Vec2 pos, Vec2 size) {
    engine::UIImage* img = engine::UIImage::Create(parent, name, anchor, pos, size);
    // The image draws its `shapes` list only in this mode, and Draw fills that list below.
    img->shape = engine::ImageShape::Shapes;
    img->preserveAspect = true;
    // The icon must not catch presses, or it would cover part of the button it sits on.
    img->raycastTarget = false;
    Draw(icon, img->shapes);
    return img;
}

engine::UIText* TileButton(engine::Transform* parent, const std::string& name, Anchor anchor, Vec2 pos,
                           Vec2 size, Color color, Icon icon, engine::Button** out) {
    // The empty label keeps MenuButton from making a "Text" child, so the caption added below is
    // the only one and LabelOf finds it.
    engine::Button* b = MenuButton(parent, name, anchor, pos, size, color, "");
    b->GetComponent<engine::UIImage>()->cornerRadius = 22;
    // Just under half of the tile each way: a 150 by 150 tile gets a 72 by 72 icon, leaving the
    // lower part for the caption.
    MakeIcon(b->transform(), "icon", icon, Anchor::Top, {0, -12}, {size.x * 0.48f, size.y * 0.48f});
    engine::UIText* t = Label(b->transform(), "Text", "", 20, Anchor::Bottom, {0, 20}, {size.x - 12, 30});
    t->bold = true;
    if (out) *out = b;
    return t;
}

} // namespace game::menu
