#pragma once
// Colliders: the shapes physics sees. A collider joins the nearest Rigidbody2D on its object or above
// it (one compound body); with none it stands still as static scenery. Sizes follow the object's scale.
// The settings are read at the next physics step (or query), so set them freely after AddComponent;
// each setter tells physics, which looks at a collider's settings only then (not at every step).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;
class b2Fixture;

namespace engine {

class Physics;
class Rigidbody2D;

struct Bounds2D {
    Vec2 min, max;
    Vec2 center() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }
    Vec2 extents() const { return (max - min) * 0.5f; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// A collider's geometry as convex pieces (polygons of up to 4 points, or circles) in some frame.
struct ShapePiece {
    bool circle = false;
    int count = 0; // polygon points, counter-clockwise
    Vec2 points[4];
    Vec2 center;      // circle
    float radius = 0; // circle; for a polygon, how far its outline is grown (round corners)
};
struct ShapeSet {
    int count = 0;
    ShapePiece pieces[3];
    ShapePiece& Add() { return pieces[count++]; }
};

class Collider2D : public Component {
  public:
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    Vec2 offset() const { return offset_; } // in the object's local coordinates
    void SetOffset(Vec2 offset);
    float density() const { return density_; }
    void SetDensity(float density);
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    // The body it moves with (null for static scenery or before the first step).
    Rigidbody2D* attachedRigidbody() const { return attachedRb_; }
    // World-space box around the shape as the transform stands now.
    Bounds2D bounds() const;
    bool OverlapPoint(Vec2 worldPoint) const;
    // The shape in world space as the transform stands now.
    void WorldShapes(ShapeSet& out) const;
    int fixtureCount() const { return fixtureCount_ + looseCount_; } // Box2D's, or physics' own
    // Colliders sharing a non-zero group never touch each other (no contact, no sweep hit): the
    // arrows of one side, say, whose meeting means nothing.
    int collisionGroup() const { return group_; }
    void SetCollisionGroup(int group);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    // Maps the collider's local geometry through `toFrame` (collider-local -> target frame).
    virtual void BuildShapes(const Affine& toFrame, ShapeSet& out) const = 0;
    // The shape's own numbers (size, radius, direction); a change rebuilds the fixtures.
    virtual int ShapeParams(float* out) const = 0;
    // A setting changed: physics looks at the collider again at the next step.
    void Changed();

    bool isTrigger_ = false;
    Vec2 offset_{};
    float density_ = 1.0f;
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;

  private:
    friend class Physics;
    static constexpr int kSig = 20;

    Physics* physics_ = nullptr;
    Rigidbody2D* attachedRb_ = nullptr;
    b2Body* attachedBody_ = nullptr;
    b2Body* staticBody_ = nullptr; // owned when the collider is static scenery
    b2Fixture* fixtures_[3] = {nullptr, nullptr, nullptr};
    int fixtureCount_ = 0;
    // A trigger on a sweeping body keeps its shapes out of Box2D (Physics::LooseSet): its slot there.
    int loose_ = -1;
    int looseCount_ = 0;
    float sig_[kSig] = {};
    // The transform's version when the fixtures were last checked against it (seen_ while valid).
    uint32_t seenVersion_ = 0;
    // The transform's shapeVersion() at the last full check, and whether its ancestors then scaled
    // uniformly: while both hold, a move or turn of the object cannot change its fixtures.
    uint32_t seenShape_ = 0;
    bool conformal_ = false;
    bool seen_ = false;
    int layer_ = 0;
    int group_ = 0;
    bool live_ = false;       // between OnEnable and OnDisable
    bool registered_ = false; // known to the physics service
    bool dirtyQueued_ = false;
    int slot_ = -1;         // its index in the physics' colliders_ (and parked_ beside it)
    bool selfBody_ = false; // attached to a Rigidbody2D on its own object
    uint32_t order_ = 0;    // when physics came to know it: its place among all colliders
    Rigidbody2D* linkedTo_[2] = {nullptr, nullptr}; // the bodies whose attached_ lists hold it
};

class BoxCollider2D final : public Collider2D {
  public:
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);

  protected:
    void BuildShapes(const Affine& toFrame, ShapeSet& out) const override;
    int ShapeParams(float* out) const override;

  private:
    Vec2 size_{1, 1};
};

class CircleCollider2D final : public Collider2D {
  public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

  protected:
    void BuildShapes(const Affine& toFrame, ShapeSet& out) const override;
    int ShapeParams(float* out) const override;

  private:
    float radius_ = 0.5f;
};

enum class CapsuleDirection2D { Vertical, Horizontal };

// A stadium: `size` is the full width and height; the round ends sit along `direction`.
class CapsuleCollider2D final : public Collider2D {
  public:
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);
    CapsuleDirection2D direction() const { return direction_; }
    void SetDirection(CapsuleDirection2D direction);

  protected:
    void BuildShapes(const Affine& toFrame, ShapeSet& out) const override;
    int ShapeParams(float* out) const override;

  private:
    Vec2 size_{0.5f, 1.0f};
    CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

} // namespace engine
