/*
 * Plays keyframed clips on an object and its descendants, with time kept in whole ticks. A
 * per-world service calls Evaluate on each active animator; that checks transitions, advances the
 * clock, writes the curves' values through Sample and then runs the handlers of the events passed.
 * Begin is the one place where a clip starts, and it resolves the curves' targets through Bind.
 * Since sampling and handlers can run code that switches clips or disables the animator, serial_
 * is compared after such calls, and the work in progress stops if it has moved.
 */
#include "engine/motion/Animator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Runs every enabled animator of a world in its Update hook.
class AnimatorSystem final : public WorldService {
  public:
    explicit AnimatorSystem(World&) {}

    void Add(Animator* a) { list_.push_back(a); }
    // Only empties the slot, because Update may be walking the list by index; erasing at once
    // would shift the animators behind it and make the loop skip one. Compact closes the gap as
    // soon as no Update is running.
    void Remove(Animator* a) {
        for (auto& p : list_)
            if (p == a) p = nullptr;
        dirty_ = true;
        Compact();
    }

    void Update(float dt) override {
        // A zero or negative frame time becomes a step of 0, so clips never run backwards.
        Ticks step = dt > 0 ? SecondsToTicks(static_cast<double>(dt)) : 0;
        ++busy_;
        // Animators enabled by an event wait for the next frame (they land past n).
        for (size_t i = 0, n = list_.size(); i < n; ++i) {
            Animator* a = list_[i];
            if (a && a->isActiveAndEnabled()) a->Evaluate(step);
        }
        --busy_;
        Compact();
    }

  private:
    void Compact() {
        // busy_ is a count and not a flag, so a nested Update cannot compact the list under the
        // outer one.
        if (!dirty_ || busy_ > 0) return;
        list_.erase(std::remove(list_.begin(), list_.end(), nullptr), list_.end());
        dirty_ = false;
    }

    std::vector<Animator*> list_;
    int busy_ = 0;
    bool dirty_ = false;
};

} // namespace

// --- curves and clips --------------------------------------------------------------------------

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The two checks above leave a time strictly between the first and last keys, so both next and
    // the key before it exist. Of several keys at one time, the last becomes the left neighbour,
    // which lets two keys at the same time make a jump.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    if (interpolation == Interpolation::Step) return a.value;
    float span = b.time - a.time;
    if (span <= 0) return b.value;
    // Keys (0 s, 0) and (1 s, 10) at 0.25 s give u = 0.25 and a value of 2.5.
    float u = (time - a.time) / span;
    return a.value * (1 - u) + b.value * u;
}

AnimationClip& AnimationClip::Curve(std::string path, AnimProperty property, std::vector<Keyframe> keys,
                                    Interpolation interpolation) {
    curves.push_back(AnimationCurve{std::move(path), property, interpolation, std::move(keys)});
    return *this;
}

AnimationClip& AnimationClip::Event(float time, std::string name) {
    events.push_back(AnimationEvent{time, std::move(name)});
    return *this;
}

float AnimationClip::Duration() const {
    // An explicit length wins even when keys or events lie beyond it. Otherwise back() is taken as
    // each curve's latest key, so the keys must be sorted first, as AddClip does.
    if (length > 0) return length;
    float d = 0;
    for (const auto& c : curves)
        if (!c.keys.empty()) d = std::max(d, c.keys.back().time);
    for (const auto& e : events) d = std::max(d, e.time);
    return d;
}

// --- set-up ------------------------------------------------------------------------------------

