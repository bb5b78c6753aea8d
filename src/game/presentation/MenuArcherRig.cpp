#include "game/presentation/MenuArcherRig.h"

#include <algorithm>
#include <cmath>

namespace game::menuarcher {

using engine::BonePose;
using engine::Vec2;

namespace {

struct BoneInfo {
    const char* name;
    int parent;
};

// Named after the stage's body parts, so a piece fastened to "R_ArmUpper" there sits on it here.
constexpr BoneInfo kBones[kBoneCount] = {
    {"root", -1},          {"hip", kRoot},           {"Torso", kHip},        {"Head", kTorso},
    {"R_ArmUpper", kTorso}, {"R_ArmLower", kBowArm}, {"bowHand", kBowArm},   {"nock", kBowArm},
    {"L_ArmUpper", kTorso}, {"L_ArmLower", kDrawArm}, {"L_LegUpper", kHip},  {"L_LegLower", kThighBack},
    {"L_Foot", kShinBack},  {"R_LegUpper", kHip},     {"R_LegLower", kThighFront}, {"R_Foot", kShinFront},
};

float Deg(Vec2 v) { return std::atan2(v.y, v.x) * engine::kRad2Deg; }

Vec2 Rotate(Vec2 v, float deg) {
    float c = std::cos(deg * engine::kDeg2Rad), s = std::sin(deg * engine::kDeg2Rad);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// The joint of a two-segment limb from `from` to `to`, on the side `bias` points to.
Vec2 Joint(Vec2 from, Vec2 to, float segment, Vec2 bias) {
    Vec2 d = to - from;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    len = std::clamp(len, 0.05f, 2 * segment - 0.001f);
    Vec2 dir = (to - from) * (1.0f / std::max(0.001f, std::sqrt(d.x * d.x + d.y * d.y)));
    Vec2 mid = from + dir * (len * 0.5f);
    float h = std::sqrt(std::max(0.0f, segment * segment - len * len * 0.25f));
    Vec2 n{-dir.y, dir.x};
    if (n.x * bias.x + n.y * bias.y < 0) n = n * -1.0f;
    return mid + n * h;
}

float DrawX(float f) { return kStringX + (kFullDrawX - kStringX) * f; }

} // namespace

Measures::Measures(const FighterRig& rig) : g(rig) { hipHeight = -rig.ankleY + rig.limbWidth * 0.5f; }

const char* BoneName(int bone) { return kBones[bone].name; }
int ParentOf(int bone) { return kBones[bone].parent; }

BoneValues Solve(const Measures& m, const PoseParams& p) {
    const FighterRig& g = m.g;
    BoneValues v;
    auto& b = v.bone;
    b[kHip] = {p.lift.x, m.hipHeight + p.lift.y};
    b[kTorso] = {0, 0, p.torso};
    b[kHead] = {0, g.torsoLength + g.neck, p.head};
    const Vec2 shoulder{0, g.shoulderY};
    b[kBowArm] = {shoulder.x, shoulder.y, p.aim};
    b[kBowForearm] = {g.bowArmLength * 0.5f, 0};
    b[kBowHand] = {g.bowArmLength, 0};
    float shown = p.arrowShown ? 1.0f : 0.0f;
    b[kNock] = {g.bowArmLength + DrawX(p.arrowDraw) + p.arrowFlight, kArrowY, 0, shown, shown};

    // The drawing hand holds the string where the aim and the draw put it; the elbow hangs below
    // the line at rest and rises behind the archer at full draw.
    Vec2 hand = shoulder + Rotate({g.bowArmLength + DrawX(p.hand), kArrowY}, p.aim);
    Vec2 bias = Vec2{-0.3f, -1} * (1 - p.hand) + Vec2{-1, 0.35f} * p.hand;
    Vec2 elbow = Joint(shoulder, hand, g.armSegment, bias);
    float upper = Deg(elbow - shoulder);
    b[kDrawArm] = {shoulder.x, shoulder.y, upper};
    b[kDrawForearm] = {g.armSegment, 0, Deg(hand - elbow) - upper};

    // Legs: thigh from the hip down to the knee, shin from the ankle up to it (its frame stands on
    // the ankle, as on the stage), the foot kept flat.
    const float leg = g.legSegment;
    auto legPose = [&](float side, Vec2 ankleOffset, int thigh, int shin, int foot) {
        Vec2 hip{side * g.hipSpread, 0};
        Vec2 ankle = Vec2{side * g.ankleSpread, g.ankleY} + ankleOffset - p.lift;
        Vec2 d = ankle - hip;
        float len = std::sqrt(d.x * d.x + d.y * d.y);
        if (len > 2 * leg - 0.001f) ankle = hip + d * ((2 * leg - 0.001f) / len); // a straight leg
        Vec2 knee = Joint(hip, ankle, leg, {1, 0});
        Vec2 u = (knee - hip) * (1 / leg);
        float alpha = std::atan2(u.x, -u.y) * engine::kRad2Deg;
        Vec2 w = (knee - ankle) * (1 / leg);
        float beta = std::atan2(-w.x, w.y) * engine::kRad2Deg;
        Vec2 at = Rotate(ankle - hip, -alpha);
        b[thigh] = {hip.x, hip.y, alpha};
        b[shin] = {at.x, at.y, beta - alpha};
        b[foot] = {0, 0, -beta};
    };
    legPose(-1, p.ankleBack, kThighBack, kShinBack, kFootBack);
    legPose(1, p.ankleFront, kThighFront, kShinFront, kFootFront);
    return v;
}

} // namespace game::menuarcher
