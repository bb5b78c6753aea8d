#pragma once
// Behaviour attached to a GameObject, with the lifecycle the frame loop drives.
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {

class Component : public Object {
  public:
    ~Component() override = default;

    GameObject* gameObject() const { return owner_; }
    Transform* transform() const { return owner_->transform(); }
    World* world() const { return owner_->world(); }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    // Enabled and on an active object: what Update and friends require.
    bool isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }
    // Whether Update, LateUpdate and this component's sequences run while the world is paused (the
    // interface's do; the stage stands still).
    bool ticksWhilePaused = false;
    // The frame-loop ticks its class overrides (TickBits; all of them when not known).
    uint8_t ticks() const { return ticks_; }

    // Starts a sequence owned by this component; it runs at once up to its first wait.
    // Returns an id for StopSequence (0 if the sequence ended immediately or could not start).
    uint64_t StartSequence(Sequence s);
    void StopSequence(uint64_t id);
    void StopAllSequences();

    template <class T>
    T* GetComponent() const {
        return owner_->GetComponent<T>();
    }

    // Lifecycle, called by the world. Awake once, when the object is first active; Start once,
    // before the first Update.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}

  private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // OnEnable delivered and OnDisable not yet
    bool destroyed_ = false;
    uint8_t ticks_ = kTickAll; // TickBits
    uint64_t order_ = 0;       // registration order in the world's tick lists
};

} // namespace engine
