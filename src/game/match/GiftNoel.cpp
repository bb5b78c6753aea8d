/*
 * Drops gift boxes into a running campaign match and carries each one from its fall to its coins.
 * NoelDrops::Update is the clock: it starts a wait, rolls a chance when the wait is over, and
 * either waits again or has Drop spawn a box from the match's pool. The box then runs itself and
 * reports through NoelDrops::instance when it lands or bursts, which clears the flags so that the
 * next wait begins. Boxes are reused, so OnStart must follow each spawn.
 */
#include "game/match/GiftNoel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/automation/Automation.h"
#include "engine/core/Log.h"
#include "engine/core/Pool.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/combat/MatchHost.h"
#include "game/presentation/CoinEffect.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Random;
using engine::Vec2;
using engine::Vec3;
using GPV = GamePlayVariable;

namespace {

// The body is kinematic because GiftNoel::Update sets the height itself, and the collider is a
// trigger, so a hit is noticed without a push. Its 1.4 sides match the default size of
// GiftNoelSprite.
GameObject* BuildGift(engine::World& w, engine::Transform* parent) {
    GameObject* o = w.CreateObject("GiftNoel", parent);
    o->tag = "Gift";
    o->AddComponent<GiftNoelSprite>()->sortingOrder = 40;
    auto* rb = o->AddComponent<engine::Rigidbody2D>();
    rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    auto* col = o->AddComponent<engine::BoxCollider2D>();
    col->SetSize({1.4f, 1.4f});
    col->SetTrigger(true);
    o->AddComponent<GiftNoel>();
    return o;
}

// The key made once: its name is too long for a string kept off the heap, and it is read every
// frame of a match.
const std::string& InGameKey() {
    static const std::string key = GPV::countGiftNoelIngame;
    return key;
}

engine::Pool* StagePool() { return MatchHost::instance ? &MatchHost::instance->pool() : nullptr; }

} // namespace

const engine::Prefab GiftNoel::kPrefab{"GiftNoel", &BuildGift};

void GiftNoelSprite::Render(engine::Renderer& r) {
    r.SetTransform(transform()->LocalToWorld());
    // Painted back to front. With size 1.4, h is 0.7: the parcel spans -0.7 to 0.42 in height and
    // the lid starts at 0.315, so the two overlap and no gap shows.
    const float h = size / 2;
    const Color red = Color::Rgb(0xd63a2f), dark = Color::Rgb(0xa52a22), gold = Color::Rgb(0xffd23f);
    r.RoundedRect({-h, -h, size, size * 0.8f}, 0.12f, dark);
    r.RoundedRect({-h + 0.06f, -h + 0.06f, size - 0.12f, size * 0.8f - 0.12f}, 0.1f, red);
    r.RoundedRect({-h - 0.08f, h * 0.45f, size + 0.16f, size * 0.26f}, 0.08f, Color::Rgb(0xe8493d));
    r.FillRect({-0.12f, -h, 0.24f, size * 1.06f}, gold);
    r.FillRect({-h - 0.08f, h * 0.62f, size + 0.16f, 0.16f}, gold);
    r.Ring({-0.22f, h + 0.22f}, 0.2f, 0.09f, gold);
    r.Ring({0.22f, h + 0.22f}, 0.2f, 0.09f, gold);
    r.Circle({0, h + 0.12f}, 0.1f, Color::Rgb(0xf0a030));
}

// --- the box -------------------------------------------------------------------------------------

void GiftNoel::OnStart(float startY, float groundY) {
    // A reused box still holds the values of its last fall, so each is set again.
    fromY = startY;
    toY = groundY;
    fallen = 0;
    isFalling = true;
    if (co) StopSequence(co);
    co = 0;
}

