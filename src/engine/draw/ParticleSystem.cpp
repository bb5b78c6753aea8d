/*
 * Advances and draws particles whose live entries sit packed at the front of pool_, the first
 * count_ of them. Simulate settles a pending auto-play, then ages, moves and compacts the
 * survivors, and emits last, so a newborn first moves in the next step. Bursts, the steady rate
 * and direct Emit calls all end in EmitOne, which gives up when the pool is full. Render only
 * reads this state.
 */
#include "engine/draw/ParticleSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

uint32_t nextSeed = 0x9e3779b9u;

// Scatters nearby seeds across all 32 bits. Zero becomes 1 because xorshift can never leave a zero
// state.
uint32_t Mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x ? x : 1u;
}

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Vec2 Dir(float deg) { return {std::cos(deg * kDeg2Rad), std::sin(deg * kDeg2Rad)}; }

} // namespace

// Each construction advances the shared nextSeed, so systems built in the same order get the same
// sequences from run to run.
ParticleSystem::ParticleSystem(int capacity)
    : pool_(static_cast<size_t>(std::max(1, capacity))), rng_(Mix(nextSeed += 0x6d2b79f5u)) {}

void ParticleSystem::SetSeed(uint32_t seed) { rng_ = Mix(seed); }

float ParticleSystem::Random01() {
    // xorshift32: small, fast and private to this system.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::SetCapacity(int n) {
    pool_.assign(static_cast<size_t>(std::max(1, n)), Particle{});
    count_ = 0;
}

void ParticleSystem::OnRenderableEnable() {
    // Decided at the first step, not now: a system made in code is enabled by AddComponent, before
    // its builder has set playOnAwake.
    autoPlayPending_ = true;
}

void ParticleSystem::StartIfPending() {
    if (!autoPlayPending_) return;
    autoPlayPending_ = false;
    if (!playOnAwake) return;
    // Play returns early while playing_ is set, so it is cleared here to make a re-enabled system
    // restart from time 0 with no old particles.
    Clear();
    playing_ = false;
    Play();
}

void ParticleSystem::Play() {
    autoPlayPending_ = false;
    if (playing_) return;
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    rateCarry_ = 0;
}

void ParticleSystem::Stop(bool clear) {
    autoPlayPending_ = false;
    playing_ = false;
    emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { count_ = 0; }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && count_ < capacity(); ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    if (count_ >= capacity()) return;
    Particle& p = pool_[static_cast<size_t>(count_++)];
    // Position within the disc (uniform by area) and a direction, in the system's local space.
    float ang = Random01() * 2 * kPi;
    // Without the square root particles would crowd the centre: a draw of 0.25 gives half the
    // radius, which encloses a quarter of the area.
    float rad = shapeRadius * std::sqrt(Random01());
    Vec2 local{std::cos(ang) * rad, std::sin(ang) * rad};
    Vec2 dir;
    if (shape == EmitShape::Cone) {
        dir = Dir(shapeDirection + (Random01() * 2 - 1) * shapeAngle);
    } else {
        dir = local.SqrLength() > 1e-12f ? local.Normalized() : Dir(Random01() * 360);
    }
    float speed = Sample(startSpeed);
    if (simulationSpace == SimulationSpace::World) {
        const Affine& m = transform()->LocalToWorld();
        p.position = m.Apply(local);
        // Normalizing after the transform keeps the object's scale out of the speed.
        dir = m.ApplyVector(dir).Normalized();
    } else {
        p.position = local;
    }
    p.velocity = dir * speed;
    p.size = Sample(startSize);
    p.rotation = Sample(startRotation);
    p.angularVelocity = Sample(angularVelocity);
    // The floor keeps age / lifetime in Render from dividing by zero.
    p.lifetime = std::max(1e-4f, Sample(startLifetime));
    p.age = 0;
    p.color = Lerp(startColor, startColor2, Random01());
}

void ParticleSystem::EmitBursts(float from, float to) {
    for (const Burst& b : bursts)
        if (b.time >= from && b.time < to) Emit(b.count);
}

void ParticleSystem::Simulate(float dt) {
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (!(dt > 0)) return;
    StartIfPending();
    // Age and move, keeping emission order so overlapping particles do not swap places.
    Vec2 g = gravity * gravityModifier;
    // Gravity is a world vector; turning it into local space keeps particles falling down in the
    // world when the object is rotated.
    if (simulationSpace == SimulationSpace::Local && gravityModifier != 0)
        g = transform()->WorldToLocal().ApplyVector(g);
    int live = 0;
    for (int i = 0; i < count_; ++i) {
        Particle p = pool_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        // live never passes i, so survivors slide down in place without overwriting an unread
        // particle.
        pool_[static_cast<size_t>(live++)] = p;
    }
    count_ = live;

    // Comes after the ageing loop so that particles left by Stop still live out their time.
    if (!playing_) return;
    if (emitting_) {
        float cycle = std::max(duration, 1e-3f);
        float from = time_;
        float left = dt;
        // A step that crosses the cycle's end is split there: with duration 1, time 0.9 and dt
        // 0.3, it covers 0.9 to 1, then 0 to 0.2, so bursts early in the new cycle still fire.
        while (left > 0 && emitting_) {
            float step = std::min(left, cycle - from);
            EmitBursts(from, from + step);
            // Fractions carry over: 10 per second over 0.25 s gives 2.5, so 2 are emitted now and
            // 3 in the next such step.
            rateCarry_ += rateOverTime * step;
            int n = static_cast<int>(rateCarry_);
            rateCarry_ -= static_cast<float>(n);
            Emit(n);
            from += step;
            left -= step;
            if (from >= cycle) {
                if (looping) {
                    from = 0;
                } else {
                    from = cycle;
                    emitting_ = false;
                }
            }
        }
        time_ = from;
    }
    // A one-shot system ends once it has stopped emitting and its last particle has died.
    if (!emitting_ && count_ == 0) playing_ = false;
}

void ParticleSystem::Render(Renderer& r) {
    if (count_ == 0) return;
    if (simulationSpace == SimulationSpace::Local) r.SetTransform(transform()->LocalToWorld());
    for (int i = 0; i < count_; ++i) {
        const Particle& p = pool_[static_cast<size_t>(i)];
        float t = p.age / p.lifetime;
        Color c = colorOverLifetime ? Mul(p.color, Lerp(colorStart, colorEnd, t)) : p.color;
        float size = sizeOverLifetime ? p.size * Lerp(sizeStart, sizeEnd, t) : p.size;
        if (c.a <= 0 || size <= 0) continue;
        switch (look) {
        case ParticleLook::Circle:
            r.Circle(p.position, size * 0.5f, c);
            break;
        case ParticleLook::Square: {
            Vec2 u = Dir(p.rotation) * (size * 0.5f), v{-u.y, u.x};
            const Vec2 quad[4] = {p.position - u - v, p.position + u - v, p.position + u + v,
                                  p.position - u + v};
            r.Polygon(quad, c);
            break;
        }
        case ParticleLook::Spark: {
            // A particle that hardly moves has no usable direction, so its rotation stands in.
            Vec2 d = p.velocity.SqrLength() > 1e-12f ? p.velocity.Normalized() : Dir(p.rotation);
            r.Capsule(p.position - d * (size * 0.5f), p.position + d * (size * 0.5f), size * 0.25f, c);
            break;
        }
        }
    }
}

} // namespace engine
