/*
 * Turns touches, keys, a controller or the tutorial hand into the bow's draw and release, and
 * carries out a player's death. Update picks one of three input paths by mode, and all of them
 * start a draw through BeginDraw, stretch it with ContinueBowDraw and end it with FireArrow. In
 * two-player and campaign play the keys are asked first, and touches are read only when the keys
 * do not hold the bow. isClick marks a draw in progress from any source, while keyDrawing marks
 * one held by keys or a controller. A lethal hit or bomb goes through OnDeath, which settles the
 * score and starts the delayed DestroyGameObject sequence.
 */
#include "game/combat/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/draw/Camera.h"
#include "engine/draw/LineRenderer.h"
#include "engine/ui/EventSystem.h"
#include "game/combat/BowScript.h"
#include "game/combat/StickManAnimation.h"
#include "game/combat/MatchHost.h"
#include "game/state/GameController.h"
#include "game/state/Limits.h"

namespace game {

using namespace engine;

namespace {

void Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

// A marker that is itself active still counts as not shown while a parent is hidden.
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
    if (MatchHost* m = MatchHost::instance) {
        tay0 = m->TutorialMarker(0);
        tay1 = m->TutorialMarker(1);
    }
}

// StickManUpdate runs only inside the two-player and campaign paths, so it is skipped during the
// tutorial hand, a freeze or an open item tutorial. The later paths use bow without a null check
// and rely on the test here.
void PlayerController::Update() {
    GameController* gc = GameController::instance;
    MatchHost* m = MatchHost::instance;
    if (!gc || gc->stateGame != StateGame::RunningGame || isFreeze || !bow) return;
    if (m && Shown(m->tutorialItem)) return;
    if (gc->modePlay == Mode::PvP)
        UpdateTwoPlayers();
    else if (gc->isPlayTutorial == 0)
        UpdateTutorialHand();
    else
        UpdateCampaign();
}

// Runs after the base class's late step and reads the bow's position then, so the gauge sits where
// the bow ended up this frame.
void PlayerController::LateUpdate() {
    StickMan::LateUpdate();
    const bool drawing = keyDrawing && bow && bow->drawingBow && !isDie;
    if (!drawing) {
        if (aimGauge_) aimGauge_->Hide();
        return;
    }
    if (!aimGauge_) aimGauge_ = KeyAimGauge::Create(*world());
    aimGauge_->Show(bow->transform()->position(), dirFire == DirectionFire::Right, keyAim, bow->maxAngle,
                    bow->maxForce > 0 ? keyPull / bow->maxForce : 0);
}

// The gauge is created in the world on its own, so it has to be destroyed explicitly along with
// the fighter.
void PlayerController::OnDestroy() {
    if (aimGauge_) engine::Destroy(aimGauge_->gameObject());
    StickMan::OnDestroy();
}

// isInitial is used up here: only an armed bow records startPos and begins drawing. On a bow that
// is not armed, isClick is still set but startPos stays as it was, which is why callers that want
// a fresh draw set isInitial first.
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

PlayerController::DrawControls PlayerController::ControlsFor(int playerId, bool onLeft) {
    const int pad = playerId == 2 ? 1 : 0;
    if (!onLeft) return {Key::RightShift, Key::Up, Key::Down, pad};
    return {Key::LeftShift, Key::W, Key::S, pad};
}

Vec3 PlayerController::KeyDrawVector(float pull, float aim) const {
    // A drag points away from the target, and below the line for a shot upwards.
    float back = dirFire == DirectionFire::Right ? -1.0f : 1.0f;
    // Facing right with pull 2 and aim 15 degrees this gives about (-1.93, -0.52): back and down,
    // for a shot forwards and up.
    return {back * pull * std::cos(aim), -pull * std::sin(aim), 0};
}

// Returns true on the frame of release as well, so a touch cannot start a draw in the same frame
// the arrow leaves. The aim is updated before the checks on death and firing, so it can be
// adjusted with no draw in progress.
bool PlayerController::UpdateKeys() {
    // The campaign's lone archer takes the left hand's keys on either side.
    GameController* gc = GameController::instance;
    const bool twoPlayers = gc && gc->modePlay == Mode::PvP;
    const DrawControls c = ControlsFor(ID, !twoPlayers || transform()->position().x < 0);
    const float dt = Time::deltaTime;
    const bool pad = Input::IsGamepadConnected(c.gamepad);
    // The trigger lets go a little below where it took hold, so a shaky finger does not shoot.
    const float trigger = Input::GetGamepadAxis(c.gamepad, GamepadAxis::RightTrigger);
    const bool held = Input::GetKey(c.draw) || trigger > (keyDrawing ? 0.25f : 0.5f);

    const float rate = kAimSpeed * kDeg2Rad * dt;
    if (Input::GetKey(c.aimUp)) keyAim += rate;
    if (Input::GetKey(c.aimDown)) keyAim -= rate;
    if (pad) {
        // The stick points where the arrow should go; at rest it leaves the aim where it was.
        float sx = Input::GetGamepadAxis(c.gamepad, GamepadAxis::LeftX);
        float sy = Input::GetGamepadAxis(c.gamepad, GamepadAxis::LeftY);
        // The squared length is compared with the squared dead zone of 0.35. Taking the absolute
        // value of sx makes left and right equal, so (-0.6, -0.6) gives 45 degrees upwards, before
        // the limit below.
        if (sx * sx + sy * sy > 0.35f * 0.35f) keyAim = std::atan2(-sy, std::fabs(sx));
    }
    const float lim = bow->maxAngle * kDeg2Rad;
    keyAim = std::clamp(keyAim, -lim, lim);

    if (isDie || !canFire) {
        keyDrawing = false;
        return false;
    }
    if (!keyDrawing) {
        // A finger already drawing keeps the bow; a bow not yet re-armed waits.
        if (!held || isClick || !bow->isInitial) return false;
        keyDrawing = true;
        keyPull = 0;
        // startPos becomes the bow's position, but the key path passes its own vector rather than
        // a difference from startPos.
        BeginDraw(bow->transform()->position());
    }
    if (held) {
        // Grows by time, not by frame: at 0.02 s a frame each step adds a fiftieth of maxForce,
        // and the pull stops at maxForce after one second.
        keyPull = std::min(keyPull + bow->maxForce * dt / kFullDrawSeconds, bow->maxForce);
        if (bow->drawingBow) bow->ContinueBowDraw(KeyDrawVector(keyPull, keyAim), false);
        return true;
    }
    // The flags are cleared before firing, and the shot uses the pull reached on the last held
    // frame.
    keyDrawing = false;
    isClick = false;
    if (bow->drawingBow) bow->FireArrow(KeyDrawVector(keyPull, keyAim), false);
    return true;
}

void PlayerController::UpdateTwoPlayers() {
    StickManUpdate();
    if (UpdateKeys()) return;
    if (isDie || !canFire) return;
    const std::vector<Touch>& touches = Input::touches();
    int n = static_cast<int>(touches.size());
    if (n == 0) return;
    // Only the newest touch can be taken; one on this fighter's half takes over any draw. A finger
    // on a button is the interface's: it neither starts a draw nor stops the other player's.
    const Touch& last = touches.back();
    if (last.phase == TouchPhase::Began && !EventSystem::IsPointerOverGameObject(last.fingerId)) {
        Vec3 p = TouchToWorld(last.position);
        // Both sides are compared with x = 0: a touch at -3 belongs to a fighter at -6 and not to
        // one at 6. The body root is used because it is what a patrol moves.
        bool mine = (p.x < 0) == (bodyRoot()->position().x < 0);
        if (mine) {
            // Re-arming lets BeginDraw move startPos to the new finger even if another draw was
            // under way.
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
    // Only the offset from where the finger went down counts, so a drag works the same anywhere on
    // the fighter's half.
    if (bow->drawingBow) bow->ContinueBowDraw(q - bow->startPos, false);
    if (IsEnded(t)) {
        if (bow->drawingBow) bow->FireArrow(q - bow->startPos, false);
        isClick = false;
    }
}

void PlayerController::UpdateCampaign() {
    StickManUpdate();
    if (UpdateKeys()) return;
    if (isDie || !canFire) return;
    const std::vector<Touch>& touches = Input::touches();
    if (touches.empty()) return;
    const Touch& t = touches.back();
    // Asked of the touch read, not the primary pointer: a second finger on a button is not a draw.
    if (EventSystem::IsPointerOverGameObject(t.fingerId)) return;
    Vec3 p = TouchToWorld(t.position);
    MatchHost::DragMarkers marks = MatchHost::instance ? MatchHost::instance->Markers(true) : MatchHost::DragMarkers{};
    if (t.phase == TouchPhase::Began) {
        // A new finger restarts the draw.
        isClick = false;
        bow->isInitial = true;
    }
    // The frame that starts a draw takes the other branch, so the end marker and the line appear
    // from the next frame on.
    if (isClick) {
        if (marks.end) marks.end->transform()->SetPosition(p);
        Show(marks.end, true);
        if (marks.line) marks.line->SetPosition(1, p);
        ShowLine(marks.line, true);
        if (bow->drawingBow) bow->ContinueBowDraw(p - bow->startPos, false);
    } else {
        if (marks.start) marks.start->transform()->SetPosition(p);
        Show(marks.start, true);
        if (marks.line) {
            // Both ends start at the finger, so the line has no length until the drag moves.
            marks.line->SetPosition(0, p);
            marks.line->SetPosition(1, p);
        }
        BeginDraw(p);
    }
    if (IsEnded(t)) {
        ShowLine(marks.line, false);
        Show(marks.end, false);
        Show(marks.start, false);
        isClick = false;
        if (bow->drawingBow) bow->FireArrow(p - bow->startPos, false);
    }
}

// Showing tay1 begins the draw, its movement stretches it, and showing tay0 releases it. The
// release is still measured from tay1's position, so that is where the drag must end.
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
    // The base class handles the hit first, because CaculateBonus then reads curHp to decide
    // whether it was fatal.
    StickMan::GetHit(dmg, bodyPartName, effectBody, effectHead, angle);
    CaculateBonus(bodyPartName);
    // The item tutorial's forced hit has landed: now the heal button is taught.
    MatchHost* m = MatchHost::instance;
    if (m && m->autoExactly == 2) {
        Show(m->tutorialItem1, false);
        Show(m->tutorialItem2, true);
    }
}

// The points matter only in two-player mode; elsewhere the death just cleans up and starts the
// removal sequence.
void PlayerController::OnDeath(int points) {
    StopHealthBarAnimation();
    ReturnHealthBar();
    ReleaseOutfit();
    GameController* gc = GameController::instance;
    if (gc && gc->modePlay == Mode::PvP) {
        // The other player scores.
        bool scorer1 = !OnPlayer1Side();
        // A reference, so the value returned by AddScore lands in the right counter: a head hit
        // that kills player 1 passes 2 points for score2.
        int& score = scorer1 ? gc->score1 : gc->score2;
        score = AddScore(score, points, scorer1 ? "score1" : "score2");
        if (MatchHost::instance) MatchHost::instance->ShowPlayerScore(scorer1);
    }
    StartSequence(DestroyGameObject());
}

void PlayerController::CaculateBonus(const std::string& bodyPartName) {
    if (curHp > 0) return;
    OnDeath(bodyPartName == "Head" ? 2 : 1);
}

// A shield stops the bomb before any damage is dealt. A bomb names no body part, so a death by it
// is worth one point.
void PlayerController::GetBomb(float dmg) {
    if (isShield) return;
    StickMan::GetBomb(dmg);
    if (curHp <= 0) OnDeath(1);
}

void PlayerController::ReleaseOutfit() { ReleaseHelmet(); }

Sequence PlayerController::DestroyGameObject() {
    GameController* gc = GameController::instance;
    bool pvp = gc && gc->modePlay == Mode::PvP;
    // Outside two-player mode this is true, matching the markers UpdateCampaign draws with. They
    // are hidden before the wait, so a drag cut short by death does not stay on screen.
    bool side1 = !pvp || OnPlayer1Side();
    if (bow) bow->ClearHintFire();
    Show(effectShield, false);
    if (MatchHost* host = MatchHost::instance) {
        MatchHost::DragMarkers marks = host->Markers(side1);
        Show(marks.start, false);
        Show(marks.end, false);
        ShowLine(marks.line, false);
    }
    co_await Wait(3);
    // Fetched again because the match may have changed or gone during the wait.
    MatchHost* m = MatchHost::instance;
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
