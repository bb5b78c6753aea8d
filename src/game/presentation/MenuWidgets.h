#pragma once
// The building blocks the menu's panels share: full-screen panels, cards, labels, buttons with
// the press look and click sound, and small icons drawn from shapes.
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace game::menu {

// The menu's palette.
inline constexpr engine::Color kOrange = engine::Color::Rgb(0xf0a030);
inline constexpr engine::Color kBlue = engine::Color::Rgb(0x3a86c8);
inline constexpr engine::Color kGreen = engine::Color::Rgb(0x4caf50);
inline constexpr engine::Color kRed = engine::Color::Rgb(0xe0493b);
inline constexpr engine::Color kPurple = engine::Color::Rgb(0x8e5cc8);
inline constexpr engine::Color kGrey = engine::Color::Rgb(0x5d6b7a);
inline constexpr engine::Color kGold = engine::Color::Rgb(0xffd23f);
inline constexpr engine::Color kCard = engine::Color::Rgb(0x243447); // cards are opaque: nothing ghosts through
inline constexpr engine::Color kStrip = engine::Color::Rgb(0x1b1f27, 0.72f);

enum class Icon { Coin, Gear, Bow, Shirt, Skull, Gift, Star, Crown, Video, Scroll, Back, Left, Right, Bag };

// A stretched, initially shown panel named `name` under `parent`.
engine::GameObject* Panel(engine::Transform* parent, const std::string& name);
// A dimmed backdrop and a centred rounded card on `panel`; returns the card.
engine::Transform* Card(engine::Transform* panel, engine::Vec2 size, engine::Color border = kOrange);
engine::UIText* Label(engine::Transform* parent, const std::string& name, const std::string& text, float size,
                      engine::Anchor anchor, engine::Vec2 pos, engine::Vec2 box,
                      engine::Color color = {1, 1, 1, 1});
// A button with a label (child "Text"), the click sound and the press look (scaled and dimmed). A
// text button is built with a label ("-" until the language fills it): without one the button has
// no "Text" to fill. Only an icon button, which gets its icon next, is built with "".
engine::Button* MenuButton(engine::Transform* parent, const std::string& name, engine::Anchor anchor,
                           engine::Vec2 pos, engine::Vec2 size, engine::Color color, const std::string& label,
                           float fontSize = 30, bool clickSound = true);
// A square tile button with an icon above a caption (child "Text"); the caption is returned.
engine::UIText* TileButton(engine::Transform* parent, const std::string& name, engine::Anchor anchor,
                           engine::Vec2 pos, engine::Vec2 size, engine::Color color, Icon icon,
                           engine::Button** out = nullptr);
engine::UIImage* MakeIcon(engine::Transform* parent, const std::string& name, Icon icon,
                          engine::Anchor anchor, engine::Vec2 pos, engine::Vec2 size);
// Marks a menu pop-up: a match that starts (by a button or by the demo) closes it, so it never
// stands over the stage.
void CloseWhenMatchStarts(engine::GameObject* popup);
// A panel that appears while a finger or the mouse is still down ignores presses until every one has
// been let go: a press that began before it never lands on it.
void IgnorePressesFromBefore(engine::GameObject* panel);
// The press look and click sound on a button built elsewhere, once per button (a second call does
// nothing). Mode buttons press without the click sound.
void AddPressLook(engine::Button* b, bool clickSound = true);
// ... on every button under `root`, shown or not, that has none yet: the one place every panel's
// buttons get their look and sound.
void AddPressLookToAll(engine::GameObject* root);
// The label text of a button built with a label, or null.
engine::UIText* LabelOf(engine::Button* b);

} // namespace game::menu
