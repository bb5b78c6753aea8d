#pragma once
// Spawn and recycle of prepared objects by template. A recycled object is hidden under the pool's
// holder and handed out again; it is never destroyed, so steady play allocates nothing.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {

// A template: a builder that makes one fresh object under `parent`. Templates are static objects;
// the pool keys its free lists by their address.
struct Prefab {
    std::string name;
    GameObject* (*build)(World& world, Transform* parent) = nullptr;
};

// Marks an object as pool-owned and remembers its template.
class Pooled final : public Component {
  public:
    const Prefab* prefab = nullptr;
    bool inPool = false;
    size_t liveAt = 0; // its place in the pool's shown list while out
};

// Instantiate(prefab, parent): a new object from a template, not pooled.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);

class Pool {
  public:
    // `holder` parents the hidden objects; it is created on first use if not given.
    explicit Pool(World& world, Transform* holder = nullptr);
    ~Pool();

    // The game's shared pool (the one under its pool parent), for components that return
    // themselves to it; null when none is set.
    static Pool* main() { return main_; }
    static void SetMain(Pool* p) { main_ = p; }

    void Prewarm(const Prefab& prefab, int count);
    // At least `total` objects of this template, shown or hidden, and room in the pool's own lists
    // for them: steady play then never builds one or grows a list.
    void Reserve(const Prefab& prefab, int total);
    // Shown, parented to `parent` (or the holder when null), at world position `position`.
    GameObject* Spawn(const Prefab& prefab, Vec3 position, Transform* parent = nullptr);
    // Objects that did not come from this pool are destroyed instead (logged once).
    void Recycle(GameObject* obj);
    void RecycleAll(const Prefab& prefab);

    int FreeCount(const Prefab& prefab) const;
    int LiveCount(const Prefab& prefab) const;
    Transform* holder();

  private:
    struct Lists {
        std::vector<Ref<GameObject>> free;
        std::vector<Ref<GameObject>> live;
    };
    GameObject* Make(const Prefab& prefab);
    static inline Pool* main_ = nullptr;
    World& world_;
    Ref<GameObject> holder_;
    std::unordered_map<const Prefab*, Lists> lists_;
    int made_ = 0; // objects this pool has made
};

} // namespace engine
