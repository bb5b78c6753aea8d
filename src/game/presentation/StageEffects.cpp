#include "game/presentation/StageEffects.h"

#include <cmath>

#include "engine/core/Pool.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/draw/Camera.h"
#include "engine/motion/Tween.h"
#include "engine/physics/Collider2D.h"
#include "game/state/GameController.h"
#include "game/presentation/SoundAndAudioManager.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

// --- TweenUI -------------------------------------------------------------------------------------

void TweenUI::OnEnable() {
    // A pooled text comes back from its last use mid-animation: restart it from nothing.
    if (isScale)
        transform()->SetLocalScale({0, 0, 0});
    else if (isPingPongMove)
        transform()->SetLocalPosition({0, 0, 0});
}

void TweenUI::Start() {
    if (isPingPongMove)
        engine::TweenLocalMoveX(transform(), isLeft ? -10.0f : 5.0f, 2.0f)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Yoyo);
}

void TweenUI::OnStart(float timeWait) {
    if (!isScale) return;
    // From nothing, as on becoming visible: a template that sets isScale after adding this
    // component has missed that first reset.
    engine::KillTweens(transform());
    transform()->SetLocalScale({0, 0, 0});
    engine::TweenScale(transform(), 1.0f, timeTweenY).SetEase(engine::Ease::Linear);
    // Half a world unit up, measured in the parent's frame so that a holder that moves the
    // text (a damage number's flight) adds to the rise instead of fighting it.
    float up = 0.5f;
    if (engine::Transform* parent = transform()->parent()) {
        float s = parent->lossyScale().y;
        if (s > 0) up /= s;
    }
    engine::TweenLocalMoveY(transform(), transform()->localPosition().y + up, timeTweenY)
        .SetEase(engine::Ease::Linear);
    StartSequence(ReturnToPoolAfter(timeWait));
}

engine::Sequence TweenUI::ReturnToPoolAfter(float seconds) {
    co_await engine::Wait(seconds);
    engine::KillTweens(gameObject());
    if (gameObject()->GetComponent<engine::Pooled>()) {
        if (engine::Pool* pool = engine::Pool::main()) {
            pool->Recycle(gameObject());
            co_return;
        }
    }
    gameObject()->SetActive(false);
}

