#include "game/GameScenes.h"

#include "engine/audio/AudioSource.h"
#include "engine/draw/Camera.h"
#include "game/Game.h"
#include "game/combat/ShakeCamera.h"
#include "game/content/GameContent.h"
#include "game/match/MatchScene.h"
#include "game/services/Services.h"
#include "game/state/GameController.h"
#include "game/state/LoadingBar.h"
#include "game/state/LoadingManager.h"
#include "engine/ui/Canvas.h"
#include "game/frontend/UIManager.h"
#include "game/presentation/Backdrop.h"
#include "game/presentation/GoldChange.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/MoveMobile.h"
#include "game/services/DesktopNative.h"
#include "game/presentation/ShowFps.h"
#include "game/presentation/Stage.h"
#include "game/presentation/StageFit.h"
#include "game/presentation/SoundAndAudioManager.h"
#include "game/presentation/StageEffects.h"
#include "game/progression/MissionCalendar.h"
#include "game/progression/UpgradeManager.h"

namespace game {
namespace {

// Two layers of drifting clouds: near ones (cloudImg1) larger and faster than far ones (cloudImg2).
void BuildClouds(engine::World& w) {
    engine::GameObject* root = w.CreateObject("CloudController");
    auto* cc = root->AddComponent<CloudController>();
    struct CloudPlacement {
        const char* layer;
        float x, y, width, speed;
    } placements[] = {{"cloudImg1", -12.0f, 6.2f, 4.6f, 0.55f}, {"cloudImg1", -2.5f, 7.0f, 4.0f, 0.5f},
                      {"cloudImg1", 8.5f, 5.8f, 5.0f, 0.6f},    {"cloudImg2", -7.0f, 4.4f, 3.0f, 0.3f},
                      {"cloudImg2", 3.0f, 4.9f, 2.6f, 0.28f},   {"cloudImg2", 13.0f, 4.1f, 3.2f, 0.32f}};
    int seed = 1;
    for (const CloudPlacement& s : placements) {
        engine::GameObject* c = w.CreateObject(s.layer, root->transform());
        c->transform()->SetPosition({s.x, s.y, 0});
        auto* sprite = c->AddComponent<CloudSprite>();
        sprite->width = s.width;
        sprite->seed = seed++;
        sprite->sortingOrder = Backdrop::kCloudOrder + (s.layer[8] == '1' ? 1 : 0);
        cc->clouds.push_back({c->transform(), s.speed});
    }
}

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
        cam->AddComponent<ShakeCamera>(); // the kick on a headshot
        cam->AddComponent<StageFit>();
        w.CreateObject("bgImg")->AddComponent<Backdrop>();
        BuildClouds(w);
        w.CreateObject("ShowFps")->AddComponent<ShowFps>()->shown = ShowFps::shownAtStart;
    });
    steps.push_back([](engine::World& w) {
        InstallStageLinks();
        engine::GameObject* obj = w.CreateObject("GameController");
        auto* gc = obj->AddComponent<GameController>();
        // The sound manager lives on the same object: its own source is the background player.
        gc->audioSource = obj->AddComponent<engine::AudioSource>();
        gc->audioSource->bus = engine::AudioBus::Music;
        obj->AddComponent<SoundAndAudioManager>();
        w.CreateObject("LanguageManager")->AddComponent<LanguageManager>();
        if (engine::GameObject* bg = w.Find("bgImg")) gc->bgImg = bg->GetComponent<Backdrop>();
        for (const SceneryDef& s : GameContent::Get().sceneries.sceneries()) {
            gc->bg.push_back(&s);
            gc->cloud1.push_back(&s);
            gc->cloud2.push_back(&s);
        }
    });
    // The bridge to the native part, sharing and the web pages.
    steps.push_back([](engine::World& w) { BuildServices(w); });
    // The match and its interface, after GameController so the live state is there.
    steps.push_back([](engine::World& w) {
        BuildMatchObjects(w);
        // Pieces and levels before the interface's start-up reads them.
        w.CreateObject("UpgradeManager")->AddComponent<UpgradeManager>();
        // The mission calendar's date check runs before the menu's first refresh reads it.
        w.CreateObject("MissionCalendar")->AddComponent<MissionCalendar>();
        // The interface: the gold change first, so the panels built after it find it.
        engine::Canvas* canvas = engine::Canvas::Create(w, "UIManager", 10);
        canvas->gameObject()->AddComponent<GoldChange>();
        canvas->gameObject()->AddComponent<UIManager>();
    });
    // The interface's fit to the window's shape, the native part's panels' too.
    steps.push_back([](engine::World& w) {
        if (engine::GameObject* ui = w.Find("UIManager")) ui->AddComponent<MoveMobile>();
        DesktopNative::fitCanvas = [](engine::GameObject& canvas) { canvas.AddComponent<MoveMobile>(); };
    });
    return steps;
}

} // namespace

void RegisterGameScenes(engine::World& world) {
    world.RegisterScene(kLoadingScene, "loading", BuildLoadingScene);
    world.RegisterScene(kGameScene, "game", BuildGameScene);
}

} // namespace game
