#include "engine/core/Pool.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Every spawn and recycle looks for the marker: it comes after the template's own components, so
// it is sought from the back, by its exact type (the class is final), not by a cast that walks the
// class tree of every component.
Pooled* FindPooled(const GameObject* obj) {
    const auto& comps = obj->components();
    for (auto it = comps.rbegin(); it != comps.rend(); ++it) {
        Component* c = it->get();
        if (typeid(*c) == typeid(Pooled)) return static_cast<Pooled*>(c);
    }
    return nullptr;
}

} // namespace

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    // With no parent there must be a current world, as the result is dereferenced.
    World* w = parent ? parent->gameObject()->world() : World::current();
    return prefab.build(*w, parent);
}

Pool::Pool(World& world, Transform* holder)
    : world_(world), holder_(holder ? holder->gameObject() : nullptr) {}

Pool::~Pool() {
    // A second pool going away must not unset the shared one.
    if (main_ == this) main_ = nullptr;
}

Transform* Pool::holder() {
    // Also builds a new holder if the earlier one has been destroyed.
    if (!holder_) holder_ = world_.CreateObject("Pool");
    return holder_->transform();
}

GameObject* Pool::Make(const Prefab& prefab) {
    GameObject* obj = prefab.build(world_, holder());
    auto* tag = FindPooled(obj);
    if (!tag) tag = obj->AddComponent<Pooled>();
    tag->prefab = &prefab;
    // Room for every pooled object to come home at once: a recycle in play must not grow the
    // holder's list (doubling, so making objects does not reallocate each time either).
    ++made_;
    std::vector<Transform*>::size_type want = holder()->children().size() + static_cast<size_t>(made_);
    if (holder()->children().capacity() < want) holder()->ReserveChildren(std::max(want, 2 * holder()->children().capacity()));
    return obj;
}

void Pool::Prewarm(const Prefab& prefab, int count) {
    Lists& l = lists_[&prefab];
    l.free.reserve(l.free.size() + static_cast<size_t>(count));
    l.live.reserve(l.live.size() + l.free.capacity());
    for (int i = 0; i < count; ++i) {
        GameObject* obj = Make(prefab);
        obj->SetActive(false);
        FindPooled(obj)->inPool = true;
        l.free.emplace_back(obj);
    }
}

void Pool::Reserve(const Prefab& prefab, int total) {
    Lists& l = lists_[&prefab];
    int have = static_cast<int>(l.free.size() + l.live.size());
    if (have < total) Prewarm(prefab, total - have);
    l.free.reserve(static_cast<size_t>(total));
    l.live.reserve(static_cast<size_t>(total));
    if (Transform* h = holder()) h->ReserveChildren(h->children().size() + static_cast<size_t>(total));
}

GameObject* Pool::Spawn(const Prefab& prefab, Vec3 position, Transform* parent) {
    Lists& l = lists_[&prefab];
    GameObject* obj = nullptr;
    while (!l.free.empty() && !obj) {
        obj = l.free.back().get(); // a pooled object destroyed by its parent reads null: skip it
        l.free.pop_back();
    }
    if (!obj) obj = Make(prefab);
    Pooled* tag = FindPooled(obj);
    tag->inPool = false;
    obj->transform()->SetParent(parent ? parent : holder(), false);
    obj->transform()->SetPosition(position);
    obj->SetActive(true);
    tag->liveAt = l.live.size();
    l.live.emplace_back(obj);
    return obj;
}

void Pool::Recycle(GameObject* obj) {
    if (!obj) return;
    auto* tag = FindPooled(obj);
    if (!tag || !tag->prefab || !lists_.count(tag->prefab)) {
        LogWarning("pool: recycling an object that is not pooled, destroying it: " + obj->name);
        world_.Destroy(obj);
        return;
    }
    if (tag->inPool) return; // recycled twice
    tag->inPool = true;
    obj->SetActive(false);
    obj->transform()->SetParent(holder(), false);
    Lists& l = lists_[tag->prefab];
    // Found by the place noted at its spawn (a stage holds hundreds of arrows, most recycled long
    // after they were spawned); the last takes its place.
    size_t at = tag->liveAt;
    if (at >= l.live.size() || l.live[at].get() != obj) {
        auto it = std::find_if(l.live.rbegin(), l.live.rend(),
                               [&](const Ref<GameObject>& r) { return r.get() == obj; });
        at = it == l.live.rend() ? l.live.size() : static_cast<size_t>(l.live.rend() - it - 1);
    }
    if (at < l.live.size()) {
        if (at + 1 != l.live.size()) {
            l.live[at] = std::move(l.live.back());
            if (GameObject* moved = l.live[at].get())
                if (Pooled* m = FindPooled(moved)) m->liveAt = at;
        }
        l.live.pop_back();
    }
    l.free.emplace_back(obj);
}

void Pool::RecycleAll(const Prefab& prefab) {
    auto it = lists_.find(&prefab);
    if (it == lists_.end()) return;
    // Works on a copy because Recycle reorders and shrinks the live list.
    std::vector<Ref<GameObject>> live = it->second.live;
    for (auto& r : live)
        if (r) Recycle(r.get());
}

int Pool::FreeCount(const Prefab& prefab) const {
    auto it = lists_.find(&prefab);
    return it == lists_.end() ? 0 : static_cast<int>(it->second.free.size());
}

int Pool::LiveCount(const Prefab& prefab) const {
    auto it = lists_.find(&prefab);
    if (it == lists_.end()) return 0;
    return static_cast<int>(std::count_if(it->second.live.begin(), it->second.live.end(),
                                          [](const Ref<GameObject>& r) { return static_cast<bool>(r); }));
}

} // namespace engine
