#include "game/combat/PlayerController.h"

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/draw/Camera.h"
#include "engine/draw/LineRenderer.h"
#include "engine/ui/EventSystem.h"
#include "game/combat/BowScript.h"
#include "game/combat/StickManAnimation.h"
#include "game/match/Manager.h"
#include "game/state/GameController.h"
#include "game/state/Limits.h"
#include "game/ui/UIManager.h"

namespace game {

using namespace engine;

namespace {

void Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

bool Shown(const GameObject* o) { return o && o->activeInHierarchy(); }

void ShowLine(LineRenderer* line, bool on) {
    if (line) line->gameObject()->SetActive(on);
}

bool IsEnded(const Touch& t) { return t.phase == TouchPhase::Ended; }

} // namespace

Vec3 PlayerController::TouchToWorld(Vec2 screen) {
    Camera* cam = Camera::main();
    Vec3 p = cam ? cam->ScreenToWorldPoint({screen.x, screen.y, 0}) : Vec3{screen.x, screen.y, 0};
    p.z = 0;
    return p;
}

void PlayerController::Start() {
    StickMan::Start();
    isClick = false;
    if (UIManager* ui = UIManager::instance) {
        tay0 = ui->tay0;
        tay1 = ui->tay1;
    }
}

void PlayerController::Update() {
    GameController* gc = GameController::instance;
    Manager* m = Manager::instance;
    if (!gc || gc->stateGame != StateGame::RunningGame || isFreeze || !bow) return;
    if (m && Shown(m->tutorialItem)) return;
    if (gc->modePlay == Mode::PvP)
        UpdateTwoPlayers();
    else if (gc->isPlayTutorial == 0)
        UpdateTutorialHand();
    else
        UpdateCampaign();
}

void PlayerController::BeginDraw(Vec3 p) {
    if (stickManAnimation) {
        stickManAnimation->stateStickMan = StateStickMan::Shooting;
        stickManAnimation->OnShooting();
    }
    isClick = true;
    if (bow->isInitial) {
        bow->isInitial = false;
        bow->drawingBow = true;
        bow->startPos = p;
    }
}

void PlayerController::UpdateTwoPlayers() {
    StickManUpdate();
    if (EventSystem::IsPointerOverGameObject() || isDie || !canFire) return;
    const std::vector<Touch>& touches = Input::touches();
    int n = static_cast<int>(touches.size());
    if (n == 0) return;
    // Only the newest touch can be taken; one on this fighter's half takes over any draw.
    const Touch& last = touches.back();
    if (last.phase == TouchPhase::Began) {
        Vec3 p = TouchToWorld(last.position);
        bool mine = (p.x < 0) == (bodyRoot()->position().x < 0);
        if (mine) {
            bow->isInitial = true;
            indexTouch = n - 1;
            BeginDraw(p);
        }
    }
    if (!isClick) return;
    // A touch listed before ours has ended and left the list.
    if (indexTouch >= n) indexTouch = n - 1;
    const Touch& t = touches[static_cast<size_t>(indexTouch)];
    Vec3 q = TouchToWorld(t.position);
    if (bow->drawingBow) bow->ContinueBowDraw(q - bow->startPos, false);
    if (IsEnded(t)) {
        if (bow->drawingBow) bow->FireArrow(q - bow->startPos, false);
        isClick = false;
    }
}

void PlayerController::UpdateCampaign() {
    StickManUpdate();
    if (EventSystem::IsPointerOverGameObject() || isDie || !canFire) return;
    const std::vector<Touch>& touches = Input::touches();
    if (touches.empty()) return;
    const Touch& t = touches.back();
    Vec3 p = TouchToWorld(t.position);
    UIManager* ui = UIManager::instance;
    if (t.phase == TouchPhase::Began) {
        // A new finger restarts the draw.
        isClick = false;
        bow->isInitial = true;
    }
    if (isClick) {
        if (ui) {
            if (ui->endHintFire1) ui->endHintFire1->transform()->SetPosition(p);
            Show(ui->endHintFire1, true);
            if (ui->lineHintFire1) ui->lineHintFire1->SetPosition(1, p);
            ShowLine(ui->lineHintFire1, true);
        }
        if (bow->drawingBow) bow->ContinueBowDraw(p - bow->startPos, false);
    } else {
        if (ui) {
            if (ui->startHintFire1) ui->startHintFire1->transform()->SetPosition(p);
            Show(ui->startHintFire1, true);
            if (ui->lineHintFire1) {
                ui->lineHintFire1->SetPosition(0, p);
                ui->lineHintFire1->SetPosition(1, p);
            }
        }
        BeginDraw(p);
    }
    if (IsEnded(t)) {
        if (ui) {
            ShowLine(ui->lineHintFire1, false);
            Show(ui->endHintFire1, false);
            Show(ui->startHintFire1, false);
        }
        isClick = false;
        if (bow->drawingBow) bow->FireArrow(p - bow->startPos, false);
    }
}

void PlayerController::UpdateTutorialHand() {
    if (!tay1) return;
    Vec3 h = tay1->transform()->position();
    h.z = 0;
    if (isClick && Shown(tay1)) {
        if (bow->drawingBow) bow->ContinueBowDraw(h - bow->startPos, false);
    }
    if (!isClick && Shown(tay1)) BeginDraw(h);
    if (isClick && Shown(tay0)) {
        isClick = false;
        if (bow->drawingBow) bow->FireArrow(h - bow->startPos, false);
    }
}

void PlayerController::GetHit(float dmg, const std::string& bodyPartName, ParticleSystem* effectBody,
                              ParticleSystem* effectHead, float angle) {
    StickMan::GetHit(dmg, bodyPartName, effectBody, effectHead, angle);
    CaculateBonus(bodyPartName);
    // The item tutorial's forced hit has landed: now the heal button is taught.
    Manager* m = Manager::instance;
    if (m && m->autoExactly == 2) {
        Show(m->tutorialItem1, false);
        Show(m->tutorialItem2, true);
    }
}

void PlayerController::OnDeath(int points) {
    StopHealthBarAnimation();
    ReturnHealthBar();
    ReleaseOutfit();
    GameController* gc = GameController::instance;
    if (gc && gc->modePlay == Mode::PvP) {
        // The other player scores.
        if (OnPlayer1Side())
            gc->score2 = AddScore(gc->score2, points, "score2");
        else
            gc->score1 = AddScore(gc->score1, points, "score1");
    }
    StartSequence(DestroyGameObject());
}

void PlayerController::CaculateBonus(const std::string& bodyPartName) {
    if (curHp > 0) return;
    OnDeath(bodyPartName == "Head" ? 2 : 1);
}

void PlayerController::GetBomb(float dmg) {
    if (isShield) return;
    StickMan::GetBomb(dmg);
    if (curHp <= 0) OnDeath(1);
}

void PlayerController::ReleaseOutfit() {
    if (!helmet) return;
    helmet->transform()->SetParent(transform(), true);
    auto* body = helmet->GetComponent<Rigidbody2D>();
    if (!body) return;
    body->SetConstraints(RigidbodyConstraints2D::None);
    // It flies off with the arm.
    Transform* arm = armToBowParent;
    if (arm && arm->childCount() > 0 && arm->GetChild(0)->childCount() > 0) {
        if (auto* armBody = arm->GetChild(0)->GetChild(0)->gameObject()->GetComponent<Rigidbody2D>())
            body->AddForce(armBody->velocity());
    }
}

Sequence PlayerController::DestroyGameObject() {
    GameController* gc = GameController::instance;
    UIManager* ui = UIManager::instance;
    bool pvp = gc && gc->modePlay == Mode::PvP;
    bool side1 = !pvp || OnPlayer1Side();
    if (bow) bow->ClearHintFire();
    Show(effectShield, false);
    if (ui) {
        Show(side1 ? ui->startHintFire1 : ui->startHintFire2, false);
        Show(side1 ? ui->endHintFire1 : ui->endHintFire2, false);
        ShowLine(side1 ? ui->lineHintFire1 : ui->lineHintFire2, false);
    }
    co_await Wait(3);
    Manager* m = Manager::instance;
    if (m && pvp) {
        // The same player comes back with a shield.
        Ref<StickMan>& ref = side1 ? m->player1 : m->player2;
        if (ref && ref->bow) ref->bow->drawingBow = false;
        m->SpawnStickManPlayer(side1, false, true);
    } else if (m && !m->isEndGame) {
        m->OnPlayerRemovedCampain();
    }
    RemoveFromStage();
}

} // namespace game
