#include "game/state/LoadingManager.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/content/GameTypes.h"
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

int LoadingManager::LanguageForLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    const char* locale = nullptr;
    for (const char* v : {lcAll, lcMessages, lang})
        if (v && *v) {
            locale = v;
            break;
        }
    if (!locale) return static_cast<int>(TypeLanguage::English);
    // "ru_RU.UTF-8", "de", "zh_CN.GB2312@x": the language is the letters before '_', '.' or '@'.
    std::string code;
    for (const char* c = locale; *c && *c != '_' && *c != '.' && *c != '@' && *c != '-'; ++c)
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    if (code == "ru") return static_cast<int>(TypeLanguage::Russian);
    if (code == "de") return static_cast<int>(TypeLanguage::German);
    if (code == "zh") return static_cast<int>(TypeLanguage::Chinese);
    return static_cast<int>(TypeLanguage::English);
}

int LoadingManager::LanguageOfSystem() {
    return LanguageForLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

// Only keys that are missing are written: a store that holds progress keeps it even when a row of
// it (say "IsFirstPlay") could not be read.
void LoadingManager::WriteFirstRunDefaults() {
    auto setInt = [](const char* key, int v) {
        if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetInt(key, v);
    };
    if (!PlayerPrefs::HasKey(GPV::bowUnlocked)) PlayerPrefs::SetIntList(GPV::bowUnlocked, {0, 32, 33});
    setInt(GPV::isFirstPlay, 1);
    setInt(GPV::day, 0);
    if (!PlayerPrefs::HasKey(GPV::lastOpenDay))
        PlayerPrefs::SetDate(GPV::lastOpenDay, engine::Clock::Today());
    setInt(GPV::sound, 1);
    setInt(GPV::audio, 1);
    setInt(GPV::level, 1);
    setInt(GPV::bestScore, 0);
    setInt(GPV::gold, 0);
    setInt(GPV::isVipAccess, 0);
    // A desktop player starts in the system's language; a saved choice is never overwritten.
    setInt(GPV::language, LanguageOfSystem());
    setInt(GPV::heal, 1);
    setInt(GPV::shield, 1);
    setInt(GPV::timeOfGift, 5);
    setInt(GPV::curBow, 0);
    setInt(GPV::curOutfit, -1);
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
