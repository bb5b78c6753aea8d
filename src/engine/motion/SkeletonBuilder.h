#pragma once
// A stick-figure humanoid built in code: round-capped limbs and a head circle like the stage's
// fighters, standing on the origin and facing +x. Two segments per arm and leg; the "front" limbs
// are the ones nearer the viewer (drawn over the body). Empty slots wait for what skins and code put
// there: "face" and "hat" on the head, "bow" in the front hand, "arrow" in the back hand.
//
// Draw order, back to front: back arm, back leg, torso, front leg, head, face, hat, arrow, bow, front
// arm. The limb, torso and head slots show set-up attachments named like their slots, in the default
// skin; "face", "hat", "bow" and "arrow" have set-up names equal to their slot names too, so a skin
// that holds e.g. (hat, "hat") dresses every figure wearing it after SetSlotsToSetupPose.
#include <memory>

#include "engine/motion/Skeleton.h"

namespace engine {

namespace humanoid {
// Bones (slots of the same name sit on the limb, torso and head bones).
inline constexpr const char* kRoot = "root";
inline constexpr const char* kHip = "hip";
inline constexpr const char* kTorso = "torso";
inline constexpr const char* kHead = "head";
inline constexpr const char* kUpperArmFront = "upperArmFront";
inline constexpr const char* kForeArmFront = "foreArmFront";
inline constexpr const char* kUpperArmBack = "upperArmBack";
inline constexpr const char* kForeArmBack = "foreArmBack";
inline constexpr const char* kThighFront = "thighFront";
inline constexpr const char* kShinFront = "shinFront";
inline constexpr const char* kThighBack = "thighBack";
inline constexpr const char* kShinBack = "shinBack";
inline constexpr const char* kHandFront = "handFront"; // bone at the end of the front forearm
inline constexpr const char* kHandBack = "handBack";
// Slots without a bone of their own.
inline constexpr const char* kFace = "face";   // on the head
inline constexpr const char* kHat = "hat";     // on the head
inline constexpr const char* kBow = "bow";     // on handFront
inline constexpr const char* kArrow = "arrow"; // on handBack
} // namespace humanoid

struct HumanoidProportions {
    float height = 5;           // ground to the top of the head
    float limbThickness = 0.3f; // full width of arms and legs
    float torsoThickness = 0.42f;
    Color body = Color::Rgb(0x2d3142);
};

// The proportions the figure is built with, in skeleton units, for callers placing pieces.
struct HumanoidMeasures {
    float headRadius, torsoLength, upperArm, foreArm, thigh, shin, hipHeight;
};
HumanoidMeasures MeasureHumanoid(const HumanoidProportions& p);

// Returns data still open for adding skins and animations; pass it on as shared const data.
std::shared_ptr<SkeletonData> BuildHumanoid(const HumanoidProportions& p = {});

} // namespace engine
