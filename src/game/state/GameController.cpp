#include "game/state/GameController.h"

#include "engine/automation/Automation.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/Limits.h"
#include "engine/core/Screen.h"
#include "engine/draw/Camera.h"

namespace game {

using engine::PlayerPrefs;
using GPV = GamePlayVariable;

void GameController::Awake() {
    // The first copy is the one; a later copy (a reloaded game scene) leaves it in place.
    if (instance) return;
    instance = this;
    world()->DontDestroyOnLoad(gameObject());
    engine::Automation::SetSection(
        "GameController", [] { return instance ? instance->DumpFields() : nlohmann::json::object(); });
}

void GameController::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    engine::Automation::RemoveSection("GameController");
}

namespace {

// World x of the right screen edge and world y of the top edge, through the main camera.
void StageEdges(float& width, float& height) {
    if (engine::Camera* cam = engine::Camera::main()) {
        width = cam->ScreenToWorldPoint({static_cast<float>(engine::Screen::width), 0, 0}).x;
        height = cam->ScreenToWorldPoint({0, 0, 0}).y;
        return;
    }
    height = 9.0f;
    width = 9.0f * static_cast<float>(engine::Screen::width) / static_cast<float>(engine::Screen::height);
}

} // namespace

int GameController::TypePackFor(int vip, int pro, int master) {
    if (vip != 1) return 0;
    if (pro == 1 && master == 1) return 3;
    if (pro == 1) return 2;
    return 1;
}

void GameController::Start() {
    // D.1: the launch's scenery.
    rdBG = engine::Random::Range(0, static_cast<int>(bg.size()));
    if (stageLinks.showScenery) stageLinks.showScenery(*this);

    // D.2: the stage's edges as the main camera sees them.
    StageEdges(width, height);

    // D.3
    // An edited or damaged save must not start play past the limits (or below level 1): every
    // number is read within its range (Limits.h).
    startLv = ReadSaved(GPV::startLv, 0, 0, kLevelLast);
    endLv = ReadSaved(GPV::endLv, 0, 0, kLevelLast);
    control = ReadSaved(GPV::control, 0, 0, 1);
    level = ReadSaved(GPV::level, 1, kLevelFirst, kLevelLast);
    gold = ReadSaved(GPV::gold, 0, 0, kGoldLimit);
    maxGold = ReadSaved(GPV::maxGold, 0, 0, kGoldLimit);
    sound = ReadSaved(GPV::sound, 1, 0, 1);
    music = ReadSaved(GPV::audio, 1, 0, 1);
    // The settings save the player's language; a launch that ignored it would undo their choice.
    language = PlayerPrefs::GetInt(GPV::language, static_cast<int>(TypeLanguage::Chinese));
    if (language < 0 || language > 3) language = static_cast<int>(TypeLanguage::Chinese);
    bestScore = ReadSaved(GPV::bestScore, 0, 0, kScoreLimit);
    score = ReadSaved(GPV::curScore, 0, 0, kScoreLimit);
    currentBow = ReadSaved(GPV::curBow, 0, 0, kBowLast);
    currentOutfit = ReadSaved(GPV::curOutfit, -1, -1, kOutfitLast - 1);
    isVipAccess = ReadSaved(GPV::isVipAccess, 0, 0, 1);
    isProAccess = ReadSaved(GPV::isProAccess, 0, 0, 1);
    isMasterAccess = ReadSaved(GPV::isMasterAccess, 0, 0, 1);
    heal = ReadSaved(GPV::heal, 1, 0, kCountLimit);
    shield = ReadSaved(GPV::shield, 1, 0, kCountLimit);
    // The chests taken today, so the menu's entries start right; the mission day's check refreshes it.
    countWatchAdsBonus = ReadSaved(GPV::countWatchAdsBonus, 0, 0, 5);
    isPlayTutorial = ReadSaved(GPV::isPlayTutorial, 0, 0, 1);

    // D.4, D.5
    typePack = TypePackFor(isVipAccess, isProAccess, isMasterAccess);
    countPlay = 0;

    // D.6: this object's audio source plays the background music.
    if (stageLinks.handBackgroundPlayer) stageLinks.handBackgroundPlayer(*this);

    // D.7
    BuildBowFamilies();
}

nlohmann::json GameController::DumpFields() const {
    nlohmann::json j;
    j["modePlay"] = static_cast<int>(modePlay);
    j["stateGame"] = static_cast<int>(stateGame);
    j["startLv"] = startLv;
    j["endLv"] = endLv;
    j["control"] = control;
    j["sound"] = sound;
    j["music"] = music;
    j["language"] = language;
    j["gold"] = gold;
    j["maxGold"] = maxGold;
    j["level"] = level;
    j["bestScore"] = bestScore;
    j["score"] = score;
    j["currentBow"] = currentBow;
    j["currentOutfit"] = currentOutfit;
    j["isVipAccess"] = isVipAccess;
    j["isProAccess"] = isProAccess;
    j["isMasterAccess"] = isMasterAccess;
    j["isPlayTutorial"] = isPlayTutorial;
    j["heal"] = heal;
    j["shield"] = shield;
    j["countWatchAdsBonus"] = countWatchAdsBonus;
    j["exp"] = exp;
    j["score1"] = score1;
    j["score2"] = score2;
    j["headShot1"] = headShot1;
    j["headShot2"] = headShot2;
    j["countPlay"] = countPlay;
    j["isSpawnSuperHintFire"] = isSpawnSuperHintFire;
    j["countArrow"] = countArrow;
    j["isShowRatePanel"] = isShowRatePanel;
    j["rdBG"] = rdBG;
    j["typePack"] = typePack;
    j["height"] = height;
    j["width"] = width;
    j["bow1"] = bow1;
    j["bow2Together"] = bow2Together;
    j["bow2Discrete"] = bow2Discrete;
    j["bow3Discrete"] = bow3Discrete;
    j["bow3Together"] = bow3Together;
    j["isPlayMode2Player"] = isPlayMode2Player;
    j["timeMode2Player"] = timeMode2Player;
    j["timePlayCurMode2Player"] = timePlayCurMode2Player;
    return j;
}

} // namespace game
