#pragma once
// What the video rewards share: paying items, the answer of a rewarded video that pays once, bow
// previews, chest pictures and the small builders their panels use.
#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/services/Sdk.h"

namespace game::reward {

// Heals and shields added to the saved counts and their live copies.
void AddItems(int heals, int shields);
// One more piece of bow `idBow`, saved through the new-item panel's grant without showing that
// panel (the reward shows it itself).
bool AddBowPiece(int idBow);

// The answer handler of a rewarded video: `pay` runs on SUCC, at most once per request, and only
// while `panel` is still shown; every other answer leaves everything as it was.
ZQ::Sdk::Callback PayOnSuccess(engine::GameObject* panel, std::function<void()> pay);
// Counts a completed video for the day's missions.
void CountWatchedVideo();

// Replaces what `holder` shows with bow `idBow`, drawn at `size`.
void ShowBow(engine::Transform* holder, int idBow, float size);
// A closed chest of the ladder, 0 to 4: wood, iron, bronze, silver, gold.
void ChestIcon(engine::UIImage* i, int tier);

const std::string& Extra(std::string_view key);
// "x15", "+700": an amount after its sign.
std::string Amount(char sign, int n);
void SetText(engine::UIText* t, const std::string& s);

// A label with the panels' rim, a picture holder, and a button with a label (child "Text").
engine::UIText* Label(engine::Transform* parent, const char* name, float size, engine::Anchor a,
                      engine::Vec2 pos, engine::Vec2 box, engine::Color c = {1, 1, 1, 1});
engine::UIImage* Picture(engine::Transform* parent, const char* name, engine::Anchor a, engine::Vec2 pos,
                         float size);
engine::Button* TextButton(engine::Transform* parent, const char* name, engine::Anchor a, engine::Vec2 pos,
                           engine::Vec2 size, engine::Color color, float fontSize);
// A "watch a video" button: the video icon beside its label.
engine::Button* VideoButton(engine::Transform* parent, const char* name, engine::Anchor a, engine::Vec2 pos,
                            engine::Vec2 size, engine::Color color, float fontSize);
// An icon and an amount under it ("x15", "+700"): the item chip of the reward cards.
engine::UIText* ItemChip(engine::Transform* parent, const char* name, engine::Vec2 pos, float size,
                         void (*icon)(engine::UIImage*));

// A slow pulse of `t`'s scale, or none.
void Pulse(engine::Transform* t, bool on);

} // namespace game::reward
