/*
 * Runs timed changes of transforms and of values reached through getter and setter functions. The
 * free functions at the end find the TweenManager of the target's world, which takes a Tween from
 * its pool and returns it for chained settings. Update advances the active tweens: once the delay
 * has passed the start values are read, then each step writes an eased mix of start and target.
 * Finished or killed tweens are only marked Dead; Sweep returns them to the pool when no loop over
 * the active list is running. Delay and relative mode must be set before the tween starts.
 */
#include "engine/motion/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Handed out when a tween cannot be made (no transform, no world); every call on it does nothing.
Tween& Inert(const char* why) {
    // Shared by all failed calls. It belongs to no manager, which is what the setters and the
    // creation methods test before they write to a tween.
    static Tween inert;
    LogError(std::string("tween not started: ") + why);
    return inert;
}

// Exact at both ends: e = 1 gives b bit for bit, so a finished tween sits on its target.
inline float Mix(float a, float b, float e) { return a * (1 - e) + b * e; }

Ticks ToTicks(float seconds) {
    // Written as a negated comparison so that NaN also gives 0, along with zero and negative
    // times.
    if (!(seconds > 0)) return 0;
    return SecondsToTicks(static_cast<double>(seconds));
}

// A null object, an unattached component or any other kind of object falls through to the current
// world, so value tweens can run without a target.
World* WorldOf(const Object* o) {
    if (auto* go = dynamic_cast<const GameObject*>(o)) return go->world();
    if (auto* c = dynamic_cast<const Component*>(o); c && c->gameObject()) return c->world();
    return World::current();
}

TweenManager* ManagerOf(const Object* o) {
    World* w = WorldOf(o);
    return w ? &w->Service<TweenManager>() : nullptr;
}

TweenManager* ManagerOf(const Transform* t) { return t ? ManagerOf(t->gameObject()) : nullptr; }

} // namespace

// --- Tween -------------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
    if (manager_) ease_ = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // The delay is compared with the clock only while the tween waits, so a later change would
    // have no meaning.
    if (manager_ && state_ == State::Waiting) delay_ = ToTicks(seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (!manager_) return *this;
    // Any negative count means endless and is stored as -1; 0 is raised to a single pass.
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    // StartValues turns a relative target into an absolute one when the tween starts, so the flag
    // is fixed from then on.
    if (manager_ && state_ == State::Waiting) relative_ = relative;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (manager_) onComplete_ = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (manager_) onUpdate_ = std::move(fn);
    return *this;
}

// Does not sweep: the tween is marked Dead here and its slot returns to the pool at the manager's
// next Sweep.
void Tween::Kill(bool complete) {
    if (manager_) manager_->KillOne(*this, complete);
}

// --- TweenManager: creation --------------------------------------------------------------------

Tween& TweenManager::Acquire(Tween::Kind kind, Object* target, float duration) {
    if (free_.empty()) {
        // The pool grows by whole chunks that are never moved, so references to existing tweens
        // stay valid while new ones are made.
        auto chunk = std::make_unique<Tween[]>(kChunk);
        uint32_t base = static_cast<uint32_t>(chunks_.size()) * kChunk;
        for (uint32_t j = 0; j < kChunk; ++j) {
            chunk[j].manager_ = this;
            chunk[j].index_ = base + j;
        }
        chunks_.push_back(std::move(chunk));
        // Each slot sits in one of these lists at a time, so room for the whole pool spares later
        // pushes an allocation.
        free_.reserve(PoolSize());
        active_.reserve(PoolSize());
        // Pushed in reverse because slots are taken from the back: the lowest index of the new
        // chunk is handed out first.
        for (uint32_t j = kChunk; j-- > 0;) free_.push_back(base + j);
    }
    Tween& tw = At(free_.back());
    free_.pop_back();
    tw.kind_ = kind;
    tw.state_ = Tween::State::Waiting;
    tw.ease_ = kDefaultEase;
    tw.loopType_ = LoopType::Restart;
    tw.axes_ = kAxisAll;
    tw.relative_ = false;
    tw.loops_ = 1;
    tw.jumps_ = 1;
    tw.jumpHeight_ = 0;
    tw.delay_ = 0;
    tw.duration_ = ToTicks(duration);
    tw.elapsed_ = 0;
    std::fill(std::begin(tw.from_), std::end(tw.from_), 0.0f);
    std::fill(std::begin(tw.to_), std::end(tw.to_), 0.0f);
    tw.target_ = target;
    tw.transform_ = nullptr;
    // Without a target the token stays empty and the tween runs until it finishes or is killed.
    if (target) tw.life_ = target->LifeToken();
    active_.push_back(tw.index_);
    return tw;
}

