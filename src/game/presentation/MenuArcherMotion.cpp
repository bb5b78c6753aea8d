// The menu archer's animations, sampled from the pose solver: each is a function of time giving the
// aim, the draw and the body's lift, turned into keys for the bones it moves.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/motion/SkeletonAnimation.h"
#include "game/presentation/MenuArcherRig.h"

namespace game::menuarcher {

using engine::Animation;
using engine::AttachmentKey;
using engine::ScalarKey;
using engine::Vec2;
using engine::Vec2Key;

namespace {

constexpr float kSamples = 30; // keys per second
constexpr float kPi = 3.14159265f;

float Smooth(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}
float Mix(float a, float b, float t) { return a + (b - a) * t; }

using PoseAt = std::function<PoseParams(float)>;

// Keys for `bones` sampled over `duration`; a bone whose value never leaves the set-up pose gets none.
Animation Sampled(const Measures& m, const char* name, float duration, const std::vector<int>& bones,
                  const PoseAt& at, bool stringKeys) {
    const BoneValues setup = Solve(m, PoseParams{});
    int n = static_cast<int>(std::ceil(duration * kSamples));
    std::vector<BoneValues> poses;
    std::vector<PoseParams> params;
    for (int k = 0; k <= n; ++k) {
        float t = std::min(duration, static_cast<float>(k) / kSamples);
        params.push_back(at(t));
        poses.push_back(Solve(m, params.back()));
    }
    auto time = [&](int k) { return std::min(duration, static_cast<float>(k) / kSamples); };
    Animation a(name, duration);
    for (int b : bones) {
        const engine::BonePose& s = setup.bone[b];
        std::vector<ScalarKey> rot;
        std::vector<Vec2Key> move, scale;
        bool turns = false, moves = false, scales = false;
        for (int k = 0; k <= n; ++k) {
            const engine::BonePose& p = poses[k].bone[b];
            float dr = p.rotation - s.rotation;
            Vec2 dm{p.x - s.x, p.y - s.y};
            turns |= std::fabs(dr) > 1e-4f;
            moves |= std::fabs(dm.x) + std::fabs(dm.y) > 1e-5f;
            scales |= p.scaleX != s.scaleX;
            rot.push_back({time(k), dr});
            move.push_back({time(k), dm});
            // Shown or hidden at once, never shrinking on the way.
            scale.push_back({time(k), {p.scaleX, p.scaleY}, engine::CurveType::Stepped});
        }
        if (turns) a.Rotate(BoneName(b), std::move(rot));
        if (moves) a.Translate(BoneName(b), std::move(move));
        if (scales) a.Scale(BoneName(b), std::move(scale));
    }
    if (stringKeys) {
        std::vector<AttachmentKey> keys;
        int last = -1;
        for (int k = 0; k <= n; ++k) {
            int step = static_cast<int>(std::lround(params[k].stringDraw * kStringSteps));
            if (step == last) continue;
            keys.push_back({time(k), StringAttachment(step)});
            last = step;
        }
        a.SlotAttachment("string", std::move(keys));
    }
    return a;
}

const std::vector<int> kUpperBody = {kTorso, kHead, kBowArm, kNock, kDrawArm, kDrawForearm};
const std::vector<int> kLegs = {kHip, kThighBack, kShinBack, kFootBack, kThighFront, kShinFront, kFootFront};

std::vector<int> Both() {
    std::vector<int> all = kUpperBody;
    all.insert(all.end(), kLegs.begin(), kLegs.end());
    return all;
}

PoseParams Idle(float t) {
    float w = std::sin(2 * kPi * t / 2);
    PoseParams p;
    p.aim = kRestAim + 2.5f * w;
    p.torso = 1.2f * w;
    p.head = -1.5f * w;
    return p;
}

// Raise the bow, draw, hold, loose (the arrow flies off), lower and take the next arrow.
constexpr float kRaised = 0.35f, kDrawn = 0.85f, kLoose = 1.05f, kGone = 1.25f, kLowered = 1.6f, kAttack = 1.7f;

PoseParams Attack(float t) {
    PoseParams p;
    if (t < kRaised) p.aim = Mix(kRestAim, 6, Smooth(t / kRaised));
    else if (t < kGone) p.aim = 6 + 2 * Smooth((t - kRaised) / (kLoose - kRaised));
    else p.aim = Mix(8, kRestAim, Smooth((t - kGone) / (kLowered - kGone)));
    if (t < kRaised) p.hand = 0;
    else if (t < kDrawn) p.hand = Smooth((t - kRaised) / (kDrawn - kRaised));
    else if (t < kGone) p.hand = 1; // held, and kept back a moment after the shot
    else p.hand = 1 - Smooth((t - kGone) / (kLowered - kGone));
    p.stringDraw = t < kLoose ? p.hand : 0;
    p.arrowDraw = t < kLoose ? p.hand : t < kLowered ? 1 : 0;
    p.arrowFlight = t >= kLoose && t < kLowered ? (t - kLoose) * 40 : 0;
    p.arrowShown = t < kGone || t >= kLowered;
    p.torso = -2 * p.hand;
    return p;
}

// Two hops with the bow held high, then back to the rest pose.
constexpr float kCrouch = 0.25f, kHop = 0.6f, kHops = 2, kUpdate = 1.8f;

PoseParams Update(float t) {
    PoseParams p;
    float hopsEnd = kCrouch + kHop * kHops;
    if (t < kCrouch) {
        float c = Smooth(t / kCrouch);
        p.lift = {0, -0.25f * c};
        p.aim = Mix(kRestAim, 70, c);
    } else if (t < hopsEnd) {
        float u = std::fmod(t - kCrouch, kHop) / kHop;
        float up = std::sin(kPi * u);
        p.lift = {0, 0.9f * up};
        p.ankleBack = {-0.15f * up, 0.7f * up};
        p.ankleFront = {0.1f * up, 0.7f * up};
        p.aim = 70 + 8 * up;
        p.torso = -4 * up;
        p.head = 8 * up;
    } else {
        float e = Smooth((t - hopsEnd) / (kUpdate - hopsEnd));
        p.lift = {0, -0.25f * (1 - e)};
        p.aim = Mix(70, kRestAim, e);
    }
    return p;
}

// Legs only (with the hip's bob), for a track above the others.
constexpr float kStride = 0.8f;

PoseParams Walk(float t) {
    float a = 2 * kPi * t / kStride;
    PoseParams p;
    p.ankleBack = {0.45f * std::sin(a), 0.3f * std::max(0.0f, std::cos(a))};
    p.ankleFront = {-0.45f * std::sin(a), 0.3f * std::max(0.0f, -std::cos(a))};
    p.lift = {0, -0.08f * std::fabs(std::sin(a))};
    return p;
}

} // namespace

void AddAnimations(engine::SkeletonData& data, const Measures& m) {
    data.AddAnimation(Sampled(m, "idle01", 2, kUpperBody, Idle, false));
    Animation attack = Sampled(m, "attack", kAttack, kUpperBody, Attack, true);
    attack.Event(kLoose, "shoot");
    data.AddAnimation(std::move(attack));
    data.AddAnimation(Sampled(m, "update", kUpdate, Both(), Update, false));
    data.AddAnimation(Sampled(m, "walk", kStride, kLegs, Walk, false));
}

} // namespace game::menuarcher
