/*
 * Plays the aiming tutorial: hand markers show a press, a drag and a release near the player for a
 * set number of shots. Play moves the markers tay0 and tay1 of UIManager across frames, with the
 * drag worked out by AutoPlayer when there is a target. It begins in OnEnable and closes through
 * EndTutorial, which saves that the tutorial is done and puts the bow and the player back to rest.
 */
#include "game/ui/TutorialHand.h"

#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/combat/Arrow.h"
#include "game/combat/AutoPlayer.h"
#include "game/combat/BowScript.h"
#include "game/combat/StickMan.h"
#include "game/combat/StickManAnimation.h"
#include "game/match/Manager.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

void Show(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

void Place(engine::GameObject* o, engine::Vec3 p) {
    if (o) o->transform()->SetPosition(p);
}

} // namespace

void TutorialHand::OnEnable() {
    GameController* gc = GameController::instance;
    if (gc && gc->isPlayTutorial == 0) StartSequence(Play());
}

// Covers being switched off in the middle of a match. After a normal end isPlayTutorial is 1, so
// EndTutorial isn't run a second time.
void TutorialHand::OnDisable() {
    GameController* gc = GameController::instance;
    if (gc && gc->isPlayTutorial == 0 && gc->stateGame == StateGame::RunningGame) EndTutorial();
}

engine::Sequence TutorialHand::Play() {
    UIManager* ui = UIManager::instance;
    if (!ui) co_return;
    for (int shot = 0; shot < shots; ++shot) {
        co_await engine::Wait(shot == 0 ? 0.8f : restTime);
        Manager* m = Manager::instance;
        StickMan* player = m ? m->player1.get() : nullptr;
        // Wait for a living player whose bow holds its next arrow.
        while (!player || player->isDie || !player->bow || !player->bow->isInitial ||
               !player->bow->currentArrow) {
            // The manager and the player are fetched again after each frame, as either may appear
            // or be replaced during the wait.
            co_await engine::NextFrame();
            m = Manager::instance;
            player = m ? m->player1.get() : nullptr;
        }
        StickMan* target = AutoPlayer::ChooseTarget(*player);
        engine::Vec3 hip = player->bodyRoot()->position();
        // Mirrors the press point and the plain pull for the firing direction. The pull goes
        // against the shot: firing right gives it an x of -2.5.
        float side = player->dirFire == DirectionFire::Right ? 1.0f : -1.0f;
        engine::Vec3 press{hip.x + side * pressOffset.x, hip.y + pressOffset.y, 0};
        engine::Vec3 pull{-side * 2.5f, -1.2f, 0}; // a plain shot when nobody stands there
        if (target && target->torsoBody()) {
            engine::Vec3 tip = player->bow->currentArrow->TipPosition();
            engine::Vec3 aim = target->torsoBody()->transform()->position();
            pull = AutoPlayer::DrawFor(*player, {tip.x, tip.y}, {aim.x, aim.y + 0.8f});
        }
        Show(ui->tay0, false);
        Place(ui->tay1, press);
        Show(ui->tay1, true);
        for (float t = 0; t < pullTime; t += engine::Time::deltaTime) {
            float k = t / pullTime;
            // Fast at first and slow at the end: half the time gives 0.5 * 1.5 = 0.75 of the pull.
            k = k * (2 - k); // eases into the full pull
            Place(ui->tay1, press + pull * k);
            co_await engine::NextFrame();
        }
        // The loop stops before k reaches 1, so the full pull is set here.
        Place(ui->tay1, press + pull);
        co_await engine::Wait(holdTime);
        // The release: the bow reads the pressed marker's last place when the open hand shows.
        Place(ui->tay0, press + pull);
        Show(ui->tay0, true);
        co_await engine::Wait(0.5f);
        Show(ui->tay1, false);
        Show(ui->tay0, false);
    }
    co_await engine::Wait(0.6f);
    EndTutorial();
}

// The done flag is stored before the player is looked up, so the tutorial counts as finished even
// without one. The hands are hidden here too, since OnDisable can interrupt a shot halfway.
void TutorialHand::EndTutorial() {
    GameController* gc = GameController::instance;
    if (!gc) return;
    gc->isPlayTutorial = 1;
    engine::PlayerPrefs::SetInt(GamePlayVariable::isPlayTutorial, 1);
    gc->isSpawnSuperHintFire = 0;
    if (UIManager* ui = UIManager::instance) {
        Show(ui->tay0, false);
        Show(ui->tay1, false);
    }
    Manager* m = Manager::instance;
    StickMan* player = m ? m->player1.get() : nullptr;
    if (!player) return;
    // A draw may be in progress when the tutorial is cut short, so the press, the hint and the
    // animation are reset.
    player->isClick = false;
    if (BowScript* bow = player->bow) {
        bow->isInitial = true;
        bow->ClearHintFire();
        bow->SetBeginFire(false, false);
    }
    if (StickManAnimation* a = player->stickManAnimation) {
        a->stateStickMan = StateStickMan::Idle;
        a->OnIdle();
    }
}

} // namespace game