Tween& TweenManager::Begin(Transform* t, Tween::Kind kind, float duration) {
    if (!t) return Inert("no transform");
    // The target is the game object, not the transform, so kills and queries by game object find
    // transform tweens too.
    Tween& tw = Acquire(kind, t->gameObject(), duration);
    tw.transform_ = t;
    return tw;
}

Tween& TweenManager::Move(Transform* t, Vec3 to, float duration, bool local, uint8_t axes) {
    Tween& tw = Begin(t, local ? Tween::Kind::LocalPosition : Tween::Kind::Position, duration);
    if (!tw.manager_) return tw;
    tw.axes_ = axes & kAxisAll;
    tw.to_[0] = to.x;
    tw.to_[1] = to.y;
    tw.to_[2] = to.z;
    return tw;
}

Tween& TweenManager::Jump(Transform* t, Vec3 to, float height, int jumps, float duration, bool local) {
    Tween& tw = Begin(t, local ? Tween::Kind::LocalJump : Tween::Kind::Jump, duration);
    if (!tw.manager_) return tw;
    tw.to_[0] = to.x;
    tw.to_[1] = to.y;
    tw.to_[2] = to.z;
    tw.jumpHeight_ = height;
    // At least one jump, so a count of 0 or less still gives a single hop.
    tw.jumps_ = std::max(1, jumps);
    return tw;
}

Tween& TweenManager::Rotate(Transform* t, float degrees, float duration, bool local) {
    Tween& tw = Begin(t, local ? Tween::Kind::LocalRotation : Tween::Kind::Rotation, duration);
    tw.to_[0] = tw.manager_ ? degrees : 0.0f;
    return tw;
}

Tween& TweenManager::Scale(Transform* t, Vec3 to, float duration) {
    Tween& tw = Begin(t, Tween::Kind::Scale, duration);
    if (!tw.manager_) return tw;
    tw.to_[0] = to.x;
    tw.to_[1] = to.y;
    tw.to_[2] = to.z;
    return tw;
}

Tween& TweenManager::FloatTo(Object* target, std::function<float()> get, std::function<void(float)> set,
                             float to, float duration) {
    // Checked before Acquire, so a refused call takes no slot from the pool.
    if (!get || !set) return Inert("missing getter or setter");
    Tween& tw = Acquire(Tween::Kind::Float, target, duration);
    // The alternative stored must match the kind: StartValues and Apply fetch it by type, and
    // std::get throws on a mismatch.
    tw.access_.emplace<Tween::FloatAccess>(Tween::FloatAccess{std::move(get), std::move(set)});
    tw.to_[0] = to;
    return tw;
}

Tween& TweenManager::Vec2To(Object* target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to,
                            float duration) {
    if (!get || !set) return Inert("missing getter or setter");
    Tween& tw = Acquire(Tween::Kind::Vec2, target, duration);
    tw.access_.emplace<Tween::Vec2Access>(Tween::Vec2Access{std::move(get), std::move(set)});
    tw.to_[0] = to.x;
    tw.to_[1] = to.y;
    return tw;
}

Tween& TweenManager::Vec3To(Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
                            float duration) {
    if (!get || !set) return Inert("missing getter or setter");
    Tween& tw = Acquire(Tween::Kind::Vec3, target, duration);
    tw.access_.emplace<Tween::Vec3Access>(Tween::Vec3Access{std::move(get), std::move(set)});
    tw.to_[0] = to.x;
    tw.to_[1] = to.y;
    tw.to_[2] = to.z;
    return tw;
}

Tween& TweenManager::ColorTo(Object* target, std::function<Color()> get, std::function<void(Color)> set,
                             Color to, float duration) {
    if (!get || !set) return Inert("missing getter or setter");
    Tween& tw = Acquire(Tween::Kind::Color, target, duration);
    tw.access_.emplace<Tween::ColorAccess>(Tween::ColorAccess{std::move(get), std::move(set)});
    tw.to_[0] = to.r;
    tw.to_[1] = to.g;
    tw.to_[2] = to.b;
    tw.to_[3] = to.a;
    return tw;
}

// --- TweenManager: running ---------------------------------------------------------------------

