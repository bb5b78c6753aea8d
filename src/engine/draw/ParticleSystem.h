#pragma once
// CPU particles from a fixed pool: blood, fire, frost, sparkles, explosions. The pool is sized when
// the system is made (or by SetCapacity), so playing never allocates; emissions beyond it are dropped.
// Simulated in the world's Update phase while active and enabled. Randomness comes from the system's
// own generator so effects never disturb the game's seeded draws.
#include <cstdint>
#include <vector>

#include "engine/draw/Renderer.h"

namespace engine {

// A constant, or a value drawn evenly between min and max.
struct MinMax {
    float min = 0, max = 0;
    constexpr MinMax() = default;
    constexpr MinMax(float v) : min(v), max(v) {} // NOLINT: a constant reads naturally as a number
    constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}
};

enum class SimulationSpace : uint8_t { Local, World };
enum class EmitShape : uint8_t {
    Circle, // from a disc, moving outwards (all directions when the radius is 0)
    Cone,   // from a disc, moving within shapeAngle of shapeDirection
};
enum class ParticleLook : uint8_t { Circle, Square, Spark /* a streak along the motion */ };

struct Burst {
    float time = 0; // seconds into the cycle
    int count = 0;
};

class ParticleSystem : public Renderable {
  public:
    explicit ParticleSystem(int capacity = 256);

    struct Particle {
        Vec2 position, velocity;
        float size = 0, rotation = 0, angularVelocity = 0; // rotation in degrees
        float lifetime = 1, age = 0;
        Color color;
    };

    // --- main -----------------------------------------------------------------------------------
    float duration = 1; // one cycle, seconds
    bool looping = true;
    bool playOnAwake = true; // plays (from the start) from the first step after each enabling
    MinMax startLifetime{1};
    MinMax startSpeed{5};
    MinMax startSize{0.2f};
    MinMax startRotation{0};   // degrees
    MinMax angularVelocity{0}; // degrees per second
    Color startColor{1, 1, 1, 1};
    Color startColor2{1, 1, 1, 1}; // each particle's colour is a random blend of the two
    float gravityModifier = 0;     // times `gravity`
    SimulationSpace simulationSpace = SimulationSpace::Local;
    static inline Vec2 gravity{0, -9.81f};

    // --- emission -------------------------------------------------------------------------------
    float rateOverTime = 10; // per second while emitting
    std::vector<Burst> bursts;

    // --- shape ----------------------------------------------------------------------------------
    EmitShape shape = EmitShape::Cone;
    float shapeRadius = 0;
    float shapeAngle = 25;     // cone half-angle, degrees
    float shapeDirection = 90; // cone axis in local space, degrees (90 = up)

    // --- over lifetime (multiply the start values) ---------------------------------------------
    bool colorOverLifetime = false;
    Color colorStart{1, 1, 1, 1}, colorEnd{1, 1, 1, 0};
    bool sizeOverLifetime = false;
    float sizeStart = 1, sizeEnd = 0;

    ParticleLook look = ParticleLook::Circle;

    // --- control --------------------------------------------------------------------------------
    void Play();                   // from the start unless already playing
    void Stop(bool clear = false); // stops emitting; live particles finish unless cleared
    void Clear();
    void Emit(int count); // now, playing or not
    void SetSeed(uint32_t seed);
    // Advances by dt seconds; the world calls this every Update. Tests may call it directly.
    void Simulate(float dt);

    bool isPlaying() const { return playing_ || (autoPlayPending_ && playOnAwake); }
    bool isEmitting() const { return playing_ && emitting_; }
    int particleCount() const { return count_; }
    int capacity() const { return static_cast<int>(pool_.size()); }
    void SetCapacity(int n); // drops the live particles
    float time() const { return time_; }
    const Particle* particles() const { return pool_.data(); } // the first particleCount() are live

    void RenderUpdate(float dt) override { Simulate(dt); }
    void Render(Renderer& r) override;

  protected:
    void OnRenderableEnable() override;

  private:
    float Random01();
    float Sample(MinMax m) { return m.min + (m.max - m.min) * Random01(); }
    void EmitOne();
    void EmitBursts(float from, float to); // bursts with from <= time < to
    void StartIfPending();                 // the play-on-enable, once the builder is done

    std::vector<Particle> pool_;
    int count_ = 0;
    bool playing_ = false;
    bool autoPlayPending_ = false;
    bool emitting_ = false;
    float time_ = 0;
    float rateCarry_ = 0;
    uint32_t rng_;
};

} // namespace engine
