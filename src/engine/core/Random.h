#pragma once
// The one seedable source of randomness. Range(int, int) excludes the upper end,
// Range(float, float) includes both ends.
#include <cstdint>
#include <deque>
#include <random>

namespace engine {

class Random {
  public:
    static void Seed(uint64_t seed);
    static int Range(int a, int b);       // [a, b); returns a when b <= a
    static float Range(float a, float b); // [a, b]
    static float Value();                 // [0, 1]

    // Tests force the next draws: queued values are returned (clamped into range) before the generator.
    static void ForceInts(std::initializer_list<int> values);
    static void ForceFloats(std::initializer_list<float> values);
    static void ClearForced();

  private:
    static std::mt19937_64& Engine();
    static inline std::deque<int> forcedInts_;
    static inline std::deque<float> forcedFloats_;
};

} // namespace engine
