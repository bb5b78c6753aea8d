// The Manager's part of the two-player match: both archers placed at the start, the stage cleared
// at the end (by the clock or the back button).
#include "engine/prefs/PlayerPrefs.h"
#include "game/match/BarrierController.h"
#include "game/match/Manager.h"
#include "game/match/Mode2PlayerController.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/Limits.h"
#include "game/match/MatchUi.h"
#include "game/match/DailyGiftCheck.h"
#include "game/services/Sdk.h"

namespace game {

using engine::PlayerPrefs;
using GPV = GamePlayVariable;

void Manager::OnStartGameMode2Player() {
    ReserveForPlay();
    GameController* gc = GameController::instance;
    if (!gc) return;
    // Flags, mode and scores are reset before the archers are made, so nothing left from an
    // earlier match is in force when they spawn.
    isEndGame = isRevive = isSpawnBoss = false;
    gc->modePlay = Mode::PvP;
    gc->score1 = gc->score2 = gc->headShot1 = gc->headShot2 = 0;
    // Player 1 first, then player 2; both stand still and have no shield.
    SpawnStickManPlayer(true, false, false);
    SpawnStickManPlayer(false, false, false);
    if (Mode2PlayerController::instance) Mode2PlayerController::instance->OnStartMode2Player();
    ZQ::Sdk::showBanner();
}

void Manager::OnEndGamePvP() {
    GameController* gc = GameController::instance;
    if (!gc) return;
    ZQ::Sdk::hideBanner();
    AddToSavedCount(GPV::countPlayMode2Player, 1);
    if (barrier) barrier->gameObject()->SetActive(false);
    // The second player's markers are switched off separately just below, each tested because any
    // of them may be unset.
    HideHints();
    if (MatchUi* ui = MatchUi::instance) {
        if (ui->lineHintFire2) ui->lineHintFire2->gameObject()->SetActive(false);
        if (ui->endHintFire2) ui->endHintFire2->SetActive(false);
        if (ui->startHintFire2) ui->startHintFire2->SetActive(false);
    }
    gc->countPlay += 1;
    // Runs on the first finished play only: countPlay goes from 0 to 1 here, and later matches
    // make it 2 or more.
    if (gc->countPlay == 1) RunDailyGiftCheck();
    // Sequences stop before the stage is cleared, so no pending step acts on fighters that are
    // being removed.
    StopAllSequences();
    ClearStage();
}

} // namespace game
