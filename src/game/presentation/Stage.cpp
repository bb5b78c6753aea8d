/*
 * Applies the chosen scenery index to the background image and the cloud sprites, and hands the
 * controller's audio source to the sound manager. Both functions are reached through
 * GameController::stageLinks, so InstallStageLinks has to run before anything calls through them.
 */
#include "game/presentation/Stage.h"

#include "engine/core/World.h"
#include "game/state/GameController.h"
#include "game/presentation/Backdrop.h"
#include "game/presentation/SoundAndAudioManager.h"
#include "game/presentation/StageEffects.h"

namespace game {

void ShowScenery(GameController& gc) {
    // This range check covers bg alone; cloud1 and cloud2 are read with the same rdBG and need at
    // least as many entries.
    if (gc.rdBG < 0 || gc.rdBG >= static_cast<int>(gc.bg.size())) return;
    if (gc.bgImg) gc.bgImg->sprite = gc.bg[gc.rdBG];
    // The cloud layers take the same scenery's cloud styles.
    engine::World* w = engine::World::current();
    engine::GameObject* clouds = w ? w->Find("CloudController") : nullptr;
    if (!clouds) return;
    std::vector<CloudSprite*> sprites;
    clouds->GetComponentsInChildren(sprites, true);
    for (CloudSprite* s : sprites) {
        bool near = s->gameObject()->name == "cloudImg1";
        // The sprite keeps a pointer into this definition, so the definition must outlive it.
        const SceneryDef* def = near ? gc.cloud1[gc.rdBG] : gc.cloud2[gc.rdBG];
        s->style = near ? &def->cloud1 : &def->cloud2;
    }
}

void HandBackgroundPlayer(GameController& gc) {
    if (SoundAndAudioManager::instance) SoundAndAudioManager::instance->SetSound(gc.audioSource);
}

void InstallStageLinks() { GameController::stageLinks = {&ShowScenery, &HandBackgroundPlayer}; }

} // namespace game
