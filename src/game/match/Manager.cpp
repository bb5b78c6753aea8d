/*
 * Runs a campaign match from its first spawns to its end. OnStartGameModeCampain scales the
 * numbers to the level and places the fighters; NextEnemyOrBoss then adds enemies until the
 * player's exp reaches expEnough, and after that a single boss. A first death of the player opens
 * the revive offer and a second one ends the match. Both endings count the match, stop the
 * sequences and empty characterTF through ClearStage. The mode and the scaled values must be set
 * before a spawn, because the spawn methods read them.
 */
#include "game/match/Manager.h"
#include "game/combat/Arrow.h"
#include "game/combat/FighterBuilder.h"
#include "game/match/GiftNoel.h"
#include "game/match/OufitController.h"

#include <algorithm>
#include <cmath>

#include "engine/automation/Automation.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/combat/BowScript.h"
#include "game/combat/CombatEffects.h"
#include "game/combat/StickMan.h"
#include "game/combat/StickManAnimation.h"
#include "game/content/FighterTemplate.h"
#include "game/content/GameContent.h"
#include "game/match/BarrierController.h"
#include "game/match/ReviveController.h"
#include "game/services/Sdk.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/Limits.h"
#include "game/presentation/CoinEffect.h"
#include "game/presentation/SoundAndAudioManager.h"
#include "game/match/MatchScene.h"
#include "game/match/DailyGiftCheck.h"
#include "game/match/MatchUi.h"