void Animator::AddClip(std::string name, AnimationClip clip) {
    // Sorting has to come before Duration and before eventTicks is filled, since FireEvents uses
    // one index for both eventTicks and data.events. The sort is stable so that keys or events at
    // the same time keep the order they were declared in.
    for (auto& c : clip.curves)
        std::stable_sort(c.keys.begin(), c.keys.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    Clip c;
    c.length = SecondsToTicks(static_cast<double>(std::max(0.0f, clip.Duration())));
    for (const auto& e : clip.events) c.eventTicks.push_back(SecondsToTicks(static_cast<double>(e.time)));
    c.name = std::move(name);
    c.data = std::move(clip);
    int existing = FindClip(c.name);
    if (existing >= 0) {
        // Replacing what may be playing: rebind so no stale curve is applied.
        clips_[static_cast<size_t>(existing)] = std::move(c);
        if (existing == current_) Begin(current_, 0);
        return;
    }
    clips_.push_back(std::move(c));
    if (default_ < 0) default_ = static_cast<int>(clips_.size()) - 1;
}

void Animator::SetDefaultClip(const std::string& name) {
    int i = FindClip(name);
    if (i < 0) {
        LogWarning("animator on " + gameObject()->Path() + ": no clip \"" + name + "\"");
        return;
    }
    default_ = i;
}

void Animator::AddTransition(std::string from, std::string param, bool value, std::string to) {
    // Registers the parameter as false, so a transition that waits for false can apply before
    // SetBool is ever called.
    ParamIndex(param, true);
    transitions_.push_back(Transition{std::move(from), std::move(to), std::move(param), value, false});
}

void Animator::AddExitTransition(std::string from, std::string to) {
    transitions_.push_back(Transition{std::move(from), std::move(to), {}, true, true});
}

void Animator::OnEvent(std::string name, std::function<void()> fn) {
    handlers_.emplace_back(std::move(name), std::move(fn));
}

int Animator::FindClip(const std::string& name) const {
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name) return static_cast<int>(i);
    return -1;
}

int Animator::ParamIndex(const std::string& name, bool create) {
    for (size_t i = 0; i < params_.size(); ++i)
        if (params_[i].first == name) return static_cast<int>(i);
    if (!create) return -1;
    params_.emplace_back(name, false);
    return static_cast<int>(params_.size()) - 1;
}

// Only stores the value; a transition that depends on it is taken at the next evaluation.
void Animator::SetBool(const std::string& param, bool value) {
    params_[static_cast<size_t>(ParamIndex(param, true))].second = value;
}

bool Animator::GetBool(const std::string& param) const {
    for (const auto& p : params_)
        if (p.first == param) return p.second;
    return false;
}

// --- playing -----------------------------------------------------------------------------------

void Animator::Play(const std::string& name, float normalizedTime) {
    int i = FindClip(name);
    if (i < 0) {
        LogWarning("animator on " + gameObject()->Path() + ": no clip \"" + name + "\"");
        return;
    }
    // The start is a share of the length in ticks: 0.25 of a 200-tick clip starts at tick 50.
    // Values outside 0..1 are clamped.
    Ticks at = static_cast<Ticks>(static_cast<double>(clips_[static_cast<size_t>(i)].length) *
                                  Clamp01(normalizedTime));
    if (!isActiveAndEnabled()) {
        // Kept as an index until OnEnable, which stays valid because clips are added or replaced
        // in place but not removed.
        requested_ = i;
        requestedAt_ = at;
        return;
    }
    Begin(i, at);
}

void Animator::Restart() {
    if (clips_.empty()) return;
    int i = default_ >= 0 ? default_ : 0;
    if (!isActiveAndEnabled()) {
        requested_ = i;
        requestedAt_ = 0;
        return;
    }
    Begin(i, 0);
}

void Animator::OnEnable() {
    if (!registered_) {
        world()->Service<AnimatorSystem>().Add(this);
        registered_ = true;
    }
    if (requested_ >= 0) {
        Begin(requested_, requestedAt_);
        requested_ = -1;
    } else if (!clips_.empty()) {
        Begin(default_ >= 0 ? default_ : 0, 0);
    } else {
        // Begin bumps the serial in the other branches; with no clip to begin, it is done by hand.
        ++serial_;
    }
}

void Animator::OnDisable() {
    // Bumped before the early return, so a Sample or FireEvents that is still running stops when
    // its own callback disables the animator.
    ++serial_;
    if (!registered_) return;
    registered_ = false;
    if (auto* sys = world()->FindService<AnimatorSystem>()) sys->Remove(this);
}

// Needs a valid clip index. Setting fresh_ makes the next evaluation show the pose at `at` before
// any time passes, and the new serial tells callers further up the stack that their clip is no
// longer the current one.
void Animator::Begin(int clip, Ticks at) {
    current_ = clip;
    at_ = at;
    fresh_ = true;
    ++serial_;
    Bind();
}