void TweenUI::Pulse(float to) {
    engine::KillTweens(gameObject());
    transform()->SetLocalScale({1, 1, 1});
    engine::TweenScale(transform(), to, 0.5f)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void TweenUI::OnStartScaleUpdate() { Pulse(1.5f); }
void TweenUI::OnStartScaleUpdateWatchAds() { Pulse(1.1f); }

void TweenUI::OnEndScaleUpdate() {
    engine::KillTweens(gameObject());
    transform()->SetLocalScale({1, 1, 1});
}
void TweenUI::OnEndScaleUpdateWatchAds() { OnEndScaleUpdate(); }

void TweenUI::OnStartTweenColor() {
    if (!colorTarget || !getColor || !setColor) return;
    engine::KillTweens(colorTarget);
    engine::TweenColor(colorTarget, getColor, setColor, engine::Color{1, 1, 1, 0.3f}, 0.1f)
        .SetEase(engine::Ease::Linear)
        .SetLoops(12, engine::LoopType::Yoyo)
        .OnComplete([this] { OnCompleteTweenColor(); });
}

void TweenUI::OnCompleteTweenColor() {
    if (setColor) setColor(engine::Color{1, 1, 1, 1});
}

// --- UIUpdate, CrownController -------------------------------------------------------------------

void UIUpdate::Update() {
    transform()->SetLocalRotation(transform()->localRotation() + speed * engine::Time::deltaTime);
}

void CrownController::LateUpdate() {
    if (!target) return;
    Vec3 p = target->position();
    float a = target->rotation() * engine::kDeg2Rad;
    transform()->SetPosition({p.x - 0.48f * std::sin(a), p.y + 0.48f * std::cos(a) + 1.5f, p.z});
    transform()->SetRotation(0);
}

// --- clouds --------------------------------------------------------------------------------------

void CloudSprite::Render(engine::Renderer& r) {
    if (!style) return;
    // Clouds drift a fraction of a pixel a frame: on whole pixels most frames leave them (and
    // what is drawn over them) as they were.
    r.SetTransformAtWholePixels(transform()->LocalToWorld());
    uint32_t s = static_cast<uint32_t>(seed) * 2654435761u + 7u;
    auto rnd = [&s] {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f;
    };
    float w = width * style->scale;
    engine::Color c = style->color;
    engine::Color shade = engine::Lerp(c, engine::Color{0.55f, 0.62f, 0.75f, c.a}, 0.25f);
    // A flat base of puffs with a couple of taller ones on top; the shaded copy sits lower.
    int puffs = 5;
    for (int pass = 0; pass < 2; ++pass) {
        uint32_t keep = s;
        for (int i = 0; i < puffs; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(puffs - 1);
            float x = (t - 0.5f) * w * 0.8f;
            float rad = w * (0.16f + 0.1f * std::sin(t * engine::kPi)) * (0.85f + 0.3f * rnd());
            float y = rad * 0.35f + (i == 1 || i == 3 ? w * 0.08f * rnd() : 0.0f);
            r.Circle({x, pass == 0 ? y - w * 0.04f : y}, rad, pass == 0 ? shade : c);
        }
        if (pass == 0) s = keep;
    }
    r.ResetTransform();
}

void CloudController::Update() {
    GameController* gc = GameController::instance;
    float width = gc ? gc->width : 16.0f;
    engine::Camera* cam = engine::Camera::main();
    float camX = cam ? cam->transform()->position().x : 0.0f;
    for (Cloud& c : clouds) {
        if (!c.cloud) continue;
        Vec3 p = c.cloud->position();
        p.x -= c.speed * engine::Time::smoothDeltaTime;
        if (p.x < camX - (width + 5)) p.x = -p.x; // it reappears on the right
        c.cloud->SetPosition(p);
    }
}

// --- CreateEdge ----------------------------------------------------------------------------------

void CreateEdge::Awake() {
    ticksWhilePaused = true; // a resize while paused must not leave a gap at the new edge
    engine::Camera* cam = engine::Camera::main();
    // The stage's centre, not wherever a headshot's kick has the camera this frame.
    centre_ = cam ? cam->transform()->position().xy() : Vec2{};
    for (const char* name : {"bottomCollider", "leftCollider", "rightCollider"}) {
        engine::GameObject* o = world()->CreateObject(name, transform());
        o->layer = kEdgeLayer;
        o->AddComponent<engine::BoxCollider2D>();
    }
    Fit();
}

void CreateEdge::LateUpdate() { Fit(); }

void CreateEdge::Fit() {
    engine::Camera* cam = engine::Camera::main();
    float h = cam ? cam->orthographicSize : 9.0f;
    float w = h * (cam ? cam->aspect() : 16.0f / 9.0f);
    if (h == fittedH_ && w == fittedW_) return;
    fittedH_ = h;
    fittedW_ = w;
    const Vec2 c = centre_;
    struct Wall {
        const char* name;
        Vec2 pos, size;
    } walls[] = {
        {"bottomCollider", {c.x, c.y - h - colDepth / 2}, {2 * w, colDepth}},
        {"leftCollider", {c.x - w - colDepth / 2, c.y}, {colDepth, 2 * h}},
        {"rightCollider", {c.x + w + colDepth / 2, c.y}, {colDepth, 2 * h}},
    };
    for (const Wall& wall : walls) {
        engine::Transform* t = transform()->Find(wall.name);
        if (!t) continue;
        t->SetPosition({wall.pos.x, wall.pos.y, zPosition});
        t->gameObject()->GetComponent<engine::BoxCollider2D>()->SetSize(wall.size);
    }
}

// --- fireworks -----------------------------------------------------------------------------------

void FireWorkController::OnEnable() {
    clock_ = 0;
    if (isPlayOnFirst) PlayOnce();
}

void FireWorkController::Update() {
    clock_ += engine::Time::deltaTime;
    if (clock_ >= maxTimeSpawn) {
        clock_ = 0;
        PlayOnce();
    }
}

void FireWorkController::PlayOnce() {
    if (effect) effect->Play();
    if (sound && clip && SoundAndAudioManager::instance)
        SoundAndAudioManager::instance->SetAudioOther(clip, sound);
}

} // namespace game
