/*
 * Turns a few proportions into the bones, slots and set-up shapes of a standing figure.
 * MeasureHumanoid derives the segment lengths from the height alone; BuildHumanoid then adds the
 * bones, parents first, and after them the slots, back to front.
 */
#include "engine/motion/SkeletonBuilder.h"

namespace engine {

HumanoidMeasures MeasureHumanoid(const HumanoidProportions& p) {
    float h = p.height;
    HumanoidMeasures m{};
    m.headRadius = 0.1f * h;
    m.torsoLength = 0.3f * h;
    m.upperArm = 0.19f * h;
    m.foreArm = 0.18f * h;
    m.hipHeight = 0.47f * h;
    // The legs stand 10 degrees off the vertical; the two segments reach the ground exactly.
    m.thigh = m.shin = m.hipHeight / (2 * std::cos(10 * kDeg2Rad));
    return m;
}

std::shared_ptr<SkeletonData> BuildHumanoid(const HumanoidProportions& p) {
    using namespace humanoid;
    auto data = std::make_shared<SkeletonData>();
    const HumanoidMeasures m = MeasureHumanoid(p);
    // What remains between torso and head so that the top lands on the full height: at height 5
    // this is 5 - 2.35 - 1.5 - 1 = 0.15.
    const float neckGap = p.height - m.hipHeight - m.torsoLength - 2 * m.headRadius;
    const float shoulder = 0.92f * m.torsoLength;

    // Limb rotations are local: the hip points up (90), so a limb at local -170 points 80 degrees
    // below the horizontal, towards +x.
    data->AddBone(kRoot, "");
    data->AddBone(kHip, kRoot, {0, m.hipHeight, 90});
    data->AddBone(kTorso, kHip, {}, m.torsoLength);
    data->AddBone(kHead, kTorso, {m.torsoLength + neckGap, 0}, 2 * m.headRadius);
    // Angles add up along the chain: the back upper arm points to 90 - 190 = -100 and its forearm
    // to -90, straight down. The front arm gets -75 and -55, reaching forward.
    data->AddBone(kUpperArmBack, kTorso, {shoulder, 0, -190}, m.upperArm);
    data->AddBone(kForeArmBack, kUpperArmBack, {m.upperArm, 0, 10}, m.foreArm);
    data->AddBone(kHandBack, kForeArmBack, {m.foreArm, 0});
    data->AddBone(kUpperArmFront, kTorso, {shoulder, 0, -165}, m.upperArm);
    data->AddBone(kForeArmFront, kUpperArmFront, {m.upperArm, 0, 20}, m.foreArm);
    data->AddBone(kHandFront, kForeArmFront, {m.foreArm, 0});
    data->AddBone(kThighBack, kHip, {0, 0, -190}, m.thigh);
    data->AddBone(kShinBack, kThighBack, {m.thigh, 0}, m.shin);
    data->AddBone(kThighFront, kHip, {0, 0, -170}, m.thigh);
    data->AddBone(kShinFront, kThighFront, {m.thigh, 0}, m.shin);

    Skin& skin = data->defaultSkin();
    // One name serves as slot, bone and attachment. A bone's length runs along its local x, so the
    // capsule starts at the joint and ends at the next one.
    auto limb = [&](const char* name, float length, float thickness) {
        int slot = data->AddSlot(name, name, name);
        skin.SetAttachment(slot, Attachment(name, Shape::Capsule({0, 0}, {length, 0}, thickness), p.body));
    };
    limb(kUpperArmBack, m.upperArm, p.limbThickness);
    limb(kForeArmBack, m.foreArm, p.limbThickness);
    limb(kThighBack, m.thigh, p.limbThickness);
    limb(kShinBack, m.shin, p.limbThickness);
    limb(kTorso, m.torsoLength, p.torsoThickness);
    limb(kThighFront, m.thigh, p.limbThickness);
    limb(kShinFront, m.shin, p.limbThickness);
    int head = data->AddSlot(kHead, kHead, kHead);
    // Centred one radius along the bone, so the circle spans the head bone from its origin to its
    // tip.
    skin.SetAttachment(head, Attachment(kHead, Shape::Circle(m.headRadius, {m.headRadius, 0}), p.body));
    data->AddSlot(kFace, kHead, kFace);
    data->AddSlot(kHat, kHead, kHat);
    data->AddSlot(kArrow, kHandBack, kArrow);
    data->AddSlot(kBow, kHandFront, kBow);
    limb(kUpperArmFront, m.upperArm, p.limbThickness);
    limb(kForeArmFront, m.foreArm, p.limbThickness);
    return data;
}

} // namespace engine
