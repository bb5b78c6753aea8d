/*
 * Draws the aim as five sprites under one root object, which are built once and then only reshaped
 * and recoloured. Create fills the sprite pointers that Show uses without checking them, so a
 * gauge has to come from Create. Show moves the root to the bow, turns the aim into a stage angle,
 * reshapes arc, needle and tip to it and wakes the object. Hide only switches the object off, so
 * the last angle and fill stay readable.
 */
#include "game/combat/PlayerControllerAim.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace game {

using namespace engine;

namespace {

SpriteRenderer* Part(Transform* parent, const char* name, Shape shape, Color color, int order) {
    GameObject* o = parent->gameObject()->world()->CreateObject(name, parent);
    auto* s = o->AddComponent<SpriteRenderer>(std::move(shape), color);
    s->sortingOrder = order;
    return s;
}

// Full pull reads red, a light one yellow: the eye sees the strength before the length.
Color PowerColor(float power) {
    // Each channel is mixed on its own: at half power green lies midway between 224 and 90, at
    // 157.
    const Color light = Color::Rgb(0xffe066), full = Color::Rgb(0xff5a36);
    auto mix = [&](float a, float b) { return a + (b - a) * power; };
    return {mix(light.r, full.r), mix(light.g, full.g), mix(light.b, full.b), 1};
}

} // namespace

KeyAimGauge* KeyAimGauge::Create(World& world) {
    GameObject* o = world.CreateObject("keyAimGauge");
    auto* g = o->AddComponent<KeyAimGauge>();
    Transform* t = o->transform();
    // Dark under light, so it reads on snow and on the night sky alike.
    g->trackBack =
        Part(t, "trackBack", Shape::Arc(kRadius, -60, 60, 0.26f), Color(0.05f, 0.07f, 0.1f, 0.4f), kSortingOrder);
    g->track = Part(t, "track", Shape::Arc(kRadius, -60, 60, 0.1f), Color(1, 1, 1, 0.85f), kSortingOrder);
    g->needleBack = Part(t, "needleBack", Shape::Capsule({kInner, 0}, {kRadius, 0}, 0.34f),
                         Color(0.05f, 0.07f, 0.1f, 0.6f), kSortingOrder + 1);
    g->needleFill = Part(t, "needleFill", Shape::Capsule({kInner, 0}, {kInner, 0}, 0.22f),
                         PowerColor(0), kSortingOrder + 2);
    g->tip = Part(t, "tip", Shape::Circle(0.17f, {kRadius, 0}), Color(1, 1, 1, 0.95f), kSortingOrder + 3);
    o->SetActive(false);
    return g;
}

void KeyAimGauge::Show(Vec3 bow, bool facingRight, float aim, float maxAngleDeg, float power) {
    // Clamped first: a share above 1 would push the fill past the needle's tip and the colour past
    // full red.
    power = std::clamp(power, 0.0f, 1.0f);
    const float facing = facingRight ? 0.0f : 180.0f;
    // Facing left mirrors the angle about the vertical: an aim of 30 degrees becomes 150, which
    // still points upwards.
    needleDeg_ = facingRight ? aim * kRad2Deg : 180.0f - aim * kRad2Deg;
    fill_ = power;
    transform()->SetPosition({bow.x, bow.y, 0});
    for (SpriteRenderer* arc : {trackBack, track}) {
        arc->shape.startAngle = facing - maxAngleDeg;
        arc->shape.endAngle = facing + maxAngleDeg;
    }
    const Vec2 dir{std::cos(needleDeg_ * kDeg2Rad), std::sin(needleDeg_ * kDeg2Rad)};
    needleBack->shape.a = dir * kInner;
    needleBack->shape.b = dir * kRadius;
    needleFill->shape.a = dir * kInner;
    // Half a pull ends the fill at 1.1 + 1.5 * 0.5 = 1.85 units from the bow; with no pull both
    // ends meet.
    needleFill->shape.b = dir * (kInner + (kRadius - kInner) * power);
    needleFill->color = PowerColor(power);
    tip->shape.center = dir * kRadius;
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
}

void KeyAimGauge::Hide() {
    if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}

bool KeyAimGauge::shown() const { return gameObject()->activeInHierarchy(); }

} // namespace game