void TweenManager::Update(float dt) {
    Ticks step = ToTicks(dt);
    // Holds off Sweep, which would otherwise compact active_ under this loop when a callback kills
    // something.
    ++busy_;
    // Tweens created by callbacks land past n and wait for the next frame.
    for (size_t i = 0, n = active_.size(); i < n; ++i) {
        // Looked up by index each time, since a callback may add tweens and make active_
        // reallocate.
        Tween& tw = At(active_[i]);
        // Skips tweens that an earlier callback in this same loop has killed.
        if (tw.IsActive()) Advance(tw, step);
    }
    --busy_;
    Sweep();
}

// Moves one tween on by dt: drops it if its target is gone, starts it when the delay is over, then
// either finishes it or applies the progress within the current pass.
void TweenManager::Advance(Tween& tw, Ticks dt) {
    // The target must not be touched any more, so the tween ends here without a last value or
    // callbacks.
    if (tw.life_ && !tw.life_->alive) {
        tw.state_ = Tween::State::Dead;
        needsSweep_ = true;
        return;
    }
    tw.elapsed_ += dt;
    if (tw.state_ == Tween::State::Waiting) {
        if (tw.elapsed_ < tw.delay_) return;
        // The overshoot is kept: a delay of 0.10 s crossed at 0.12 s starts the tween 0.02 s into
        // its first pass, so chains of delays do not drift with the frame rate.
        tw.elapsed_ -= tw.delay_;
        StartValues(tw);
        tw.state_ = Tween::State::Running;
    }
    // Must come before the divisions below. A tween without duration lands on its end value in the
    // update that starts it, even when set to loop endlessly.
    if (tw.duration_ <= 0) {
        Finish(tw);
        return;
    }
    if (tw.loops_ < 0) {
        // Endless: keep the clock within one back-and-forth so it never grows without bound.
        Ticks period = tw.loopType_ == LoopType::Yoyo ? 2 * tw.duration_ : tw.duration_;
        tw.elapsed_ %= period;
    }
    // Number of whole passes done: with a duration of 1 s and 2.25 s elapsed this is 2, leaving a
    // progress of 0.25. With two loops the tween would be finished instead.
    Ticks pass = tw.elapsed_ / tw.duration_;
    if (tw.loops_ >= 0 && pass >= tw.loops_) {
        Finish(tw);
        return;
    }
    float p = static_cast<float>(static_cast<double>(tw.elapsed_ - pass * tw.duration_) /
                                 static_cast<double>(tw.duration_));
    // Odd passes run backwards. Progress is flipped before easing, so the way back retraces the
    // same curve: at 1.25 s of 1 s passes the progress is 0.75.
    bool back = tw.loopType_ == LoopType::Yoyo && (pass % 2) == 1;
    Apply(tw, back ? 1 - p : p);
    if (tw.onUpdate_) tw.onUpdate_();
}

// Records where the target stands now, so a delayed tween starts from the value at its start and
// not at its creation. Must run once per tween, on leaving Waiting, because a relative target is
// added to the start value in place.
void TweenManager::StartValues(Tween& tw) {
    float* f = tw.from_;
    Transform* t = tw.transform_;
    switch (tw.kind_) {
    case Tween::Kind::Position:
    case Tween::Kind::Jump: {
        Vec3 p = t->position();
        f[0] = p.x, f[1] = p.y, f[2] = p.z;
        break;
    }
    case Tween::Kind::LocalPosition:
    case Tween::Kind::LocalJump: {
        Vec3 p = t->localPosition();
        f[0] = p.x, f[1] = p.y, f[2] = p.z;
        break;
    }
    case Tween::Kind::Rotation:
        f[0] = t->rotation();
        break;
    case Tween::Kind::LocalRotation:
        f[0] = t->localRotation();
        break;
    case Tween::Kind::Scale: {
        Vec3 s = t->localScale();
        f[0] = s.x, f[1] = s.y, f[2] = s.z;
        break;
    }
    case Tween::Kind::Float:
        f[0] = std::get<Tween::FloatAccess>(tw.access_).get();
        break;
    case Tween::Kind::Vec2: {
        Vec2 v = std::get<Tween::Vec2Access>(tw.access_).get();
        f[0] = v.x, f[1] = v.y;
        break;
    }
    case Tween::Kind::Vec3: {
        Vec3 v = std::get<Tween::Vec3Access>(tw.access_).get();
        f[0] = v.x, f[1] = v.y, f[2] = v.z;
        break;
    }
    case Tween::Kind::Color: {
        Color c = std::get<Tween::ColorAccess>(tw.access_).get();
        f[0] = c.r, f[1] = c.g, f[2] = c.b, f[3] = c.a;
        break;
    }
    }
    // From here the offset becomes an absolute target: a start of 2 and a relative 3 give 5.
    if (!tw.relative_) return;
    // Three components fit the position, jump, scale and Vec3 kinds, which take the default branch
    // below.
    int dims = 3;
    switch (tw.kind_) {
    case Tween::Kind::Rotation:
    case Tween::Kind::LocalRotation:
    case Tween::Kind::Float:
        dims = 1;
        break;
    case Tween::Kind::Vec2:
        dims = 2;
        break;
    case Tween::Kind::Color:
        dims = 4;
        break;
    default:
        break;
    }
    for (int i = 0; i < dims; ++i) tw.to_[i] += f[i];
}

