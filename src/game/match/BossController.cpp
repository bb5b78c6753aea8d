/*
 * Runs the boss on top of ComputerArcher's shooting cycle: the overridden hooks decide, from the
 * level and the time waited, whether it shoots, shields itself or opens its teleport zone. Hits
 * and bombs go through StickMan first, and once curHp is no longer above zero both lead to Pay.
 * That pays gold and score a single time and starts DestroyGameObject, which reports the win and
 * takes the boss off the stage. The odds and the gold are static functions of their arguments, so
 * they can be worked out without a boss.
 */
#include "game/match/BossController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/combat/BowScript.h"
#include "game/combat/EnemyAim.h"
#include "game/combat/StickManAnimation.h"
#include "game/content/FighterTemplate.h"
#include "game/match/Manager.h"
#include "game/state/AccessTiers.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/Limits.h"
#include "game/match/MatchUi.h"

namespace game {

using engine::Random;

namespace {

void Show(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

int Level() { return GameController::instance ? GameController::instance->level : 1; }

} // namespace

// Level 20 gives 20 / 2 + 10 = 20, level 60 gives 40, and the cap of 85 is reached at level 150.
int BossController::ShotThreshold(int level) { return level <= 19 ? 25 : std::clamp(level / 2 + 10, 10, 85); }

float BossController::ShieldTerm(int level, float wait) {
    // At level 50 with a wait of 2 this is (2 + 5) * 2 = 14, so 14 of the 100 possible draws raise
    // the shield.
    if (level >= 36) return std::clamp(0.04f * static_cast<float>(level) + 5, 5.0f, 20.0f) * wait;
    // The division is between integers: level 14 gives 28 / 10 = 2 and level 15 gives 3.
    if (level >= 11) return static_cast<float>(std::clamp(2 * level / 10, 2, 10)) * wait;
    return 0;
}

float BossController::TeleportTerm(int level, float wait) {
    // Level 75 gives 15 + 5 = 20 for each unit of wait; the cap of 30 is met at level 125.
    if (level >= 51) return std::clamp(0.2f * static_cast<float>(level) + 5, 5.0f, 30.0f) * wait;
    if (level >= 31) return 5 * wait;
    return 0;
}

int BossController::GoldForKill(int base, bool head, int vip, int pro, int master) {
    // The head bonus comes before the tier share: a base of 4 goes into TierGold as 12.
    return TierGold(TierReward::KillGold, head ? 3 * base : base, HighestTier(vip, pro, master));
}

void BossController::Awake() {
    ComputerArcher::Awake();
    isBoss = true;
    if (!checkTeleport) BuildTeleportZone();
}

void BossController::BuildTeleportZone() {
    // A trigger in front of the boss: a player's arrow through it sends the boss elsewhere.
    engine::GameObject* zone = world()->CreateObject("checkTeleport", transform());
    zone->tag = "CheckTeleport";
    zone->transform()->SetLocalPosition({3.2f, 0.2f, 0});
    auto* look = zone->AddComponent<engine::SpriteRenderer>(engine::Shape::Ring(1.1f, 0.12f),
                                                            engine::Color::Rgb(0x9b6bff, 0.55f));
    look->sortingOrder = 2;
    auto* rb = zone->AddComponent<engine::Rigidbody2D>();
    rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    auto* col = zone->AddComponent<engine::BoxCollider2D>();
    col->SetSize({1.0f, 2.4f});
    col->SetTrigger(true);
    zone->AddComponent<CheckTeleport>()->boss = this;
    zone->SetActive(false);
    checkTeleport = zone;
}

void BossController::Start() {
    StickMan::Start();
    isFire = true;
    StartSequence(RespawnArrow(false, 2));
}

void BossController::OnStart(float dmg, float health) {
    ComputerArcher::OnStart(dmg, health);
    isMove = false;
}

void BossController::OnCountdown() {
    // The aim of the last shot stands until the next decision.
    rdAngleFire = bow->angleAutoFire * engine::kRad2Deg;
    rdForceFire = bow->forceAutoFire;
}

void BossController::Decide() {
    const int L = Level();
    // A failed roll ends this turn without a shot and sets curTime back to zero.
    if (Random::Range(0, 100) >= ShotThreshold(L)) {
        isCountFire = false;
        curTime = 0;
        return;
    }
    // A zone opened by OnReady is closed before the boss shoots.
    Show(checkTeleport, false);
    Manager* m = Manager::instance;
    StickMan* player = m ? m->player1.get() : nullptr;
    if (player && !player->isDie && L >= 11 &&
        ShieldTerm(L, waitTime) > static_cast<float>(Random::Range(0, 100)))
        GetShieldItem(1.5f, true);
    float exact = EnemyOdds::ExactChance(L, 0, m && m->isRevive);
    Aim(Random::Range(0.0f, 1.0f) < exact);
    StartDraw();
}

void BossController::OnReady() {
    // waitTime is still 0 after the entrance's pause, so the zone never opens then.
    const int L = Level();
    if (!isMove && L >= 31 && TeleportTerm(L, waitTime) > static_cast<float>(Random::Range(0, 100)))
        Show(checkTeleport, true);
}

void BossController::GetHit(float dmg, const std::string& bodyPart, engine::ParticleSystem* effectBody,
                            engine::ParticleSystem* effectHead, float angle) {
    // The base call comes first, because CaculateBonus judges the kill by the curHp it leaves.
    StickMan::GetHit(dmg, bodyPart, effectBody, effectHead, angle);
    CaculateBonus(bodyPart);
}

void BossController::Pay(bool head, bool bomb) {
    // The boss stays on the stage for three seconds after its death, and another hit or bomb in
    // that time would pay again without this flag.
    if (paid_) return;
    paid_ = true;
    ReleaseHelmet();
    GameController* gc = GameController::instance;
    const int L = Level();
    int base = Random::Range(3, 5);
    if (head) AddToSavedCount(GamePlayVariable::headshotCount, 1);
    int gold = gc ? GoldForKill(base, head, gc->isVipAccess, gc->isProAccess, gc->isMasterAccess) : base;
    SpawnCoinEffect(gold);
    if (MatchUi* ui = MatchUi::instance) {
        // At level 12 a head kill adds 120 and another kill 60.
        ui->RunEffectScoreModeCampain(head ? 10 * L : 5 * L);
        if (bomb) {
            ui->SetShieldTxtModeCampain();
            ui->SetHealTxtModeCampain();
        }
    }
    StartSequence(DestroyGameObject());
}

void BossController::CaculateBonus(const std::string& bodyPart) {
    if (curHp > 0) return;
    Pay(bodyPart == "Head", false);
}

void BossController::GetBomb(float dmg) {
    StickMan::GetBomb(dmg);
    if (curHp > 0) return;
    Pay(false, true);
}

engine::Sequence BossController::DestroyGameObject() {
    Show(checkTeleport, false);
    Show(effectShield, false);
    if (Manager::instance) Manager::instance->isEndGame = true;
    co_await engine::Wait(3);
    // Looked up again after the wait, since the Manager seen before it may be gone by now.
    if (Manager::instance) Manager::instance->OnEndWinGameCampain();
    RemoveFromStage();
}

} // namespace game
