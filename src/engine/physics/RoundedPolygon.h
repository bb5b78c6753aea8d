#pragma once
// Rounded polygons: a capsule is one Box2D polygon with a radius (a thin core box grown by
// nearly all of the capsule's radius) instead of a box and two circles, so a limb is one broad-phase proxy
// and one contact. Box2D's contacts, overlap tests and time of impact honour the radius; its ray cast, point
// test and mass do not, so physics asks these instead. Internal to engine/physics.
#include <box2d/box2d.h>

namespace engine::rounded {

// A polygon whose radius is more than Box2D's own skin.
bool IsRounded(const b2Shape* s);

// Ray test against the fixture in world space, rounding included; false when the ray starts inside.
bool RayCast(const b2Fixture* f, const b2RayCastInput& in, b2RayCastOutput* out);
// The same for a shape standing at `xf` (a shape physics holds outside Box2D).
bool RayCast(const b2Shape* s, const b2Transform& xf, const b2RayCastInput& in, b2RayCastOutput* out);
// Point test in world space, rounding included.
bool TestPoint(const b2Fixture* f, b2Vec2 p);
bool TestPoint(const b2Shape* s, const b2Transform& xf, b2Vec2 p);
// Mass of a rounded capsule core as the box and two end circles the capsule used to be made of,
// so that bodies weigh and turn as before.
void CapsuleMass(const b2PolygonShape& s, float density, b2MassData* out);
// The body's mass data from its fixtures, rounded ones through CapsuleMass.
void BodyMass(const b2Body* b, b2MassData* out);

// b2World::RayCast with the rounding honoured: `cb` hears fixtures as Box2D's own cast would report
// them.
// `skip` (optional) passes over fixtures before their shapes are tested: cheap filters first.
void WorldRayCast(const b2World& w, b2RayCastCallback* cb, b2Vec2 from, b2Vec2 to,
                  bool (*skip)(const void* context, const b2Fixture* f) = nullptr, const void* context = nullptr);

} // namespace engine::rounded