// Computes the value afresh from the stored start and target, never from the previous step, so
// rounding errors do not build up over frames.
void TweenManager::Apply(Tween& tw, float progress) {
    float e = ApplyEase(tw.ease_, progress);
    const float* a = tw.from_;
    const float* b = tw.to_;
    auto mix3 = [&] { return Vec3{Mix(a[0], b[0], e), Mix(a[1], b[1], e), Mix(a[2], b[2], e)}; };
    // Axes outside the mask keep their current value, so separate x and y moves can run on one
    // transform at the same time.
    auto masked = [&](Vec3 cur) {
        if (tw.axes_ & kAxisX) cur.x = Mix(a[0], b[0], e);
        if (tw.axes_ & kAxisY) cur.y = Mix(a[1], b[1], e);
        if (tw.axes_ & kAxisZ) cur.z = Mix(a[2], b[2], e);
        return cur;
    };
    auto hop = [&](Vec3 p) {
        // One parabola per jump over the straight path, zero at each landing.
        float k = e * static_cast<float>(tw.jumps_);
        // Position within the current hop, 0 to 1. With 2 jumps and e = 0.25, k and s are 0.5 and
        // 4 * s * (1 - s) is 1, the full height; at e = 1, s is 0 and the hop adds nothing.
        float s = k - std::floor(k);
        p.y += tw.jumpHeight_ * 4 * s * (1 - s);
        return p;
    };
    Transform* t = tw.transform_;
    switch (tw.kind_) {
    case Tween::Kind::Position:
        t->SetPosition(masked(t->position()));
        break;
    case Tween::Kind::LocalPosition:
        t->SetLocalPosition(masked(t->localPosition()));
        break;
    case Tween::Kind::Jump:
        t->SetPosition(hop(mix3()));
        break;
    case Tween::Kind::LocalJump:
        t->SetLocalPosition(hop(mix3()));
        break;
    case Tween::Kind::Rotation:
        // Degrees are mixed as plain numbers with no shortest way round: from 350 to 10 the turn
        // goes back through 180.
        t->SetRotation(Mix(a[0], b[0], e));
        break;
    case Tween::Kind::LocalRotation:
        t->SetLocalRotation(Mix(a[0], b[0], e));
        break;
    case Tween::Kind::Scale:
        t->SetLocalScale(mix3());
        break;
    case Tween::Kind::Float:
        std::get<Tween::FloatAccess>(tw.access_).set(Mix(a[0], b[0], e));
        break;
    case Tween::Kind::Vec2:
        std::get<Tween::Vec2Access>(tw.access_).set(Vec2{Mix(a[0], b[0], e), Mix(a[1], b[1], e)});
        break;
    case Tween::Kind::Vec3:
        std::get<Tween::Vec3Access>(tw.access_).set(mix3());
        break;
    case Tween::Kind::Color:
        std::get<Tween::ColorAccess>(tw.access_)
            .set(Color{Mix(a[0], b[0], e), Mix(a[1], b[1], e), Mix(a[2], b[2], e), Mix(a[3], b[3], e)});
        break;
    }
}

// Writes the end value, retires the tween, then calls onUpdate_ once more and onComplete_ last, so
// both callbacks see the final value.
void TweenManager::Finish(Tween& tw) {
    // An even number of yoyo passes ends back where it began.
    bool atStart = tw.loopType_ == LoopType::Yoyo && tw.loops_ > 0 && tw.loops_ % 2 == 0;
    Apply(tw, atStart ? 0.0f : 1.0f);
    // Set before the callbacks, so a kill of this same tween from inside them finds it inactive
    // and does not finish it twice.
    tw.state_ = Tween::State::Dead;
    needsSweep_ = true;
    if (tw.onUpdate_) tw.onUpdate_();
    // Moved out so that the callback may start, kill or finish tweens freely.
    std::function<void()> done = std::move(tw.onComplete_);
    tw.onComplete_ = nullptr;
    if (done) done();
}

