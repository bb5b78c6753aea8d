#include "game/match/TutorialHand.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/combat/Arrow.h"
#include "game/match/AutoPlayer.h"
#include "game/combat/BowScript.h"
#include "game/combat/StickMan.h"
#include "game/combat/StickManAnimation.h"
#include "game/match/Manager.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/presentation/LanguageManager.h"
#include "game/match/MatchUi.h"

namespace game {
namespace {

void Show(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

void Place(engine::GameObject* o, engine::Vec3 p) {
    if (o) o->transform()->SetPosition(p);
}

} // namespace

void HandSprite::Render(engine::Renderer& r) {
    r.SetTransform(transform()->LocalToWorld());
    const float k = size;
    const engine::Color ink = engine::Color::Rgb(0x2a1a10), skin = engine::Color::Rgb(0xffe0c2),
                        cuff = engine::Color::Rgb(0x3a86c8);
    // A touch ripple under the fingertip while pressed; a small lift once let go.
    engine::Vec2 tip{0, pressed ? 0.0f : 0.25f * k};
    if (pressed) {
        float t = std::fmod(age_, 0.8f) / 0.8f;
        r.Ring({0, 0}, (0.25f + 0.45f * t) * k, 0.07f * k, {1, 1, 1, 0.85f * (1 - t)});
        r.Circle({0, 0}, 0.16f * k, {1, 1, 1, 0.55f});
    } else {
        r.Ring({0, 0}, 0.3f * k, 0.06f * k, {1, 1, 1, 0.6f});
    }
    // The hand hangs down and to the right of the fingertip, so the point it marks stays clear.
    auto at = [&](float x, float y) { return engine::Vec2{tip.x + x * k, tip.y + y * k}; };
    for (int pass = 0; pass < 2; ++pass) {
        float grow = pass == 0 ? 0.07f * k : 0;
        engine::Color c = pass == 0 ? ink : skin;
        r.Capsule(at(0, -0.05f), at(0.05f, -0.55f), 0.24f * k + grow, c);    // index finger
        r.Capsule(at(0.22f, -0.5f), at(0.26f, -0.72f), 0.24f * k + grow, c); // curled fingers
        r.Capsule(at(0.42f, -0.56f), at(0.44f, -0.76f), 0.22f * k + grow, c);
        r.Capsule(at(0.58f, -0.66f), at(0.58f, -0.84f), 0.2f * k + grow, c);
        r.Capsule(at(-0.16f, -0.72f), at(-0.02f, -0.86f), 0.2f * k + grow, c); // thumb
        r.Circle(at(0.28f, -0.96f), 0.36f * k + grow * 0.5f, c);               // palm
        r.Capsule(at(0.1f, -0.9f), at(0.52f, -0.9f), 0.4f * k + grow, c);
    }
    r.Capsule(at(0.06f, -1.3f), at(0.58f, -1.22f), 0.26f * k, cuff);            // the sleeve's cuff
    r.Capsule(at(0.02f, -0.12f), at(0.03f, -0.2f), 0.05f * k, {1, 1, 1, 0.8f}); // a nail's shine
}

void TutorialHand::OnEnable() {
    GameController* gc = GameController::instance;
    if (!gc || gc->isPlayTutorial != 0) return;
    if (MatchUi* ui = MatchUi::instance; ui && ui->tutorialCaption) {
        ui->tutorialCaption->text = LanguageManager::ExtraText("tutorialCaption");
        ui->tutorialCaption->transform()->parent()->gameObject()->SetActive(true);
    }
    StartSequence(Play());
}

engine::Vec3 TutorialHand::PullFor(StickMan& player, StickMan* target) {
    float side = player.dirFire == DirectionFire::Right ? 1.0f : -1.0f;
    engine::Vec3 pull{-side * 2.5f, -1.2f, 0}; // a plain shot when nobody stands there
    if (target && target->torsoBody() && player.bow && player.bow->currentArrow) {
        engine::Vec3 tip = player.bow->currentArrow->TipPosition();
        engine::Vec3 aim = target->torsoBody()->transform()->position();
        pull = AutoPlayer::DrawFor(player, {tip.x, tip.y}, {aim.x, aim.y});
    }
    return pull;
}

void TutorialHand::OnDisable() {
    GameController* gc = GameController::instance;
    if (gc && gc->isPlayTutorial == 0 && gc->stateGame == StateGame::RunningGame) EndTutorial();
}

engine::Sequence TutorialHand::Play() {
    MatchUi* ui = MatchUi::instance;
    if (!ui) co_return;
    for (int shot = 0; shot < shots; ++shot) {
        co_await engine::Wait(shot == 0 ? 0.8f : restTime);
        Manager* m = Manager::instance;
        StickMan* player = m ? m->player1.get() : nullptr;
        // Wait for a living player whose bow holds its next arrow.
        while (!player || player->isDie || !player->bow || !player->bow->isInitial ||
               !player->bow->currentArrow) {
            co_await engine::NextFrame();
            m = Manager::instance;
            player = m ? m->player1.get() : nullptr;
        }
        engine::Ref<StickMan> target = AutoPlayer::ChooseTarget(*player);
        engine::Vec3 hip = player->bodyRoot()->position();
        float side = player->dirFire == DirectionFire::Right ? 1.0f : -1.0f;
        engine::Vec3 press{hip.x + side * pressOffset.x, hip.y + pressOffset.y, 0};
        engine::Vec3 pull = PullFor(*player, target.get());
        Show(ui->tay0, false);
        Place(ui->tay1, press);
        Show(ui->tay1, true);
        // The aim is worked out again every frame from where the arrow now lies on the drawn bow,
        // so the shot the hand shows lands on the enemy.
        for (float t = 0; t < pullTime + holdTime; t += engine::Time::deltaTime) {
            float k = std::min(1.0f, t / pullTime);
            k = k * (2 - k); // eases into the full pull
            Place(ui->tay1, press + pull * k);
            co_await engine::NextFrame();
            m = Manager::instance;
            if (!m || m->player1.get() != player) break;
            if (!player->isDie && player->bow) pull = PullFor(*player, target.get());
        }
        Place(ui->tay1, press + pull);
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

void TutorialHand::EndTutorial() {
    GameController* gc = GameController::instance;
    if (!gc) return;
    gc->isPlayTutorial = 1;
    engine::PlayerPrefs::SetInt(GamePlayVariable::isPlayTutorial, 1);
    gc->isSpawnSuperHintFire = 0;
    if (MatchUi* ui = MatchUi::instance) {
        Show(ui->tay0, false);
        Show(ui->tay1, false);
        if (ui->tutorialCaption) Show(ui->tutorialCaption->transform()->parent()->gameObject(), false);
    }
    ResetPlayerBow();
}

void TutorialHand::ResetPlayerBow() {
    Manager* m = Manager::instance;
    StickMan* player = m ? m->player1.get() : nullptr;
    if (!player || player->isDie) return;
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

// --- the item tutorial's first card -------------------------------------------------------------

void TutorialItemCard::OnEnable() {
    // The card stops the bow: a draw begun before it showed would never be let go.
    TutorialHand::ResetPlayerBow();
    StartSequence(Play());
}

engine::Sequence TutorialItemCard::Play() {
    co_await engine::Wait(playTime);
    OnEndTutorialItem();
}

void TutorialItemCard::OnEndTutorialItem() {
    Manager* m = Manager::instance;
    MatchUi* ui = MatchUi::instance;
    if (!m || !ui) return;
    StickMan* p = m->player1.get();
    bool hurt = p && p->curHp != p->hp;
    ui->StartTutorialItemStep(hurt);
}

} // namespace game
