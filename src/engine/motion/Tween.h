#pragma once
// engine/motion: things that change over time by themselves. Tweens and their eases, the keyframe
// Animator, and skeletal figures with skins and animation tracks. Uses core/ and draw/.
//
// Tweens: timed changes of a transform or of any property reached through a getter and a setter,
// with delay, ease, loops and callbacks. One TweenManager per world runs them all in the world's
// Update hook (after every component's Update), on Time::deltaTime counted in whole ticks so that a
// tween of n frames' length ends exactly on its n-th frame.
//
// Semantics the game relies on:
// - Start values are read when the tween starts, i.e. at its first tick once the delay is over, so
//   code that places an object and then tweens it in the same frame behaves as expected.
// - A tween created during a tick (from a callback) gets its first tick in the next frame.
// - Tweens keep running while their target is hidden; code that recycles an object into a pool
//   kills its tweens itself. A tween whose target has been destroyed ends silently: nothing is
//   written and no callback runs.
// - Transform tweens have the transform's GameObject as their target, so KillTweens(gameObject)
//   (or KillTweens(transform)) stops them; a widget's colour tween has the widget as target.
// - Tween& is for chaining right after creation; records are pooled and reused once a tween ends.
//   Keep a TweenHandle to refer to a tween later.
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/motion/Ease.h"

namespace engine {

enum class LoopType : uint8_t {
    Restart, // every pass runs from the start value to the target
    Yoyo,    // passes alternate direction: the second runs back to the start value
};

// A widget whose opacity can be animated (image, text, canvas group). Tweens and animators reach
// opacity through this, so widgets only need to implement it.
class AlphaTarget {
  public:
    virtual ~AlphaTarget() = default;
    virtual float alpha() const = 0;
    virtual void SetAlpha(float a) = 0;
};

struct TweenHandle {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    bool valid() const { return index != UINT32_MAX; }
};

class TweenManager;

class Tween {
  public:
    Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // Total number of passes (1 = play once, the default); -1 loops for ever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The target becomes an offset added to the start value (read when the tween starts).
    Tween& SetRelative(bool relative = true);
    // Runs once, after the last pass; not when the tween is killed without completing.
    Tween& OnComplete(std::function<void()> fn);
    // Runs after every change the tween writes.
    Tween& OnUpdate(std::function<void()> fn);

    // Stops the tween; with complete, it first jumps to its final value and runs OnComplete.
    void Kill(bool complete = false);
    bool IsActive() const { return state_ == State::Waiting || state_ == State::Running; }
    TweenHandle handle() const { return {index_, generation_}; }
    Object* target() const { return target_; }

  private:
    friend class TweenManager;
    enum class Kind : uint8_t {
        Position,
        LocalPosition,
        Jump,
        LocalJump,
        Rotation,
        LocalRotation,
        Scale,
        Float,
        Vec2,
        Vec3,
        Color
    };
    enum class State : uint8_t { Free, Waiting, Running, Dead };
    struct FloatAccess {
        std::function<float()> get;
        std::function<void(float)> set;
    };
    struct Vec2Access {
        std::function<engine::Vec2()> get;
        std::function<void(engine::Vec2)> set;
    };
    struct Vec3Access {
        std::function<engine::Vec3()> get;
        std::function<void(engine::Vec3)> set;
    };
    struct ColorAccess {
        std::function<engine::Color()> get;
        std::function<void(engine::Color)> set;
    };
    using Access = std::variant<std::monostate, FloatAccess, Vec2Access, Vec3Access, ColorAccess>;

    TweenManager* manager_ = nullptr; // null for the inert tween handed out on bad arguments
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
    Kind kind_ = Kind::Float;
    State state_ = State::Free;
    Ease ease_ = kDefaultEase;
    LoopType loopType_ = LoopType::Restart;
    uint8_t axes_ = 7;
    bool relative_ = false;
    bool fresh_ = false; // created during the current tick
    int loops_ = 1;
    int jumps_ = 1;
    float jumpHeight_ = 0;
    Ticks delay_ = 0;
    Ticks duration_ = 0;
    Ticks elapsed_ = 0;
    float from_[4] = {};
    float to_[4] = {};
    Object* target_ = nullptr;
    Transform* transform_ = nullptr;
    std::shared_ptr<Life> life_;
    Access access_;
    std::function<void()> onComplete_;
    std::function<void()> onUpdate_;
};

class TweenManager final : public WorldService {
  public:
    static constexpr uint8_t kAxisX = 1, kAxisY = 2, kAxisZ = 4, kAxisAll = 7;