// Without `complete` the target keeps the value it has and no callback runs. With it the tween
// jumps to its end through Finish, unless its target is already gone, in which case it is just
// dropped.
void TweenManager::KillOne(Tween& tw, bool complete) {
    if (!tw.IsActive()) return;
    if (complete && !(tw.life_ && !tw.life_->alive)) {
        if (tw.state_ == Tween::State::Waiting) {
            // A tween killed during its delay has no start values yet; Finish needs them for
            // relative targets and for yoyos that end where they began.
            StartValues(tw);
            tw.state_ = Tween::State::Running;
        }
        Finish(tw);
        return;
    }
    tw.state_ = Tween::State::Dead;
    needsSweep_ = true;
}

// Compacts active_ in place, keeping the order of the survivors, and returns the Dead slots to the
// free list. A skipped call leaves needsSweep_ set, so a later one does the work.
void TweenManager::Sweep() {
    // Never while a loop over active_ is running further up the stack (callbacks may kill).
    if (!needsSweep_ || busy_ > 0) return;
    needsSweep_ = false;
    size_t keep = 0;
    for (uint32_t idx : active_) {
        Tween& tw = At(idx);
        if (tw.state_ != Tween::State::Dead) {
            active_[keep++] = idx;
            continue;
        }
        // Releases whatever the accessors and callbacks captured now, rather than when the slot is
        // next used.
        tw.access_ = std::monostate{};
        tw.onComplete_ = nullptr;
        tw.onUpdate_ = nullptr;
        tw.life_.reset();
        tw.target_ = nullptr;
        tw.transform_ = nullptr;
        tw.state_ = Tween::State::Free;
        // Outdates the handles to the old tween, so they cannot reach the next one that uses this
        // slot.
        ++tw.generation_;
        free_.push_back(idx);
    }
    active_.resize(keep);
}

// --- TweenManager: queries and kills -----------------------------------------------------------

int TweenManager::Kill(const Object* target, bool complete) {
    // Tweens made without a target store null, so a null argument would otherwise match all of
    // them.
    if (!target) return 0;
    int n = 0;
    ++busy_;
    // The count is taken once: tweens that completion callbacks start on the same target survive
    // this call.
    for (size_t i = 0, count = active_.size(); i < count; ++i) {
        Tween& tw = At(active_[i]);
        if (tw.target_ == target && tw.IsActive()) {
            KillOne(tw, complete);
            ++n;
        }
    }
    --busy_;
    Sweep();
    return n;
}

// False when the handle's tween has already ended or its slot was reused; nothing is touched then.
bool TweenManager::Kill(TweenHandle h, bool complete) {
    if (!IsActive(h)) return false;
    ++busy_;
    KillOne(At(h.index), complete);
    --busy_;
    Sweep();
    return true;
}

void TweenManager::KillAll(bool complete) {
    ++busy_;
    // KillOne itself passes over inactive tweens, and those started by callbacks lie beyond the
    // count.
    for (size_t i = 0, count = active_.size(); i < count; ++i) KillOne(At(active_[i]), complete);
    --busy_;
    Sweep();
}

bool TweenManager::IsActive(TweenHandle h) const {
    // The range check comes first, because At must not be asked for an index outside the pool.
    if (!h.valid() || h.index >= PoolSize()) return false;
    const Tween& tw = At(h.index);
    return tw.generation_ == h.generation && tw.IsActive();
}

// A tween still waiting out its delay counts as well.
bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    for (uint32_t idx : active_) {
        const Tween& tw = At(idx);
        if (tw.target_ == target && tw.IsActive()) return true;
    }
    return false;
}

// Counted rather than taken from the size of active_, which still holds Dead tweens until the next
// Sweep.
size_t TweenManager::ActiveCount() const {
    return static_cast<size_t>(
        std::count_if(active_.begin(), active_.end(), [this](uint32_t i) { return At(i).IsActive(); }));
}

// --- one-liners --------------------------------------------------------------------------------

