// The Manager's links to the fighter kinds: how each kind is made and what only a kind knows, and
// the automation dump of the match.
#include "engine/automation/Automation.h"
#include "engine/core/World.h"
#include "game/combat/BowScript.h"
#include "game/combat/EnemyController.h"
#include "game/content/BowCatalogue.h"
#include "game/combat/FighterBuilder.h"
#include "game/combat/PlayerController.h"
#include "game/match/BossController.h"
#include "game/match/Manager.h"
#include "game/match/OufitController.h"
#include "game/match/ReviveController.h"
#include "game/state/GameController.h"
#include "game/presentation/SoundAndAudioManager.h"
#include "game/match/MatchUi.h"

namespace game {

// The kind decides the controller class, which the dynamic_casts in the functions below depend on.
// Enemies and bosses start out facing left whatever the layout; BossEntrance sets dirFire again
// for a mirrored one. Null is returned here only for a value outside the enum.
StickMan* Manager::CreateFighter(FighterKind kind, const FighterTemplate& t, engine::Transform* parent) {
    FighterOptions o;
    switch (kind) {
    case FighterKind::Player:
        o.isPlayer = true;
        o.dirFire = DirectionFire::Right;
        return BuildFighter<PlayerController>(t, parent, o);
    case FighterKind::Enemy:
        o.dirFire = DirectionFire::Left;
        return BuildFighter<EnemyController>(t, parent, o);
    case FighterKind::Boss:
        o.dirFire = DirectionFire::Left;
        return BuildFighter<BossController>(t, parent, o);
    }
    return nullptr;
}

// A null pointer fails both casts and also gives -1. Callers that need a real row must clamp, as
// Teleport does with max(row, 0).
int Manager::RowOf(const StickMan* s) {
    if (auto* e = dynamic_cast<const EnemyController*>(s)) return e->idPostion;
    if (auto* b = dynamic_cast<const BossController*>(s)) return b->idPostion;
    return -1;
}

// Goes by the flags, not the class. isBoss is tested first because a boss has isPlayer false and
// would otherwise be reported as an enemy.
const char* Manager::KindOf(const StickMan* s) {
    if (!s) return "none";
    if (s->isBoss) return "boss";
    return s->isPlayer ? "player" : "enemy";
}

// The row is stored before OnStart so that it is in place when the controller starts. A fighter of
// another class only gets full health; row and damage are dropped. s must not be null, as the
// fallback writes through it.
void Manager::StartEnemyKind(StickMan* s, int row, float damage, float hp) {
    if (auto* e = dynamic_cast<EnemyController*>(s)) {
        e->idPostion = row;
        e->OnStart(damage, hp);
    } else {
        s->hp = s->curHp = hp;
    }
}

// Follows StartEnemyKind, but the fallback also stops movement. A caller that wants a moving boss
// must set isMove after this call, as BossEntrance does.
void Manager::StartBossKind(StickMan* s, int row, float damage, float hp) {
    if (auto* b = dynamic_cast<BossController*>(s)) {
        b->idPostion = row;
        b->OnStart(damage, hp);
    } else {
        s->isMove = false;
        s->hp = s->curHp = hp;
    }
}

// Changes the row alone, without OnStart, so health and the running state are kept. Players and
// null are left untouched.
void Manager::SetRow(StickMan* s, int row) {
    if (auto* e = dynamic_cast<EnemyController*>(s)) e->idPostion = row;
    if (auto* b = dynamic_cast<BossController*>(s)) b->idPostion = row;
}

void Manager::StartReviveOffer() {
    if (ReviveController::instance) ReviveController::instance->OnStart();
    GameController* gc = GameController::instance;
    SoundAndAudioManager* sm = SoundAndAudioManager::instance;
    // Only the sound depends on the music setting; the offer opens either way.
    if (gc && sm && gc->music == 1) sm->SetAudioOther(sm->clips().openBox);
}

void Manager::RegisterDump() {
    // The callbacks capture nothing and look up instance on each run, so they may outlive this
    // Manager. With no instance the section is an empty object.
    engine::Automation::SetSection("Manager", [] {
        nlohmann::json j = nlohmann::json::object();
        Manager* m = instance;
        if (!m) return j;
        j["expEnough"] = m->expEnough;
        j["hpEnemy"] = m->hpEnemy;
        j["hpBoss"] = m->hpBoss;
        j["damageBoss"] = m->damageBoss;
        j["isEndGame"] = m->isEndGame;
        j["isRevive"] = m->isRevive;
        j["isSpawnBoss"] = m->isSpawnBoss;
        j["autoExactly"] = m->autoExactly;
        return j;
    });
    engine::Automation::SetSection("fighters", [] {
        nlohmann::json list = nlohmann::json::array();
        Manager* m = instance;
        if (!m || !m->characterTF) return list;
        for (engine::Transform* c : m->characterTF->children()) {
            StickMan* s = c->gameObject()->GetComponent<StickMan>();
            // characterTF may hold children that aren't fighters; they are left out of the list.
            if (!s) continue;
            engine::Vec3 p = s->bodyRoot()->position(); // the body moves; the root stays where placed
            const FighterParts* rig = s->gameObject()->GetComponent<FighterParts>();
            const OufitController* outfit = rig ? rig->outfit : nullptr;
            // Missing parts are written as null rather than omitted, so each entry has the same
            // keys. Both branches of those choices are wrapped in json because the conditional
            // operator needs a common type. Players show idPostion -1.
            list.push_back({{"kind", KindOf(s)},
                            {"ID", s->ID},
                            {"position", {p.x, p.y}},
                            {"dirFire", s->dirFire == DirectionFire::Right ? "Right" : "Left"},
                            {"hp", s->hp},
                            {"curHp", s->curHp},
                            {"isDie", s->isDie},
                            {"isShield", s->isShield},
                            {"isFreeze", s->isFreeze},
                            {"idPostion", RowOf(s)},
                            {"isMove", s->isMove},
                            {"outfit", outfit ? nlohmann::json(outfit->nameOutfit) : nlohmann::json(nullptr)},
                            {"helmet", s->helmet != nullptr},
                            {"bow", s->bow && s->bow->bowTemplate ? nlohmann::json(s->bow->bowTemplate->id)
                                                                   : nlohmann::json(nullptr)}});
        }
        return list;
    });
}

// --- the fighters' reports ----------------------------------------------------------------------

void Manager::ShowItemCounts() {
    if (MatchUi* ui = MatchUi::instance) {
        ui->SetHealTxtModeCampain();
        ui->SetShieldTxtModeCampain();
    }
}

void Manager::ShowKillScore(int score) {
    if (MatchUi::instance) MatchUi::instance->RunEffectScoreModeCampain(score);
}

// The display gets the target, expEnough, and not the experience gained so far.
void Manager::ShowLevelProgress() {
    if (MatchUi::instance) MatchUi::instance->SetProgressBarLevel(expEnough);
}

void Manager::ShowPlayerScore(bool isPlayer1) {
    if (MatchUi::instance) MatchUi::instance->SetScoreTxtPlayer(isPlayer1);
}

// True only when this very call hid the hand. A second call finds it inactive and returns false,
// so a caller can react to the dismissal once.
bool Manager::HideTutorialHand() {
    MatchUi* ui = MatchUi::instance;
    if (!ui || !ui->animTutorial || !ui->animTutorial->activeSelf()) return false;
    ui->animTutorial->SetActive(false);
    return true;
}

// Without a MatchUi the markers come back default-built, so callers must cope with absent ones.
// The braces fill the fields by position: start, end, line.
MatchHost::DragMarkers Manager::Markers(bool player1Side) {
    MatchUi* ui = MatchUi::instance;
    if (!ui) return {};
    if (player1Side) return {ui->startHintFire1, ui->endHintFire1, ui->lineHintFire1};
    return {ui->startHintFire2, ui->endHintFire2, ui->lineHintFire2};
}

engine::GameObject* Manager::TutorialMarker(int which) {
    MatchUi* ui = MatchUi::instance;
    if (!ui) return nullptr;
    // Any value other than 0 selects tay1.
    return which == 0 ? ui->tay0 : ui->tay1;
}

} // namespace game
