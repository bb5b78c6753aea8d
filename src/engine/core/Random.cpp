/*
 * Draws ints and floats from one process-wide generator, but serves forced values first, in the
 * order they were queued. The generator starts from a fixed seed, so runs that don't call Seed
 * repeat the same draws.
 */
#include "engine/core/Random.h"

#include <algorithm>

namespace engine {

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 gen(0x51u);
    return gen;
}

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

int Random::Range(int a, int b) {
    // An empty range returns before the queue is read, so it uses up no forced value.
    if (b <= a) return a;
    if (!forcedInts_.empty()) {
        int v = forcedInts_.front();
        forcedInts_.pop_front();
        return std::clamp(v, a, b - 1);
    }
    std::uniform_int_distribution<int> d(a, b - 1);
    return d(Engine());
}

float Random::Range(float a, float b) {
    if (!forcedFloats_.empty()) {
        float v = forcedFloats_.front();
        forcedFloats_.pop_front();
        // clamp needs ordered bounds: a forced 9 in Range(5, 2) gives 5.
        return std::clamp(v, std::min(a, b), std::max(a, b));
    }
    if (b <= a) return a;
    // 24 random bits mapped onto [0, 1] with both ends reachable.
    uint64_t bits = Engine()() >> 40;
    // The divisor is the largest 24-bit value, which a float holds exactly, so `t` can reach 1.
    float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
    return a + (b - a) * t;
}

float Random::Value() { return Range(0.0f, 1.0f); }

void Random::ForceInts(std::initializer_list<int> values) { forcedInts_.insert(forcedInts_.end(), values); }
void Random::ForceFloats(std::initializer_list<float> values) {
    forcedFloats_.insert(forcedFloats_.end(), values);
}
void Random::ClearForced() {
    forcedInts_.clear();
    forcedFloats_.clear();
}

} // namespace engine
