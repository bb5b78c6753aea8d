#pragma once
// Inside the menu archer's authoring: its measures, taken from the fighter's rig, and the pose
// solver the set-up pose and every animation are sampled from.
#include <array>
#include <string>

#include "engine/motion/Skeleton.h"
#include "game/content/FighterTemplate.h"

namespace game {
class BowCatalogue;
}

namespace game::menuarcher {

enum Bone : int {
    kRoot,
    kHip,
    kTorso,
    kHead,
    kBowArm,      // R_ArmUpper: shoulder to elbow, turned by the aim
    kBowForearm,  // R_ArmLower
    kBowHand,     // the grip
    kNock,        // the arrow's nock, on the bow arm's line
    kDrawArm,     // L_ArmUpper
    kDrawForearm, // L_ArmLower
    kThighBack,
    kShinBack,
    kFootBack,
    kThighFront,
    kShinFront,
    kFootFront,
    kBoneCount
};

// Bow-frame constants, as the stage's bow is built.
inline constexpr float kStringX = -0.35f; // the string at rest, from the grip
inline constexpr float kHalfHeight = 1.3f;
inline constexpr float kFullDrawX = -1.85f; // the nock at full draw, from the grip
inline constexpr float kArrowY = 0.2f;      // the arrow just above the bow arm
inline constexpr float kRestAim = -55;      // the bow hangs forward and down

struct Measures {
    FighterRig g;
    float hipHeight = 0; // ground to hip
    float arrowLength = 2.5f;
    explicit Measures(const FighterRig& rig);
};

// What an animation moves; everything else is read from it by Solve.
struct PoseParams {
    float aim = kRestAim;   // bow arm, degrees from the horizontal
    float hand = 0;         // drawing hand: 0 on the string at rest, 1 at full draw
    float stringDraw = 0;   // where the string's middle is, as `hand`
    float arrowDraw = 0;    // where the arrow's nock is, as `hand`
    float arrowFlight = 0;  // units the loosed arrow has flown
    bool arrowShown = true;
    float torso = 0, head = 0; // degrees
    engine::Vec2 lift{};       // the hip's offset (hops, walking bob)
    // Ankles' offsets from where they stand, back then front leg.
    engine::Vec2 ankleBack{}, ankleFront{};
};

struct BoneValues {
    std::array<engine::BonePose, kBoneCount> bone{};
};

BoneValues Solve(const Measures& m, const PoseParams& p);
// The string slot's attachment for a draw of 0..1 (a few steps).
inline constexpr int kStringSteps = 4;
std::string StringAttachment(int step);
const char* BoneName(int bone);
int ParentOf(int bone);

void AddWeapons(engine::SkeletonData& data, const Measures& m, const BowCatalogue& bows);
void AddAnimations(engine::SkeletonData& data, const Measures& m);

} // namespace game::menuarcher
