#pragma once
// Objects of the stage: GameObject with its Transform and Components, and the weak Ref that reads
// null once its target is destroyed (game code tests references the way the design expects).
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class World;
class GameObject;
class Component;
class Collider2D;

struct Life {
    bool alive = true;
};

// The frame-loop ticks a component class overrides, worked out from its type when it is added, so
// the loop visits only the components that do something in each phase.
class Renderable;
enum TickBits : uint8_t { kTickFixed = 1, kTickUpdate = 2, kTickLate = 4, kTickRender = 8, kTickAll = 15 };
template <class T>
constexpr uint8_t TicksOf() {
    // A tick still named as Component's own was not overridden; anything unclear counts as used.
    uint8_t m = kTickAll;
    if constexpr (requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>; })
        m &= ~kTickFixed;
    if constexpr (requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; })
        m &= ~kTickUpdate;
    if constexpr (requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; })
        m &= ~kTickLate;
    // Drawn things: the per-frame RenderUpdate (trails, particles, skeletons).
    if constexpr (requires {
                      requires std::is_same_v<decltype(&T::RenderUpdate), void (Renderable::*)(float)>;
                  })
        m &= ~kTickRender;
    return m;
}

// Anything with a lifetime that Refs can watch.
class Object {
  public:
    Object() : life_(std::make_shared<Life>()) {}
    virtual ~Object() { life_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    const std::shared_ptr<Life>& LifeToken() const { return life_; }
    bool IsAlive() const { return life_->alive; }

  protected:
    void MarkDead() { life_->alive = false; }

  private:
    std::shared_ptr<Life> life_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}                                    // NOLINT
    Ref(T* p) : p_(p), life_(p ? p->LifeToken() : nullptr) {} // NOLINT
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(o.get()) {} // NOLINT
    T* get() const { return (p_ && life_->alive) ? p_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        p_ = nullptr;
        life_.reset();
    }

  private:
    T* p_ = nullptr;
    std::shared_ptr<Life> life_;
};

// Position, rotation about the screen axis and scale, relative to the parent. As in the game's
// design, world rotation is the sum of the chain's rotations (scale does not flip it); the drawing
// matrix does include the scale, so a parent with x scale -1 mirrors its children.
class Transform {
  public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    GameObject* gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPos_; }
    void SetLocalPosition(Vec3 p) {
        localPos_ = p;
        MarkDirty();
    }
    float localRotation() const { return localRot_; } // degrees
    void SetLocalRotation(float deg) {
        localRot_ = deg;
        carried_ = false;
        trigStale_ = true;
        MarkDirty();
    }
    // `deg` together with its own cosine and sine (a unit vector), taken as they are into the
    // matrix: physics hands over Box2D's rotation without a round trip through the angle.
    void SetLocalRotation(float deg, float cosDeg, float sinDeg) {
        localRot_ = deg;
        rotCos_ = cosDeg;
        rotSin_ = sinDeg;
        carried_ = true;
        MarkDirty();
    }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        if (s.x != localScale_.x || s.y != localScale_.y) MarkShape();
        localScale_ = s;
        MarkDirty();
    }

    Vec3 position() const;
    // The world z alone: the same value position() gives, without building the world matrix.
    float worldZ() const { return !dirty_ ? worldZ_ : parent_ ? parent_->worldZ() + localPos_.z : localPos_.z; }
    void SetPosition(Vec3 p);
    float rotation() const; // world degrees
    void SetRotation(float deg);
    Vec3 lossyScale() const;
    // Unit vector along the object's x axis in the world, with scale's mirroring applied.
    Vec2 right() const;
    Vec2 up() const;

    const Affine& LocalToWorld() const;
    // LocalToWorld's inverse, kept until the matrix changes (a fighter's root is asked many times a
    // frame by the limbs' solvers).
    const Affine& WorldInverse() const;
    // Changes whenever the world matrix may have changed since it was last read (a cheap test
    // for "moved since I looked": read LocalToWorld, then note the version).
    uint32_t version() const { return version_; }
    // Changes when a scale in the chain or the parent changes: what can stretch or shear the world
    // matrix, as opposed to a move or a turn (which keep its shape under uniform scales).
    uint32_t shapeVersion() const { return shapeVersion_; }
    // Every ancestor scales x and y alike (mirroring aside): then no turn anywhere in the chain
    // changes the world matrix's stretch or shear.
    bool ConformalAbove() const;
    Affine WorldToLocal() const { return WorldInverse(); }
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    Transform* parent() const { return parent_; }
    // Keeps the world position, rotation and (where it can) scale when worldPositionStays.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
    const std::vector<Transform*>& children() const { return children_; }
    // Room for `n` children without growing (objects that collect many, such as the land's arrows).
    void ReserveChildren(size_t n) { children_.reserve(n); }
    Transform* Find(const std::string& name) const; // direct child by name, or a path "a/b/c"
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    bool IsChildOf(const Transform* other) const;

  private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    void MarkShape();
    void DetachFromParent();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPos_{};
    float localRot_ = 0;
    // localRot_'s cosine and sine: handed over when carried_, else worked out once per new angle (a
    // transform made dirty by its parent's move keeps them).
    mutable float rotCos_ = 1, rotSin_ = 0;
    bool carried_ = false;
    mutable bool trigStale_ = false;
    Vec3 localScale_{1, 1, 1};
    mutable Affine world_{};
    mutable float worldZ_ = 0;
    mutable bool dirty_ = true;
    mutable bool belowDirty_ = false; // every descendant is dirty (cleared when a child is read)
    uint32_t version_ = 0;
    mutable Affine inverse_{};
    mutable uint32_t inverseVersion_ = 0;
    mutable bool inverseKept_ = false;
    uint32_t shapeVersion_ = 0;
};

class GameObject final : public Object {
  public:
    GameObject(World* world, std::string name);
    ~GameObject() override;

    World* world() const { return world_; }
    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool CompareTag(const char* t) const { return tag == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool isDestroyed() const { return destroyPending_ || !IsAlive(); }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c), TicksOf<T>());
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // Searches this object and its descendants, depth first; inactive ones only if asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* ch : transform_.children())
            if (auto* t = ch->gameObject()->template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents<T>(out);
        for (Transform* ch : transform_.children())
            ch->gameObject()->template GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (auto* c = t->gameObject()->template GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The full path from the root, names joined with '/'.
    std::string Path() const;

  private:
    friend class World;
    friend class Transform;
    friend class Component;
    void Attach(std::unique_ptr<Component> c, uint8_t ticks);
    void RefreshActive(bool parentActive);

    World* world_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false; // becomes true once the world activates it
    bool destroyPending_ = false;
    bool staged_ = false; // built by a scene load that has not activated yet
    int scene_ = 0;       // -1: survives scene loads
};

} // namespace engine
