#pragma once
// game/combat: the bow, arrows and firing patterns, the fighter, touch and key control, the
// computer's archer. Uses the engine and the layers up to presentation/; everything it needs of
// the match it reaches through MatchHost (combat/MatchHost.h), which the match implements.
//
// The fighter: a jointed stick figure holding a bow. It owns the health, takes
// hits, bombs, fire and ice, raises a shield, heals, shows its texts and bar,
// and collapses into a ragdoll at death. The player's, the computer's and the
// boss's kinds derive from it and supply the removal.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Pool.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/content/GameTypes.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class BowScript;
class StickManAnimation;
class BarFill;

class StickMan : public engine::Component {
  public:
    int ID = 0;
    bool isPlayer = false, isBoss = false;
    bool isClick = false;
    DirectionFire dirFire = DirectionFire::Right;
    std::vector<engine::Rigidbody2D*> bodyPart; // ragdoll parts; element 1 is the torso
    engine::AudioSource* audioSource = nullptr;
    StickManAnimation* stickManAnimation = nullptr;
    engine::Transform* headParent = nullptr;
    engine::Transform* armToBowParent = nullptr;
    engine::Transform* armToLineBowUpperParent = nullptr;
    engine::Transform* armToLineBowLowerParent = nullptr;
    engine::Transform* armToBowUpperParent = nullptr;
    engine::Transform* armToBowLowerParent = nullptr;
    engine::Transform* bowParent = nullptr;
    engine::Vec2 minXAndMinY, maxXAndMaxY;
    float r0 = 0;
    bool isMove = false;
    float speed = 1.5f;
    bool isDie = false, isShield = false, isFreeze = false, isJump = false;
    float hp = 10, curHp = 10;
    BowScript* bow = nullptr;
    engine::GameObject* helmet = nullptr;
    // At death the helmet leaves the head: loose, pushed along with the bow arm.
    void ReleaseHelmet();
    bool canFire = true;
    engine::GameObject* effectFreeze = nullptr;
    engine::ParticleSystem* effectHeal = nullptr;
    engine::GameObject* effectShield = nullptr;
    engine::ParticleSystem* effectSmallFire = nullptr;
    engine::ParticleSystem* effectDeadFire = nullptr;
    engine::Transform* effectSmallFireParent = nullptr;
    engine::Transform* effectDeadFireParent = nullptr;
    BarFill* healthBar = nullptr; // the fill of the fighter's bar (pooled, or a panel's for a boss)
    engine::Ref<engine::GameObject> healthBarObject; // the pooled bar, while this fighter holds one
    const engine::Prefab* prefabHealthBar = nullptr;
    const engine::Prefab* prefabCoinEffect = nullptr;
    uint64_t effectItem = 0, animHeathBar = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The per-frame step each kind calls from its own Update: patrol while
    // moving.
    void StickManUpdate();
    void Move(float step);

    // Overridden per kind, in this order.
    virtual void GetHit(float damage, const std::string& bodyPart, engine::ParticleSystem* effectBody,
                        engine::ParticleSystem* effectHead, float angle);
    virtual void CaculateBonus(const std::string& bodyPart) { (void)bodyPart; }
    virtual void GetBomb(float damage);
    virtual engine::Sequence DestroyGameObject() = 0;

    void GetFireArrow(float timeDie);
    void GetIceArrow(float timeFreeze);
    void GetHealItem(bool isRevive);
    void GetShieldItem(float timeWait, bool isRevive);

    void Active();
    void ReleaseBow();

    void SpawnHealthBar();
    void SetPostionHealthBar(engine::GameObject* obj);
    void SetHealthBar(bool isRunAnim);
    float HealthFill() const; // curHp / hp within 0 to 1
    void SpawnHeadShot();
    void SpawnDamageGotTxt(engine::Color color, float dame);
    void SpawnCoinEffect(int coinAdd);
    // The bar's object back to the pool, once; used by the kinds' kill handling.
    void ReturnHealthBar();
    void StopHealthBarAnimation();

    // Arrows stuck in the figure (or waiting on its bow) back to the pool; a destroyed fighter
    // would otherwise take them down with it.
    void ReturnStuckArrows();
    // The end of a removal: stuck arrows and a held bar go back, then the fighter is destroyed.
    void RemoveFromStage();

    // Facing: `dirFire` and the mirror of the whole figure (local x scale -1 facing left).
    void SetFacing(DirectionFire dir);
    // True when this fighter stands on player 1's half of the stage (the two-player sides).
    bool OnPlayer1Side() const;

    // The body root (child 0): the part that moves.
    engine::Transform* bodyRoot() const;
    engine::Rigidbody2D* torsoBody() const { return bodyPart.size() > 1 ? bodyPart[1] : nullptr; }
    int burnCount() const { return burning_; }

    // The struck part turns nearly white for a few frames, so a hit reads on any body colour.
    void FlashPart(const std::string& part);
    bool flashing() const { return flashFrames_ > 0; }
    void LateUpdate() override;

  protected:
    engine::Sequence ActiveFire(float timeDie);
    engine::Sequence ThawAfter(float seconds);
    engine::Sequence ShieldTimer(float seconds);
    engine::Sequence AnimateHealthBar();
    void Die();

  private:
    engine::Vec3 dirMove{0, 1, 0};
    engine::ParticleSystem* ShowEffect(engine::ParticleSystem*& slot, const engine::Prefab* prefab,
                                       engine::Transform* parent);
    bool PayItem(int& stock, const char* stockKey);
    int burning_ = 0;
    bool released_ = false; // the bow dropped and the ragdoll freed
    // The part's own shape and the first shape of each outfit piece on it.
    static constexpr int kMaxFlash = 6;
    engine::SpriteRenderer* flashSprites_[kMaxFlash] = {};
    engine::Color flashColors_[kMaxFlash] = {};
    int flashCount_ = 0;
    int flashFrames_ = 0;
    void EndFlash();
};

} // namespace game
