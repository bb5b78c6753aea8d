#pragma once
// The Christmas gifts that fall during campaign matches. NoelDrops, on the match's object, waits a
// few seconds at a time and may drop one box (the first of each day about a second into a match,
// then by a chance that grows with the time played since launch, up to 0.3); GiftNoel is the box,
// a pooled stage object that falls for 10 s, lies 4 s, and bursts into coins when the player's
// arrow hits it (tag "Gift"). Each coin pays 1 gold through the gold change as it spills.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Pool.h"
#include "engine/core/Sequence.h"
#include "engine/draw/Renderer.h"
#include "game/combat/CombatMarkers.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class GiftNoel : public GiftTarget {
  public:
    static const engine::Prefab kPrefab;
    static constexpr float kFallSeconds = 10, kLieSeconds = 4;
    static constexpr int kMaxCoins = 4; // a burst spills 3 or 4

    float fromY = 0, toY = 0; // the fall's start and end heights
    float fallen = 0;         // seconds of the fall so far
    bool isFalling = false;
    uint64_t co = 0; // the landing sequence while it runs

    void OnStart(float startY, float groundY);
    void OnGiftExplosion() override;
    void Update() override;
    void OnDisable() override;

  private:
    engine::Sequence Landing();
    void BackToPool();
};

// The look of the box: a red parcel, a gold ribbon and a bow on top.
class GiftNoelSprite : public engine::Renderable {
  public:
    float size = 1.4f;
    void Render(engine::Renderer& r) override;
};

class NoelDrops : public engine::Component {
  public:
    static inline NoelDrops* instance = nullptr;

    bool isCountGiftFall = false; // a wait is running
    bool isFalling = false;       // a box is in the air or on the ground
    float curTime = 0, waitTime = 0;
    // The drop's horizontal range (for the player on the left), its start and end heights.
    engine::Vec2 minX{-8.0f, 10.5f}, maxX{2.0f, -4.3f};
    engine::Ref<engine::GameObject> burst; // the burst effect, a stage object made on first use
    engine::Ref<engine::GameObject> shown; // the box out now, if any
    int coinsReleased = 0;                 // by every burst of this launch (1 gold each)

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // A box has landed or burst: the next wait may start.
    void OnGiftOnGround();
    // The chance of a drop after `t` seconds since the application started, once one has fallen today.
    static float DropChance(float t);
    // The burst's sparks at `at`.
    void Burst(engine::Vec3 at);
    // The box, the coins of one burst and the burst's sparks, made before play so that a drop in
    // a busy match builds nothing.
    static void ReserveForPlay(engine::Pool& pool);

  private:
    bool Running() const;
    void Drop();
    void RegisterDump();
    engine::ParticleSystem* BurstEffect();
};

} // namespace game
