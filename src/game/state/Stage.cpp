/*
 * Connects the controller's state to scene objects: it applies the chosen scenery to the sky and
 * clouds, measures the visible stage and passes on the music source. A missing object is skipped
 * or replaced by a default.
 */
#include "game/state/Stage.h"

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/draw/Camera.h"
#include "game/state/GameController.h"
#include "game/ui/Backdrop.h"
#include "game/ui/SoundAndAudioManager.h"
#include "game/ui/StageEffects.h"

namespace game {

void ShowScenery(GameController& gc) {
    // Also covers an empty scenery list, where no index is valid.
    if (gc.rdBG < 0 || gc.rdBG >= static_cast<int>(gc.bg.size())) return;
    if (gc.bgImg) gc.bgImg->sprite = gc.bg[gc.rdBG];
    // The cloud layers take the same scenery's cloud styles.
    engine::World* w = engine::World::current();
    engine::GameObject* clouds = w ? w->Find("CloudController") : nullptr;
    if (!clouds) return;
    std::vector<CloudSprite*> sprites;
    clouds->GetComponentsInChildren(sprites, true);
    for (CloudSprite* s : sprites) {
        // A sprite with any other name counts as far.
        bool near = s->gameObject()->name == "cloudImg1";
        const SceneryDef* def = near ? gc.cloud1[gc.rdBG] : gc.cloud2[gc.rdBG];
        // Points into the scenery definition, which must outlive the sprite's use of it.
        s->style = near ? &def->cloud1 : &def->cloud2;
    }
}

void StageEdges(float& width, float& height) {
    if (engine::Camera* cam = engine::Camera::main()) {
        width = cam->ScreenToWorldPoint({static_cast<float>(engine::Screen::width), 0, 0}).x;
        height = cam->ScreenToWorldPoint({0, 0, 0}).y;
        return;
    }
    // Without a camera the view is taken as centred with a half height of 9; a 1280×720 screen
    // then gives a width of 16.
    height = 9.0f;
    width = 9.0f * static_cast<float>(engine::Screen::width) / static_cast<float>(engine::Screen::height);
}

void HandBackgroundPlayer(GameController& gc) {
    if (SoundAndAudioManager::instance) SoundAndAudioManager::instance->SetSound(gc.audioSource);
}

} // namespace game
