#pragma once
// Frame and physics time. The loop counts time in integer ticks so that waits and fixed steps
// land on exact frames: 1/60 s, 1/50 s and 1 s are all whole numbers of ticks.
#include <cstdint>

namespace engine {

using Ticks = int64_t;
inline constexpr Ticks kTicksPerSecond = 3'000'000;
inline constexpr Ticks SecondsToTicks(double s) {
    return static_cast<Ticks>(s * kTicksPerSecond + (s >= 0 ? 0.5 : -0.5));
}
inline constexpr double TicksToSeconds(Ticks t) { return static_cast<double>(t) / kTicksPerSecond; }

struct Time {
    // Inside FixedUpdate and physics callbacks deltaTime reads as fixedDeltaTime.
    static inline float deltaTime = 0;
    static inline float smoothDeltaTime = 0;
    static inline float unscaledDeltaTime = 0;
    static inline float fixedDeltaTime = 0.02f;
    static inline float time = 0;                 // seconds since the loop started (frame start)
    static inline float fixedTime = 0;            // time of the current or last fixed step
    static inline float realtimeSinceStartup = 0; // unscaled: runs on while the world is paused
    static inline int64_t frameCount = 0;
    static inline Ticks ticks = 0;         // frame start, in ticks of game time (stands while paused)
    static inline Ticks unscaledTicks = 0; // frame start, in ticks of every frame's length
    static inline Ticks fixedStepTicks = SecondsToTicks(0.02);
    static inline bool inFixedStep = false;
    static inline int targetFrameRate = 60;
};

} // namespace engine
