/*
 * Holds the settings of joint components and turns those of a hinge into a Box2D revolute joint.
 * Setters only store and queue; Physics later asks NeedsRebuild, calls Build when the joint must
 * be made anew, then Refresh for limits and motor, which can change on a live joint. Build records
 * the bodies and anchors it used, and NeedsRebuild compares against those records. Angles are
 * degrees in the interface and radians in Box2D.
 */
#include "engine/physics/Joint2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/physics/Physics.h"

namespace engine {

Joint2D::~Joint2D() {
    if (registered_ && physics_) physics_->JointForget(this);
}

void Joint2D::OnEnable() {
    physics_ = &world()->Service<Physics>();
    live_ = true;
    physics_->JointChanged(this);
}

void Joint2D::OnDisable() {
    live_ = false;
    if (physics_ && registered_) physics_->JointChanged(this);
}

void Joint2D::OnDestroy() {
    live_ = false;
    if (physics_) physics_->JointForget(this);
}

void Joint2D::Changed() {
    if (physics_ && registered_) physics_->JointChanged(this);
}

void Joint2D::SetConnectedBody(Rigidbody2D* body) {
    connectedBody_ = body;
    Changed();
}

void Joint2D::SetEnableCollision(bool collide) {
    enableCollision_ = collide;
    Changed();
}

// --- hinge -------------------------------------------------------------------------------------

void HingeJoint2D::SetAnchor(Vec2 a) {
    anchor_ = a;
    Changed();
}
void HingeJoint2D::SetConnectedAnchor(Vec2 a) {
    connectedAnchor_ = a;
    Changed();
}
void HingeJoint2D::SetAutoConfigureConnectedAnchor(bool on) {
    autoConfigure_ = on;
    Changed();
}
void HingeJoint2D::SetUseLimits(bool on) {
    useLimits_ = on;
    Changed();
}
void HingeJoint2D::SetLimits(JointAngleLimits2D l) {
    limits_ = l;
    Changed();
}
void HingeJoint2D::SetUseMotor(bool on) {
    useMotor_ = on;
    Changed();
}
void HingeJoint2D::SetMotor(JointMotor2D m) {
    motor_ = m;
    Changed();
}

b2Joint* HingeJoint2D::Build(Physics& physics, Rigidbody2D& own) {
    Rigidbody2D* other = connectedBody_.get();
    b2Body* bodyB = own.body();
    // This object's body is B and the connected one A, so the joint angle reads as this body
    // relative to the other; without a connected body the ground body takes its place.
    b2Body* bodyA = other ? other->body() : physics.Ground();
    Vec2 world = transform()->TransformPoint(anchor_).xy();
    Vec2 connectedWorld;
    if (autoConfigure_) {
        connectedWorld = world;
        // Writing the derived anchor back lets connectedAnchor() report it. NeedsRebuild ignores
        // this field in automatic mode, so the write causes no further rebuild.
        connectedAnchor_ = other ? other->transform()->InverseTransformPoint(world).xy() : world;
    } else {
        connectedWorld = other ? other->transform()->TransformPoint(connectedAnchor_).xy() : connectedAnchor_;
    }
    b2RevoluteJointDef def;
    def.bodyA = bodyA;
    def.bodyB = bodyB;
    def.localAnchorA = bodyA->GetLocalPoint({connectedWorld.x, connectedWorld.y});
    def.localAnchorB = bodyB->GetLocalPoint({world.x, world.y});
    // The present pose becomes angle zero: bodies standing at 0.5 and 0.2 radians still start the
    // joint at 0.
    def.referenceAngle = bodyB->GetAngle() - bodyA->GetAngle();
    def.collideConnected = enableCollision_;
    // JointGone casts this value straight back to Joint2D*, so it must be the base pointer that is
    // stored.
    def.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<Joint2D*>(this));
    builtConnected_ = other;
    builtConnectedLife_ = other ? other->LifeToken() : nullptr;
    builtCollide_ = enableCollision_;
    builtAnchor_ = anchor_;
    builtConnectedAnchor_ = connectedAnchor_;
    builtAuto_ = autoConfigure_;
    pushedTo_ = nullptr; // a new joint (perhaps where an old one was) hears everything
    return physics.box2d().CreateJoint(&def);
}

// Limits go in sorted because Box2D requires lower <= upper: min 30 with max -10 is sent as -10 to
// 30 degrees, in radians. A negative torque counts as 0.
void HingeJoint2D::Refresh() {
    // Box2D hears only what changed since it was last told.
    Pushed now{std::min(limits_.min, limits_.max) * kDeg2Rad,
               std::max(limits_.min, limits_.max) * kDeg2Rad,
               motor_.motorSpeed * kDeg2Rad,
               std::max(0.0f, motor_.maxMotorTorque),
               useLimits_,
               useMotor_};
    if (pushedTo_ == joint_ && now == pushed_) return;
    auto* j = static_cast<b2RevoluteJoint*>(joint_);
    j->SetLimits(now.lo, now.hi);
    j->EnableLimit(now.useLimits);
    j->SetMotorSpeed(now.speed);
    j->SetMaxMotorTorque(now.torque);
    j->EnableMotor(now.useMotor);
    pushed_ = now;
    pushedTo_ = joint_;
}

bool HingeJoint2D::NeedsRebuild() const {
    if (Joint2D::NeedsRebuild() || builtAnchor_ != anchor_ || builtAuto_ != autoConfigure_)
        return true;
    return !autoConfigure_ && builtConnectedAnchor_ != connectedAnchor_;
}

// Reads 0 while no joint is built.
float HingeJoint2D::jointAngle() const {
    return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointAngle() * kRad2Deg : 0.0f;
}

float HingeJoint2D::jointSpeed() const {
    return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointSpeed() * kRad2Deg : 0.0f;
}

Vec2 HingeJoint2D::worldAnchor() const {
    if (!joint_) return transform()->TransformPoint(anchor_).xy();
    b2Vec2 p = joint_->GetAnchorB();
    return {p.x, p.y};
}

Vec2 HingeJoint2D::worldConnectedAnchor() const {
    // With no joint to ask, the answer comes from the settings; without a connected body that
    // anchor is already a world position.
    if (!joint_) {
        Rigidbody2D* other = connectedBody_.get();
        return other ? other->transform()->TransformPoint(connectedAnchor_).xy() : connectedAnchor_;
    }
    b2Vec2 p = joint_->GetAnchorA();
    return {p.x, p.y};
}

} // namespace engine
