/*
 * Keeps the object tree consistent when something moves, changes parent or is switched on or off.
 * Setters only mark a transform and its descendants dirty; LocalToWorld rebuilds a matrix when it
 * is asked for, ancestors first, and WorldInverse keeps its result by version. SetParent redoes
 * the links and ends in RefreshActive, which works out whether the object is active and reports a
 * change to the World. Attach and SetEnabled run a component's callbacks only while its owner is
 * active.
 */
#include "engine/core/Object.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {

// --- Transform ---------------------------------------------------------------------------------

void Transform::MarkDirty() {
    // Reading a transform cleans its ancestors first, so a dirty one has only dirty descendants
    // and there is nothing below to walk.
    if (dirty_) return;
    dirty_ = true;
    ++version_;
    // Children nobody read since they were last marked (an arrow's parts, headless) are all still
    // dirty: no need to look at each again.
    if (belowDirty_) return;
    for (Transform* c : children_) c->MarkDirty();
    belowDirty_ = true;
}

// There is no early way out as in MarkDirty: this count must move in every descendant, whether or
// not its matrix is already dirty.
void Transform::MarkShape() {
    ++shapeVersion_;
    for (Transform* c : children_) c->MarkShape();
}

bool Transform::ConformalAbove() const {
    for (const Transform* p = parent_; p; p = p->parent_)
        if (std::fabs(p->localScale_.x) != std::fabs(p->localScale_.y)) return false;
    return true;
}

const Affine& Transform::LocalToWorld() const {
    if (dirty_) {
        Vec2 s{localScale_.x, localScale_.y};
        // trigStale_ can still be set from an earlier angle when a pair was handed over; testing
        // carried_ as well keeps that pair from being overwritten.
        if (trigStale_ && !carried_) {
            // As Affine::Trs works them out, so the matrix is the same to the bit.
            rotCos_ = std::cos(localRot_ * kDeg2Rad);
            rotSin_ = std::sin(localRot_ * kDeg2Rad);
            trigStale_ = false;
        }
        Affine local = Affine::TrsCosSin(localPos_.xy(), rotCos_, rotSin_, s);
        if (parent_) {
            world_ = parent_->LocalToWorld() * local;
            worldZ_ = parent_->worldZ_ + localPos_.z;
        } else {
            world_ = local;
            worldZ_ = localPos_.z;
        }
        dirty_ = false;
        // This child is now clean, so the parent's next MarkDirty must visit it again; otherwise
        // its matrix would stay stale.
        if (parent_) parent_->belowDirty_ = false;
    }
    return world_;
}

// A new transform starts dirty, so moves before its first read leave version_ at 0, the same as
// inverseVersion_; inverseKept_ is what forces the first computation.
const Affine& Transform::WorldInverse() const {
    const Affine& m = LocalToWorld();
    // Every change of the matrix passes through MarkDirty, which moves the version.
    if (!inverseKept_ || inverseVersion_ != version_) {
        inverse_ = m.Inverse();
        inverseVersion_ = version_;
        inverseKept_ = true;
    }
    return inverse_;
}

Vec3 Transform::position() const {
    const Affine& m = LocalToWorld();
    return {m.tx, m.ty, worldZ_};
}

void Transform::SetPosition(Vec3 p) {
    if (!parent_) {
        SetLocalPosition(p);
        return;
    }
    // With the parent at (10, 0) and scale 2, a target of x = 14 becomes local x = 2. A parent too
    // flat to invert yields the identity, and x and y are then stored as given.
    Vec2 local = parent_->WorldInverse().Apply(p.xy());
    SetLocalPosition({local.x, local.y, p.z - parent_->position().z});
}

float Transform::rotation() const {
    float r = localRot_;
    for (const Transform* p = parent_; p; p = p->parent_) r += p->localRot_;
    return r;
}

void Transform::SetRotation(float deg) { SetLocalRotation(deg - (parent_ ? parent_->rotation() : 0.0f)); }

// Multiplies axis by axis without regard to rotation: a child turned 90 degrees under scale (2, 1)
// reports (2, 1), though its x axis lies along the parent's unscaled y.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) {
        s.x *= p->localScale_.x;
        s.y *= p->localScale_.y;
        s.z *= p->localScale_.z;
    }
    return s;
}

Vec2 Transform::right() const {
    float r = rotation() * kDeg2Rad;
    return {std::cos(r), std::sin(r)};
}

