#pragma once
// The projectile: waits on a bow, flies by the game's own integration once per
// physics step (position first, gravity after), turns along its flight and
// decides what its touches do.
#include "engine/audio/AudioSource.h"
#include "engine/core/Pool.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/draw/TrailRenderer.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/content/BowCatalogue.h"
#include "game/content/GameTypes.h"

namespace game {

class Arrow : public engine::Component {
  public:
    OwnArrow ownArrow = OwnArrow::Player;
    int ID = 0;
    engine::Rigidbody2D* rigid = nullptr;
    engine::TrailRenderer* trailRenderer = nullptr;
    engine::Collider2D* headCollider = nullptr;
    engine::GameObject* effectFireArrow = nullptr;
    engine::GameObject* effectIce = nullptr;
    engine::ParticleSystem* effectBloodBody = nullptr;
    engine::ParticleSystem* effectBloodHead = nullptr;
    float verticalSpeed = 0, horizontalSpeed = 0;
    float gravity = 25;
    bool isFly = false;
    bool isIceArrow = false, isFireArrow = false, isBombArrow = false;
    int countCollider = 0;
    float damage = 0;
    float curTime = 0;
    float timeReset = 3;
    bool isReset = false;
    float timeFire = 0, timeFreeze = 0, damageFreeze = 0;
    int layerPlayerAndArrow = 1 << 8;
    int bombCount = 0; // explosions set off, for the tests and the dump
    engine::AudioSource* audioSource = nullptr;

    // The arrow template every bow fires; the bow gives it its gravity, timer and
    // colours.
    static const engine::Prefab kPrefab;
    // One dot of the aiming hint (tag "HintFire").
    static const engine::Prefab kHintPrefab;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override { OnTrigger(other); }

    void OnPreStart(int id);
    void OnStart(float damage, float timeFire, float timeFreeze, float damageFreeze);
    void OnAddItem();
    void OnTrigger(engine::Collider2D* collision);
    void ApplyRotation();
    void AffectBombArrow();
    void TransferEnemyImpact(engine::Rigidbody2D* body, engine::Vec2 velocity);
    void TransferOutfitImpact(engine::Rigidbody2D* body, engine::Vec2 velocity);

    // Takes the authored values of the bow's arrow: gravity, stuck time and
    // colours.
    void ApplyTemplate(const BowTemplate& bow);
    // The tip (child 0) in the world.
    engine::Vec3 TipPosition() const;
    // Back to the pool (or destroyed when it never came from one).
    void ResetToPool();

  private:
    void Stick(engine::Transform* into, bool bombFirst);
    void SetSortingOrder(int order);
    void HideItemEffects();
    // The hit's blood, shown for it.
    engine::ParticleSystem* BloodEffect(bool head);
    void SleepIdleBlood();
    engine::Sequence PushAtEndOfFrame(engine::Ref<engine::Rigidbody2D> body, engine::Vec2 impulse,
                                      bool freeIt);
    engine::Vec2 Velocity() const { return {horizontalSpeed, verticalSpeed}; }
};

} // namespace game
