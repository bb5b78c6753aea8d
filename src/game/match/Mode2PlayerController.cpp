/*
 * Runs the clock of a two-player match and ends the match when time is up. OnStartMode2Player
 * zeroes the elapsed time and raises the GameController flag that Update waits for; each frame
 * then adds its delta, copies the count to GameController and refreshes the clock text. The first
 * instance to wake also publishes the clock, scores and texts to the automation.
 */
#include "game/match/Mode2PlayerController.h"

#include <algorithm>
#include <cmath>

#include "engine/automation/Automation.h"
#include "engine/core/Time.h"
#include "game/content/FighterTemplate.h"
#include "game/state/GameController.h"
#include "game/match/MatchUi.h"

namespace game {

void Mode2PlayerController::Awake() {
    if (!instance) instance = this;
    timeMode2Player = CombatData::Get().tuning.timeMode2Player;
    if (instance != this) return;
    engine::Automation::SetSection("Mode2Player", [] {
        nlohmann::json j = nlohmann::json::object();
        Mode2PlayerController* c = instance;
        GameController* gc = GameController::instance;
        // The lambda captures nothing and looks both objects up on each call, so it holds no
        // pointer that could outlive them.
        if (!c || !gc) return j;
        int shown = ShownSeconds(c->timeMode2Player, c->timePlayCurMode2Player);
        j["time"] = shown;
        j["timeText"] = TimeText(shown);
        j["timeMode2Player"] = c->timeMode2Player;
        j["timePlayCurMode2Player"] = c->timePlayCurMode2Player;
        j["score1"] = gc->score1;
        j["score2"] = gc->score2;
        j["headShot1"] = gc->headShot1;
        j["headShot2"] = gc->headShot2;
        j["isPlayMode2Player"] = gc->isPlayMode2Player;
        // What the players read: the score texts by player (wherever they stand) and the result.
        if (MatchUi* ui = MatchUi::instance) {
            auto text = [](engine::UIText* t) { return t ? t->text : std::string(); };
            j["scoreTxtPlayer1"] = text(ui->scorePlayer1TxtMode2Player);
            j["scoreTxtPlayer2"] = text(ui->scorePlayer2TxtMode2Player);
            j["clockTxt"] = text(ui->timeMode2PlayerTxt);
            j["notice"] = text(ui->noticeEndgameModePvP);
        }
        return j;
    });
}

void Mode2PlayerController::OnDestroy() {
    // A duplicate must not remove the section, which belongs to the first instance.
    if (instance != this) return;
    instance = nullptr;
    engine::Automation::RemoveSection("Mode2Player");
}

std::string Mode2PlayerController::TimeText(int time) {
    int m = time / 60, s = time % 60;
    // 65 seconds gives m = 1 and s = 5, so "1" + " 0" + "5", and the leading zero below makes "01
    // 05".
    std::string sep = s < 10 ? " 0" : " ";
    std::string text = std::to_string(m) + sep + std::to_string(s);
    return time < 600 ? "0" + text : text;
}

int Mode2PlayerController::ShownSeconds(int minutes, float elapsed) {
    // Flooring keeps a full second on show until it has passed: for one minute, 0.4 elapsed reads
    // 60 and 59.9 reads 1. A two-minute match reads 60 until 61 seconds have gone.
    return std::clamp(minutes * 60 - static_cast<int>(std::floor(elapsed)), 0, 60);
}

void Mode2PlayerController::OnStartMode2Player() {
    timePlayCurMode2Player = 0;
    if (GameController* gc = GameController::instance) {
        gc->isPlayMode2Player = true;
        gc->timeMode2Player = timeMode2Player;
        gc->timePlayCurMode2Player = 0;
    }
}

void Mode2PlayerController::Update() {
    GameController* gc = GameController::instance;
    MatchUi* ui = MatchUi::instance;
    if (!gc || !gc->isPlayMode2Player) return;
    // The frame that crosses the limit still returns from here; the match ends on the next Update.
    if (timePlayCurMode2Player < static_cast<float>(timeMode2Player * 60)) {
        timePlayCurMode2Player += engine::Time::deltaTime;
        gc->timePlayCurMode2Player = timePlayCurMode2Player;
        if (ui) ui->SetTimeTxtMode2Player(ShownSeconds(timeMode2Player, timePlayCurMode2Player));
        return;
    }
    if (ui) ui->SetTimeTxtMode2Player(0);
    if (gc->modePlay == Mode::PvP) {
        gc->stateGame = StateGame::EndGame;
        if (ui) ui->OnEndGamePvP();
    }
    // Lowered last, and in every mode; left up, the ending would run again each frame.
    gc->isPlayMode2Player = false;
}

} // namespace game
