#pragma once
// engine/physics: 2D rigid bodies, colliders, joints and trigger contacts on Box2D, as components
// and one per-world service. Uses core/ and Box2D; knows nothing of drawing or the interface.
//
// 2D physics service on Box2D. Each fixed step: pending changes apply, bodies follow their moved
// transforms, sweeping bodies cast their tip rays, Box2D steps, moved bodies write their pose back,
// and trigger contacts that began or ended are dispatched to the components of both objects. No user
// code runs inside Box2D; body type, constraints, simulation and joint changes asked for during the
// step or the dispatch are applied right after it.
//
// Held parts (dynamic bodies with every freeze flag) and bodies out of the simulation are moved in
// Box2D only when something that could touch them comes near (an awake dynamic body, a trigger on
// a standing or hand-moved body, a sweep ray), when a query looks, or when they are let go: moving
// them there every step would re-insert their shapes and search for new contacts each time.
//
// Trigger contacts: a pair where at least one collider is a trigger gets OnTriggerEnter2D once when
// it starts touching and OnTriggerExit2D once when it stops, on the enabled components of each
// collider's object and of the object of the body it belongs to. Objects hidden or awaiting
// destruction hear nothing; a hidden collider's partner still hears the exit. When a collider is
// destroyed its contacts end without callbacks.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Contact;
class b2Joint;

namespace engine {

namespace physics_detail {
struct LooseSet; // PhysicsLoose.h
}

inline constexpr int kAllLayers = ~0;
inline constexpr int LayerBit(int layer) { return 1 << layer; }

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    float fraction = 0; // along the cast, 0..1
    explicit operator bool() const { return collider != nullptr; }
};

class Physics final : public WorldService {
  public:
    explicit Physics(World& world);
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // --- settings -------------------------------------------------------------------------------
    Vec2 gravity() const;
    void SetGravity(Vec2 g);
    int velocityIterations = 8;
    int positionIterations = 3;
    // Box2D's time-of-impact pass (what the simulation moves against the scenery) runs only in the
    // steps where a solid body it moves goes faster than this, in units per second (its spin counted
    // at one unit from its centre); 0 runs it at every step. Hand-moved bodies sweep their own rays.
    float continuousSpeed = 0;
    bool queriesHitTriggers = true;
    // Layer pairs that never touch (solid or trigger) and ignore each other in sweeps.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;

