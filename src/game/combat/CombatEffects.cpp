/*
 * Builds the combat effects in code and offers them as prefabs, each pairing a name with the
 * function that makes the object. The particle builders start from MakeSystem, which sets the
 * common draw order and world space, and then override what differs. Most effects wait for their
 * owner to play them; the ice trail and the explosion start by themselves, and the explosion also
 * removes itself when done. Particles lets an owner reach the particle system without knowing
 * whether it sits on the effect's object or on a child.
 */
#include "game/combat/CombatEffects.h"

#include "engine/core/World.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/physics/Collider2D.h"
#include "game/combat/CombatMarkers.h"
#include "game/content/FighterTemplate.h"

namespace game {

using namespace engine;

namespace {

ParticleSystem* MakeSystem(World& w, Transform* parent, const char* name, int capacity) {
    GameObject* o = w.CreateObject(name, parent);
    auto* ps = o->AddComponent<ParticleSystem>(capacity);
    // Order 20 draws above the bow at 5, the freeze shell at 15 and the shield at 16.
    ps->sortingOrder = 20;
    // In world space, particles already emitted stay where they are when the parent moves on;
    // effects that should travel with their owner switch to local space.
    ps->simulationSpace = SimulationSpace::World;
    return ps;
}

GameObject* BuildBlood(World& w, Transform* parent, const char* name, int count, float speed) {
    // Room for 72 particles: a head burst of 44 fits and leaves 28 for a second hit that comes
    // while the first is still in the air.
    ParticleSystem* ps = MakeSystem(w, parent, name, 72);
    ps->looping = false;
    ps->playOnAwake = false;
    ps->duration = 0.6f;
    // With no steady rate, the single burst at time 0 is the whole effect, and it needs a play
    // call for each hit.
    ps->rateOverTime = 0;
    ps->bursts = {{0, count}};
    ps->shape = EmitShape::Circle;
    ps->shapeRadius = 0.05f;
    ps->startLifetime = {0.4f, 0.8f};
    // The slowest drops get 40% of the given speed, so a body hit at 6 spreads from 2.4 to 6 and a
    // head hit at 8 from 3.2 to 8.
    ps->startSpeed = {speed * 0.4f, speed};
    ps->startSize = {0.12f, 0.3f};
    // Bright enough to read on a dark red fighter, dark enough on a white one.
    ps->startColor = Color::Rgb(0xff2a36);
    ps->startColor2 = Color::Rgb(0xa3000f);
    ps->gravityModifier = 1.5f;
    ps->sizeOverLifetime = true;
    ps->sizeStart = 1;
    ps->sizeEnd = 0.3f;
    return ps->gameObject();
}

GameObject* BuildBloodBody(World& w, Transform* p) { return BuildBlood(w, p, "effectBloodBody", 24, 6); }
GameObject* BuildBloodHead(World& w, Transform* p) { return BuildBlood(w, p, "effectBloodHead", 44, 8); }

// One flame recipe for the burning arrow and both fires. The size sets the particles and the width
// of the base together: 0.28 gives particles of 0.14 to 0.28 from a radius of about 0.17.
GameObject* BuildFlame(World& w, Transform* parent, const char* name, float size, float rate, bool world) {
    ParticleSystem* ps = MakeSystem(w, parent, name, 96);
    ps->simulationSpace = world ? SimulationSpace::World : SimulationSpace::Local;
    ps->looping = true;
    ps->playOnAwake = false;
    // The rate times the longest life has to stay under the capacity of 96. The highest rate used,
    // 75 for half a second, keeps about 38 particles alive.
    ps->rateOverTime = rate;
    ps->shape = EmitShape::Cone;
    ps->shapeDirection = 90;
    ps->shapeAngle = 20;
    ps->shapeRadius = size * 0.6f;
    ps->startLifetime = {0.25f, 0.5f};
    ps->startSpeed = {0.8f, 2.0f};
    ps->startSize = {size * 0.5f, size};
    ps->startColor = Color::Rgb(0xffd34d);
    ps->startColor2 = Color::Rgb(0xff6a1a);
    ps->colorOverLifetime = true;
    ps->colorStart = {1, 1, 1, 1};
    // Zero alpha at the end lets a particle fade out before its life is over.
    ps->colorEnd = Color::Rgb(0xc0301a, 0);
    ps->sizeOverLifetime = true;
    ps->sizeStart = 1;
    ps->sizeEnd = 0.2f;
    return ps->gameObject();
}

GameObject* BuildFireArrow(World& w, Transform* p) {
    return BuildFlame(w, p, "effectFireArrow", 0.28f, 60, true);
}
GameObject* BuildSmallFire(World& w, Transform* p) {
    return BuildFlame(w, p, "effectSmallFire", 0.6f, 75, true);
}
GameObject* BuildBigFire(World& w, Transform* p) {
    // The object is named effectDeadFire although its prefab is effectBigFire, so a search by
    // object name has to use the former.
    return BuildFlame(w, p, "effectDeadFire", 0.8f, 70, true);
}

GameObject* BuildIceArrow(World& w, Transform* parent) {
    ParticleSystem* ps = MakeSystem(w, parent, "effectIce", 64);
    ps->looping = true;
    // Unlike the flame, this starts without a play call. A bow taking an arrow from the pool
    // therefore switches the whole effect object off to clear it.
    ps->playOnAwake = true;
    ps->rateOverTime = 40;
    ps->shape = EmitShape::Circle;
    ps->shapeRadius = 0.12f;
    ps->startLifetime = {0.2f, 0.45f};
    ps->startSpeed = {0.2f, 0.8f};
    ps->startSize = {0.06f, 0.16f};
    ps->startColor = Color::Rgb(0xbfefff);
    ps->startColor2 = Color::Rgb(0x6cc8ff);
    ps->look = ParticleLook::Square;
    ps->angularVelocity = {-180, 180};
    ps->sizeOverLifetime = true;
    ps->sizeStart = 1;
    ps->sizeEnd = 0;
    return ps->gameObject();
}

GameObject* BuildExplosion(World& w, Transform* parent) {
    ParticleSystem* ps = MakeSystem(w, parent, "effectExplosionArrow", 96);
    ps->looping = false;
    // Has to start by itself: the self-destruct component added below would find a system neither
    // playing nor holding particles and remove the object at its first update.
    ps->playOnAwake = true;
    ps->duration = 0.8f;
    ps->rateOverTime = 0;
    ps->bursts = {{0, 60}};
    ps->shape = EmitShape::Circle;
    ps->shapeRadius = 0.2f;
    ps->startLifetime = {0.3f, 0.8f};
    ps->startSpeed = {3, 10};
    ps->startSize = {0.25f, 0.7f};
    ps->startColor = Color::Rgb(0xfff07a);
    ps->startColor2 = Color::Rgb(0xff5a1f);
    ps->colorOverLifetime = true;
    ps->colorStart = {1, 1, 1, 1};
    ps->colorEnd = Color::Rgb(0x3a3a3a, 0);
    ps->sizeOverLifetime = true;
    ps->sizeStart = 1;
    ps->sizeEnd = 0.1f;
    ps->gameObject()->AddComponent<SelfDestructEffect>();
    return ps->gameObject();
}

GameObject* BuildHeal(World& w, Transform* parent) {
    ParticleSystem* ps = MakeSystem(w, parent, "effectHeal", 64);
    // Local space keeps the sparkles around the healed fighter as it moves.
    ps->simulationSpace = SimulationSpace::Local;
    ps->looping = false;
    ps->playOnAwake = false;
    ps->duration = 1;
    ps->rateOverTime = 0;
    ps->bursts = {{0, 30}};
    ps->shape = EmitShape::Circle;
    ps->shapeRadius = 1.2f;
    ps->startLifetime = {0.6f, 1.0f};
    ps->startSpeed = {0.5f, 1.5f};
    ps->startSize = {0.1f, 0.25f};
    ps->startColor = Color::Rgb(0x7dff8a);
    ps->startColor2 = Color::Rgb(0xe6ffe0);
    // A negative value makes the particles rise, where the blood's positive one makes them fall.
    ps->gravityModifier = -0.2f;
    ps->sizeOverLifetime = true;
    ps->sizeStart = 1;
    ps->sizeEnd = 0;
    return ps->gameObject();
}

GameObject* BuildFreeze(World& w, Transform* parent) {
    GameObject* o = w.CreateObject("effectFreeze", parent);
    // A plain translucent sprite with no particle system, so Particles returns null for this
    // effect and showing it is a matter of switching the object on and off.
    auto* shell = o->AddComponent<SpriteRenderer>(Shape::RoundedBox({1.6f, 5.3f}, 0.7f, {0, 0.05f}),
                                                  Color::Rgb(0x9fdcff, 0.45f));
    shell->sortingOrder = 15;
    return o;
}

GameObject* BuildShield(World& w, Transform* parent) {
    const CombatTuning& t = CombatData::Get().tuning;
    GameObject* o = w.CreateObject("effectShield", parent);
    o->tag = "Shield";
    o->layer = t.fighterLayer;
    // The arc, the faint disc and the collider share a radius of 3. Change them together, or
    // touches will no longer match what is drawn.
    o->AddComponent<SpriteRenderer>(Shape::Arc(3.0f, -70, 70, 0.18f), Color::Rgb(0x7fd6ff, 0.8f))
        ->sortingOrder = 16;
    o->AddComponent<SpriteRenderer>(Shape::Circle(3.0f), Color::Rgb(0x7fd6ff, 0.12f))->sortingOrder = 16;
    auto* col = o->AddComponent<CircleCollider2D>();
    col->SetRadius(3.0f);
    // As a trigger it reports touches without pushing bodies away; what a touch leads to is
    // decided by the code that receives it.
    col->SetTrigger(true);
    o->AddComponent<Shield>();
    // The sparks live on a child, so playing them does not depend on a particle system on the
    // shield itself; Particles finds them there.
    ParticleSystem* sparks = MakeSystem(w, o->transform(), "sparks", 32);
    sparks->looping = false;
    sparks->playOnAwake = false;
    sparks->duration = 0.3f;
    sparks->rateOverTime = 0;
    sparks->bursts = {{0, 14}};
    sparks->shape = EmitShape::Cone;
    sparks->shapeDirection = 0;
    sparks->shapeAngle = 35;
    sparks->startLifetime = {0.15f, 0.35f};
    sparks->startSpeed = {4, 8};
    sparks->startSize = {0.05f, 0.12f};
    sparks->startColor = Color::Rgb(0xe8fbff);
    sparks->startColor2 = Color::Rgb(0x7fd6ff);
    sparks->look = ParticleLook::Spark;
    return o;
}

GameObject* BuildTeleport(World& w, Transform* parent) {
    // A violet column of sparks that bursts out and drifts up where the boss vanished.
    GameObject* root = w.CreateObject("effectTeleport", parent);
    ParticleSystem* ps = MakeSystem(w, root->transform(), "sparks", 96);
    ps->looping = false;
    ps->playOnAwake = false;
    ps->duration = 0.6f;
    ps->rateOverTime = 0;
    // Two bursts, 50 at once and 25 more after 0.15 seconds. Even if all 75 are alive together
    // they fit the capacity of 96.
    ps->bursts = {{0, 50}, {0.15f, 25}};
    ps->shape = EmitShape::Circle;
    ps->shapeRadius = 1.1f;
    ps->startLifetime = {0.35f, 0.8f};
    ps->startSpeed = {1.5f, 5};
    ps->startSize = {0.1f, 0.32f};
    ps->startColor = Color::Rgb(0xd9b8ff);
    ps->startColor2 = Color::Rgb(0x7b3cff);
    ps->look = ParticleLook::Spark;
    ps->gravityModifier = -0.6f;
    ps->colorOverLifetime = true;
    ps->colorStart = {1, 1, 1, 1};
    ps->colorEnd = Color::Rgb(0x4a1a9a, 0);
    ps->sizeOverLifetime = true;
    ps->sizeStart = 1;
    ps->sizeEnd = 0.2f;
    ParticleSystem* flash = MakeSystem(w, root->transform(), "flash", 8);
    flash->looping = false;
    flash->playOnAwake = false;
    flash->duration = 0.3f;
    flash->rateOverTime = 0;
    // A single particle with no speed and no spawn radius stays in the centre as a flash. Over 0.3
    // seconds it grows from 3.2 * 0.3 = 0.96 to 3.2 * 1.2 = 3.84 while it fades out.
    flash->bursts = {{0, 1}};
    flash->shape = EmitShape::Circle;
    flash->shapeRadius = 0;
    flash->startLifetime = {0.3f, 0.3f};
    flash->startSpeed = {0, 0};
    flash->startSize = {3.2f, 3.2f};
    flash->startColor = Color::Rgb(0xf1e4ff, 0.8f);
    flash->startColor2 = Color::Rgb(0xb48cff, 0.8f);
    flash->colorOverLifetime = true;
    flash->colorStart = {1, 1, 1, 1};
    flash->colorEnd = {1, 1, 1, 0};
    flash->sizeOverLifetime = true;
    flash->sizeStart = 0.3f;
    flash->sizeEnd = 1.2f;
    return root;
}

} // namespace

const Prefab CombatEffects::kBloodBody{"effectBloodBody", &BuildBloodBody};
const Prefab CombatEffects::kBloodHead{"effectBloodHead", &BuildBloodHead};
const Prefab CombatEffects::kFireArrow{"effectFireArrow", &BuildFireArrow};
// Here too the names differ: the prefab is effectIceArrow, the object it builds is effectIce.
const Prefab CombatEffects::kIceArrow{"effectIceArrow", &BuildIceArrow};
const Prefab CombatEffects::kExplosionArrow{"effectExplosionArrow", &BuildExplosion};
const Prefab CombatEffects::kSmallFire{"effectSmallFire", &BuildSmallFire};
const Prefab CombatEffects::kBigFire{"effectBigFire", &BuildBigFire};
const Prefab CombatEffects::kHeal{"effectHeal", &BuildHeal};
const Prefab CombatEffects::kFreeze{"effectFreeze", &BuildFreeze};
const Prefab CombatEffects::kShield{"effectShield", &BuildShield};
const Prefab CombatEffects::kTeleport{"effectTeleport", &BuildTeleport};

// Tries the object itself before its children, so blood, with its system on the object, and the
// shield, with its system on a child, both work. A null object gives null, and callers must also
// expect null from an effect without particles.
ParticleSystem* CombatEffects::Particles(GameObject* obj) {
    if (!obj) return nullptr;
    if (auto* ps = obj->GetComponent<ParticleSystem>()) return ps;
    return obj->GetComponentInChildren<ParticleSystem>(true);
}

void SelfDestructEffect::Update() {
    auto* ps = GetComponent<ParticleSystem>();
    // Both tests are needed: a system that has stopped may still have particles in the air, and
    // one that is playing may have none at the moment. With no particle system at all the object
    // goes at the first update.
    if (!ps || (!ps->isPlaying() && ps->particleCount() == 0)) Destroy(gameObject());
}

} // namespace game
