#pragma once
// The menus' skeletal archer, authored in code from the catalogues so that it looks like the
// fighter on the stage: the fighter's own proportions and body parts, one skin per outfit made of
// that outfit's pieces and body colour, and for every bow its bow and arrows drawn as the stage
// draws them. Animations: "idle01" (breathing, loops), "attack" (raise, draw, loose, lower),
// "update" (the upgrade celebration: two hops with the bow held high) and "walk" (legs only, played
// on a track above the others while the figure crosses its panel).
//
// Skins are named by the menu figures' rule ("set" + the outfit's animation id, the Santa skin for
// the Christmas outfit, "empty" for none) and also "set" + two digits of the outfit's slot id, the
// names the in-match component uses. Bow and arrow attachments are named likewise by the rule
// ("bowl/bow" + id, "arrow/" + id, "bowl/VIP", "bowl/pine_bow", ...).
#include <memory>

#include "engine/draw/Shapes.h"
#include "engine/motion/Skeleton.h"

namespace game {

class BowCatalogue;
class OutfitCatalogue;
struct FighterRig;

namespace menuarcher {

// The slots SetSkinAndWeapon fills (its `attachments`: arrow first, then bow).
inline constexpr const char* kArrowSlot = "arrow";
inline constexpr const char* kBowSlot = "bow";
inline constexpr const char* kStringSlot = "string";
inline constexpr const char* kSantaSkin = "santa";
// Bones tests and callers look at.
inline constexpr const char* kNockBone = "nock";
inline constexpr const char* kBowHandBone = "bowHand";
inline constexpr const char* kHipBone = "hip";

// The box in skeleton space (ground at y 0, facing +x) that a figure is fitted into its rect by.
engine::Rect Frame();

// Built from the given content; `body` is the colour of an archer wearing no outfit.
std::shared_ptr<engine::SkeletonData> Build(const FighterRig& rig, const OutfitCatalogue& outfits,
                                            const BowCatalogue& bows, engine::Color body);
// Built once from the shipped content and shared by every menu figure.
const std::shared_ptr<const engine::SkeletonData>& Shared();

} // namespace menuarcher
} // namespace game