// Adds one binding per curve, in curve order, even when the target is not found, because Sample
// pairs the two lists by index. Targets are looked up only here, so a child added later is not
// picked up until the next Begin.
void Animator::Bind() {
    bindings_.clear();
    const Clip& c = clips_[static_cast<size_t>(current_)];
    for (const auto& curve : c.data.curves) {
        Binding b;
        GameObject* obj = gameObject();
        if (!curve.path.empty()) {
            Transform* t = transform()->Find(curve.path);
            obj = t ? t->gameObject() : nullptr;
            if (!obj)
                LogWarning("animator on " + gameObject()->Path() + ", clip \"" + c.name + "\": no child \"" +
                           curve.path + "\"");
        }
        b.object = obj;
        if (obj && curve.property == AnimProperty::Alpha) {
            for (const auto& comp : obj->components())
                if (auto* a = dynamic_cast<AlphaTarget*>(comp.get())) {
                    // The first component with an opacity is used. Its owner is kept beside the
                    // raw pointer so that Sample can check the owner before using the pointer.
                    b.alpha = a;
                    b.alphaOwner = comp.get();
                    break;
                }
            if (!b.alpha)
                LogWarning("animator on " + gameObject()->Path() + ", clip \"" + c.name + "\": \"" +
                           obj->name + "\" has nothing with an opacity");
        }
        bindings_.push_back(std::move(b));
    }
}

Ticks Animator::Local(Ticks at) const {
    if (current_ < 0) return 0;
    const Clip& c = clips_[static_cast<size_t>(current_)];
    if (c.length <= 0) return 0;
    // At tick 250 a looping clip of 100 ticks is at 50, while a one-shot stays at 100. A loop at
    // exactly 100 is back at 0.
    if (c.data.loop) return at % c.length;
    return std::min(at, c.length);
}

void Animator::Sample(Ticks local) {
    const Clip& c = clips_[static_cast<size_t>(current_)];
    float t = static_cast<float>(TicksToSeconds(local));
    uint64_t serial = serial_;
    for (size_t i = 0; i < c.data.curves.size() && i < bindings_.size(); ++i) {
        GameObject* obj = bindings_[i].object.get();
        if (!obj) continue;
        const AnimationCurve& curve = c.data.curves[i];
        float v = curve.Evaluate(t);
        Transform* tr = obj->transform();
        switch (curve.property) {
        case AnimProperty::PositionX: {
            // Reads the whole vector and changes one axis, so the others keep what game code or
            // another curve gave them.
            Vec3 p = tr->localPosition();
            p.x = v;
            tr->SetLocalPosition(p);
            break;
        }
        case AnimProperty::PositionY: {
            Vec3 p = tr->localPosition();
            p.y = v;
            tr->SetLocalPosition(p);
            break;
        }
        case AnimProperty::Rotation:
            tr->SetLocalRotation(v);
            break;
        case AnimProperty::ScaleX: {
            Vec3 s = tr->localScale();
            s.x = v;
            tr->SetLocalScale(s);
            break;
        }
        case AnimProperty::ScaleY: {
            Vec3 s = tr->localScale();
            s.y = v;
            tr->SetLocalScale(s);
            break;
        }
        case AnimProperty::Alpha:
            if (bindings_[i].alphaOwner) bindings_[i].alpha->SetAlpha(v);
            break;
        case AnimProperty::Active:
            obj->SetActive(v >= 0.5f);
            break;
        }
        // Showing an object runs its components' OnEnable, which may replay or switch this animator.
        if (serial_ != serial) return;
    }
}

// Fires the events after `from` up to and including `to`. Leaving out `from` keeps an event on a
// frame boundary from firing twice: at tick 16 it belongs to the step 0 to 16, not to 16 to 32.
// includeFrom is for a clip's first evaluation, where both ends are equal.
bool Animator::FireEvents(Ticks from, Ticks to, bool includeFrom) {
    const Clip& c = clips_[static_cast<size_t>(current_)];
    if (c.eventTicks.empty()) return true;
    uint64_t serial = serial_;
    auto fire = [&](size_t i) {
        const std::string& name = c.data.events[i].name;
        // Handlers run in the order they were added, and the size is read again each time, so one
        // added meanwhile for the same event also runs. Once a handler changes the state, the rest
        // and onAnyEvent are skipped.
        for (size_t h = 0; h < handlers_.size(); ++h) {
            if (handlers_[h].first != name || !handlers_[h].second) continue;
            handlers_[h].second();
            if (serial_ != serial) return false;
        }
        if (onAnyEvent) onAnyEvent(name);
        return serial_ == serial;
    };
    auto inWindow = [&](Ticks t) { return (t > from || (includeFrom && t == from)) && t <= to; };
    if (!c.data.loop || c.length <= 0) {
        for (size_t i = 0; i < c.eventTicks.size(); ++i)
            if (inWindow(c.eventTicks[i]) && !fire(i)) return false;
        return true;
    }
    // A looping clip: every pass the window touches, in order. A huge step still fires each pass's
    // events at most a few times rather than thousands.
    Ticks first = from / c.length, last = to / c.length;
    // With a length of 100 and an event at 10, a step from 50 to 1050 has last = 10 and first = 7,
    // so the event fires at 710, 810, 910 and 1010 instead of ten times.
    first = std::max(first, last - 3);
    for (Ticks k = first; k <= last; ++k)
        for (size_t i = 0; i < c.eventTicks.size(); ++i)
            if (inWindow(k * c.length + c.eventTicks[i]) && !fire(i)) return false;
    return true;
}