Vec2 Transform::up() const {
    float r = rotation() * kDeg2Rad;
    return {-std::sin(r), std::cos(r)};
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec2 w = LocalToWorld().Apply(local.xy());
    return {w.x, w.y, worldZ_ + local.z};
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec2 l = WorldInverse().Apply(world.xy());
    return {l.x, l.y, world.z - worldZ_};
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    // A child stands once in its parent's list; stop at it (a pool's holder has hundreds, and the
    // oldest, recycled first, stand at the front).
    auto& sib = parent_->children_;
    if (auto at = std::find(sib.begin(), sib.end(), this); at != sib.end()) sib.erase(at);
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // A descendant as parent would close a loop, and the walks up parent_ would never end.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    Vec3 wp = position();
    float wr = rotation();
    Vec3 ws = lossyScale();
    DetachFromParent();
    parent_ = parent;
    MarkShape();
    if (parent) {
        // Room for a few up front: arrows sticking into a limb must not grow its list hit by hit.
        if (parent->children_.capacity() == 0) parent->children_.reserve(4);
        parent->children_.push_back(this);
        // position() above left this transform clean, so the parent can no longer claim that
        // everything below it is dirty.
        parent->belowDirty_ = false;
    }
    if (worldPositionStays) {
        Vec3 ps = parent ? parent->lossyScale() : Vec3{1, 1, 1};
        // A zero parent scale cannot be divided out, so the world scale is then kept as the local
        // one; otherwise 3 under 2 gives 1.5.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
        MarkDirty();
        SetPosition(wp);
        SetRotation(wr);
    }
    MarkDirty();
    GameObject* go = owner_;
    if (parent) {
        go->scene_ = parent->owner_->scene_;
        go->staged_ = false;
    }
    go->RefreshActive(parent ? parent->owner_->activeInHierarchy_ : true);
}

Transform* Transform::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->owner_->name != head) continue;
        if (slash == std::string::npos) return c;
        // Names may repeat among siblings, so a failed search below one match goes on to the next.
        if (Transform* t = c->Find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    // Taken out first, so index counts only the others: moving the first of three to 1 puts it in
    // the middle.
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

// --- GameObject --------------------------------------------------------------------------------

GameObject::GameObject(World* world, std::string n) : name(std::move(n)), world_(world), transform_(this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* p = transform_.parent();
    RefreshActive(p ? p->owner_->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = activeSelf_ && parentActive && !staged_ && IsAlive();
    if (now != activeInHierarchy_) {
        // Stored before the world is told, so code run by that call sees the new state and a
        // nested refresh does not report it twice.
        activeInHierarchy_ = now;
        if (now)
            world_->Activate(this);
        else
            world_->Deactivate(this);
    }
    // Children follow; copy the list since lifecycle calls may reparent.
    for (size_t i = 0; i < transform_.children_.size(); ++i)
        transform_.children_[i]->owner_->RefreshActive(activeInHierarchy_);
}

void GameObject::Attach(std::unique_ptr<Component> c, uint8_t ticks) {
    Component* raw = c.get();
    raw->owner_ = this;
    raw->ticks_ = ticks;
    components_.push_back(std::move(c));
    world_->RegisterComponent(raw);
    if (activeInHierarchy_) {
        raw->awoken_ = true;
        raw->Awake();
        // Awake may have disabled the component, switched the object off or already led to
        // OnEnable, so all three are tested after it.
        if (raw->enabled_ && activeInHierarchy_ && !raw->enabledCalled_) {
            world_->SetEnabledCalled(raw, true);
            raw->OnEnable();
        }
        if (!raw->started_) world_->pendingStart_.push_back(raw);
    }
}

std::string GameObject::Path() const {
    std::string p = name;
    for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->gameObject()->name + "/" + p;
    return p;
}

// --- Component ---------------------------------------------------------------------------------

void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    if (!owner_->activeInHierarchy()) return;
    // enabledCalled_ pairs the callbacks, so OnDisable runs here only after an OnEnable. It is set
    // before the callback, so a nested SetEnabled(false) inside OnEnable still gets its OnDisable.
    if (e && !enabledCalled_) {
        owner_->world()->SetEnabledCalled(this, true);
        OnEnable();
        if (!started_) owner_->world()->pendingStart_.push_back(this);
    } else if (!e && enabledCalled_) {
        owner_->world()->SetEnabledCalled(this, false);
        OnDisable();
    }
}

// Relies on owner_, which Attach sets, so a component's constructor is too early to start one.
uint64_t Component::StartSequence(Sequence s) { return owner_->world()->StartSequence(this, std::move(s)); }
void Component::StopSequence(uint64_t id) { owner_->world()->StopSequence(this, id); }
void Component::StopAllSequences() { owner_->world()->StopAllSequences(this); }

} // namespace engine
