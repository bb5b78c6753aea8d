/*
 * Keeps the match's floating texts as records and passes gold changes and item texts on to
 * UIManager. Awake claims the shared instance and OnDestroy gives it up. The heal and shield
 * strings are rebuilt here whether or not a UIManager exists, and read "0" without a
 * GameController.
 */
#include "game/match/MatchHud.h"

#include "engine/PlayerPrefs.h"
#include "engine/World.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/ui/UIManager.h"

namespace game {

void MatchHud::Awake() {
    if (!instance) instance = this;
    if (!canvas) canvas = world()->CreateObject("canvas", transform())->transform();
}

void MatchHud::OnDestroy() {
    // A later duplicate never became the instance, so destroying it leaves the pointer alone.
    if (instance == this) instance = nullptr;
}

void MatchHud::SpawnText(std::string text, engine::Color color, engine::Vec3 position,
                         engine::Vec2 velocity) {
    // With 32 texts held, the oldest goes first, so the new one always fits.
    if (texts.size() >= kMaxTexts) texts.erase(texts.begin());
    texts.push_back({std::move(text), color, position, velocity});
}

void MatchHud::SpawnHeadShot(engine::Vec3 position) {
    ++headShotCount;
    SpawnText("HEADSHOT", engine::Color::Rgb(0xffd23f), position, {});
}

void MatchHud::EffectCoinMoneyPanel(int delta) {
    if (UIManager::instance) {
        UIManager::instance->EffectCoinMoneyPanel(delta);
        // Leaving here keeps the same delta from being added a second time below.
        return;
    }
    GameController* gc = GameController::instance;
    if (!gc) return;
    gc->gold += delta;
    engine::PlayerPrefs::SetInt(GamePlayVariable::gold, gc->gold);
}

void MatchHud::SetHealTxtModeCampain() {
    if (UIManager::instance) UIManager::instance->SetHealTxtModeCampain();
    healTxt = GameController::instance ? std::to_string(GameController::instance->heal) : "0";
}

void MatchHud::SetShieldTxtModeCampain() {
    if (UIManager::instance) UIManager::instance->SetShieldTxtModeCampain();
    shieldTxt = GameController::instance ? std::to_string(GameController::instance->shield) : "0";
}

} // namespace game
