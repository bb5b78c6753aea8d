/*
 * Registers the loading scene and the game scene, each described as a list of steps that receive
 * the world and create objects in it. The builders only return the steps; the objects appear when
 * the steps are run. In the game scene the order matters: content is loaded first, then the camera
 * and backdrop are made, and the controller comes last because it links to the content and the
 * backdrop.
 */
#include "game/state/GameScenes.h"

#include "engine/Camera.h"
#include "game/Game.h"
#include "game/ui/Backdrop.h"
#include "game/ui/SoundAndAudioManager.h"
#include "engine/AudioSource.h"
#include "game/content/GameContent.h"
#include "game/state/GameController.h"
#include "game/state/LoadingBar.h"
#include "game/state/LoadingManager.h"

namespace game {
namespace {

std::vector<engine::SceneStep> BuildLoadingScene() {
    return {[](engine::World& w) {
        engine::GameObject* cam = w.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<engine::Camera>()->backgroundColor = engine::Color::Rgb(0x16202c);
        engine::GameObject* root = w.CreateObject("LoadingManager");
        auto* lm = root->AddComponent<LoadingManager>();
        engine::GameObject* bar = w.CreateObject("loadingImg", root->transform());
        lm->loadingImg = bar->AddComponent<LoadingBar>();
    }};
}

std::vector<engine::SceneStep> BuildGameScene() {
    std::vector<engine::SceneStep> steps;
    // Authored data first: everything after it is built from the catalogues.
    steps.push_back([](engine::World&) { GameContent::Load(); });
    steps.push_back([](engine::World& w) {
        engine::GameObject* cam = w.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<engine::Camera>()->orthographicSize = 9;
        w.CreateObject("bgImg")->AddComponent<Backdrop>();
    });
    steps.push_back([](engine::World& w) {
        engine::GameObject* obj = w.CreateObject("GameController");
        auto* gc = obj->AddComponent<GameController>();
        // The sound manager lives on the same object: its own source is the background player.
        gc->audioSource = obj->AddComponent<engine::AudioSource>();
        gc->audioSource->bus = engine::AudioBus::Music;
        obj->AddComponent<SoundAndAudioManager>();
        // Found by the name given in the step before, so the two strings must stay equal;
        // otherwise bgImg stays null.
        if (engine::GameObject* bg = w.Find("bgImg")) gc->bgImg = bg->GetComponent<Backdrop>();
        // The lists store pointers into the catalogue, not copies, so it must outlive their use.
        // The same definition goes into all three, which keeps one rdBG index valid for scenery
        // and clouds.
        for (const SceneryDef& s : GameContent::Get().sceneries.sceneries()) {
            gc->bg.push_back(&s);
            gc->cloud1.push_back(&s);
            gc->cloud2.push_back(&s);
        }
    });
    return steps;
}

} // namespace

void RegisterGameScenes(engine::World& world) {
    world.RegisterScene(kLoadingScene, "loading", BuildLoadingScene);
    world.RegisterScene(kGameScene, "game", BuildGameScene);
}

} // namespace game
