#pragma once
// engine/core: the object model and the clock. GameObject, Transform and Component with their
// lifecycle, the World and its frame phases, coroutine sequences, Time, the object pool, Random,
// Clock, the log, small math types, the screen size and the current touches. Uses only the
// standard library; every other engine folder builds on this one.
//
// The world: every live object, the frame phases, timed sequences, deferred destruction and scenes.
// Engine modules (physics, drawing, tweens, audio) hang off it as services.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/core/Time.h"

namespace engine {

// A per-world module with hooks into the frame phases. Services are called in creation order.
class WorldService {
  public:
    virtual ~WorldService() = default;
    // At the start of every frame's Simulate, before any fixed step or Update: the interface
    // resolves this frame's touches here, so game code that reads touches knows which are its own.
    virtual void EarlyUpdate(float /*dt*/) {}
    virtual void FixedStep(float /*dt*/) {} // after every component's FixedUpdate (physics)
    virtual void Update(float /*dt*/) {}    // after every component's Update (tweens, animators)
    virtual void OnObjectDestroyed(GameObject&) {}
    virtual void OnObjectActiveChanged(GameObject&, bool /*active*/) {}
};

// Asynchronous scene load: steps run one per frame; progress stops at 0.9 until activation is allowed.
struct SceneLoad {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
};

using SceneStep = std::function<void(World&)>;

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the running game uses; engine helpers reach it through here.
    static World* current() { return current_; }
    static void SetCurrent(World* w) { current_ = w; }

    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Deferred to the end of the frame; the object and its children keep working until then.
    void Destroy(GameObject* obj);
    void Destroy(Component* c);
    // Immediate destruction; used when the world shuts down and by pools of tests. Not during ticks.
    void DestroyImmediate(GameObject* obj);
    void DontDestroyOnLoad(GameObject* obj);

    GameObject* Find(const std::string& path) const; // "Root/child/grandchild", active or not
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> Roots() const;

    template <class T>
    T& Service() {
        if (T* found = FindService<T>()) return *found;
        auto svc = std::make_unique<T>(*this);
        T& ref = *svc;
        serviceOrder_.push_back(svc.get());
        size_t slot = ServiceSlot<T>();
        if (slots_.size() <= slot) slots_.resize(slot + 1, nullptr);
        slots_[slot] = svc.get();
        services_.emplace(std::type_index(typeid(T)), std::move(svc));
        return ref;
    }
    // An index, not a search: game code asks for services in every step (cameras, physics).
    template <class T>
    T* FindService() const {
        size_t slot = ServiceSlot<T>();
        return slot < slots_.size() ? static_cast<T*>(slots_[slot]) : nullptr;
    }

    // --- frame loop -----------------------------------------------------------------------------
    // One frame of `dt` ticks: BeginFrame, Simulate (services' EarlyUpdate, fixed steps, Update,
    // sequences, LateUpdate), then the caller draws, then EndFrame (end-of-frame sequences,
    // destroys).
    void BeginFrame(Ticks dt);
    void Simulate();
    void EndFrame();
    void Frame(Ticks dt) {
        BeginFrame(dt);
        Simulate();
        EndFrame();
    }
    int maxFixedStepsPerFrame = 8;

    // A paused world's clock stands still: its frames take no game time (deltaTime 0, no fixed
    // steps, waits keep their deadlines, smoothDeltaTime keeps its state), and only components that
    // tick while paused run their Update, LateUpdate and sequences. Services, starts and the
    // interface's touches go on. Asked at any time, it takes effect from the next frame, so the frame
    // it was asked in ends as it began and resuming continues from exactly that state.
    void SetPaused(bool paused) { pauseWanted_ = paused; }
    bool paused() const { return paused_; }           // this frame
    bool pauseWanted() const { return pauseWanted_; } // from the next frame

