#pragma once
// Pieces the match's panels are built from (cards, labels, icons drawn from shapes) and the words
// they read from the language table.
#include <string>
#include <string_view>

#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/content/LanguageTable.h"
#include "game/content/OutfitCatalogue.h"
#include "game/presentation/SoundBank.h"

namespace game::panel {

// A full-screen object with a stretched rect.
engine::GameObject* Stretched(engine::World& w, engine::Transform* parent, const char* name);
// A label with a dark rim, so it reads over the sky as well as over a card.
engine::UIText* Label(engine::Transform* parent, const char* name, float size, engine::Anchor a,
                      engine::Vec2 pos, engine::Vec2 box, engine::Color c = {1, 1, 1, 1});
// The dimmed screen and a centred card over it; the card's transform.
engine::Transform* Card(engine::Transform* panel, engine::Vec2 size, engine::Color rim);
// A button with an icon at its left and a label beside it (child "Text").
engine::Button* IconButton(engine::Transform* parent, const char* name, engine::Anchor a, engine::Vec2 pos,
                           engine::Vec2 size, engine::Color color, float fontSize);
engine::UIText* ButtonLabel(engine::Button* b);

// Icons, drawn in the unit box of an image.
engine::UIImage* Icon(engine::Transform* parent, const char* name, engine::Anchor a, engine::Vec2 pos,
                      float size);
void CoinIcon(engine::UIImage* i);
void PlayIcon(engine::UIImage* i, engine::Color back);
void HealIcon(engine::UIImage* i);
void ShieldIcon(engine::UIImage* i);
void ShareIcon(engine::UIImage* i);
void HomeIcon(engine::UIImage* i);
void RestartIcon(engine::UIImage* i);
void NextIcon(engine::UIImage* i);
// A bow and its arrow, bent the way the archer holds it, in `wood` and `string` colours.
void BowIcon(engine::UIImage* i, engine::Color wood, engine::Color tip);
// The colour of an outfit's head piece (its skin when it has none).
engine::Color HeadColour(const OutfitTemplate& t);
// A standing archer in `body` colour with a head piece of `helmet`.
void FigureIcon(engine::UIImage* i, engine::Color body, engine::Color helmet);

// Shows or hides `o` when there is one.
inline void Show(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
// Takes away what a picture holder shows (at once from view, destroyed at the frame's end).
void ClearHolder(engine::Transform* holder);
// The background track: off, or started again from its beginning when the music switch is on.
void SetBackgroundPlayer(bool on);
// One of the sound bank's clips on the effects player, when effects are on.
void PlayOther(const engine::AudioClip* SoundBank::*clip);

// The current language's record and one of the game's own texts.
const ContentLanguage& Words();
const std::string& Extra(std::string_view key);
// Bow `id`'s name in the current language.
std::string BowName(int id);
// Outfit `index`'s name in the current language (the catalogue's when the table has none).
std::string OutfitName(int index);
// "Level 7" in the current language.
std::string LevelText(int level);

} // namespace game::panel
