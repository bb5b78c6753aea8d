#pragma once
// A 2D rigid body. Physics owns the Box2D body; this component holds the settings and forwards
// commands. The Transform stays the truth for what is moved by hand: a changed transform moves
// the body before the next step; bodies the simulation moves write their pose back after it.
// Changes asked for while physics steps or dispatches trigger callbacks apply right after.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine {

class Physics;
class Collider2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };
enum class RigidbodySleepMode2D { NeverSleep, StartAwake, StartAsleep };

// Bit flags for Rigidbody2D::SetConstraints.
struct RigidbodyConstraints2D {
    static constexpr int None = 0;
    static constexpr int FreezePositionX = 1;
    static constexpr int FreezePositionY = 2;
    static constexpr int FreezePosition = 3;
    static constexpr int FreezeRotation = 4;
    static constexpr int FreezeAll = 7;
};

class Rigidbody2D final : public Component {
  public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return type_; }
    void SetBodyType(RigidbodyType2D t);
    // Off: the body leaves the simulation (no contacts, no motion) but keeps its settings.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool s);
    // A dynamic body with every freeze flag is held still: it follows its transform, gravity and
    // impulses do not move it, and triggers still see it (a ragdoll part before death).
    int constraints() const { return constraints_; }
    void SetConstraints(int c);
    bool freezeRotation() const { return (constraints_ & RigidbodyConstraints2D::FreezeRotation) != 0; }
    void SetFreezeRotation(bool f);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float g);
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    // Mass is 1 unless set; with auto mass it comes from the colliders' density and area.
    float mass() const;
    void SetMass(float m);
    bool useAutoMass() const { return autoMass_; }
    void SetUseAutoMass(bool a);
    RigidbodySleepMode2D sleepMode() const { return sleepMode_; }
    void SetSleepMode(RigidbodySleepMode2D m);

    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    float angularVelocity() const; // degrees per second
    void SetAngularVelocity(float degPerSecond);
    // The body's pose in the world (the transform's when not simulated).
    Vec2 position() const;
    float rotation() const; // degrees
    // Moves the object (and its body) by hand; same as setting the transform's world pose.
    void MovePosition(Vec2 p);
    void MoveRotation(float degrees);

    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    bool IsAwake() const;
    bool IsSleeping() const { return !IsAwake(); }
    void WakeUp();
    void Sleep();

    // Fast hand-moved bodies (arrows): each step a ray from where the tip was after the last step to
    // where it is now reports every collider it crosses as a trigger contact of this body's trigger,
    // so a thin limb cannot be skipped between two steps. The tip is a point in the object's local
    // coordinates. Such a dynamic body's triggers stay out of Box2D's tree: physics tests them itself,
    // so that many of them moved by hand cost no tree updates (read when a trigger is built on it).
    // One with nothing else, no gravity and no velocity rests in Box2D during the step (IsAwake()
    // false until it is moved again), instead of being solved as an island of its own.
    bool continuousSweep = false;
    Vec2 sweepTip{};
    // Forget the tip's last position (after a teleport that should not sweep).
    void ResetSweep() { hasLastTip_ = false; }

    b2Body* body() const { return body_; } // for the rare need Box2D itself serves

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class Physics;
    enum class OpKind { Velocity, AngularVelocity, Force, ForceAt, Torque, Wake, Sleep };
    void Command(OpKind kind, Vec2 v, Vec2 p, float f, ForceMode2D mode);
    void Changed();
    bool heldStill() const {
        return type_ == RigidbodyType2D::Dynamic &&
               (constraints_ & RigidbodyConstraints2D::FreezeAll) == RigidbodyConstraints2D::FreezeAll;
    }

    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    bool simulated_ = true;
    int constraints_ = RigidbodyConstraints2D::None;
    float gravityScale_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float mass_ = 1.0f;
    bool autoMass_ = false;
    RigidbodySleepMode2D sleepMode_ = RigidbodySleepMode2D::StartAwake;

    Physics* physics_ = nullptr;
    b2Body* body_ = nullptr;
    bool live_ = false;       // between OnEnable and OnDisable
    bool activated_ = false;  // shown again: starts at rest, as a fresh object would
    bool registered_ = false; // known to the physics service
    bool dirtyQueued_ = false;
    bool massDirty_ = true;
    // Where the transform stood when physics last read or wrote it.
    Vec2 syncedPos_{};
    float syncedAngle_ = 0; // radians
    // The transform's version when physics last compared it with the synced pose.
    uint32_t poseVersion_ = 0;
    bool poseSeen_ = false;
    // Held or out of the simulation, with Box2D still at an older pose than the transform: nothing
    // can touch it there, so it is moved only when something comes near, or a query looks.
    bool deferQueued_ = false;
    bool keepAwake_ = false; // a held part moved or changed since the last step
    Vec2 preStepPos_{};
    float preStepAngle_ = 0;
    Vec2 lastTip_{};
    bool hasLastTip_ = false;
    int depth_ = 0;
    Collider2D* looseSelf_ = nullptr; // its first trigger kept out of Box2D, which speaks for it
    bool pushed_ = false;             // a force or torque given since the last step
    uint32_t order_ = 0;              // when physics came to know it: the order of every per-step pass
    // The colliders that name it (attachedRb_) or have shapes on its body, in no order: making,
    // enabling and destroying the body visit these rather than every collider.
    std::vector<Collider2D*> attached_;

};

} // namespace engine
