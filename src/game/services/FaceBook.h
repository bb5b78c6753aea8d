#pragma once
// The work behind the bridge's rate, share and social-page operations: the game's store page, the
// maker's two social pages, and a shared picture of the screen with the store page as its subject.
#include "engine/core/Component.h"

namespace game {

class FaceBook : public engine::Component {
  public:
    static inline FaceBook* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;

    void OpenFacebookPage();
    void OpenInstaPage();
    void RateGame();
    void ShareGame();
};

// The alternative share button's component: one share at a time.
class ShareScreenShot : public engine::Component {
  public:
    static inline ShareScreenShot* instance = nullptr;
    bool isBusy = false;

    void Awake() override;
    void OnDestroy() override;
    void OnDisable() override; // a share cut short by hiding must not leave the button dead

    void Share();
};

} // namespace game
