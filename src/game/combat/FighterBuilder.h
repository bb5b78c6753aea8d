#pragma once
// Builds a fighter from its authored template: a stick figure about five units tall whose parts
// are jointed rigid bodies held still until death, drawn as round-capped limbs and a head circle.
//
//   auto* enemy = BuildFighter<EnemyController>(*CombatData::Get().Find("enemy"), characterTF,
//                                               {.isPlayer = false, .dirFire = DirectionFire::Left});
//
// The figure, in its own frame (x towards the target, the hip at the origin):
//
//   <root>  tag "Player"/"Enemy"; the kind, StickManAnimation, AudioSource, FighterParts
//     Body                 child 0, the body root: what the patrol moves
//       Torso              bodyPart[1]; pivot at the hip, the breathing moves it
//         headParent       turned by the bow  -> Head
//         armToBowParent   the bow arm        -> [0] armToBowUpperParent -> R_ArmLower
//                                                [1] armToBowLowerParent -> R_ArmUpper
//         armToLineBowLowerParent -> L_ArmUpper   (shoulder to elbow of the drawing arm)
//         armToLineBowUpperParent -> L_ArmLower   (elbow to hand)
//         bowParent        the spawner hangs the bow here
//         L_LegUpper, R_LegUpper (pivots at the hips), effectSmallFireParent, effectDeadFireParent
//       L_LegLower, L_Foot, R_LegLower, R_Foot (pivots at the ankles, so the feet stay put)
//       effectShield, effectFreeze, effectHeal (hidden)
//     Stand                child 1: the ledge under the feet (tag "Ground", solid, so a ragdoll
//                          lands on it); the spawner re-parents it under the body root when the
//                          fighter patrols
//
// Every body-part object is named after its `BodyPart_StickMan`, tagged like the root, on the
// fighter layer, with a solid collider, a `BodyPart` marker and a held-still dynamic body hinged
// to its parent part. The returned fighter is active: Awake has run (curHp = hp, r0 measured).
// The spawner still sets ID, isMove, the bow and the health bar.
#include <array>
#include <vector>

#include "engine/core/Object.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/combat/StickMan.h"
#include "game/content/FighterTemplate.h"
#include "game/content/GameTypes.h"

namespace game {

class OufitController;

// What the outfits fasten to and recolour, on the fighter's root.
class FighterParts : public engine::Component {
  public:
    static constexpr int kParts = 12;
    // Indexed by BodyPart_StickMan: the part's object (where an outfit piece is fastened) and body.
    std::array<engine::Transform*, kParts> body{};
    std::array<engine::Rigidbody2D*, kParts> bodies{};
    std::vector<engine::SpriteRenderer*> spriteBody;  // limbs and head
    std::vector<engine::SpriteRenderer*> torsoSprite; // the torso
    engine::Transform* stand = nullptr;
    OufitController* outfit = nullptr; // the outfit worn, if any
    float torsoAboveHip =
        0; // the torso's origin (the chest) above the hip, where its pieces are measured from

    engine::Transform* Part(BodyPart_StickMan p) const { return body[static_cast<size_t>(p)]; }
    // The body colour of an outfit: every limb and the head, then the torso.
    void SetSkinStickMan(engine::Color color);
    engine::Rigidbody2D* Body(BodyPart_StickMan p) const { return bodies[static_cast<size_t>(p)]; }
};

struct FighterOptions {
    bool isPlayer = false; // tags "Player" rather than "Enemy"
    DirectionFire dirFire = DirectionFire::Right;
    bool showStand = true;
    const CombatData* data = nullptr; // rig and tuning; the shipped files when null
};

// Adds the kind's component (a StickMan subclass) to the fighter's root.
using FighterFactory = StickMan* (*)(engine::GameObject* root);

// The fighter at the template's position under `parent`, with the component `attach` adds.
StickMan* BuildFighter(const FighterTemplate& t, engine::Transform* parent, FighterFactory attach,
                       const FighterOptions& options = {});

template <class Kind>
Kind* BuildFighter(const FighterTemplate& t, engine::Transform* parent, const FighterOptions& options = {}) {
    FighterFactory attach = [](engine::GameObject* root) -> StickMan* { return root->AddComponent<Kind>(); };
    return static_cast<Kind*>(BuildFighter(t, parent, attach, options));
}

} // namespace game
