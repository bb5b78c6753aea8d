/*
 * Carries won gold to the counter in two halves: the balance rises when a coin is started, and the
 * counter catches up when the coin lands. In between, GoldChange holds the amount as in flight and
 * carrying_ marks that this coin still owes a landing. A coin tumbles under physics, then Update
 * steers it to the counter, and Arrive settles the gold and puts the coin away; OnDisable settles
 * it if the coin is put away sooner. EndAnimation does the same settling for an award panel, or
 * credits the amount its text shows.
 */
#include "game/presentation/CoinEffect.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/draw/Camera.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/motion/Tween.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/presentation/GoldChange.h"

namespace game {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

namespace {

engine::GameObject* BuildCoin(engine::World& w, engine::Transform* parent) {
    engine::GameObject* o = w.CreateObject("CoinEffect", parent);
    // The body goes on before the CoinEffect, whose Awake looks it up.
    auto* rb = o->AddComponent<engine::Rigidbody2D>();
    // Light and draggy: the fighter's push throws it up and out a few units, and it hangs there
    // before it is called to the counter.
    rb->SetMass(0.2f);
    rb->SetDrag(1.2f);
    rb->SetGravityScale(0.6f);
    rb->SetFreezeRotation(true);
    o->AddComponent<CoinSprite>()->sortingOrder = 60;
    o->AddComponent<CoinEffect>();
    return o;
}

constexpr const char* kGoldEffect = "fxGoldMainPanel";

} // namespace

const engine::Prefab CoinEffect::kPrefab{"CoinEffect", &BuildCoin};

void CoinSprite::Render(engine::Renderer& r) {
    r.SetTransform(transform()->LocalToWorld());
    r.Circle({0, 0}, radius, Color::Rgb(0xb8860b));
    r.Circle({0, 0}, radius * 0.8f, Color::Rgb(0xf7c531));
    r.Ring({0, 0}, radius * 0.55f, radius * 0.1f, Color::Rgb(0xdba520));
    r.Circle({-radius * 0.3f, radius * 0.3f}, radius * 0.18f, Color(1, 1, 1, 0.7f));
}

// --- CoinEffect ----------------------------------------------------------------------------------

void CoinEffect::Awake() {
    rb = GetComponent<engine::Rigidbody2D>();
    // Fills only an empty target. If it stays null, Update lands the coin where it is.
    if (!target && GoldChange::instance && GoldChange::instance->counter)
        target = GoldChange::instance->counter->rectTransform();
}

void CoinEffect::OnEnable() {
    // Back from the pool: whole again and at rest, before the spawner's push.
    isRun = false;
    // A coin put away in mid-flight may still be partly shrunk by the tween from Fly.
    transform()->SetLocalScale({1, 1, 1});
    if (rb) rb->SetVelocity({0, 0});
}

void CoinEffect::OnStartInGame(int gold) {
    GoldChange* change = GoldChange::instance;
    // Started again before landing: the earlier amount is settled first, or it would stay in
    // flight and keep the counter short.
    if (carrying_ && change) change->LandGoldInFlight(coinAdded, false);
    coinAdded = gold;
    carrying_ = false;
    if (change) {
        // With a balance of 100 and a coin of 5, the balance becomes 105 with 5 in flight, so the
        // counter's figure remains 100 until the landing.
        change->EarnGoldInFlight(gold);
        carrying_ = true;
    } else {
        engine::LogWarning("a coin was spilled with no gold change to credit it");
    }
    isRun = false;
    // Fly switched the body off on the previous run.
    if (rb) rb->SetSimulated(true);
    speed = engine::Random::Range(minSpeed, maxSpeed);
    // A Fly left from an earlier start would set isRun too soon.
    StopAllSequences();
    StartSequence(Fly());
}

engine::Sequence CoinEffect::Fly() {
    co_await engine::Wait(2.0f);
    // From here Update sets the position itself, so physics must no longer move the coin.
    if (rb) rb->SetSimulated(false);
    co_await engine::Wait(0.25f);
    isRun = true;
    // Shrinks to a fifth of full size over 1.5 seconds; landing earlier cuts this short.
    engine::TweenScale(transform(), 0.2f, 1.5f).SetEase(engine::Ease::Linear);
}

// Converts through the main camera on each call, so the flight follows a moving view. On false,
// out is left unwritten.
bool CoinEffect::TargetPosition(Vec2& out) const {
    engine::Camera* cam = engine::Camera::main();
    if (!target || !cam) return false;
    Vec2 s = target->screenPosition();
    out = cam->ScreenToWorldPoint({s.x, s.y, 0}).xy();
    return true;
}

void CoinEffect::Update() {
    if (!isRun) return;
    Vec2 to;
    if (!TargetPosition(to)) {
        Arrive(); // nowhere to fly to: count it where it is rather than lose it
        return;
    }
    Vec3 p = transform()->position();
    Vec2 d = to - p.xy();
    float dist = std::sqrt(d.x * d.x + d.y * d.y);
    if (dist <= 0.1f) {
        Arrive();
        return;
    }
    // The share of the remaining way covered this frame: at speed 16 and 0.05 s, 0.8 of 4 units
    // gives 0.2. The cap at 1 prevents overshooting, and the distance check above keeps the
    // divisor from being zero.
    float t = std::min(1.0f, speed * engine::Time::deltaTime / dist);
    transform()->SetPosition({p.x + d.x * t, p.y + d.y * t, p.z});
}

void CoinEffect::OnDisable() {
    if (!carrying_) return;
    carrying_ = false;
    if (GoldChange::instance) GoldChange::instance->LandGoldInFlight(coinAdded, false);
}

// The gold is landed and carrying_ cleared before the coin is put away, otherwise OnDisable would
// land it a second time. The count-up runs on GoldChange, so it outlives the coin.
void CoinEffect::Arrive() {
    isRun = false;
    if (carrying_ && GoldChange::instance) GoldChange::instance->LandGoldInFlight(coinAdded, true);
    carrying_ = false;
    transform()->SetLocalScale({1, 1, 1});
    PlayGoldEffect(*world());
    engine::KillTweens(transform());
    StopAllSequences();
    // Only a coin that came from the pool goes back to it; others are just hidden.
    if (GetComponent<engine::Pooled>() && engine::Pool::main())
        engine::Pool::main()->Recycle(gameObject());
    else
        gameObject()->SetActive(false);
}

engine::ParticleSystem* CoinEffect::AddGoldSparks(engine::GameObject* fx, int capacity, float scale,
                                                  int sortingOrder) {
    auto* ps = fx->AddComponent<engine::ParticleSystem>(capacity);
    // Nothing is emitted on its own: no start on awake, no loop, no rate. Callers fire bursts with
    // Emit.
    ps->playOnAwake = false;
    ps->looping = false;
    ps->rateOverTime = 0;
    ps->shape = engine::EmitShape::Circle;
    ps->startLifetime = {0.35f * scale, 0.6f * scale};
    ps->startSpeed = {2.5f * scale, 5.0f * scale};
    ps->startSize = {0.12f * scale, 0.26f * scale};
    ps->startColor = Color::Rgb(0xffd34d);
    ps->startColor2 = Color::Rgb(0xfff3b0);
    ps->sizeOverLifetime = true;
    ps->colorOverLifetime = true;
    ps->look = engine::ParticleLook::Spark;
    ps->simulationSpace = engine::SimulationSpace::World;
    ps->SetSortingLayer("UI");
    ps->sortingOrder = sortingOrder;
    return ps;
}

// All callers share one effect object, found by name and built on first use. Without a camera or
// counter the burst plays where the object last stood.
void CoinEffect::PlayGoldEffect(engine::World& world) {
    engine::GameObject* fx = world.Find(kGoldEffect);
    if (!fx) {
        fx = world.CreateObject(kGoldEffect);
        AddGoldSparks(fx, 64, 1.0f, 500);
    }
    // Over the counter wherever the layout put it.
    engine::Camera* cam = engine::Camera::main();
    GoldChange* change = GoldChange::instance;
    if (cam && change && change->counter) {
        Vec2 s = change->counter->rectTransform()->screenPosition();
        fx->transform()->SetPosition(cam->ScreenToWorldPoint({s.x, s.y, 0}));
    }
    if (auto* ps = fx->GetComponent<engine::ParticleSystem>()) ps->Emit(14);
}

// --- EndAnimation --------------------------------------------------------------------------------

int EndAnimation::AmountOf(std::string_view text) {
    if (text.empty()) return 0;
    text.remove_prefix(1); // the "+"
    int amount = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), amount);
    // The whole rest must be a number: "+250" gives 250, while "+25x", a lone "+" or a value too
    // large for int gives 0.
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    return amount;
}

void EndAnimation::OnEndAnimation() {
    CoinEffect::PlayGoldEffect(*world());
    // Saved gold is already in the balance, so it is only landed; crediting the text as well would
    // pay it twice. Clearing savedGold keeps the next award from landing it again.
    if (savedGold != 0) {
        if (GoldChange::instance) GoldChange::instance->LandGoldInFlight(savedGold, true);
        savedGold = 0;
    } else if (goldAddCoin) {
        int amount = AmountOf(goldAddCoin->text);
        if (amount == 0 && goldAddCoin->text.size() > 1)
            engine::LogWarning("reward animation text holds no amount: " + goldAddCoin->text);
        if (amount != 0 && GoldChange::instance) GoldChange::instance->RunEffectGold(amount, true);
    }
    gameObject()->SetActive(false);
}

} // namespace game
