// The boss's entrance and teleport, run as sequences of Manager so that the end of a match stops a
// pending entrance.
#include <algorithm>

#include "engine/core/Pool.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/motion/Tween.h"
#include "game/combat/BowScript.h"
#include "game/combat/CombatMarkers.h"
#include "game/combat/HeathBar.h"
#include "game/combat/StickMan.h"
#include "game/combat/StickManAnimation.h"
#include "game/content/FighterTemplate.h"
#include "game/match/BossController.h"
#include "game/match/Manager.h"
#include "game/match/OufitController.h"
#include "game/state/GameController.h"
#include "game/presentation/CoinEffect.h"
#include "game/presentation/SoundAndAudioManager.h"
#include "game/match/MatchUi.h"

namespace game {

// Two lookups in a row: BlackListEntry turns the level into a place k in outfitBlackLists, and the
// value found there is an index into outfitOfPlayers. With a list of {4, 1, 7} and k = 2 the
// result is 7, but only if at least eight outfits are loaded. -1 means no outfit; BossEntrance
// tests for it, and for a null entry at a valid index, before dressing.
int Manager::BossOutfitId(int level) const {
    // The black list dresses every boss; a list without the entry leaves it plain.
    int n = static_cast<int>(outfitOfPlayers.size());
    if (MatchUi* ui = MatchUi::instance) {
        int k = ui->BlackListEntry(level);
        if (k >= 0 && k < static_cast<int>(ui->outfitBlackLists.size())) {
            int id = ui->outfitBlackLists[static_cast<size_t>(k)];
            if (id >= 0 && id < n) return id;
        }
    }
    return -1;
}

// Unlike the outfit, a bow has a fallback: an entry that is out of range or null leaves bows[0]
// chosen. The result is null only when bows is empty or its first entry is null, and BossEntrance
// then leaves the boss without a bow.
const BowTemplate* Manager::BossBow(int level) const {
    const BowTemplate* bowT = bows.empty() ? nullptr : bows[0];
    if (MatchUi* ui = MatchUi::instance) {
        int k = ui->BlackListEntry(level);
        if (k >= 0 && k < static_cast<int>(ui->bowBlackLists.size())) {
            int id = ui->bowBlackLists[static_cast<size_t>(k)];
            if (id >= 0 && id < static_cast<int>(bows.size()) && bows[static_cast<size_t>(id)])
                bowT = bows[static_cast<size_t>(id)];
        }
    }
    return bowT;
}

// The boss doesn't exist yet when this returns, since the entrance waits a second before it builds
// anything.
void Manager::SpawnStickManBoss(int idPosY, engine::Vec2 prevPos, bool isMove) {
    StartSequence(BossEntrance(idPosY, prevPos, isMove));
}

engine::Sequence Manager::BossEntrance(int idPosY, engine::Vec2 prevPos, bool isMove) {
    co_await engine::Wait(1.0f);
    // Read after the wait, not before, because the scene may have changed during that second.
    GameController* gc = GameController::instance;
    if (!gc || !bossPrefab || !enemyPrefab || !characterTF) co_return;
    const bool mirror = mirrored();
    StickMan* boss = CreateFighter(FighterKind::Boss, *bossPrefab, characterTF);
    if (!boss) co_return;
    // An x scale of -1 turns the boss to the left, in step with the dirFire set further down; the
    // mirrored layout flips both.
    boss->transform()->SetLocalScale({mirror ? 1.0f : -1.0f, 1, 1});
    // Row 0 is provisional until SetRow below. The flags follow this call because StartBossKind
    // may itself write isMove.
    StartBossKind(boss, 0, damageBoss, hpBoss);
    boss->isBoss = true;
    boss->isPlayer = false;
    boss->isMove = isMove;
    // Stays set for the whole jump; OnBossEndAppear clears it as its last step.
    boss->isJump = true;
    if (!boss->prefabCoinEffect) boss->prefabCoinEffect = &CoinEffect::kPrefab;
    if (SoundAndAudioManager::instance && boss->audioSource)
        SoundAndAudioManager::instance->SetAudio(boss->audioSource);

    // Dressed before it is placed: no health from the outfit for a boss.
    int outfitId = BossOutfitId(gc->level);
    if (outfitId >= 0 && outfitId < static_cast<int>(outfitOfPlayers.size()) &&
        outfitOfPlayers[static_cast<size_t>(outfitId)])
        DressFighter(boss, *outfitOfPlayers[static_cast<size_t>(outfitId)]->outfit, false, 0);

    EnemyPlacement p = PlaceRespawn(idPosY, prevPos.x, isMove, mirror, enemyBounds(), true);
    float y = enemyPrefab->position.y;
    // The cast also turns a negative row into a huge index, so any row without an entry keeps the
    // template's own height.
    if (static_cast<size_t>(p.row) < enemyPrefab->postionEnemys.size())
        y = enemyPrefab->postionEnemys[static_cast<size_t>(p.row)].minXAndY.y;
    boss->transform()->SetPosition({p.x, y, 0});
    SetRow(boss, p.row);

    // The body starts two units beyond the screen edge on the boss's side and jumps in.
    engine::Transform* body = boss->transform()->childCount() > 0 ? boss->transform()->GetChild(0) : nullptr;
    if (body) {
        float w = gc->width;
        // Local to a root whose x scale is -1, or 1 when mirrored. With w = 9 and p.x = 6 the
        // local x is -5, which the flipped root shows at 6 + 5 = 11, that is w + 2. Mirrored, p.x
        // = -6 also gives -5, shown at -11. This holds while the parents add no scale of their
        // own.
        body->SetLocalPosition({mirror ? -(p.x + w + 2) : p.x - w - 2, 0, 0});
    }

    const BowTemplate* bowT = BossBow(gc->level);
    if (bowT && boss->bowParent) {
        BowScript* bow = BowScript::Create(*bowT, boss->bowParent);
        bow->transform()->SetLocalPosition({0, 0, 0});
        // Owner and direction are both set before the bow's OnStart, so it can rely on them.
        bow->stickMan = boss;
        boss->bow = bow;
        boss->dirFire = mirror ? DirectionFire::Right : DirectionFire::Left;
        bow->OnStart(damageBoss);
    } else {
        boss->dirFire = mirror ? DirectionFire::Right : DirectionFire::Left;
    }
    if (body) {
        // One full turn and one jump back to the root's origin, both lasting 0.5 s.
        // OnBossEndAppear waits the same time, so the two durations must change together.
        engine::TweenLocalRotate(body, -360, 0.5f).SetEase(engine::Ease::Linear);
        engine::TweenLocalJump(body, {0, 0, 0}, 10, 1, 0.5f).SetEase(engine::Ease::Linear);
    }
    StartSequence(OnBossEndAppear(boss));
    boss->isMove = isMove;
}

// Finishes the entrance after the landing. The Ref is tested again after the wait because the boss
// can be gone by then.
engine::Sequence Manager::OnBossEndAppear(engine::Ref<StickMan> boss) {
    co_await engine::Wait(0.5f);
    if (!boss) co_return;
    engine::Transform* t = boss->transform();
    // Puts the second child under the body so that it follows the body's movement. Done after the
    // landing, so it takes no part in the spin.
    if (boss->isMove && t->childCount() > 1) t->GetChild(1)->SetParent(t->GetChild(0), true);
    MatchUi* ui = MatchUi::instance;
    if (ui) ui->OnBossEndAppear();
    // The boss's bar is the campaign panel's large one, never one from the pool.
    if (ui && ui->healthBarModeCampainPanel) {
        // Health is filled before the bar is attached and refreshed, so the fight opens with a
        // full bar.
        boss->curHp = boss->hp;
        boss->healthBar = ui->healthBarModeCampainPanel;
        ui->healthBarModeCampainPanel->transform()->parent()->gameObject()->SetActive(true);
        boss->SetHealthBar(false);
    }
    if (boss->stickManAnimation) boss->stickManAnimation->OnStart();
    boss->isJump = false;
}

// The count rises on each call, even when a null or dead boss means no teleport follows.
void Manager::BossTeleport(StickMan* boss) {
    ++bossTeleportCount;
    if (boss && !boss->isDie) StartSequence(Teleport(boss));
}

// The new row and x are chosen at once, but the boss moves only after half a second out of sight.
// In between, RowOf already reports the new row while the position is still the old one.
engine::Sequence Manager::Teleport(engine::Ref<StickMan> boss) {
    if (!boss || !enemyPrefab) co_return;
    int row = std::max(RowOf(boss.get()), 0);
    // The upper end of Range is left out, so row 2 leads to 0 or 1, row 1 to 0 or 2, and row 0 to
    // 1 or 2. A teleport therefore always changes the row.
    int next = row == 2   ? engine::Random::Range(0, 2)
               : row == 1 ? (engine::Random::Range(0, 2) == 0 ? 0 : 2)
                          : engine::Random::Range(1, 3);
    SetRow(boss.get(), next);
    PlacementBounds b = enemyBounds();
    // Row 2's bounds serve whichever row was drawn. They may come in either order: 7 and 3 give an
    // x from 3 to 7, which the mirrored layout turns into -7 to -3.
    float x = engine::Random::Range(std::min(b.row2MinX, b.row2MaxX), std::max(b.row2MinX, b.row2MaxX));
    if (mirrored()) x = -x;
    float y = enemyPrefab->position.y;
    if (static_cast<size_t>(next) < enemyPrefab->postionEnemys.size())
        y = enemyPrefab->postionEnemys[static_cast<size_t>(next)].minXAndY.y;
    if (effectTeleport) {
        // One effect object, moved to the boss and replayed at each teleport.
        if (!teleportFx_) teleportFx_ = engine::Instantiate(*effectTeleport, poolTF);
        // Uses the body's position, not the root's, and is read before the move, so the effect
        // marks the place being left.
        teleportFx_->transform()->SetPosition(boss->bodyRoot()->position());
        teleportFx_->SetActive(true);
        teleportFxSystems_.clear();
        teleportFx_->GetComponentsInChildren<engine::ParticleSystem>(teleportFxSystems_, true);
        // Restart even while the last teleport's sparks are still fading.
        for (engine::ParticleSystem* ps : teleportFxSystems_) {
            ps->Stop(false);
            ps->Play();
        }
    }
    // The wait belongs to Manager's sequence, not to the boss, so it runs on while the boss is
    // inactive.
    boss->gameObject()->SetActive(false);
    co_await engine::Wait(0.5f);
    if (!boss) co_return;
    engine::Vec3 at = boss->transform()->position();
    boss->transform()->SetPosition({x, y, at.z});
    auto* kind = dynamic_cast<BossController*>(boss.get());
    // Switched off while the boss is still hidden, so it reappears with this object already
    // inactive.
    if (kind && kind->checkTeleport) kind->checkTeleport->SetActive(false);
    boss->gameObject()->SetActive(true);
    if (kind) {
        // A fresh shot cycle from the new place.
        kind->isFire = false;
        kind->isCountFire = false;
    }
}

} // namespace game
