#include "game/state/LoadingManager.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/LoadingBar.h"

namespace game {

using engine::PlayerPrefs;
using GPV = GamePlayVariable;

void LoadingManager::RenderResolutionFor(int w, int h, int& renderW, int& renderH) {
    renderW = w;
    renderH = h;
    if (w <= 1280 || h <= 0) return;
    renderH = 720;
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    renderW = static_cast<int>(std::nearbyint(static_cast<float>(w) / static_cast<float>(h) * 720.0f));
}

void LoadingManager::WriteFirstRunDefaults() {
    if (PlayerPrefs::GetInt(GPV::isFirstPlay) != 0) return;
    PlayerPrefs::SetIntList(GPV::bowUnlocked, {0, 32, 33});
    PlayerPrefs::SetInt(GPV::isFirstPlay, 1);
    PlayerPrefs::SetInt(GPV::day, 0);
    PlayerPrefs::SetDate(GPV::lastOpenDay, engine::Clock::Today());
    PlayerPrefs::SetInt(GPV::sound, 1);
    PlayerPrefs::SetInt(GPV::audio, 1);
    PlayerPrefs::SetInt(GPV::level, 1);
    PlayerPrefs::SetInt(GPV::bestScore, 0);
    PlayerPrefs::SetInt(GPV::gold, 0);
    PlayerPrefs::SetInt(GPV::isVipAccess, 0);
    PlayerPrefs::SetInt(GPV::language, 3);
    PlayerPrefs::SetInt(GPV::heal, 1);
    PlayerPrefs::SetInt(GPV::shield, 1);
    PlayerPrefs::SetInt(GPV::timeOfGift, 5);
    PlayerPrefs::SetInt(GPV::curBow, 0);
    PlayerPrefs::SetInt(GPV::curOutfit, -1);
}

void LoadingManager::Awake() {
    engine::Application::targetFrameRate = 60;
    // On the desktop the screen's mode is never switched: wide windows render at 720 pixels high
    // and are scaled up, which is what the rule buys on a phone.
    engine::Screen::resolutionRule = &LoadingManager::RenderResolutionFor;
    engine::Screen::ApplyWindowSize(engine::Screen::windowWidth, engine::Screen::windowHeight);
    WriteFirstRunDefaults();
}

void LoadingManager::Start() { LoadLevel(1); }

void LoadingManager::LoadLevel(int scene) { StartSequence(LoadAsyncGame(scene)); }

engine::Sequence LoadingManager::LoadAsyncGame(int scene) {
    std::shared_ptr<engine::SceneLoad> op = world()->LoadSceneAsync(scene);
    op->allowSceneActivation = false;
    for (;;) {
        if (op->isDone) co_return;
        if (loadingImg) loadingImg->fillAmount = op->progress;
        if (op->progress == 0.9f) {
            if (loadingImg) loadingImg->fillAmount = 1.0f;
            op->allowSceneActivation = true;
        }
        co_await engine::NextFrame();
    }
}

} // namespace game