namespace {

// Shared by the move one-liners below. A null transform and a missing world both end up as a null
// manager, so one check covers them.
Tween& Move(Transform* t, Vec3 to, float duration, bool local, uint8_t axes) {
    TweenManager* m = ManagerOf(t);
    return m ? m->Move(t, to, duration, local, axes) : Inert("no transform or world");
}

} // namespace

Tween& TweenMove(Transform* t, Vec3 to, float d) { return Move(t, to, d, false, TweenManager::kAxisAll); }
Tween& TweenMoveX(Transform* t, float x, float d) {
    // The zeros for y and z are placeholders: the axis mask keeps them from being written.
    return Move(t, {x, 0, 0}, d, false, TweenManager::kAxisX);
}
Tween& TweenMoveY(Transform* t, float y, float d) {
    return Move(t, {0, y, 0}, d, false, TweenManager::kAxisY);
}
Tween& TweenLocalMove(Transform* t, Vec3 to, float d) { return Move(t, to, d, true, TweenManager::kAxisAll); }
Tween& TweenLocalMoveX(Transform* t, float x, float d) {
    return Move(t, {x, 0, 0}, d, true, TweenManager::kAxisX);
}
Tween& TweenLocalMoveY(Transform* t, float y, float d) {
    return Move(t, {0, y, 0}, d, true, TweenManager::kAxisY);
}

Tween& TweenJump(Transform* t, Vec3 to, float height, int jumps, float d) {
    TweenManager* m = ManagerOf(t);
    return m ? m->Jump(t, to, height, jumps, d, false) : Inert("no transform or world");
}

Tween& TweenLocalJump(Transform* t, Vec3 to, float height, int jumps, float d) {
    TweenManager* m = ManagerOf(t);
    return m ? m->Jump(t, to, height, jumps, d, true) : Inert("no transform or world");
}

Tween& TweenRotate(Transform* t, float degrees, float d) {
    TweenManager* m = ManagerOf(t);
    return m ? m->Rotate(t, degrees, d, false) : Inert("no transform or world");
}

Tween& TweenLocalRotate(Transform* t, float degrees, float d) {
    TweenManager* m = ManagerOf(t);
    return m ? m->Rotate(t, degrees, d, true) : Inert("no transform or world");
}

Tween& TweenScale(Transform* t, Vec3 to, float d) {
    TweenManager* m = ManagerOf(t);
    return m ? m->Scale(t, to, d) : Inert("no transform or world");
}

Tween& TweenScale(Transform* t, float uniform, float d) {
    // Sets z as well as x and y.
    return TweenScale(t, Vec3{uniform, uniform, uniform}, d);
}

// `target` picks the world and ties the tween to that object's life. With null it runs in the
// current world, and KillTweens cannot find it.
Tween& TweenFloat(Object* target, std::function<float()> get, std::function<void(float)> set, float to,
                  float d) {
    TweenManager* m = ManagerOf(target);
    return m ? m->FloatTo(target, std::move(get), std::move(set), to, d) : Inert("no world");
}

Tween& TweenVec2(Object* target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float d) {
    TweenManager* m = ManagerOf(target);
    return m ? m->Vec2To(target, std::move(get), std::move(set), to, d) : Inert("no world");
}

Tween& TweenVec3(Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float d) {
    TweenManager* m = ManagerOf(target);
    return m ? m->Vec3To(target, std::move(get), std::move(set), to, d) : Inert("no world");
}

Tween& TweenColor(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color to,
                  float d) {
    TweenManager* m = ManagerOf(target);
    return m ? m->ColorTo(target, std::move(get), std::move(set), to, d) : Inert("no world");
}

Tween& TweenFade(AlphaTarget* widget, float to, float d) {
    if (!widget) return Inert("no widget");
    // The widget must also be an Object to serve as the target; the cast finds that side of it.
    return TweenFloat(
        dynamic_cast<Object*>(widget), [widget] { return widget->alpha(); },
        [widget](float a) { widget->SetAlpha(a); }, to, d);
}

// Uses the same world lookup as creation. Matching is by exact object: passing a component does
// not stop tweens made on its game object.
int KillTweens(const Object* target, bool complete) {
    if (!target) return 0;
    World* w = WorldOf(target);
    TweenManager* m = w ? w->FindService<TweenManager>() : nullptr;
    return m ? m->Kill(target, complete) : 0;
}

// Goes through the game object, so it also stops value tweens that were given that object as
// target.
int KillTweens(const Transform* t, bool complete) { return t ? KillTweens(t->gameObject(), complete) : 0; }

} // namespace engine