    explicit TweenManager(World&) {}
    ~TweenManager() override = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    void Update(float dt) override;

    // Only the axes in `axes` are written, so a tween of x leaves y free for other code.
    Tween& Move(Transform* t, Vec3 to, float duration, bool local, uint8_t axes = kAxisAll);
    // Travels to `to` while hopping `jumps` times, each arc `height` above the straight path.
    Tween& Jump(Transform* t, Vec3 to, float height, int jumps, float duration, bool local);
    // Degrees about the screen axis, never wrapped: from 0 to -720 is two full turns.
    Tween& Rotate(Transform* t, float degrees, float duration, bool local);
    Tween& Scale(Transform* t, Vec3 to, float duration);

    Tween& FloatTo(Object* target, std::function<float()> get, std::function<void(float)> set, float to,
                   float duration);
    Tween& Vec2To(Object* target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to,
                  float duration);
    Tween& Vec3To(Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
                  float duration);
    Tween& ColorTo(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color to,
                   float duration);

    // Kills every tween of `target`; returns how many.
    int Kill(const Object* target, bool complete = false);
    bool Kill(TweenHandle h, bool complete = false);
    void KillAll(bool complete = false);
    bool IsActive(TweenHandle h) const;
    bool IsTweening(const Object* target) const;
    size_t ActiveCount() const;
    size_t PoolSize() const { return chunks_.size() * kChunk; }

  private:
    friend class Tween;
    static constexpr uint32_t kChunk = 64;

    Tween& At(uint32_t i) const { return chunks_[i / kChunk][i % kChunk]; }
    Tween& Acquire(Tween::Kind kind, Object* target, float duration);
    Tween& Begin(Transform* t, Tween::Kind kind, float duration);
    void Advance(Tween& tw, Ticks dt);
    void StartValues(Tween& tw);
    void Apply(Tween& tw, float progress);
    void Finish(Tween& tw);
    void KillOne(Tween& tw, bool complete);
    void Sweep();

    std::vector<std::unique_ptr<Tween[]>> chunks_;
    std::vector<uint32_t> active_;
    std::vector<uint32_t> free_;
    int busy_ = 0; // depth of loops over active_ in progress
    bool needsSweep_ = false;
};

// --- one-liners ------------------------------------------------------------------------------------
// Each uses the tween manager of the target's world (World::current() for targets outside one).

Tween& TweenMove(Transform* t, Vec3 to, float duration);
Tween& TweenMoveX(Transform* t, float x, float duration);
Tween& TweenMoveY(Transform* t, float y, float duration);
Tween& TweenLocalMove(Transform* t, Vec3 to, float duration);
Tween& TweenLocalMoveX(Transform* t, float x, float duration);
Tween& TweenLocalMoveY(Transform* t, float y, float duration);
Tween& TweenJump(Transform* t, Vec3 to, float height, int jumps, float duration);
Tween& TweenLocalJump(Transform* t, Vec3 to, float height, int jumps, float duration);
Tween& TweenRotate(Transform* t, float degrees, float duration);
Tween& TweenLocalRotate(Transform* t, float degrees, float duration);
Tween& TweenScale(Transform* t, Vec3 to, float duration);
Tween& TweenScale(Transform* t, float uniform, float duration);

Tween& TweenFloat(Object* target, std::function<float()> get, std::function<void(float)> set, float to,
                  float duration);
Tween& TweenVec2(Object* target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to,
                 float duration);
Tween& TweenVec3(Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
                 float duration);
Tween& TweenColor(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color to,
                  float duration);
// Opacity of a widget; the widget (an Object implementing AlphaTarget) is the target.
Tween& TweenFade(AlphaTarget* widget, float to, float duration);

// Kills every tween whose target is `target`; returns how many.
int KillTweens(const Object* target, bool complete = false);
int KillTweens(const Transform* t, bool complete = false);

} // namespace engine