void GiftNoel::Update() {
    if (!isFalling) return;
    // Capped so that the last step ends exactly on toY, even after a long frame. Falling from 10.5
    // to -4.3, a box is at 10.5 - 14.8 * 0.5 = 3.1 after 5 s.
    fallen = std::min(kFallSeconds, fallen + engine::Time::deltaTime);
    Vec3 p = transform()->position();
    transform()->SetPosition({p.x, fromY + (toY - fromY) * (fallen / kFallSeconds), p.z});
    if (fallen < kFallSeconds) return;
    isFalling = false;
    co = StartSequence(Landing());
}

// The landing is reported first, so the next wait already runs while the box lies here.
engine::Sequence GiftNoel::Landing() {
    if (NoelDrops::instance) NoelDrops::instance->OnGiftOnGround();
    co_await engine::Wait(kLieSeconds);
    co = 0;
    BackToPool();
}

void GiftNoel::OnGiftExplosion() {
    // A box already put away ignores a second hit, so it cannot pay twice.
    if (!gameObject()->activeInHierarchy()) return;
    // For a box hit on the ground this is the second report, and it restarts the wait from zero.
    if (NoelDrops::instance) NoelDrops::instance->OnGiftOnGround();
    isFalling = false;
    if (co) StopSequence(co);
    co = 0;
    const Vec3 at = transform()->position();
    if (NoelDrops::instance) NoelDrops::instance->Burst(at);
    engine::Transform* parent = MatchHost::instance ? MatchHost::instance->poolTF : nullptr;
    engine::Pool* pool = StagePool();
    const int n = Random::Range(3, kMaxCoins + 1);
    for (int i = 0; i < n && pool; ++i) {
        GameObject* coin = pool->Spawn(CoinEffect::kPrefab, at, parent);
        // Upper bounds are left out: 20 to 39 sideways, turned to the left half of the time, and
        // 90 to 109 upwards.
        int a = Random::Range(20, 40);
        if (Random::Range(0, 2) == 0) a = -a;
        const int c = Random::Range(90, 110);
        if (auto* rb = coin->GetComponent<engine::Rigidbody2D>())
            rb->AddForce({static_cast<float>(a), static_cast<float>(c)});
        if (auto* ic = coin->GetComponent<InGameCoin>()) ic->OnStartInGame(1);
        if (NoelDrops::instance) ++NoelDrops::instance->coinsReleased;
    }
    BackToPool();
}

void GiftNoel::OnDisable() {
    isFalling = false;
    co = 0;
}

void GiftNoel::BackToPool() {
    if (engine::Pool* pool = StagePool(); pool && GetComponent<engine::Pooled>())
        pool->Recycle(gameObject());
    else
        gameObject()->SetActive(false);
}

// --- the drops -----------------------------------------------------------------------------------

void NoelDrops::Awake() {
    // The first one made rules; any other stays idle, as Update and OnDestroy return early for it.
    if (!instance) instance = this;
    if (instance == this) RegisterDump();
}

void NoelDrops::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    engine::Automation::RemoveSection("NoelDrops");
}

float NoelDrops::DropChance(float t) {
    // Grows by 8% for each 30 s: 0.1 at launch, about 0.216 after 300 s, and held at 0.3 from
    // about 428 s on.
    return std::clamp(0.1f * std::pow(1.08f, t / 30.0f), 0.1f, 0.3f);
}

bool NoelDrops::Running() const {
    const GameController* gc = GameController::instance;
    return gc && gc->isPlayTutorial != 0 && gc->modePlay == Mode::Endless &&
           gc->stateGame == StateGame::RunningGame;
}

