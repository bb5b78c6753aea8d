// The fighter's pooled companions: its health bar, damage and headshot texts, spilled coins.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/combat/CombatMarkers.h"
#include "game/combat/HeathBar.h"
#include "game/combat/StickMan.h"
#include "game/combat/MatchHost.h"
#include "game/presentation/CoinEffect.h"
#include "game/presentation/MatchHud.h"

namespace game {

using namespace engine;

namespace {

// With a match host the object comes from its pool; without one a plain copy is made, and
// ReturnHealthBar destroys such a bar instead of recycling it.
GameObject* SpawnPooled(const Prefab& prefab, Vec3 at, Transform* parent) {
    if (MatchHost::instance) return MatchHost::instance->pool().Spawn(prefab, at, parent);
    GameObject* o = Instantiate(prefab, parent);
    o->transform()->SetPosition(at);
    return o;
}

Transform* Canvas() { return MatchHud::instance ? MatchHud::instance->canvas : nullptr; }

} // namespace

void StickMan::SpawnHealthBar() {
    curHp = hp;
    // A fighter holds at most one bar, so an earlier one goes back before the next is taken.
    ReturnHealthBar();
    const Prefab& prefab = prefabHealthBar ? *prefabHealthBar : HeathBar::kPrefab;
    GameObject* bar = SpawnPooled(prefab, bodyRoot()->position(), Canvas());
    bar->transform()->SetLocalScale({0.5f, 0.6f, 1});
    SetPostionHealthBar(bar);
    healthBarObject = bar;
    // The fill is the bar's first child, or the bar itself when it has no children.
    Transform* fill = bar->transform()->childCount() > 0 ? bar->transform()->GetChild(0) : bar->transform();
    healthBar = fill->gameObject()->GetComponent<BarFill>();
    if (auto* hb = bar->GetComponent<HeathBar>()) hb->stickMan = this;
    // Health was reset to full above, so this sets the fill to 1 at once, clearing whatever a
    // reused bar last showed.
    SetHealthBar(false);
}

void StickMan::SetPostionHealthBar(GameObject* obj) {
    if (!obj) return;
    Vec3 p = bodyRoot()->position();
    obj->transform()->SetPosition({p.x, p.y - 3, p.z});
}

// A killing blow takes health below 0: the bar stops empty.
float StickMan::HealthFill() const { return hp > 0 ? std::clamp(curHp / hp, 0.0f, 1.0f) : 0.0f; }

void StickMan::SetHealthBar(bool isRunAnim) {
    if (!healthBar) return;
    // The direct path leaves a running animation alone. Its loop ends by itself, as the fill is no
    // longer above the target.
    if (!isRunAnim) {
        healthBar->fillAmount = HealthFill();
        return;
    }
    // Two animations at once would each take their tenth and drain the bar at double speed.
    StopHealthBarAnimation();
    animHeathBar = StartSequence(AnimateHealthBar());
}

Sequence StickMan::AnimateHealthBar() {
    // Only ever lowers the bar, a tenth per physics step.
    while (healthBar && healthBar->fillAmount > HealthFill()) {
        // From 1.0 with health at 0.75 the bar shows 0.9, 0.8 and then 0.75. The target is read
        // afresh each step, so another hit simply extends the fall.
        healthBar->fillAmount = std::max(healthBar->fillAmount - 0.1f, HealthFill());
        co_await FixedStep();
    }
    animHeathBar = 0;
}

void StickMan::StopHealthBarAnimation() {
    if (animHeathBar) StopSequence(animHeathBar);
    animHeathBar = 0;
}

void StickMan::ReturnHealthBar() {
    StopHealthBarAnimation();
    GameObject* bar = healthBarObject.get();
    if (!bar) return; // none held, or a bar that is not pooled (the boss's)
    // The handle is emptied before the bar is given away, so a second call stops at the check
    // above and cannot recycle the same bar twice.
    healthBarObject.reset();
    healthBar = nullptr;
    if (bar->isDestroyed()) return;
    // A bar waiting in the pool must keep no link to its last fighter.
    if (auto* hb = bar->GetComponent<HeathBar>()) hb->stickMan.reset();
    if (MatchHost::instance)
        MatchHost::instance->pool().Recycle(bar);
    else
        engine::Destroy(bar);
}

// Damage of 2.5 prints as -25, while 1.25 gives 12.5 and prints as -12.
void StickMan::SpawnDamageGotTxt(Color color, float dame) {
    Vec3 p = bodyRoot()->position();
    float dx = Random::Range(-1.0f, 1.0f);
    float dy = Random::Range(-0.3f, 0.3f);
    // Health is shown ten-fold; halves round to the even neighbour.
    long shown = std::lrint(dame * 10);
    // The text flies backwards, away from the target, and falls.
    float vy = static_cast<float>(Random::Range(15, 20));
    int vx = Random::Range(4, 8);
    if (dirFire == DirectionFire::Right) vx = -vx;
    // Even the longest 64-bit number takes 20 characters with its sign; the leading minus and the
    // terminator make 22.
    char text[24];
    std::snprintf(text, sizeof text, "-%ld", shown);
    if (MatchHud::instance)
        MatchHud::instance->SpawnText(text, color, {p.x + dx, p.y + dy, p.z}, {static_cast<float>(vx), vy});
}

void StickMan::SpawnHeadShot() {
    Vec3 p = bodyRoot()->position();
    // The text appears on the side the fighter faces, 3.5 units ahead and 3 up.
    float dx = dirFire == DirectionFire::Right ? 3.5f : -3.5f;
    if (MatchHud::instance) MatchHud::instance->SpawnHeadShot({p.x + dx, p.y + 3, p.z});
}

// Each coin is an object of its own, so an amount of 0 spawns none. Coins are pushed the way the
// fighter faces, the opposite of the damage text.
void StickMan::SpawnCoinEffect(int coinAdd) {
    if (!prefabCoinEffect) return;
    Transform* parent = MatchHost::instance ? MatchHost::instance->poolTF : nullptr;
    for (int i = 0; i < coinAdd; ++i) {
        GameObject* coin = SpawnPooled(*prefabCoinEffect, bodyRoot()->position(), parent);
        float fy = static_cast<float>(Random::Range(50, 70));
        int fx = Random::Range(30, 60);
        if (dirFire == DirectionFire::Left) fx = -fx;
        if (auto* rb = coin->GetComponent<Rigidbody2D>()) rb->AddForce({static_cast<float>(fx), fy});
        if (auto* c = coin->GetComponent<InGameCoin>()) c->OnStartInGame(1);
    }
}

} // namespace game