    // --- scenes ---------------------------------------------------------------------------------
    void RegisterScene(int index, std::string name, std::function<std::vector<SceneStep>()> build);
    std::shared_ptr<SceneLoad> LoadSceneAsync(int index);
    void LoadScene(int index); // all steps now, activated at once
    int activeScene() const { return activeScene_; }
    const std::string& activeSceneName() const;

    // --- sequences (use Component::StartSequence) -----------------------------------------------
    uint64_t StartSequence(Component* owner, Sequence s);
    void StopSequence(Component* owner, uint64_t id);
    void StopAllSequences(Component* owner);
    size_t RunningSequenceCount() const;

  private:
    friend class GameObject;
    friend class Component;
    struct SeqEntry {
        uint64_t id;
        Component* owner;
        Sequence seq;
        bool running = false;
        bool dead = false;
    };
    struct SceneDef {
        std::string name;
        std::function<std::vector<SceneStep>()> build;
    };
    struct PendingLoad {
        int index;
        std::vector<SceneStep> steps;
        size_t next = 0;
        std::shared_ptr<SceneLoad> op;
    };

    void RegisterComponent(Component* c);
    void ForgetDestroyedComponents(); // out of the tick lists and pending starts
    // Every change of enabledCalled_ goes here: it keeps the live tick lists.
    void SetEnabledCalled(Component* c, bool on);
    template <class F>
    void TickLive(std::vector<Component*>& live, F&& tick);
    void Activate(GameObject* obj);   // lifecycle when an object becomes active
    void Deactivate(GameObject* obj);
    void RunStarts();
    void ResumeSequences(WaitKind phase);
    void DriveEntry(size_t index, WaitKind phase, bool fresh);
    void SweepSequences();
    void AdvanceSceneLoad();
    void ActivatePendingScene();
    void FlushDestroys();
    void DestroyNow(GameObject* obj);
    bool Ready(const Sequence::promise_type& p, WaitKind phase) const;

    static inline World* current_ = nullptr;

    std::vector<std::unique_ptr<GameObject>> objects_;
    // Live components by the ticks their class overrides, each in registration order.
    // The components that override each tick and have OnEnable delivered (enabledCalled_, which is
    // isActiveAndEnabled() outside Activate/Deactivate), in registration order (Component::order_):
    // most components sit on hidden objects (pooled arrows, panels), and passing over each of them
    // at every tick cost a cache miss.
    std::vector<Component*> liveFixed_, liveUpdate_, liveLate_;
    uint64_t nextOrder_ = 1;
    uint64_t liveEdits_ = 0; // moves whenever a live list changes
    std::vector<Component*> pendingStart_, startBatch_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_, destroyBatch_;
    std::vector<GameObject*> destroyObjBatch_;
    bool componentsDirty_ = false;

    std::map<std::type_index, std::unique_ptr<WorldService>> services_;
    std::vector<WorldService*> serviceOrder_;
    // Each service class's number, given the first time any world asks for it.
    static size_t NextServiceSlot();
    template <class T>
    static size_t ServiceSlot() {
        static const size_t slot = NextServiceSlot();
        return slot;
    }
    std::vector<WorldService*> slots_;

    std::vector<SeqEntry> seqs_;
    uint64_t nextSeqId_ = 1;
    bool seqsDirty_ = false;

    std::map<int, SceneDef> scenes_;
    std::unique_ptr<PendingLoad> pendingLoad_;
    bool buildingScene_ = false;
    int activeScene_ = 0;
    int nextSceneId_ = 1;

    Ticks frameTicks_ = 0;
    bool paused_ = false, pauseWanted_ = false;
    float heldSmoothDelta_ = 0; // smoothDeltaTime as the pause found it
    Ticks fixedAccumulator_ = 0;
    Ticks startTicks_ = 0;
    bool inFrame_ = false;
};

// Shorthands the game uses the way the design names them.
inline void Destroy(GameObject* obj) {
    if (obj) obj->world()->Destroy(obj);
}

} // namespace engine