void NoelDrops::Update() {
    if (instance != this) return;
    if (!Running()) {
        // A match that ends takes its box with it; the next match starts a new wait.
        if (GameObject* box = shown.get(); box && box->activeSelf()) {
            if (engine::Pool* pool = StagePool(); pool && box->GetComponent<engine::Pooled>())
                pool->Recycle(box);
            else
                box->SetActive(false);
        }
        shown = {};
        isCountGiftFall = isFalling = false;
        return;
    }
    // Until Drop sets the key, the wait is 1 s and the chance 1; afterwards they are 5 to 8 s and
    // DropChance.
    const bool firstToday = engine::PlayerPrefs::GetInt(InGameKey(), 0) == 0;
    if (!isCountGiftFall) {
        isCountGiftFall = true;
        curTime = 0;
        waitTime = firstToday ? 1.0f : Random::Range(5.0f, 8.0f);
        return;
    }
    if (isFalling) return;
    curTime += engine::Time::deltaTime;
    if (curTime < waitTime) return;
    const float chance = firstToday ? 1.0f : DropChance(engine::Time::realtimeSinceStartup);
    // A miss starts a whole new wait on the next frame instead of rolling again at once.
    if (Random::Range(0.0f, 1.0f) >= chance) {
        isCountGiftFall = isFalling = false;
        return;
    }
    Drop();
}

void NoelDrops::Drop() {
    engine::Pool* pool = StagePool();
    // The flags stay as they are, so the roll is repeated on the next frame.
    if (!pool) return;
    float x = Random::Range(minX.x, maxX.x);
    // Mirrored for a player on the right: the range -8 to 2 becomes -2 to 8.
    if (GameController::instance && GameController::instance->control == 1) x = -x;
    engine::Transform* parent = MatchHost::instance ? MatchHost::instance->poolTF : nullptr;
    GameObject* box = pool->Spawn(GiftNoel::kPrefab, {x, minX.y, 0}, parent);
    if (auto* g = box->GetComponent<GiftNoel>()) g->OnStart(minX.y, maxX.y);
    shown = box;
    isFalling = true;
    engine::PlayerPrefs::SetInt(InGameKey(), 1);
}

void NoelDrops::OnGiftOnGround() { isCountGiftFall = isFalling = false; }

engine::ParticleSystem* NoelDrops::BurstEffect() {
    if (!burst) {
        GameObject* fx = world()->CreateObject("effectGiftNoel");
        // Paper and ribbon flying apart: red and gold squares.
        auto* ps = CoinEffect::AddGoldSparks(fx, 96, 2.2f, 45);
        ps->look = engine::ParticleLook::Square;
        ps->startSize = {0.14f, 0.3f};
        ps->startColor = Color::Rgb(0xe8493d);
        ps->startColor2 = Color::Rgb(0xffd23f);
        ps->SetSortingLayer("Default");
        burst = fx;
    }
    return burst->GetComponent<engine::ParticleSystem>();
}

void NoelDrops::Burst(Vec3 at) {
    // Must come first, since it fills `burst` for the lines below.
    engine::ParticleSystem* ps = BurstEffect();
    burst->transform()->SetPosition(at);
    burst->SetActive(true);
    if (ps) ps->Emit(70);
}

void NoelDrops::ReserveForPlay(engine::Pool& pool) {
    // One box is enough: it lies for 4 s after landing, while the wait that starts then lasts at
    // least 5 s.
    pool.Reserve(GiftNoel::kPrefab, 1);
    pool.Reserve(CoinEffect::kPrefab, GiftNoel::kMaxCoins);
    if (instance) instance->BurstEffect();
}

void NoelDrops::RegisterDump() {
    engine::Automation::SetSection("NoelDrops", [] {
        nlohmann::json j = nlohmann::json::object();
        // Looked up at each call rather than captured, so a dump never reaches a destroyed object.
        NoelDrops* d = instance;
        if (!d) return j;
        j["isCountGiftFall"] = d->isCountGiftFall;
        j["isFalling"] = d->isFalling;
        j["waitTime"] = d->waitTime;
        j["coinsReleased"] = d->coinsReleased;
        GameObject* box = d->shown.get();
        const bool out = box && box->activeInHierarchy();
        j["boxShown"] = out;
        if (out) {
            Vec3 p = box->transform()->position();
            j["box"] = {{"x", p.x}, {"y", p.y}};
        }
        return j;
    });
}

} // namespace game
