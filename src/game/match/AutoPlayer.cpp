#include "game/match/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/draw/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/Arrow.h"
#include "game/combat/BowScript.h"
#include "game/combat/EnemyAim.h"
#include "game/combat/StickMan.h"
#include "game/match/Manager.h"
#include "game/state/GameController.h"
#include "game/match/MatchUi.h"

namespace game {

using namespace engine;

namespace {

bool Shown(const GameObject* o) { return o && o->activeInHierarchy(); }

Vec2 ToScreen(Vec3 world) {
    Camera* cam = Camera::main();
    return cam ? cam->WorldToScreenPoint(world).xy() : world.xy();
}

bool OverInterface(Vec3 world) {
    EventSystem* es = EventSystem::current();
    return es && es->Raycast(ToScreen(world)) != nullptr;
}

} // namespace

AutoPlayer* AutoPlayer::SetEnabled(bool on, float err) {
    if (!instance) {
        World* w = World::current();
        if (!w) return nullptr;
        GameObject* o = w->CreateObject("AutoPlayer");
        // It plays on across scene loads (a demo asked for at launch).
        w->DontDestroyOnLoad(o);
        o->AddComponent<AutoPlayer>();
    }
    instance->playing = on;
    instance->error = std::max(err, 0.0f);
    return instance;
}

void AutoPlayer::Awake() {
    if (!instance) instance = this;
}

void AutoPlayer::OnDestroy() {
    if (down_) Input::Release(touchId, lastScreen_);
    if (instance == this) instance = nullptr;
}

StickMan* AutoPlayer::Player() const {
    return Manager::instance ? Manager::instance->player1.get() : nullptr;
}

bool AutoPlayer::ReadyToShoot(const StickMan& p) const {
    Manager* m = Manager::instance;
    if (m && Shown(m->tutorialItem)) return false;
    return !p.isDie && !p.isFreeze && p.canFire && !p.isClick && p.bow && p.bow->isInitial;
}

StickMan* AutoPlayer::ChooseTarget(const StickMan& player) {
    Manager* m = Manager::instance;
    if (!m || !m->characterTF) return nullptr;
    StickMan* best = nullptr;
    float bestDistance = 0;
    float x = player.bodyRoot()->position().x;
    for (Transform* c : m->characterTF->children()) {
        StickMan* s = c->gameObject()->GetComponent<StickMan>();
        if (!s || s == &player || s->isPlayer || s->isDie || !s->torsoBody()) continue;
        float d = std::fabs(s->bodyRoot()->position().x - x);
        if (!best || d < bestDistance) {
            best = s;
            bestDistance = d;
        }
    }
    return best;
}

Vec3 AutoPlayer::DrawFor(const StickMan& player, Vec2 from, Vec2 target) {
    const BowScript& bow = *player.bow;
    ExactShot shot = SolveExactShot(from, target, ArrowGravity(bow), Time::fixedDeltaTime);
    Vec2 v = shot.velocity;
    // The release gives F × ratioPerForce horizontally and -F × ratioPerForce × tan θ vertically.
    float force = std::fabs(v.x) / bow.ratioPerForce;
    float theta = std::atan2(-v.y, std::fabs(v.x));
    // A drag points away from the target; a pull below that line launches upwards.
    if (player.dirFire == DirectionFire::Right) return {-force * std::cos(theta), force * std::sin(theta), 0};
    return {force * std::cos(theta), force * std::sin(theta), 0};
}

Vec3 AutoPlayer::CurrentDraw(const StickMan& p) const {
    StickMan* target = target_.get();
    if (!target || !target->torsoBody()) return {};
    // The arrow's tip is what strikes; once the bow is drawn it sits where the shot leaves from.
    Vec2 from = p.armToBowParent ? p.armToBowParent->position().xy() : p.bodyRoot()->position().xy();
    if (p.bow && p.bow->currentArrow) from = p.bow->currentArrow->TipPosition().xy();
    Vec2 aim = target->torsoBody()->position() + aimOffset + aimError_;
    return DrawFor(p, from, aim);
}

void AutoPlayer::Press(const StickMan& p, StickMan& target) {
    target_ = &target;
    aimError_ = error > 0 ? Vec2{Random::Range(-error, error), Random::Range(-error, error)} : Vec2{};
    Vec3 diff = CurrentDraw(p);
    float dir = p.dirFire == DirectionFire::Right ? 1.0f : -1.0f;
    Vec3 base{p.bodyRoot()->position().x + dir * 6, 1, 0};
    start_ = base;
    // Neither end of the drag may rest on a button, or the frame would be ignored.
    for (float dy : {0.0f, 2.0f, -2.0f, 4.0f, -4.0f}) {
        Vec3 c = base + Vec3{0, dy, 0};
        if (!OverInterface(c) && !OverInterface(c + diff)) {
            start_ = c;
            break;
        }
    }
    lastScreen_ = ToScreen(start_);
    Input::PressDown(touchId, lastScreen_);
    down_ = true;
    frame_ = 0;
    phase_ = Phase::Dragging;
}

void AutoPlayer::Drag(const StickMan& p) {
    ++frame_;
    // The aim is worked out again every frame from where the arrow now lies on the bow.
    Vec3 diff = CurrentDraw(p);
    float k = std::min(1.0f, static_cast<float>(frame_) / static_cast<float>(std::max(dragFrames, 1)));
    lastScreen_ = ToScreen(start_ + diff * k);
    if (frame_ >= dragFrames + settleFrames) {
        LetGo();
        ++shots;
    } else {
        Input::MoveTo(touchId, lastScreen_);
    }
}

void AutoPlayer::LetGo() {
    if (down_) Input::Release(touchId, lastScreen_);
    down_ = false;
    phase_ = Phase::Waiting;
    wait_ = thinkTime;
    target_ = nullptr;
}

bool AutoPlayer::TapHealIfAsked() {
    Manager* m = Manager::instance;
    MatchUi* ui = MatchUi::instance;
    // The item tutorial waits for the heal button once its second card is up.
    if (tapWait_ > 0 || !m || !ui || !Shown(m->tutorialItem) || !Shown(m->tutorialItem2)) return false;
    Button* heal = ui->healImgModeCampainPanel;
    auto* rect = heal ? heal->gameObject()->GetComponent<RectTransform>() : nullptr;
    if (!rect || !heal->gameObject()->activeInHierarchy()) return false;
    // Laid out now: on a frame that is never drawn the layout may not have run yet.
    if (Canvas* c = rect->canvas()) c->Refresh();
    rect->ForceUpdate();
    Rect r = rect->ScreenRect();
    lastScreen_ = {r.x + r.w / 2, r.y + r.h / 2};
    Input::PressDown(touchId, lastScreen_);
    down_ = true;
    phase_ = Phase::Tapping;
    ++healTaps;
    // The click lands a frame after the lift; one tap is enough.
    tapWait_ = 0.5f;
    return true;
}

void AutoPlayer::Update() {
    GameController* gc = GameController::instance;
    bool campaign = gc && gc->stateGame == StateGame::RunningGame && gc->modePlay == Mode::Endless;
    if (!playing || !campaign) {
        if (down_) LetGo();
        return;
    }
    // The tutorial's hand draws the first-play shots.
    if (gc->isPlayTutorial == 0) return;
    tapWait_ -= Time::deltaTime;
    StickMan* p = Player();
    switch (phase_) {
    case Phase::Tapping:
        LetGo();
        return;
    case Phase::Dragging:
        if (!p || p->isDie || !target_)
            LetGo();
        else
            Drag(*p);
        return;
    case Phase::Waiting:
        break;
    }
    if (TapHealIfAsked()) return;
    if (!p || !ReadyToShoot(*p)) {
        wait_ = thinkTime;
        return;
    }
    wait_ -= Time::deltaTime;
    if (wait_ > 0) return;
    if (StickMan* target = ChooseTarget(*p)) Press(*p, *target);
}

} // namespace game
