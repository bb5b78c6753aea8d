#include "game/match/BossController.h"

#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "game/match/Manager.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/ui/UIManager.h"

namespace game {

void BossController::Start() {
    StickMan::Start();
    // A first pause of two seconds from its creation, the entrance included.
    isFire = true;
    StartSequence(RespawnArrow(false, 2));
}

int BossController::GoldForKill(int base, bool head, int vip, int pro, int master) {
    int g = head ? 3 * base : base;
    float r = master == 1 ? 0.5f : pro == 1 ? 0.3f : vip == 1 ? 0.2f : 0.0f;
    return g + static_cast<int>(r * static_cast<float>(g));
}

void BossController::Pay(bool head) {
    if (paid_) return;
    paid_ = true;
    GameController* gc = GameController::instance;
    int level = gc ? gc->level : 1;
    int base = engine::Random::Range(3, 5);
    int score = head ? 10 * level : 5 * level;
    if (head)
        engine::PlayerPrefs::SetInt(GamePlayVariable::headshotCount,
                                    engine::PlayerPrefs::GetInt(GamePlayVariable::headshotCount, 0) + 1);
    int gold = gc ? GoldForKill(base, head, gc->isVipAccess, gc->isProAccess, gc->isMasterAccess) : base;
    SpawnCoinEffect(gold);
    if (UIManager* ui = UIManager::instance) {
        ui->RunEffectScoreModeCampain(score);
        ui->SetShieldTxtModeCampain();
        ui->SetHealTxtModeCampain();
    }
    StartSequence(DestroyGameObject());
}

void BossController::CaculateBonus(const std::string& bodyPart) {
    if (curHp > 0) return;
    Pay(bodyPart == "Head");
}

void BossController::GetBomb(float damage) {
    StickMan::GetBomb(damage);
    if (curHp > 0) return;
    Pay(false);
}

engine::Sequence BossController::DestroyGameObject() {
    if (effectShield) effectShield->SetActive(false);
    if (Manager::instance) Manager::instance->isEndGame = true;
    co_await engine::Wait(3);
    if (Manager::instance) Manager::instance->OnEndWinGameCampain();
    engine::Destroy(gameObject());
}

} // namespace game