// The first matching transition wins, and at most one is taken per evaluation. A missing target or
// the current clip is passed over, so later entries still get their turn.
bool Animator::CheckTransitions() {
    const std::string& now = clips_[static_cast<size_t>(current_)].name;
    for (const auto& tr : transitions_) {
        if (tr.from != kAnyClip && tr.from != now) continue;
        int to = FindClip(tr.to);
        if (to < 0 || to == current_) continue;
        if (tr.onExit ? !isFinished() : GetBool(tr.param) != tr.value) continue;
        Begin(to, 0);
        return true;
    }
    return false;
}

void Animator::Evaluate(Ticks dt) {
    if (clips_.empty()) return;
    // Reached when clips were added after the animator was enabled, as OnEnable then had nothing
    // to begin.
    if (current_ < 0) Begin(default_ >= 0 ? default_ : 0, 0);
    CheckTransitions();
    // Both are read after CheckTransitions, which may have switched the clip. The new clip is
    // fresh, so its first pose shows in this same evaluation.
    const Clip& c = clips_[static_cast<size_t>(current_)];
    uint64_t serial = serial_;
    if (fresh_) {
        // Cleared before sampling: a callback may begin another clip and set it again, and
        // clearing it later would lose that clip's first pose.
        fresh_ = false;
        Sample(Local(at_));
        if (serial_ == serial) FireEvents(at_, at_, true);
        return;
    }
    bool looping = c.data.loop && c.length > 0;
    Ticks from = at_;
    Ticks to = from + dt;
    if (!looping) {
        if (from >= c.length) return; // a finished one-shot leaves its pose to the game
        // A one-shot of 100 ticks at 95 with a step of 10 stops at 100, so its last pose is
        // written exactly and events past the end do not fire.
        to = std::min(to, c.length);
    }
    // Stored before sampling and events so that handlers asking for time() get the new position.
    at_ = to;
    Sample(Local(at_));
    if (serial_ != serial) return;
    if (!FireEvents(from, to, false)) return;
    // Wrapped only after the events, which need the unwrapped window to see the passes crossed. If
    // the state changed, the returns above keep this from altering the new clip's position.
    if (looping) at_ %= c.length;
}

// --- queries -----------------------------------------------------------------------------------

const std::string& Animator::currentClip() const {
    // The function returns a reference, so the empty name has to outlive the call.
    static const std::string none;
    return current_ >= 0 ? clips_[static_cast<size_t>(current_)].name : none;
}

float Animator::time() const { return static_cast<float>(TicksToSeconds(Local(at_))); }

float Animator::normalizedTime() const {
    if (current_ < 0) return 0;
    const Clip& c = clips_[static_cast<size_t>(current_)];
    // A clip without length counts as ended, which also avoids dividing by zero.
    if (c.length <= 0) return 1;
    return static_cast<float>(static_cast<double>(Local(at_)) / static_cast<double>(c.length));
}

bool Animator::isFinished() const {
    if (current_ < 0) return false;
    const Clip& c = clips_[static_cast<size_t>(current_)];
    // A clip begun at its very end is not finished until its pose has been shown, so an exit
    // transition cannot skip it. A looping clip without length counts as a one-shot here, as it
    // does in Evaluate.
    return !(c.data.loop && c.length > 0) && at_ >= c.length && !fresh_;
}

} // namespace engine
