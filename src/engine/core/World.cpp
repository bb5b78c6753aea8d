/*
 * Owns the game objects and runs them frame by frame. A frame is BeginFrame (clock, pause and one
 * step of a scene load), Simulate (fixed steps, updates, waiting sequences), then EndFrame
 * (end-of-frame sequences and queued destroys). Components tick from lists sorted by registration
 * order, and SetEnabledCalled keeps those lists in step with the enabled flag. Destroying and
 * stopping mostly mark or queue first and remove later, because handlers can change the lists
 * while they are being walked. Scene loads build staged roots beside the old scene and swap them
 * in at the end.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Log.h"

namespace engine {

World::World() { current_ = this; }

size_t World::NextServiceSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

World::~World() {
    // Components see OnDisable/OnDestroy while services still exist; sequences go first so no frame
    // outlives the component it points at.
    for (auto& e : seqs_) e.dead = true;
    seqs_.clear();
    for (GameObject* root : Roots()) DestroyNow(root);
    // Handlers run by the destroys above may have started new sequences.
    seqs_.clear();
    objects_.clear();
    if (current_ == this) current_ = nullptr;
}

// --- objects -----------------------------------------------------------------------------------

GameObject* World::CreateObject(std::string name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(this, std::move(name));
    GameObject* raw = obj.get();
    objects_.push_back(std::move(obj));
    if (parent) {
        raw->transform_.SetParent(parent, false);
    } else {
        // Roots built by a scene load wait, inactive, until the scene is activated.
        raw->staged_ = buildingScene_;
        // During a build this is still the old scene's index; ActivatePendingScene puts the new
        // one on staged roots.
        raw->scene_ = activeScene_;
        raw->RefreshActive(true);
    }
    return raw;
}

// Numbers rise and do not repeat, which lets the live lists stay sorted and be searched by order_.
void World::RegisterComponent(Component* c) {
    // A component joins its tick lists once its OnEnable is delivered (SetEnabledCalled).
    c->order_ = nextOrder_++;
}

// Must run before the components are freed, since these lists hold plain pointers. Raising
// liveEdits_ tells a TickLive pass in progress to find its place again.
void World::ForgetDestroyedComponents() {
    auto gone = [](Component* c) { return c->destroyed_; };
    for (auto* v : {&pendingStart_, &liveFixed_, &liveUpdate_, &liveLate_})
        v->erase(std::remove_if(v->begin(), v->end(), gone), v->end());
    ++liveEdits_;
}

// Changes the flag and the list membership together, so a component is in the live lists of its
// tick kinds just while the flag is set. A repeated call with the same value does nothing.
void World::SetEnabledCalled(Component* c, bool on) {
    if (c->enabledCalled_ == on) return;
    c->enabledCalled_ = on;
    auto place = [c, on](std::vector<Component*>& live) {
        auto at = std::lower_bound(live.begin(), live.end(), c->order_,
                                   [](const Component* x, uint64_t o) { return x->order_ < o; });
        bool there = at != live.end() && *at == c;
        if (on && !there) live.insert(at, c);
        if (!on && there) live.erase(at);
    };
    if (c->ticks_ & kTickFixed) place(liveFixed_);
    if (c->ticks_ & kTickUpdate) place(liveUpdate_);
    if (c->ticks_ & kTickLate) place(liveLate_);
    ++liveEdits_;
}

template <class F>
void World::TickLive(std::vector<Component*>& live, F&& tick) {
    // As a pass over the whole list would go: in registration order, each component's state read
    // when its turn comes, none registered during the pass. A tick may change the list; the pass
    // then goes on after the last component it ticked.
    const uint64_t end = nextOrder_;
    size_t i = 0;
    while (i < live.size()) {
        Component* c = live[i];
        // Copied before the tick, because the tick may destroy c and the place in the list is
        // found again from this number.
        const uint64_t order = c->order_;
        if (order >= end) break;
        const uint64_t edits = liveEdits_;
        if (c->started_ && !c->destroyed_ && c->enabledCalled_) tick(c);
        if (liveEdits_ == edits) {
            ++i;
        } else {
            // Say 2, 5 and 9 are listed and 5, while ticking, removes 2: the list is now 5 and 9,
            // and the search gives index 1, which is 9. A plain step to index 2 would skip it.
            i = static_cast<size_t>(std::upper_bound(live.begin(), live.end(), order,
                                                     [](uint64_t o, const Component* x) { return o < x->order_; }) -
                                    live.begin());
        }
    }
}

void World::Destroy(GameObject* obj) {
    if (!obj || obj->destroyPending_ || !obj->IsAlive()) return;
    obj->destroyPending_ = true;
    pendingDestroy_.push_back(obj);
}

void World::Destroy(Component* c) {
    if (!c || c->destroyed_) return;
    pendingComponentDestroy_.push_back(c);
}

void World::DestroyImmediate(GameObject* obj) {
    if (!obj || !obj->IsAlive()) return;
    DestroyNow(obj);
}

void World::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    Transform* t = obj->transform();
    while (t->parent()) t = t->parent();
    // A scene switch looks at roots alone, so marking the topmost ancestor with -1 keeps the whole
    // tree.
    t->gameObject()->scene_ = -1;
}

std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->transform_.parent() && o->IsAlive()) out.push_back(o.get());
    return out;
}

// For A/B/C the root must be named A and B/C is looked up below it. If one root A lacks that
// child, the search goes on to the next root of the same name.
GameObject* World::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto& o : objects_) {
        if (o->transform_.parent() || o->name != head || !o->IsAlive()) continue;
        if (slash == std::string::npos) return o.get();
        if (Transform* t = o->transform_.Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

// Wakes a component the first time, enables it, then queues it for RunStarts. Services hear of the
// object last, and this call does not tell them when an Awake hid it.
void World::Activate(GameObject* obj) {
    // Index loop: Awake may add components to this very object.
    for (size_t i = 0; i < obj->components_.size(); ++i) {
        Component* c = obj->components_[i].get();
        if (c->destroyed_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
            if (!obj->activeInHierarchy_) return; // Awake hid its own object
        }
        if (c->enabled_ && !c->enabledCalled_) {
            SetEnabledCalled(c, true);
            c->OnEnable();
        }
        if (!c->started_) pendingStart_.push_back(c);
    }
    for (WorldService* s : serviceOrder_) s->OnObjectActiveChanged(*obj, true);
}

void World::Deactivate(GameObject* obj) {
    for (size_t i = 0; i < obj->components_.size(); ++i) {
        Component* c = obj->components_[i].get();
        if (c->enabledCalled_) {
            SetEnabledCalled(c, false);
            c->OnDisable();
        }
        // A hidden object's sequences end, as the game expects.
        StopAllSequences(c);
    }
    for (WorldService* s : serviceOrder_) s->OnObjectActiveChanged(*obj, false);
}

// Works in passes over the subtree, parents first: OnDisable goes through the whole tree before
// the first OnDestroy. The objects are freed at the very end, once the tick, start and destroy
// lists have let go of their components.
void World::DestroyNow(GameObject* root) {
    std::vector<GameObject*> subtree;
    auto collect = [&](auto&& self, GameObject* o) -> void {
        if (!o->IsAlive()) return;
        subtree.push_back(o);
        for (Transform* ch : o->transform_.children()) self(self, ch->gameObject());
    };
    collect(collect, root);
    for (GameObject* o : subtree) {
        for (auto& c : o->components_)
            if (c->enabledCalled_) {
                SetEnabledCalled(c.get(), false);
                c->OnDisable();
            }
    }
    for (GameObject* o : subtree) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->destroyed_) continue;
            c->OnDestroy();
            StopAllSequences(c);
            c->destroyed_ = true;
        }
        for (WorldService* s : serviceOrder_) s->OnObjectDestroyed(*o);
        o->activeInHierarchy_ = false;
        o->destroyPending_ = true;
    }
    root->transform_.DetachFromParent();
    for (GameObject* o : subtree) o->MarkDead();

    auto gone = [](Component* c) { return c->destroyed_; };
    ForgetDestroyedComponents();
    // A component of this tree may also be queued by itself; its pointer must go before the
    // objects are freed.
    pendingComponentDestroy_.erase(
        std::remove_if(pendingComponentDestroy_.begin(), pendingComponentDestroy_.end(), gone),
        pendingComponentDestroy_.end());
    SweepSequences();
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return !o->IsAlive(); }),
                   objects_.end());
}

void World::FlushDestroys() {
    // The batches are members so that the lists keep their room from frame to frame.
    std::vector<Component*>& comps = destroyBatch_;
    std::vector<GameObject*>& objs = destroyObjBatch_;
    // Handlers may queue further destroys, so this goes on until both lists are empty; the swap
    // lets them append while a batch is walked.
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        comps.clear();
        comps.swap(pendingComponentDestroy_);
        for (Component* c : comps) {
            if (c->destroyed_) continue;
            if (c->enabledCalled_) {
                SetEnabledCalled(c, false);
                c->OnDisable();
            }
            c->OnDestroy();
            StopAllSequences(c);
            c->destroyed_ = true;
        }
        if (!comps.empty()) {
            ForgetDestroyedComponents();
            SweepSequences();
            for (Component* c : comps) {
                GameObject* o = c->owner_;
                if (!o->IsAlive()) continue;
                auto& v = o->components_;
                v.erase(std::remove_if(v.begin(), v.end(), [](auto& p) { return p->destroyed_; }), v.end());
            }
        }
        objs.clear();
        objs.swap(pendingDestroy_);
        for (GameObject* o : objs) {
            bool alive = false;
            // The pointer may already be stale: with a parent and its child both queued,
            // destroying the parent frees the child. Comparing addresses with the owned objects
            // tells this without touching `o`.
            for (auto& up : objects_)
                if (up.get() == o) alive = up->IsAlive();
            if (alive) DestroyNow(o);
        }
    }
}

// --- frame loop --------------------------------------------------------------------------------

void World::BeginFrame(Ticks dt) {
    current_ = this;
    inFrame_ = true;
    bool wasPaused = paused_;
    paused_ = pauseWanted_;
    // Paused, the frame takes no game time at all: integer ticks make that exact.
    frameTicks_ = paused_ ? 0 : dt;
    float seconds = static_cast<float>(TicksToSeconds(frameTicks_));
    Time::unscaledDeltaTime = static_cast<float>(TicksToSeconds(dt));
    Time::deltaTime = seconds;
    if (paused_) {
        // Put back on the first unpaused frame, so smoothing goes on from the old value and not
        // from the zero shown during the pause.
        if (!wasPaused) heldSmoothDelta_ = Time::smoothDeltaTime;
        Time::smoothDeltaTime = 0;
    } else {
        if (wasPaused) Time::smoothDeltaTime = heldSmoothDelta_;
        // Zero means no history yet. Otherwise one fifth of the new frame is mixed in: 0.016 s
        // followed by a 0.026 s frame gives 0.0128 + 0.0052 = 0.018 s.
        Time::smoothDeltaTime =
            Time::smoothDeltaTime == 0 ? seconds : Time::smoothDeltaTime * 0.8f + seconds * 0.2f;
    }
    Time::ticks += frameTicks_;
    Time::unscaledTicks += dt;
    Time::time = static_cast<float>(TicksToSeconds(Time::ticks));
    Time::realtimeSinceStartup = static_cast<float>(TicksToSeconds(Time::unscaledTicks));
    Time::frameCount++;
    AdvanceSceneLoad();
}

void World::Simulate() {
    // By index: a handler run from here may create a service.
    for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->EarlyUpdate(Time::deltaTime);
    // At 60 frames a second a frame adds 50000 ticks and a step of 0.02 s takes 60000. From zero,
    // the first frame runs no step, the second has 100000, runs one and keeps 40000, and after six
    // frames five steps have used up everything.
    fixedAccumulator_ += frameTicks_;
    int steps = 0;
    while (fixedAccumulator_ >= Time::fixedStepTicks && steps < maxFixedStepsPerFrame) {
        fixedAccumulator_ -= Time::fixedStepTicks;
        ++steps;
        Time::inFixedStep = true;
        Time::deltaTime = Time::fixedDeltaTime;
        Time::fixedTime += Time::fixedDeltaTime;
        // Run before each step too, so components woken by the previous step get Start before
        // their FixedUpdate.
        RunStarts();
        TickLive(liveFixed_, [](Component* c) { c->FixedUpdate(); });
        // By index: a service's step may make the first of another service (a tween from a callback).
        for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->FixedStep(Time::fixedDeltaTime);
        ResumeSequences(WaitKind::Fixed);
        Time::inFixedStep = false;
        Time::deltaTime = static_cast<float>(TicksToSeconds(frameTicks_));
    }
    // A long stall would otherwise replay seconds of physics in one frame.
    if (steps == maxFixedStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, Time::fixedStepTicks);

    RunStarts();
    TickLive(liveUpdate_, [this](Component* c) {
        if (!paused_ || c->ticksWhilePaused) c->Update();
    });
    for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->Update(Time::deltaTime);
    ResumeSequences(WaitKind::Until);
    TickLive(liveLate_, [this](Component* c) {
        if (!paused_ || c->ticksWhilePaused) c->LateUpdate();
    });
}

void World::EndFrame() {
    ResumeSequences(WaitKind::EndOfFrame);
    FlushDestroys();
    if (seqsDirty_) SweepSequences();
    inFrame_ = false;
}

// Start may wake more objects; they land in pendingStart_ and are started in the next turn of the
// loop. A component found inactive is dropped, and Activate queues it again when its object next
// wakes.
void World::RunStarts() {
    // The batch is a member so that both lists keep their room from frame to frame.
    while (!pendingStart_.empty()) {
        startBatch_.swap(pendingStart_);
        for (size_t i = 0; i < startBatch_.size(); ++i) {
            Component* c = startBatch_[i];
            if (c->started_ || c->destroyed_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            c->Start();
        }
        startBatch_.clear();
    }
}

// --- sequences ---------------------------------------------------------------------------------

uint64_t World::StartSequence(Component* owner, Sequence s) {
    if (!s.valid()) return 0;
    if (!owner || owner->destroyed_ || !owner->gameObject()->activeInHierarchy()) {
        LogWarning("sequence not started: its owner is inactive or destroyed");
        return 0;
    }
    Sequence::Handle h = s.handle();
    // Runs the first stretch here. A sequence that ends without waiting is not listed, and its
    // result is 0, the same as for a refused start.
    h.resume();
    if (h.promise().done) return 0;
    uint64_t id = nextSeqId_++;
    seqs_.push_back(SeqEntry{id, owner, std::move(s)});
    return id;
}

void World::StopSequence(Component* owner, uint64_t id) {
    for (auto& e : seqs_)
        if (e.id == id && e.owner == owner && !e.dead) {
            e.dead = true;
            seqsDirty_ = true;
        }
}

// Only marks: the caller may be one of these sequences, and a coroutine frame must not be
// destroyed while it runs.
void World::StopAllSequences(Component* owner) {
    for (auto& e : seqs_)
        if (e.owner == owner && !e.dead) {
            e.dead = true;
            seqsDirty_ = true;
        }
}

size_t World::RunningSequenceCount() const {
    return static_cast<size_t>(std::count_if(seqs_.begin(), seqs_.end(), [](auto& e) { return !e.dead; }));
}

bool World::Ready(const Sequence::promise_type& p, WaitKind phase) const {
    switch (p.wait) {
    case WaitKind::Until:
        // The frame test makes even a wait of zero last until a later frame. Wait(0.1f) is 300000
        // ticks, reached six frames on at 50000 each.
        return phase == WaitKind::Until && Time::frameCount > p.sinceFrame && Time::ticks >= p.until;
    case WaitKind::Frames:
        return phase == WaitKind::Until && Time::frameCount >= p.frames;
    case WaitKind::EndOfFrame:
    case WaitKind::Fixed:
        // A wait begun while phase 41 runs carries 41 and is not met by it; the next matching
        // phase has a higher number.
        return phase == p.wait && p.sincePhase < SequenceClock::phase;
    default:
        return false;
    }
}

void World::ResumeSequences(WaitKind phase) {
    ++SequenceClock::phase;
    for (size_t i = 0, n = seqs_.size(); i < n; ++i) {
        if (seqs_[i].dead) continue;
        if (paused_ && !seqs_[i].owner->ticksWhilePaused) continue;
        Sequence::Handle leaf = seqs_[i].seq.handle();
        while (leaf.promise().wait == WaitKind::Child && leaf.promise().child) leaf = leaf.promise().child;
        if (Ready(leaf.promise(), phase)) DriveEntry(i, phase, false);
    }
}

void World::DriveEntry(size_t index, WaitKind, bool) {
    // Keeps SweepSequences, which a destroy inside the sequence can reach, from freeing the
    // coroutine frame while it runs.
    seqs_[index].running = true;
    Sequence::Handle root = seqs_[index].seq.handle();
    Sequence::Handle h = root;
    while (h.promise().wait == WaitKind::Child && h.promise().child) h = h.promise().child;
    h.promise().wait = WaitKind::None;
    h.resume();
    // A finished child hands control back to its parent, up the chain.
    while (h.promise().done && h.promise().parent) {
        // Read before the resume: continuing the parent ends its await, which destroys the child
        // frame that `h` refers to.
        Sequence::Handle parent = h.promise().parent;
        parent.promise().wait = WaitKind::None;
        parent.promise().child = {};
        parent.resume();
        h = parent;
    }
    // seqs_ may have grown while the sequence ran; the index still names this entry.
    SeqEntry& e = seqs_[index];
    e.running = false;
    if (root.promise().done) {
        e.dead = true;
        seqsDirty_ = true;
    }
}

void World::SweepSequences() {
    seqs_.erase(std::remove_if(seqs_.begin(), seqs_.end(), [](auto& e) { return e.dead && !e.running; }),
                seqs_.end());
    seqsDirty_ = false;
}

// --- scenes ------------------------------------------------------------------------------------

void World::RegisterScene(int index, std::string name, std::function<std::vector<SceneStep>()> build) {
    scenes_[index] = SceneDef{std::move(name), std::move(build)};
}

const std::string& World::activeSceneName() const {
    static const std::string none;
    auto it = scenes_.find(activeScene_);
    return it == scenes_.end() ? none : it->second.name;
}

std::shared_ptr<SceneLoad> World::LoadSceneAsync(int index) {
    auto op = std::make_shared<SceneLoad>();
    auto it = scenes_.find(index);
    if (it == scenes_.end()) {
        LogError("no scene with index " + std::to_string(index));
        return op;
    }
    pendingLoad_ = std::make_unique<PendingLoad>();
    pendingLoad_->index = index;
    pendingLoad_->steps = it->second.build();
    pendingLoad_->op = op;
    return op;
}

void World::LoadScene(int index) {
    auto op = LoadSceneAsync(index);
    if (!pendingLoad_) return;
    buildingScene_ = true;
    while (pendingLoad_->next < pendingLoad_->steps.size()) pendingLoad_->steps[pendingLoad_->next++](*this);
    buildingScene_ = false;
    op->progress = 0.9f;
    // Inside a frame the switch waits for the next one, so nothing of the old scene is cut mid-tick.
    if (!inFrame_) ActivatePendingScene();
}

void World::AdvanceSceneLoad() {
    if (!pendingLoad_) return;
    PendingLoad& l = *pendingLoad_;
    size_t total = l.steps.size();
    if (l.next < total) {
        buildingScene_ = true;
        l.steps[l.next++](*this);
        buildingScene_ = false;
        // With four steps the first gives 0.225 and the last exactly 0.9; the rest is kept for
        // activation.
        l.op->progress =
            l.next == total ? 0.9f : 0.9f * static_cast<float>(l.next) / static_cast<float>(total);
        return;
    }
    l.op->progress = 0.9f;
    if (l.op->allowSceneActivation) ActivatePendingScene();
}

void World::ActivatePendingScene() {
    // Taken out of the member first, so a handler that asks for another load during the switch
    // sets up a fresh one that this call does not overwrite.
    std::unique_ptr<PendingLoad> load = std::move(pendingLoad_);
    for (GameObject* root : Roots())
        if (!root->staged_ && root->scene_ != -1 && root->IsAlive()) DestroyNow(root);
    // Set between the two loops: the old scene's handlers still see the old index, and objects
    // made by the new scene's Awake get the new one.
    activeScene_ = load->index;
    for (GameObject* root : Roots()) {
        if (!root->staged_) continue;
        root->staged_ = false;
        root->scene_ = load->index;
        root->RefreshActive(true);
    }
    load->op->progress = 1.0f;
    load->op->isDone = true;
}

} // namespace engine