namespace game {

using engine::PlayerPrefs;
using GPV = GamePlayVariable;

namespace {

// Halves go to the even neighbour under the default rounding mode.
float RoundHalfEven(float v) { return std::nearbyint(v); }

// A random float between two bounds given in either order (one draw).
float R(float a, float b) { return engine::Random::Range(std::min(a, b), std::max(a, b)); }
// A whole number from `a` up to but not including `b`: I(0, 3) gives a row index of 0, 1 or 2, and
// I(0, 100) < p is true p times in 100.
int I(int a, int b) { return engine::Random::Range(a, b); }

void AddSavedInt(const char* key, int delta) { AddToSavedCount(key, delta); }

} // namespace

// --- level scaling -------------------------------------------------------------------------------

float LevelScaling::ExpEnough(float startExpEnough, int level) {
    // Grows by 5% a level up to 15, then by one more for each ten levels from 30. With a start of
    // 5, level 10 needs 5 * 1.05^9 = 7.76, rounded to 8; level 30 needs 15 + 1 = 16 and level 45
    // needs 15 + 2 = 17. The start must not be above 15, since clamp needs its bounds in order.
    float e = startExpEnough * std::pow(1.05f, static_cast<float>(level - 1));
    e = RoundHalfEven(std::clamp(e, startExpEnough, 15.0f));
    if (level >= 30) e += static_cast<float>((level - 30) / 10 + 1);
    return e;
}

float LevelScaling::HpEnemy(int level) {
    // Flat at 6 up to level 30, then a curve that meets the straight line: level 31 gives 8.66,
    // rounded to 9, and level 100 gives 12.98, rounded to 13, which is where the last formula sets
    // out. Level 120 gives 13 + 20 * 0.15 = 16.
    if (level <= 30) return 6;
    if (level <= 100)
        return RoundHalfEven(
            std::pow(0.99f, static_cast<float>(level - 1)) * 0.3f * static_cast<float>(level - 1) + 2.0f);
    return 13.0f + static_cast<float>(level - 100) * 0.15f;
}

float LevelScaling::HpBoss(float startHp, int level) {
    // Three more for each level after the first, with 450 as the ceiling: a startHp of 30 gives 57
    // at level 10. startHp must not exceed 450, or clamp gets its bounds the wrong way round.
    float hp = startHp + 3.0f * static_cast<float>(level) - 3.0f;
    return std::trunc(std::clamp(hp, startHp, 450.0f));
}

float LevelScaling::DamageBoss(int level) {
    // 9.261936 is what this curve reaches at level 100, so the line after it goes on without a
    // jump. Level 1 gives 3.05 and level 120 about 10.26.
    if (level <= 100) return 3.0f + 0.05f * std::pow(1.05f, static_cast<float>(level - 1));
    return 9.261936f + static_cast<float>(level - 100) * 0.05f;
}

LevelScaling LevelScaling::For(float startExpEnough, float startHp, int level) {
    return {ExpEnough(startExpEnough, level), HpEnemy(level), HpBoss(startHp, level), DamageBoss(level)};
}

// --- placement -----------------------------------------------------------------------------------

EnemyPlacement PlaceRespawn(int idPosY, float prev, bool isMove, bool mirrored, const PlacementBounds& b,
                            bool forBoss) {
    // Picks the row and x of the next enemy from those of the last one. One that stands still
    // lands in a different row from `idPosY`, with about even odds for the other two; a moving one
    // is set 6.5 away from `prev`. An idPosY outside 0 to 2 matches no branch unless isMove is
    // set, and leaves `p` at its defaults, so callers pass a valid row.
    EnemyPlacement p;
    if (!mirrored) {
        if (isMove) {
            p.row = 0;
            // Steps right unless that would pass maxX, then left: with maxX at 15, a prev of 10
            // gives 3.5 and a prev of 8 gives 14.5.
            p.x = prev + 6.5f > b.maxX ? prev - 6.5f : prev + 6.5f;
        } else if (idPosY == 2) {
            if (I(0, 2) == 1) {
                p.row = 1;
                // From row 2 to row 1 the enemy comes 5 to 10 nearer to the player, but no nearer
                // than minX.
                p.x = std::max(prev - R(5, 10), b.minX);
            } else {
                p.row = 0;
                p.x = R(b.minX, b.maxX);
            }
        } else if (idPosY == 1) {
            if (I(0, 2) == 1) {
                p.row = 0;
                p.x = std::max(prev - R(5, 10), b.minX);
            } else {
                p.row = 2;
                p.x = std::min(prev + R(5, 10), b.maxX);
            }
        } else if (idPosY == 0) {
            int k = I(1, 3);
            if (k == 2) {
                p.row = 2;
                // Row 2 has a range of its own for a boss; other enemies use the whole width.
                p.x = forBoss ? R(b.row2MinX, b.row2MaxX) : R(b.minX, b.maxX);
            } else {
                p.row = 1;
                p.x = std::min(prev + (forBoss ? R(0, 10) : R(5, 10)), b.maxX);
            }
        }
        return p;
    }
    // Mirrored: the bounds become -minX (nearer the middle) and -maxX.
    const float nearX = -b.minX, farX = -b.maxX;
    // Negative x is the enemies' side here and nearX is the larger bound, so min and max trade
    // places with the branch above. With nearX at -3, a prev of -8 would step to -1.5, past the
    // bound, and goes to -14.5 instead.
    if (isMove) {
        p.row = I(0, 3);
        p.x = prev + 6.5f > nearX ? prev - 6.5f : prev + 6.5f;
    } else if (idPosY == 2) {
        if (I(0, 2) == 1) {
            p.row = 1;
            // Moving nearer to the player now means adding: prev -6 with a draw of 7 gives 1, held
            // back to nearX.
            p.x = std::min(prev + R(5, 10), nearX);
        } else {
            p.row = 0;
            p.x = R(nearX, farX);
        }
    } else if (idPosY == 1) {
        if (I(0, 2) == 1) {
            p.row = 0;
            p.x = std::min(prev + R(5, 10), nearX);
        } else {
            p.row = 2;
            p.x = std::max(prev - R(5, 10), farX);
        }
    } else if (idPosY == 0) {
        int k = I(1, 3);
        if (k == 2) {
            p.row = 2;
            p.x = forBoss ? R(-b.row2MinX, -b.row2MaxX) : R(nearX, farX);
        } else {
            p.row = 1;
            p.x = std::max(prev - R(0, 10), farX);
        }
    }
    return p;
}

// --- lifetime ------------------------------------------------------------------------------------

void Manager::Awake() {
    // The first Manager becomes the instance; another one leaves the dumps and the main pool
    // alone. The parents and effects below are filled in only where they are still unset, so
    // values assigned earlier are kept.
    if (!instance) instance = this;
    if (!MatchHost::instance) MatchHost::instance = this;
    engine::World& w = *world();
    if (!poolTF) poolTF = w.CreateObject("poolTF", transform())->transform();
    if (!characterTF) characterTF = w.CreateObject("characterTF", transform())->transform();
    if (!effectBloodBody) effectBloodBody = &CombatEffects::kBloodBody;
    if (!effectBloodHead) effectBloodHead = &CombatEffects::kBloodHead;
    if (!effectFireArrow) effectFireArrow = &CombatEffects::kFireArrow;
    if (!effectIceArrow) effectIceArrow = &CombatEffects::kIceArrow;
    if (!effectExplosionArrow) effectExplosionArrow = &CombatEffects::kExplosionArrow;
    if (!effectSmallFire) effectSmallFire = &CombatEffects::kSmallFire;
    if (!effectBigFire) effectBigFire = &CombatEffects::kBigFire;
    if (!effectTeleport) effectTeleport = &CombatEffects::kTeleport;
    if (instance == this) {
        RegisterDump();
        engine::Pool::SetMain(&pool());
    }
}

void Manager::OnDestroy() {
    // Tested on its own, ahead of the early return, because a Manager can be the MatchHost without
    // being `instance`.
    if (MatchHost::instance == this) MatchHost::instance = nullptr;
    if (instance != this) return;
    instance = nullptr;
    // Reads pool_ directly, since pool() would build a new pool during teardown. The main pointer
    // is cleared here so that it does not outlive the pool it points to.
    if (engine::Pool::main() == pool_.get()) engine::Pool::SetMain(nullptr);
    engine::Automation::RemoveSection("Manager");
    engine::Automation::RemoveSection("fighters");
}

void Manager::Update() {
    if (instance != this) return;
    if (launchRequest.startCampaign || launchRequest.demo) {
        // Copied and cleared before it is acted on, so a request runs once even when the start
        // fails.
        LaunchRequest r = launchRequest;
        launchRequest = {};
        if (r.demo && GameController::instance) {
            // The demo plays the campaign itself: the first-play tutorial (its hand drives the bow)
            // is skipped for this launch only; nothing is saved.
            GameController::instance->isPlayTutorial = 1;
            demo_ = true;
        }
        std::string error;
        if (r.startCampaign && !StartCampaign(error)) engine::LogWarning(error);
        if (r.demo) EnableAutoPlay(true, 0.3f);
    }
    if (demo_) DemoStep();
}

void Manager::DemoStep() {
    // The demo answers the panels a person would: it takes the revive and, a little after a
    // result, plays the next level or the same one again.
    MatchUi* ui = MatchUi::instance;
    GameController* gc = GameController::instance;
    if (!ui || !gc) return;
    bool revive = ui->revivePanel && ui->revivePanel->activeSelf();
    bool result = gc->stateGame == StateGame::EndGame;
    // With neither panel up the wait goes back to zero, so each panel gets its full 2.5 s on
    // screen before it is answered.
    if (!revive && !result) {
        demoWait_ = 0;
        return;
    }
    demoWait_ += engine::Time::deltaTime;
    if (demoWait_ < 2.5f) return;
    // Reset before acting, so a start that is refused is tried again after another 2.5 s rather
    // than on each frame.
    demoWait_ = 0;
    if (revive && ReviveController::instance) {
        ReviveController::instance->PressedReviveBtn();
    } else {
        std::string error;
        if (!StartCampaign(error)) engine::LogWarning(error);
    }
}

engine::Pool& Manager::pool() {
    // Built on first use, so callers need not care whether Awake has run.
    if (!pool_) {
        // Hidden objects wait under a holder of their own, so poolTF lists only
        // what is in play.
        poolHolder_ = world()->CreateObject("poolHolder", transform());
        pool_ = std::make_unique<engine::Pool>(*world(), poolHolder_->transform());
    }
    return *pool_;
}

// A nonzero control puts player 1 on the right, facing left, and the enemies on the left.
// Templates hold positions for the unmirrored stage, and the spawn code negates x.
bool Manager::mirrored() const { return GameController::instance && GameController::instance->control != 0; }

PlacementBounds Manager::enemyBounds() const {
    // Unmirrored values; PlaceRespawn changes their signs itself. Without an enemy prefab the
    // struct's defaults are returned, and a prefab with fewer than three rows lends its general
    // range to row 2.
    PlacementBounds b;
    if (!enemyPrefab) return b;
    b.minX = enemyPrefab->minXAndMinY.x;
    b.maxX = enemyPrefab->maxXAndMaxY.x;
    if (enemyPrefab->postionEnemys.size() > 2) {
        b.row2MinX = enemyPrefab->postionEnemys[2].minXAndY.x;
        b.row2MaxX = enemyPrefab->postionEnemys[2].maxXAndY.x;
    } else {
        b.row2MinX = b.minX;
        b.row2MaxX = b.maxX;
    }
    return b;
}

// --- campaign start ------------------------------------------------------------------------------

void Manager::OnStartGameModeCampain() {
    // Done before any fighter is spawned, so the pool is already filled when the first arrow
    // flies.
    ReserveForPlay();
    GameController* gc = GameController::instance;
    if (!gc) return;
    const int L = gc->level;
    engine::LogInfo("Level :" + std::to_string(L));
    isEndGame = isRevive = isSpawnBoss = false;
    // Must be set before the spawns: SpawnStickManPlayer gives the chosen outfit and bow only in
    // this mode.
    gc->modePlay = Mode::Endless;
    gc->exp = 0;

    LevelScaling s = LevelScaling::For(startExpEnough, startHp, L);
    expEnough = s.expEnough;
    hpEnemy = s.hpEnemy;
    hpBoss = s.hpBoss;
    damageBoss = s.damageBoss;

    if (MatchUi::instance) MatchUi::instance->SetProgressBarLevel(expEnough);
    // Every campaign start asks for the banner, the moving match's too.
    ZQ::Sdk::showBanner();

    if (L >= 2) {
        // A chance in percent: 9 at level 2, 25 at level 10, and 50 from level 23 on. The sum is
        // made in 64 bits so that a huge level cannot overflow before it is clamped.
        int p = static_cast<int>(std::clamp<int64_t>(2 * int64_t{L} + 5, 5, 50));
        if (I(0, 100) < p && barrier) {
            barrier->OnStart();
            barrier->gameObject()->SetActive(true);
        }
        // A match in which both sides move: 4% at level 2 and 50% from level 25 on. It returns
        // early, so it starts with one enemy at any level.
        int q = static_cast<int>(std::clamp<int64_t>(2 * int64_t{L}, 0, 50));
        if (I(0, 100) < q) {
            SpawnStickManPlayer(true, true, false);
            SpawnStickManEnemy(true);
            return;
        }
    }
    SpawnStickManPlayer(true, false, false);
    engine::Vec3 v = SpawnStickManEnemy(false);
    // From level 31 a second enemy joins. v carries the first one's x, y and row, and the respawn
    // rules put the newcomer in another row, so the two do not overlap.
    if (L >= 31) RespawnStickManEnemy(static_cast<int>(v.z), {v.x, v.y}, false);
}

// --- spawns --------------------------------------------------------------------------------------

void Manager::SetUpFighter(StickMan* s, const BowTemplate* bowT, bool isMove, bool playerBow, float damage) {
    // The last step of each spawn, after position and direction are set. A fighter with no bow
    // template or no bowParent goes without a bow. `damage` counts only for an enemy's bow, so the
    // player spawns pass 0.
    if (!s->prefabCoinEffect) s->prefabCoinEffect = &CoinEffect::kPrefab;
    if (bowT && s->bowParent) {
        BowScript* bow = BowScript::Create(*bowT, s->bowParent);
        bow->transform()->SetLocalPosition({0, 0, 0});
        bow->stickMan = s;
        s->bow = bow;
        if (playerBow)
            bow->OnStart();
        else
            bow->OnStart(damage);
    }
    s->SpawnHealthBar();
    if (s->stickManAnimation) s->stickManAnimation->OnStart();
    if (SoundAndAudioManager::instance && s->audioSource)
        SoundAndAudioManager::instance->SetAudio(s->audioSource);
    // A moving fighter has its second child hung under the first, so the one follows the other.
    // The count is checked because GetChild(1) needs at least two children.
    if (isMove) {
        engine::Transform* t = s->transform();
        if (t->childCount() > 1) t->GetChild(1)->SetParent(t->GetChild(0), true);
    }
    s->isMove = isMove;
}

void Manager::DressPlayer(StickMan* s, int outfitId) {
    // An id outside the list, or an entry with no outfit, leaves the fighter as it was built.
    if (outfitId < 0 || outfitId >= static_cast<int>(outfitOfPlayers.size())) return;
    const OutfitOfPlayer* o = outfitOfPlayers[static_cast<size_t>(outfitId)];
    if (!o || !o->outfit) return;
    std::vector<int> levels = engine::PlayerPrefs::GetIntList(GamePlayVariable::outfitLevel);
    // The saved list may be shorter than the list of outfits; a missing entry counts as level 0,
    // and a saved one is held to 0 to 6.
    int level = outfitId < static_cast<int>(levels.size()) ? levels[static_cast<size_t>(outfitId)] : 0;
    DressFighter(s, *o->outfit, true, std::clamp(level, 0, 6));
}

void Manager::ReserveForPlay() {
    // Enough arrows for the busiest stage (three-arrow volleys, many stuck at once), made before the
    // first shot rather than in the middle of play.
    constexpr int kArrows = 64;
    pool().Reserve(Arrow::kPrefab, kArrows);
    NoelDrops::ReserveForPlay(pool());
    // Every fighter, arrow and effect runs sequences; a busy stage must not reach for the heap.
    engine::ReserveSequenceFrames(24);
}

StickMan* Manager::SpawnStickManPlayer(bool isPlayer1, bool isMove, bool isSpawnShield) {
    GameController* gc = GameController::instance;
    if (!gc || !playerPrefab || !characterTF) return nullptr;
    StickMan* s = CreateFighter(FighterKind::Player, *playerPrefab, characterTF);
    if (!s) return nullptr;
    const bool mirror = mirrored();
    const FighterTemplate& t = *playerPrefab;
    s->isPlayer = true;
    if (isPlayer1) {
        s->ID = 1;
        float x = t.position.x, y = t.position.y;
        // During the tutorial the archer stands at the template's fixed spot; afterwards x is
        // drawn from the fighter's own range and y from its lowest value up to -2.
        if (gc->isPlayTutorial != 0) {
            x = engine::Random::Range(s->minXAndMinY.x, s->maxXAndMaxY.x);
            y = engine::Random::Range(s->minXAndMinY.y, -2.0f);
        }
        if (gc->modePlay == Mode::Endless) DressPlayer(s, gc->currentOutfit);
        if (!mirror) {
            s->transform()->SetPosition({x, y, 0});
            s->dirFire = DirectionFire::Right;
        } else {
            // The same spot on the other side: x is negated and the figure is flipped by a
            // negative x scale.
            s->transform()->SetPosition({-x, y, 0});
            s->dirFire = DirectionFire::Left;
            s->transform()->SetLocalScale({-1, 1, 1});
        }
        bool campaign = gc->modePlay == Mode::Endless;
        const BowTemplate* bowT = nullptr;
        // An index outside the list falls back to the first bow, which other modes use as well.
        // With no bows at all, bowT stays null.
        if (campaign && gc->currentBow >= 0 && gc->currentBow < static_cast<int>(bows.size()))
            bowT = bows[static_cast<size_t>(gc->currentBow)];
        else if (!bows.empty())
            bowT = bows[0];
        player1 = s;
        SetUpFighter(s, bowT, campaign && isMove, true, 0);
        if (isSpawnShield) s->GetShieldItem(5, true);
    } else {
        s->ID = 2;
        float x = engine::Random::Range(s->minXAndMinY.x, s->maxXAndMaxY.x);
        float y = engine::Random::Range(s->minXAndMinY.y, s->maxXAndMaxY.y);
        // Player 2 takes the side opposite to player 1, so the signs are the reverse of those
        // above.
        if (!mirror) {
            s->transform()->SetPosition({-x, y, 0});
            s->dirFire = DirectionFire::Left;
            s->transform()->SetLocalScale({-1, 1, 1});
        } else {
            s->transform()->SetPosition({x, y, 0});
            s->dirFire = DirectionFire::Right;
        }
        player2 = s;
        // Two people on one screen must tell their archers apart at a glance.
        if (auto* rig = s->gameObject()->GetComponent<FighterParts>()) rig->SetSkinStickMan(player2Skin);
        SetUpFighter(s, bows.empty() ? nullptr : bows[0], false, true, 0);
        if (isSpawnShield) s->GetShieldItem(2, true);
    }
    return s;
}

StickMan* Manager::PlaceEnemy(int row, float x, float y, bool isMove) {
    if (!enemyPrefab || !characterTF) return nullptr;
    StickMan* s = CreateFighter(FighterKind::Enemy, *enemyPrefab, characterTF);
    if (!s) return nullptr;
    s->isPlayer = false;
    // Uses hpEnemy as the campaign start left it, so enemies that come later in the match have the
    // same scaled value as the first.
    StartEnemyKind(s, row, kEnemyDamage, hpEnemy);
    s->transform()->SetPosition({x, y, 0});
    if (!mirrored()) {
        s->dirFire = DirectionFire::Left;
    } else {
        // An x scale of 1 faces right, as it does for the players.
        s->transform()->SetLocalScale({1, 1, 1});
        s->dirFire = DirectionFire::Right;
    }
    SetUpFighter(s, bows.empty() ? nullptr : bows[0], isMove, false, kEnemyDamage);
    return s;
}

engine::Vec3 Manager::SpawnStickManEnemy(bool isMove) {
    if (!enemyPrefab) return {};
    const FighterTemplate& t = *enemyPrefab;
    int r = 0;
    float x = t.position.x, y = t.position.y;
    GameController* gc = GameController::instance;
    // Rows are drawn only once the tutorial is done and the prefab has all three; otherwise the
    // enemy stands at the template's own position, counted as row 0.
    if (gc && gc->isPlayTutorial == 1 && t.postionEnemys.size() >= 3) {
        r = I(0, 3);
        const auto& row = t.postionEnemys[static_cast<size_t>(r)];
        x = R(row.minXAndY.x, row.maxXAndY.x);
        y = row.minXAndY.y;
    }
    // Negated before it is both used and returned, so the caller gets the real stage position and
    // can hand it on to RespawnStickManEnemy.
    if (mirrored()) x = -x;
    PlaceEnemy(r, x, y, isMove);
    return {x, y, static_cast<float>(r)};
}

StickMan* Manager::RespawnStickManEnemy(int idPosY, engine::Vec2 prevPos, bool isMove) {
    if (!enemyPrefab) return nullptr;
    EnemyPlacement p = PlaceRespawn(idPosY, prevPos.x, isMove, mirrored(), enemyBounds(), false);
    // The template's height stands in when the prefab has no entry for the chosen row.
    float y = enemyPrefab->position.y;
    if (static_cast<size_t>(p.row) < enemyPrefab->postionEnemys.size())
        y = enemyPrefab->postionEnemys[static_cast<size_t>(p.row)].minXAndY.y;
    return PlaceEnemy(p.row, p.x, y, isMove);
}

// --- next enemy, the player's death --------------------------------------------------------------

void Manager::NextEnemyOrBoss(bool isMove) {
    // Once the boss has been called, no further enemy follows.
    if (isSpawnBoss || !characterTF) return;
    GameController* gc = GameController::instance;
    if (!gc) return;
    engine::Vec2 pos{};
    int row = 0;
    // Finds the place to move on from: the first living enemy, or else the last dead one in the
    // list, because pos and row are overwritten until the break. With no enemy at all they stay at
    // the origin and row 0.
    for (engine::Transform* c : characterTF->children()) {
        engine::GameObject* o = c->gameObject();
        if (!o->CompareTag("Enemy")) continue;
        StickMan* s = o->GetComponent<StickMan>();
        engine::Vec3 p = c->position();
        pos = {p.x, p.y};
        row = s ? std::max(RowOf(s), 0) : 0;
        if (s && !s->isDie) break;
    }
    // With expEnough at 8, an exp of 7 brings one more enemy and an exp of 8 brings the boss.
    if (static_cast<float>(gc->exp) < expEnough) {
        RespawnStickManEnemy(row, pos, isMove);
    } else {
        isSpawnBoss = true;
        if (MatchUi::instance) MatchUi::instance->OnBossStartAppear();
        SpawnStickManBoss(row, pos, isMove);
    }
}

void Manager::OnPlayerRemovedCampain() {
    if (isEndGame) return;
    // Kept now for Revive, which gives the new archer the same way of moving.
    if (player1) lastReviveMove = player1->isMove;
    // Set when the offer opens, not when it is taken, so a match makes one offer at most; the next
    // campaign start clears it.
    if (isRevive) {
        if (MatchUi::instance) MatchUi::instance->OnLoseGameModeCampain();
        OnEndLoseGameCampain();
        return;
    }
    if (MatchUi::instance && MatchUi::instance->revivePanel)
        MatchUi::instance->revivePanel->SetActive(true);
    StartReviveOffer();
    isRevive = true;
}

void Manager::Revive() {
    GameController* gc = GameController::instance;
    // An offer answered after the match has stopped running spawns nobody.
    if (!gc || gc->stateGame != StateGame::RunningGame) return;
    SpawnStickManPlayer(true, lastReviveMove, true);
}

// --- match end -----------------------------------------------------------------------------------

void Manager::HideHints() {
    if (MatchUi* ui = MatchUi::instance) {
        if (ui->lineHintFire1) ui->lineHintFire1->gameObject()->SetActive(false);
        if (ui->endHintFire1) ui->endHintFire1->SetActive(false);
        if (ui->startHintFire1) ui->startHintFire1->SetActive(false);
    }
}

void Manager::ClearStage() {
    if (!characterTF) return;
    // A copy, because SetParent below takes each child out of characterTF during the walk.
    std::vector<engine::Transform*> children = characterTF->children();
    for (engine::Transform* c : children) {
        engine::GameObject* o = c->gameObject();
        if (StickMan* s = o->GetComponent<StickMan>()) {
            if (s->bow) s->bow->OnEndGame();
            // A boss's health bar is not handed back here.
            if (!s->isBoss) s->ReturnHealthBar();
            // Arrows stuck in it are pooled: they go back rather than die with the fighter.
            s->ReturnStuckArrows();
        }
        // Out of the stage at once, so the next match's walk over characterTF never meets it.
        c->SetParent(nullptr, true);
        o->SetActive(false);
        world()->Destroy(o);
    }
}

void Manager::OnEndLoseGameCampain() {
    GameController* gc = GameController::instance;
    if (!gc) return;
    ZQ::Sdk::hideBanner();
    AddSavedInt(GPV::countPlayModeCampain, 1);
    if (barrier) barrier->gameObject()->SetActive(false);
    gc->countPlay += 1;
    HideHints();
    // The first match to end runs the gift check, and only the fifth can open the rating panel, if
    // no rating is saved and the panel has not been shown yet.
    if (gc->countPlay == 1) {
        RunDailyGiftCheck();
    } else if (gc->countPlay == 5 && PlayerPrefs::GetInt(GPV::isRate, 0) == 0 && !gc->isShowRatePanel) {
        if (MatchUi::instance) MatchUi::instance->OpenRatePanel();
        gc->isShowRatePanel = true;
    }
    // Stopped before the stage is cleared, so no waiting step of this object wakes up to fighters
    // that are gone.
    StopAllSequences();
    if (MatchUi::instance && MatchUi::instance->animBoss) MatchUi::instance->animBoss->SetActive(false);
    ClearStage();
    // A loss ends the running score, both in memory and in the saved value; a win leaves it as it
    // is.
    gc->score = 0;
    PlayerPrefs::SetInt(GPV::curScore, 0);
}

void Manager::OnEndWinGameCampain() {
    GameController* gc = GameController::instance;
    if (!gc) return;
    MatchUi* ui = MatchUi::instance;
    ZQ::Sdk::hideBanner();
    AddSavedInt(GPV::countPlayModeCampain, 1);
    AddSavedInt(GPV::countPassLevel, 1);
    if (barrier) barrier->gameObject()->SetActive(false);
    if (player1 && player1->bow) player1->bow->ClearHintFire();
    HideHints();
    if (ui && ui->animBoss) ui->animBoss->SetActive(false);
    gc->countPlay += 1;
    StopAllSequences();

    // Must be read before ClearStage, which destroys player1. Full health counts as an absolute
    // win, and only then is fxWin shown.
    bool untouched = player1 && player1->curHp == player1->hp;
    if (untouched) AddSavedInt(GPV::countWinAbsolute, 1);
    if (ui && ui->fxWin) ui->fxWin->SetActive(untouched);

    ClearStage();
    // Raised before the checks below, which compare the new level: with endLv at 10, winning level
    // 10 makes it 11 and opens the black list.
    gc->level = AddLevel(gc->level, 1);

    // Stays true only when neither the gift check nor the black list has taken its turn, so that
    // the win screen does not put a mission on top of them.
    bool checkMission = true;
    if (gc->countPlay == 1) {
        RunDailyGiftCheck();
        checkMission = false; // the gift's closing step opens a finished black list instead
    } else if (gc->endLv < gc->level) {
        if (ui) ui->OnCompleteBlackListPanel(true);
        checkMission = false;
    }
    PlayerPrefs::SetInt(GPV::level, gc->level);
    if (ui) {
        ui->SetLevelTxtMainPanel();
        ui->OnWinGameModeCampain(checkMission);
    }
}

} // namespace game
