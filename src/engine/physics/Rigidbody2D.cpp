/*
 * Keeps a body's settings in plain fields and tells Physics when they change, while velocities,
 * forces and wake or sleep requests go to it as commands. The setters store first and notify
 * after, so the fields are current when Physics hears of the change. Neither route passes until
 * OnEnable has fetched the service and the body is registered. The getters for motion and pose ask
 * the Box2D body where there is one that counts, and otherwise answer zero or read the transform.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "engine/physics/Physics.h"

namespace engine {

Rigidbody2D::~Rigidbody2D() {
    if (registered_ && physics_) physics_->BodyForget(this);
}

// A change made before registration stays in the fields; the direct notice in OnEnable covers it.
void Rigidbody2D::Changed() {
    if (physics_ && registered_) physics_->BodyChanged(this);
}

// A command without a registered body is dropped, not kept: a force given before OnEnable has no
// later effect.
void Rigidbody2D::Command(OpKind kind, Vec2 v, Vec2 p, float f, ForceMode2D mode) {
    if (!physics_ || !registered_) return;
    physics_->BodyCommand(this, Physics::Op{this, static_cast<int>(kind), v, p, f, mode});
}

void Rigidbody2D::OnEnable() {
    physics_ = &world()->Service<Physics>();
    live_ = true;
    activated_ = true;
    // Goes past Changed(), whose registered_ test would swallow the notice for a body not yet
    // known.
    physics_->BodyChanged(this);
}

void Rigidbody2D::OnDisable() {
    live_ = false;
    Changed();
}

void Rigidbody2D::OnDestroy() {
    live_ = false;
    if (physics_) physics_->BodyForget(this);
}

// --- settings ----------------------------------------------------------------------------------

void Rigidbody2D::SetBodyType(RigidbodyType2D t) {
    if (t == type_) return;
    type_ = t;
    Changed();
}

void Rigidbody2D::SetSimulated(bool s) {
    if (s == simulated_) return;
    simulated_ = s;
    Changed();
}

void Rigidbody2D::SetConstraints(int c) {
    // Stray bits are masked off before the comparison, so 12 counts as 4 and does not notify when
    // 4 is already set.
    c &= RigidbodyConstraints2D::FreezeAll;
    if (c == constraints_) return;
    constraints_ = c;
    Changed();
}

void Rigidbody2D::SetFreezeRotation(bool f) {
    SetConstraints(f ? constraints_ | RigidbodyConstraints2D::FreezeRotation
                     : constraints_ & ~RigidbodyConstraints2D::FreezeRotation);
}

void Rigidbody2D::SetGravityScale(float g) {
    gravityScale_ = g;
    Changed();
}

void Rigidbody2D::SetDrag(float d) {
    drag_ = d < 0 ? 0 : d;
    Changed();
}

void Rigidbody2D::SetAngularDrag(float d) {
    angularDrag_ = d < 0 ? 0 : d;
    Changed();
}

float Rigidbody2D::mass() const {
    // While massDirty_ is set the Box2D body may still carry the old mass, so SetMass(5) followed
    // by mass() answers 5 from the field.
    if (body_ && body_->GetType() == b2_dynamicBody && !massDirty_) return body_->GetMass();
    return mass_;
}

void Rigidbody2D::SetMass(float m) {
    // Written as a negation so that NaN is refused along with zero and negative masses.
    if (!(m > 0)) return;
    mass_ = m;
    massDirty_ = true;
    Changed();
}

void Rigidbody2D::SetUseAutoMass(bool a) {
    autoMass_ = a;
    massDirty_ = true;
    Changed();
}

void Rigidbody2D::SetSleepMode(RigidbodySleepMode2D m) {
    sleepMode_ = m;
    Changed();
}

// --- motion ------------------------------------------------------------------------------------

Vec2 Rigidbody2D::velocity() const {
    if (!body_) return {};
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) { Command(OpKind::Velocity, v, {}, 0, ForceMode2D::Force); }

float Rigidbody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * kRad2Deg : 0.0f; }

void Rigidbody2D::SetAngularVelocity(float degPerSecond) {
    Command(OpKind::AngularVelocity, {}, {}, degPerSecond, ForceMode2D::Force);
}

Vec2 Rigidbody2D::position() const {
    // A held body follows its transform, which may be ahead of Box2D.
    if (body_ && body_->IsEnabled() && !heldStill()) {
        b2Vec2 p = body_->GetPosition();
        return {p.x, p.y};
    }
    return transform()->position().xy();
}

float Rigidbody2D::rotation() const {
    if (body_ && body_->IsEnabled() && !heldStill()) return body_->GetAngle() * kRad2Deg;
    // The angle comes from where the local x axis points: a = 0, b = 1 gives 90 degrees.
    const Affine& m = transform()->LocalToWorld();
    return std::atan2(m.b, m.a) * kRad2Deg;
}

void Rigidbody2D::MovePosition(Vec2 p) {
    // The z coordinate is carried over, since a 2D move must not change depth.
    Vec3 cur = transform()->position();
    transform()->SetPosition({p.x, p.y, cur.z});
}

void Rigidbody2D::MoveRotation(float degrees) {
    Physics::SetWorldPose(transform(), transform()->position().xy(), degrees * kDeg2Rad);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) { Command(OpKind::Force, force, {}, 0, mode); }

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
    Command(OpKind::ForceAt, force, worldPoint, 0, mode);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) { Command(OpKind::Torque, {}, {}, torque, mode); }

// A missing or disabled body counts as not awake, so IsSleeping() is true for it.
bool Rigidbody2D::IsAwake() const { return body_ && body_->IsEnabled() && body_->IsAwake(); }
void Rigidbody2D::WakeUp() { Command(OpKind::Wake, {}, {}, 0, ForceMode2D::Force); }
void Rigidbody2D::Sleep() { Command(OpKind::Sleep, {}, {}, 0, ForceMode2D::Force); }

} // namespace engine
