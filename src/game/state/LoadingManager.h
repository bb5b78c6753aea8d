#pragma once
// The loading scene: frame rate, render resolution, first-run defaults, then the game scene built
// in the background behind a progress bar.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace game {

class LoadingBar;

class LoadingManager : public engine::Component {
  public:
    LoadingBar* loadingImg = nullptr; // the filled bar (authored)

    void Awake() override;
    void Start() override;
    void LoadLevel(int scene);

    static void WriteFirstRunDefaults();
    // The interface language of a first run from the system's locale, read as the C library does
    // (the first set of LC_ALL, LC_MESSAGES, LANG): ru Russian, de German, zh Chinese, else English.
    static int LanguageForLocale(const char* lcAll, const char* lcMessages, const char* lang);
    static int LanguageOfSystem();
    // The render resolution for a window or screen of w×h pixels.
    static void RenderResolutionFor(int w, int h, int& renderW, int& renderH);

  private:
    engine::Sequence LoadAsyncGame(int scene);
};

} // namespace game
