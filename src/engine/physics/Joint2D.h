#pragma once
// Joints between rigid bodies. A joint sits on an object with a Rigidbody2D and ties it to
// `connectedBody` (or to the world when that is empty). The settings are read when the joint is
// built, at the next physics step; changing the bodies or anchors later rebuilds it there. Each
// setter tells physics, which looks at a joint only then (not at every step). A joint
// whose connected body is destroyed stays broken (it does not pin itself to the world) until it is
// given a new body.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class b2Joint;

namespace engine {

class Physics;
class Rigidbody2D;

struct JointAngleLimits2D {
    float min = 0; // degrees
    float max = 0;
};

struct JointMotor2D {
    float motorSpeed = 0;     // degrees per second
    float maxMotorTorque = 0; // Box2D units (N·m)
};

class Joint2D : public Component {
  public:
    ~Joint2D() override;

    Rigidbody2D* connectedBody() const { return connectedBody_.get(); }
    void SetConnectedBody(Rigidbody2D* body);
    bool enableCollision() const { return enableCollision_; } // may the two bodies collide
    void SetEnableCollision(bool collide);

    bool isBuilt() const { return joint_ != nullptr; }
    b2Joint* joint() const { return joint_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    friend class Physics;
    // Creates the Box2D joint between `own` (this object's body) and `other` (connected or ground).
    virtual b2Joint* Build(Physics& physics, Rigidbody2D& own) = 0;
    // Pushes settings that need no rebuild (limits, motor) onto the live joint.
    virtual void Refresh() {}
    // True when the fields the joint was built from changed.
    virtual bool NeedsRebuild() const {
        return builtConnected_ != connectedBody_.get() || builtCollide_ != enableCollision_;
    }
    // A setting changed: physics looks at the joint again at the next step.
    void Changed();

    Ref<Rigidbody2D> connectedBody_;
    bool enableCollision_ = false;

    b2Joint* joint_ = nullptr;
    Rigidbody2D* builtConnected_ = nullptr;
    std::shared_ptr<Life> builtConnectedLife_; // tells a destroyed connected body from an unset one
    bool builtCollide_ = false;

  private:
    Physics* physics_ = nullptr;
    Ref<Rigidbody2D> ownBody_; // the body on this object, once found
    bool live_ = false;
    bool registered_ = false;
    bool dirtyQueued_ = false;
    bool warned_ = false;
};

// A revolute joint: both bodies share the anchor point and turn freely about it, within limits if asked.
class HingeJoint2D final : public Joint2D {
  public:
    Vec2 anchor() const { return anchor_; } // in this object's local coordinates
    void SetAnchor(Vec2 a);
    // In the connected object's local coordinates (world when unconnected).
    Vec2 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(Vec2 a);
    // Place the connected anchor where `anchor` is when the joint is built (on by default).
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void SetAutoConfigureConnectedAnchor(bool on);
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool on);
    // Allowed range of this body's angle relative to the connected body, from the pose at build time.
    JointAngleLimits2D limits() const { return limits_; }
    void SetLimits(JointAngleLimits2D l);
    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool on);
    JointMotor2D motor() const { return motor_; }
    void SetMotor(JointMotor2D m);

    // Relative angle (this body to the connected one, from the built pose) and its rate, in degrees.
    float jointAngle() const;
    float jointSpeed() const;
    // Where the two anchors are in the world now (they coincide while the joint holds).
    Vec2 worldAnchor() const;
    Vec2 worldConnectedAnchor() const;

  protected:
    b2Joint* Build(Physics& physics, Rigidbody2D& own) override;
    void Refresh() override;
    bool NeedsRebuild() const override;

  private:
    struct Pushed {
        float lo = 0, hi = 0, speed = 0, torque = 0;
        bool useLimits = false, useMotor = false;
        bool operator==(const Pushed&) const = default;
    };
    Vec2 anchor_{};
    Vec2 connectedAnchor_{};
    bool autoConfigure_ = true;
    bool useLimits_ = false;
    JointAngleLimits2D limits_;
    bool useMotor_ = false;
    JointMotor2D motor_;
    Vec2 builtAnchor_{};
    Vec2 builtConnectedAnchor_{};
    bool builtAuto_ = true;
    Pushed pushed_;               // what Refresh last gave the live joint
    b2Joint* pushedTo_ = nullptr; // and which joint that was
};

} // namespace engine
