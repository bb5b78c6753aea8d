#pragma once
// A small keyframe animator for interface pieces (the tutorial hand, banners, panel openings).
// Clips hold curves of local position, rotation, scale, opacity and the active flag of the
// animator's object or of named descendants, plus named events at times. Bool parameters choose
// transitions between clips.
//
// Semantics:
// - All animators are evaluated in the world's Update hook, after every component's Update, so a
//   value set by game code in Update is overridden by a curve that drives it.
// - Play() takes effect at the next evaluation, which shows the clip's pose at its start time and
//   fires events placed exactly there; later evaluations advance by the frame time.
// - Events fire once per pass, when the clip's time crosses them. A one-shot clip writes its last
//   pose when it reaches the end and then stops writing, so game code may take over; a looping clip
//   wraps and fires its events again on every pass.
// - Enabling the animator (or showing its object) starts over from the default clip, or from the
//   clip last asked for with Play() while it was off. Bool parameters keep their values.
// - Disabling it (SetEnabled(false)) freezes the pose where it is.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/motion/Tween.h"

namespace engine {

enum class AnimProperty : uint8_t {
    PositionX, // local position
    PositionY,
    Rotation, // local degrees
    ScaleX,   // local scale
    ScaleY,
    Alpha,  // opacity of the object's AlphaTarget widget
    Active, // shown when the value is 0.5 or more
};

enum class Interpolation : uint8_t { Linear, Step };

struct Keyframe {
    float time = 0; // seconds from the clip's start
    float value = 0;
};

struct AnimationCurve {
    std::string path; // "" for the animator's own object, else "child/grandchild"
    AnimProperty property = AnimProperty::PositionX;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Keyframe> keys; // in time order

    // Before the first key: its value; after the last: the last value.
    float Evaluate(float time) const;
};

struct AnimationEvent {
    float time = 0;
    std::string name;
};

struct AnimationClip {
    bool loop = false;
    float length = 0; // 0: up to the last key or event
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;

    AnimationClip& Curve(std::string path, AnimProperty property, std::vector<Keyframe> keys,
                         Interpolation interpolation = Interpolation::Linear);
    AnimationClip& Event(float time, std::string name);
    AnimationClip& Loop(bool l = true) {
        loop = l;
        return *this;
    }
    AnimationClip& Length(float seconds) {
        length = seconds;
        return *this;
    }
    float Duration() const;
};

class Animator : public Component {
  public:
    // `from` of a transition that applies whatever clip is playing.
    static inline const std::string kAnyClip = "*";

    // The first clip added is the default one, unless SetDefaultClip says otherwise.
    void AddClip(std::string name, AnimationClip clip);
    void SetDefaultClip(const std::string& name);
    bool HasClip(const std::string& name) const { return FindClip(name) >= 0; }

    // While `from` plays (or any clip, with kAnyClip) and parameter `param` equals `value`, switch
    // to `to`. Checked in declaration order at each evaluation; a clip never transitions to itself.
    void AddTransition(std::string from, std::string param, bool value, std::string to);
    // When the one-shot clip `from` has reached its end, go on with `to`.
    void AddExitTransition(std::string from, std::string to);

    // Plays `name` from normalizedTime × its length; unknown names are logged and ignored.
    void Play(const std::string& name, float normalizedTime = 0);
    // The default clip from its start ("play it from the start").
    void Restart();

    void SetBool(const std::string& param, bool value);
    bool GetBool(const std::string& param) const; // false for a parameter never set

    // Handlers for the clips' events: per name, and one that sees every event.
    void OnEvent(std::string name, std::function<void()> fn);
    std::function<void(const std::string&)> onAnyEvent;

    const std::string& currentClip() const; // "" before the first evaluation
    float time() const;                     // seconds into the current pass
    float normalizedTime() const;           // 0..1 within the current pass; 1 once a one-shot has ended
    bool isFinished() const;                // a one-shot clip has reached its end

    void OnEnable() override;
    void OnDisable() override;

    // Called by the world's Update hook through the animators' service; public for that service.
    void Evaluate(Ticks dt);

  private:
    struct Clip {
        std::string name;
        AnimationClip data;
        Ticks length = 0;
        std::vector<Ticks> eventTicks; // events sorted by time, in ticks
    };
    struct Transition {
        std::string from, to, param;
        bool value = true;
        bool onExit = false;
    };
    struct Binding {
        Ref<GameObject> object;
        Ref<Component> alphaOwner;
        AlphaTarget* alpha = nullptr;
    };

    int FindClip(const std::string& name) const;
    int ParamIndex(const std::string& name, bool create);
    void Begin(int clip, Ticks at);
    void Bind();
    void Sample(Ticks local);
    bool FireEvents(Ticks from, Ticks to, bool includeFrom); // false when a handler changed the state
    bool CheckTransitions();
    Ticks Local(Ticks at) const;

    std::deque<Clip> clips_; // deques: handlers may add clips or handlers while they run
    std::vector<Transition> transitions_;
    std::vector<std::pair<std::string, bool>> params_;
    std::deque<std::pair<std::string, std::function<void()>>> handlers_;
    std::vector<Binding> bindings_;
    int default_ = -1;
    int current_ = -1;
    int requested_ = -1; // Play() while disabled
    Ticks requestedAt_ = 0;
    Ticks at_ = 0;        // ticks since the clip's start of play (not wrapped)
    bool fresh_ = false;  // the next evaluation shows at_ without advancing
    uint64_t serial_ = 0; // bumped by every change of clip or of enabled state
    bool registered_ = false;
};

} // namespace engine
