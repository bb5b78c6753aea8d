/*
 * Decides when a campaign enemy shoots or raises its shield, and settles its death. Decide runs
 * when a countdown inherited from ComputerArcher ends, and either restarts it or starts a draw. A
 * killing hit is paid by CaculateBonus and a killing blast by GetBomb, both through PayKill; then
 * DestroyGameObject counts the kill, asks the match host for the next opponent and has the body
 * removed.
 */
#include "game/combat/EnemyController.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/combat/BowScript.h"
#include "game/combat/EnemyAim.h"
#include "game/combat/StickManAnimation.h"
#include "game/content/FighterTemplate.h"
#include "game/combat/MatchHost.h"
#include "game/state/AccessTiers.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/Limits.h"

namespace game {

using namespace engine;

namespace {

void Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

} // namespace

void EnemyController::Start() {
    StickMan::Start();
    // Idle for its first second on the stage.
    isFire = true;
    // Passing false only clears the firing flags after the wait, without a new bow draw or idle
    // pose.
    StartSequence(RespawnArrow(false, 1));
}

void EnemyController::Decide() {
    GameController* gc = GameController::instance;
    MatchHost* m = MatchHost::instance;
    // Before the tutorial has been played the enemy only stands there.
    if (gc->isPlayTutorial != 1) {
        // Clearing this makes the next Update start a fresh countdown.
        isCountFire = false;
        return;
    }
    int level = gc->level;
    int autoExactly = m ? m->autoExactly : 0;
    if (Random::Range(0, 100) >= EnemyOdds::ShotChance(level, autoExactly)) {
        isCountFire = false;
        isFiring = false;
        return;
    }
    StickMan* player = m ? m->player1.get() : nullptr;
    if (player && !player->isDie) {
        if (level >= 51) {
            // At level 51 the wait is about 0.40, so this is 5.51 * 0.40 = 2.2 and draws of 0, 1
            // and 2 raise the shield. A longer countdown raises the chance.
            if (Clamp(static_cast<float>(level) * 0.01f + 5, 5, 30) * waitTime >
                static_cast<float>(Random::Range(0, 100)))
                GetShieldItem(1.5f, true);
        } else if (level >= 31) {
            if (waitTime * 5 > static_cast<float>(Random::Range(0, 100))) GetShieldItem(1.5f, true);
        }
    }
    float exact = EnemyOdds::ExactChance(level, autoExactly, m && m->isRevive);
    Aim(Random::Range(0.0f, 1.0f) < exact);
    // The value 1 orders a single exact shot; moving to 2 restores the usual odds for later
    // decisions.
    if (m && m->autoExactly == 1) m->autoExactly = 2;
    StartDraw();
}

void EnemyController::GetHit(float dmg, const std::string& bodyPartName, ParticleSystem* effectBody,
                             ParticleSystem* effectHead, float angle) {
    StickMan::GetHit(dmg, bodyPartName, effectBody, effectHead, angle);
    // Must follow the base call, since it judges the kill by curHp.
    CaculateBonus(bodyPartName);
}

int EnemyController::CoinsForKill(int k, int vip, int pro, int master) {
    return TierGold(TierReward::KillGold, k, HighestTier(vip, pro, master));
}

void EnemyController::CaculateBonus(const std::string& bodyPartName) {
    if (curHp > 0) return;
    StopHealthBarAnimation();
    ReturnHealthBar();
    GameController* gc = GameController::instance;
    int level = gc ? gc->level : 1;
    int score = level, k = 1, exp = 1;
    // A headshot at level 12 scores 24 and gives 2 exp and 2 base coins, against 12, 1 and 1 for
    // any other part.
    if (bodyPartName == "Head") {
        exp = 2;
        score = 2 * level;
        k = 2;
        AddToSavedCount(GamePlayVariable::headshotCount, 1);
    }
    int coins = gc ? CoinsForKill(k, gc->isVipAccess, gc->isProAccess, gc->isMasterAccess) : k;
    PayKill(exp, score, coins);
    if (MatchHost* m = MatchHost::instance) m->ShowItemCounts();
    StartSequence(DestroyGameObject());
}

void EnemyController::GetBomb(float dmg) {
    StickMan::GetBomb(dmg);
    if (curHp > 0) return;
    StopHealthBarAnimation();
    ReturnHealthBar();
    // A blast pays one coin whatever the tier.
    PayKill(1, GameController::instance ? GameController::instance->level : 1, 1);
    StartSequence(DestroyGameObject());
}

void EnemyController::PayKill(int exp, int score, int coins) {
    if (GameController* gc = GameController::instance) gc->exp += exp;
    SpawnCoinEffect(coins);
    if (MatchHost* m = MatchHost::instance) m->ShowKillScore(score);
}

Sequence EnemyController::DestroyGameObject() {
    GameController* gc = GameController::instance;
    MatchHost* m = MatchHost::instance;
    Show(effectShield, false);
    if (gc && gc->isPlayTutorial == 1) {
        // Kills made before the tutorial is done are not counted here, so the first one after it
        // can still give a count of 1.
        int count = AddToSavedCount(GamePlayVariable::enemyCount, 1);
        if (m) m->ShowLevelProgress();
        // The first kill ever teaches the heal button.
        if (count == 1 && gc->heal > 0 && m) {
            Show(m->bgTutorialItem, true);
            Show(m->tutorialItem, true);
            Show(m->tutorialItem1, true);
        }
    }
    if (m && m->HideTutorialHand() && gc) gc->isSpawnSuperHintFire = 1;
    co_await Wait(1);
    if (m && !m->isSpawnBoss) m->NextEnemyOrBoss(isMove);
    // Another 1.5 seconds pass before removal, so the body stays about 2.5 seconds in all and the
    // next opponent is asked for while it is still there.
    DestroyEnemy();
}

void EnemyController::DestroyEnemy() { StartSequence(DestroyEnemyAfter()); }

Sequence EnemyController::DestroyEnemyAfter() {
    co_await Wait(1.5f);
    RemoveFromStage();
}

} // namespace game
