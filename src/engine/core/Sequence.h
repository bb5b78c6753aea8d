#pragma once
// Timed sequences on C++20 coroutines. A sequence is started through a component and belongs to it:
//
//   Sequence Bow::Reload() { co_await Wait(0.1f); canFire = true; }
//   StartSequence(Reload());
//
// A sequence runs at once up to its first wait. Waits count in ticks of the frame clock; awaiting
// another Sequence runs it as a child and resumes when it ends.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/Time.h"

namespace engine {

enum class WaitKind : uint8_t { None, Until, Frames, EndOfFrame, Fixed, Child };

// Counts the world's resume phases so a wait begun inside a phase is not answered by that same phase.
struct SequenceClock {
    static inline uint64_t phase = 0;
};

// Coroutine frames come from size-classed free lists, so starting sequences during play does not
// touch the heap once the lists are warm.
// At least `perClass` free frames of every pooled size, so play that starts many sequences at once
// takes them from the lists rather than the heap.
void ReserveSequenceFrames(int perClass);
void* AllocateSequenceFrame(std::size_t size);
void FreeSequenceFrame(void* p, std::size_t size) noexcept;

class Sequence {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        WaitKind wait = WaitKind::None;
        Ticks until = 0;    // Until: resume at the first frame whose start is at or after this tick
        int64_t frames = 0; // Frames: resume on this frame number (or later)
        Handle child{};     // Child: the innermost work lives there
        Handle parent{};
        int64_t sinceFrame = 0; // frame in which the current wait began
        uint64_t sincePhase = 0;
        bool done = false;

        static void* operator new(std::size_t size) { return AllocateSequenceFrame(size); }
        static void operator delete(void* p, std::size_t size) noexcept { FreeSequenceFrame(p, size); }

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Sequence() { Reset(); }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.promise().done; }
    Handle handle() const { return h_; }
    Handle release() { return std::exchange(h_, {}); }

  private:
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_{};
};

// Awaiting a child: it runs at once; the parent suspends only if the child did.
struct ChildAwaiter {
    Sequence child;
    bool await_ready() const noexcept { return child.done(); }
    bool await_suspend(Sequence::Handle parent) {
        Sequence::Handle c = child.handle();
        c.promise().parent = parent;
        parent.promise().wait = WaitKind::Child;
        parent.promise().child = c;
        c.resume();
        if (c.promise().done) {
            parent.promise().wait = WaitKind::None;
            parent.promise().child = {};
            return false;
        }
        return true;
    }
    void await_resume() const noexcept {}
};
inline ChildAwaiter operator co_await(Sequence&& s) { return ChildAwaiter{std::move(s)}; }

// co_await Wait(seconds): resumes on the first frame at least `seconds` of frame time later.
struct Wait {
    float seconds;
    explicit Wait(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = WaitKind::Until;
        p.until = Time::ticks + SecondsToTicks(seconds);
        p.sinceFrame = Time::frameCount;
        p.sincePhase = SequenceClock::phase;
    }
    void await_resume() const noexcept {}
};

// co_await NextFrame() (or WaitFrames(n)): resumes after Update of the next (n-th next) frame.
struct WaitFrames {
    int count;
    explicit WaitFrames(int n) : count(n) {}
    bool await_ready() const noexcept { return count <= 0; }
    void await_suspend(Sequence::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = WaitKind::Frames;
        p.frames = Time::frameCount + count;
        p.sinceFrame = Time::frameCount;
        p.sincePhase = SequenceClock::phase;
    }
    void await_resume() const noexcept {}
};
inline WaitFrames NextFrame() { return WaitFrames(1); }

// co_await EndOfFrame(): resumes after this frame has been drawn.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().wait = WaitKind::EndOfFrame;
        h.promise().sincePhase = SequenceClock::phase;
    }
    void await_resume() const noexcept {}
};

// co_await FixedStep(): resumes after the next physics step.
struct FixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().wait = WaitKind::Fixed;
        h.promise().sincePhase = SequenceClock::phase;
    }
    void await_resume() const noexcept {}
};

} // namespace engine