    // --- queries (colliders of simulated bodies and static scenery, filtered by layer mask) ------
    // The first collider found overlapping the circle, or null.
    Collider2D* OverlapCircle(Vec2 center, float radius, int layerMask = kAllLayers);
    // Every collider overlapping the circle, each once, into `out` (cleared first); returns the count.
    int OverlapCircleAll(Vec2 center, float radius, std::vector<Collider2D*>& out,
                         int layerMask = kAllLayers);
    Collider2D* OverlapPoint(Vec2 point, int layerMask = kAllLayers);
    // The nearest hit along the ray; rays starting inside a shape do not hit that shape.
    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask = kAllLayers);
    RaycastHit2D Linecast(Vec2 from, Vec2 to, int layerMask = kAllLayers);

    // Brings bodies and shapes up to date with the transforms now (queries and steps do it themselves).
    void SyncTransforms();

    // --- state ----------------------------------------------------------------------------------
    bool stepping() const { return stepping_; }
    bool dispatching() const { return dispatching_ > 0; }
    bool locked() const { return stepping_ || dispatching_ > 0; }
    int bodyCount() const; // Box2D bodies, the hidden anchor for world joints excluded
    int fixtureCount() const;
    int jointCount() const;
    int triggerPairCount() const { return static_cast<int>(pairs_.size()); }
    b2World& box2d() { return *b2_; }

    // --- world hooks ----------------------------------------------------------------------------
    void FixedStep(float dt) override;
    void OnObjectDestroyed(GameObject& obj) override;

  private:
    friend class Rigidbody2D;
    friend class Collider2D;
    friend class Joint2D;
    friend class HingeJoint2D;
    struct Callbacks;

    struct Pair {
        Collider2D* a;
        Collider2D* b;
        int touching; // Box2D contacts touching between the two colliders' fixtures
        bool entered;
        bool swept;  // crossed by a sweep ray this step
        bool manual; // overlapping this step where Box2D makes no contact (no dynamic body)
    };
    struct SweepHit {
        Collider2D* self;
        Collider2D* other;
        float fraction;
        int order;
    };
    struct Event {
        Ref<Collider2D> a;
        Ref<Collider2D> b;
        bool enter;
    };
    struct Op {
        Rigidbody2D* rb;
        int kind;
        Vec2 v;
        Vec2 p;
        float f;
        ForceMode2D mode;
    };

    // Component hooks.
    void BodyChanged(Rigidbody2D* rb);
    void BodyForget(Rigidbody2D* rb);
    void BodyCommand(Rigidbody2D* rb, const Op& op);
    void ColliderChanged(Collider2D* c);
    void ColliderForget(Collider2D* c);
    void JointChanged(Joint2D* j);
    void JointForget(Joint2D* j);

    void Flush();
    // Registers a body, collider or joint once; queues it, once, for reconciling (Physics.cpp).
    template <class T>
    static void Track(T* x, std::vector<T*>& all);
    template <class T>
    static void QueueDirty(T* x, std::vector<T*>& dirty);
    void ReconcileBody(Rigidbody2D* rb);
    void ApplyMass(Rigidbody2D* rb);
    void ApplyOp(const Op& op);
    void DestroyBody(Rigidbody2D* rb);
    // Puts the collider in the attached_ lists of the bodies it now names, and out of the others.
    void Relink(Collider2D* c);
    // The body's attached colliders in the order of colliders_ (so that what follows happens in the
    // same order as a pass over all of them would).
    void AttachedInOrder(const Rigidbody2D* rb, std::vector<Collider2D*>& out) const;
    void ReconcileCollider(Collider2D* c);
    bool ColliderUnchanged(Collider2D* c) const;
    // A body made on `t`: the colliders there and below look for their body again.
    void QueueSubtreeColliders(Transform* t);
    void BuildFixtures(Collider2D* c, b2Body* body, const Affine& rel);
    // Triggers on sweeping dynamic bodies, kept out of Box2D's tree (PhysicsLoose.cpp).
    bool WantsLoose(const Collider2D* c, const b2Body* body) const;
    void BuildLoose(Collider2D* c, b2Body* body, const ShapeSet& set);
    void DropLoose(Collider2D* c);
    void RefreshLoose();
    void LooseContacts();
    void LooseSweep(const b2Body* self, Collider2D* selfCollider, Vec2 from, Vec2 to,
                    std::vector<std::pair<Collider2D*, float>>& hits) const;
    void LooseOverlapCircle(Vec2 center, float radius, int layerMask, std::vector<Collider2D*>& out) const;
    Collider2D* LooseOverlapPoint(Vec2 point, int layerMask) const;
    void LooseRaycast(Vec2 from, Vec2 to, int layerMask, RaycastHit2D& hit) const;
    int looseFixtureCount() const;
    void DropFixtures(Collider2D* c, bool destroy);
    void ReconcileJoint(Joint2D* j);
    void DestroyJoint(Joint2D* j);
    bool SyncPose(Rigidbody2D* rb, bool defer = false);
    void Sync(bool defer);
    void SyncDeferred(bool all);
    void CollectMovers();
    bool NearMover(const Rigidbody2D* rb) const;
    void SyncColliders();
    Rigidbody2D* FindAttach(const Collider2D* c) const;
    void Sweep();
    void ManualContacts();
    Pair& PairOf(Collider2D* a, Collider2D* b);
    void WriteBack();
    void BuildEvents();
    void Dispatch();
    void Deliver(Collider2D* self, Collider2D* other, bool enter);
    Pair* FindPair(Collider2D* a, Collider2D* b);
    void PurgePairs(Collider2D* c);
    bool Ignored(int layerA, int layerB) const;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) const;
    bool ShouldCollide(const Collider2D* a, const Collider2D* b) const;
    static void SetWorldPose(Transform* t, Vec2 p, float angleRadians);
    // `dir` is the world x axis's direction; `carry` hands it to the matrix as it is.
    static void SetWorldPose(Transform* t, Vec2 p, Vec2 dir, bool carry);
    bool Queryable(const Collider2D* c, int layerMask) const;
    b2Body* Ground();
    void BeginContact(b2Contact* contact);
    void EndContact(b2Contact* contact);
    void FixtureGone(b2Fixture* f);
    void JointGone(b2Joint* j);

    std::unique_ptr<b2World> b2_;
    std::unique_ptr<physics_detail::LooseSet> loose_;
    std::unique_ptr<Callbacks> cb_;
    b2Body* ground_ = nullptr;

    std::vector<Rigidbody2D*> bodies_;
    // Those of bodies_ with a Box2D body, in the same order: what the per-step passes walk (a pool's
    // hidden objects have none).
    std::vector<Rigidbody2D*> withBody_;
    uint32_t nextOrder_ = 0;
    uint32_t nextColliderOrder_ = 0;
    std::vector<Collider2D*> destroyScratch_, enableScratch_;
    void GainedBody(Rigidbody2D* rb);
    void LostBody(Rigidbody2D* rb);
    std::vector<Collider2D*> colliders_;
    // Beside colliders_, by index: hidden with nothing left in Box2D, so the per-step passes skip it
    // without touching it (pools keep many such colliders: about 57 of 100 in a match).
    std::vector<uint8_t> parked_;
    std::vector<Joint2D*> joints_;
    std::vector<Rigidbody2D*> dirtyBodies_;
    std::vector<Collider2D*> dirtyColliders_;
    std::vector<Joint2D*> dirtyJoints_;
    std::vector<Op> ops_;
    std::vector<b2Body*> doomedBodies_;
    std::vector<b2Fixture*> doomedFixtures_;
    bool jointsDirty_ = false;

    std::vector<Pair> pairs_;
    std::vector<SweepHit> sweepHits_;
    std::vector<Event> events_;
    std::vector<Rigidbody2D*> order_;
    std::vector<Collider2D*> scratch_;
    std::vector<std::pair<Collider2D*, float>> sweepScratch_;
    std::vector<b2Fixture*> manualScratch_;
    // Bodies whose Box2D pose lags their transform, and what could touch them this step.
    struct Mover {
        float lo[2], hi[2];
        uint32_t layers;
    };
    std::vector<Rigidbody2D*> deferred_;
    std::vector<Mover> movers_;
    Mover moverSpan_{}; // the box around all of them
    uint32_t moverLayers_ = 0;
    float stepDt_ = 0.02f;

    uint32_t ignore_[32] = {};
    bool stepping_ = false;
    int dispatching_ = 0;
    bool flushing_ = false;
};

} // namespace engine
