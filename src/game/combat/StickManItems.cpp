// What arrows and item buttons lay on a fighter: burning, freezing, healing and the shield.
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/combat/CombatEffects.h"
#include "game/combat/CombatSound.h"
#include "game/combat/StickMan.h"
#include "game/combat/MatchHost.h"
#include "game/presentation/GoldChange.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/Limits.h"

namespace game {

using namespace engine;

namespace {

constexpr int kBurnTicks = 100; // 2 s of physics steps
// A full burn of 100 ticks takes 1.1 health.
constexpr float kBurnPerTick = 0.011f;
constexpr int kItemPrice = 100;

bool MatchEnded() { return MatchHost::instance && MatchHost::instance->isEndGame; }

void Hide(GameObject* o) {
    if (o) o->SetActive(false);
}

} // namespace

// The slot is passed by reference, so the effect made here stays with the fighter. The parent
// counts only at that first creation; with neither an effect nor a prefab the result is null.
ParticleSystem* StickMan::ShowEffect(ParticleSystem*& slot, const Prefab* prefab, Transform* parent) {
    // Created once per fighter, on first need, and reused.
    if (!slot && prefab) slot = CombatEffects::Particles(Instantiate(*prefab, parent ? parent : transform()));
    if (slot) {
        slot->gameObject()->SetActive(true);
        slot->Play();
    }
    return slot;
}

void StickMan::GetFireArrow(float timeDie) {
    ShowEffect(effectSmallFire,
               MatchHost::instance ? MatchHost::instance->effectSmallFire : &CombatEffects::kSmallFire,
               effectSmallFireParent);
    PlayClip(audioSource, &SoundBank::fireGrowSmall);
    StartSequence(ActiveFire(timeDie));
}

Sequence StickMan::ActiveFire(float timeDie) {
    ++burning_;
    // For a boss, timeDie is the total health one burn takes, not a time: a value of 3 makes 0.03
    // per tick, 3 over 100 ticks. Other fighters ignore it and lose the fixed amount.
    float perTick = !isPlayer && isBoss ? timeDie / 100 : kBurnPerTick;
    int ticks = 0;
    // Damage comes before the wait, and the last tick leaves without waiting, so 100 ticks span 99
    // waits. Lethal damage breaks out early.
    for (;;) {
        curHp -= perTick;
        if (curHp <= 0) break;
        SetHealthBar(false);
        if (++ticks >= kBurnTicks) break;
        co_await FixedStep();
    }
    --burning_;
    // Several burns may overlap; the flames go out with the last one.
    if (effectSmallFire && burning_ == 0) effectSmallFire->Stop();
    if (curHp <= 0) {
        ShowEffect(effectDeadFire,
                   MatchHost::instance ? MatchHost::instance->effectBigFire : &CombatEffects::kBigFire,
                   effectDeadFireParent);
        PlayClip(audioSource, &SoundBank::fireGrowSmall);
    }
    // The same rule as in GetHit: a player raised to 1 here skips the death below.
    if (MatchEnded() && isPlayer && curHp <= 0) curHp = 1;
    // With overlapping burns, the first to find health gone handles the death; the others see
    // isDie and give no second bonus or push.
    if (!isDie && curHp <= 0) {
        Die();
        CaculateBonus("Torso");
        GameController* gc = GameController::instance;
        bool mirrored = gc && gc->control == 1;
        // Follows Die, which clears the constraints on the body parts, so the push can carry the
        // torso away.
        if (Rigidbody2D* torso = torsoBody())
            torso->AddForce(mirrored ? Vec2{-45, 10} : Vec2{45, 10}, ForceMode2D::Impulse);
        if (!isBoss) ReturnHealthBar();
    }
}

// Two freezes of 3 seconds, the second begun 2 seconds after the first, end together at second 3,
// not at 5.
void StickMan::GetIceArrow(float timeFreeze) {
    isFreeze = true;
    PlayClip(audioSource, &SoundBank::ice);
    if (effectFreeze) effectFreeze->SetActive(true);
    // Each freeze keeps its own time; the first to end thaws.
    StartSequence(ThawAfter(timeFreeze));
}

Sequence StickMan::ThawAfter(float seconds) {
    co_await Wait(seconds);
    isFreeze = false;
    Hide(effectFreeze);
}

// Takes from the stock first, and at an empty stock charges 100 gold; exactly 100 is enough. The
// stock is a reference, so the controller's count and the saved one fall together. False means
// nothing was taken.
bool StickMan::PayItem(int& stock, const char* stockKey) {
    if (stock > 0) {
        --stock;
        PlayerPrefs::SetInt(stockKey, stock);
        return true;
    }
    GameController* gc = GameController::instance;
    if (!gc || gc->gold < kItemPrice) return false;
    GoldChange* change = GoldChange::instance;
    if (!change) return false; // nothing to pay through: no purchase
    change->EffectCoinMoneyPanel(-kItemPrice);
    return true;
}

void StickMan::GetHealItem(bool isRevive) {
    // Checked before paying, so a dead fighter is never charged.
    if (isDie) return;
    // A revive is free and leaves the stock, the gold and the use count alone.
    if (!isRevive) {
        GameController* gc = GameController::instance;
        if (!gc || !PayItem(gc->heal, GamePlayVariable::heal)) return;
        if (MatchHost* m = MatchHost::instance) m->ShowItemCounts();
        AddToSavedCount(GamePlayVariable::countUseHeal, 1);
    }
    if (MatchHost* m = MatchHost::instance; m && m->tutorialItem && m->tutorialItem->activeSelf()) {
        Hide(m->tutorialItem);
        Hide(m->bgTutorialItem);
    }
    curHp = hp;
    PlayClip(audioSource, &SoundBank::heal);
    // Set directly, because the animation can only lower the bar and would never show the gain.
    SetHealthBar(false);
    if (effectHeal) {
        effectHeal->gameObject()->SetActive(true);
        effectHeal->Play();
    }
}

void StickMan::GetShieldItem(float timeWait, bool isRevive) {
    if (isDie) return;
    if (!isRevive) {
        GameController* gc = GameController::instance;
        if (!gc || !PayItem(gc->shield, GamePlayVariable::shield)) return;
        if (MatchHost* m = MatchHost::instance) m->ShowItemCounts();
        if (isPlayer) AddToSavedCount(GamePlayVariable::countUseShield, 1);
    }
    isShield = true;
    if (effectShield) effectShield->SetActive(true);
    PlayClip(audioSource, &SoundBank::useShield);
    // A new shield replaces the old timer. With 5-second shields, one taken at second 3 lasts
    // until 8; the first timer would otherwise drop it at 5.
    if (effectItem) StopSequence(effectItem);
    effectItem = StartSequence(ShieldTimer(timeWait));
}

Sequence StickMan::ShieldTimer(float seconds) {
    co_await Wait(seconds);
    isShield = false;
    Hide(effectShield);
    // Marks that no timer is pending, so the next shield has nothing to stop.
    effectItem = 0;
}

// The helmet leaves the head even when it has no body; the steps after that need one.
void StickMan::ReleaseHelmet() {
    if (!helmet) return;
    helmet->transform()->SetParent(transform(), true);
    auto* body = helmet->GetComponent<Rigidbody2D>();
    if (!body) return;
    body->SetConstraints(RigidbodyConstraints2D::None);
    Transform* arm = armToBowParent;
    if (arm && arm->childCount() > 0 && arm->GetChild(0)->childCount() > 0) {
        // The bow arm's velocity is used as the force, so an arm at rest gives the helmet no push.
        if (auto* armBody = arm->GetChild(0)->GetChild(0)->gameObject()->GetComponent<Rigidbody2D>())
            body->AddForce(armBody->velocity());
    }
}

} // namespace game
