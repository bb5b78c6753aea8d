#pragma once
// The revive offer at the player's first death in a campaign match: a countdown, a button that
// asks for a rewarded video and a refusal button that appears after three seconds.
#include "engine/core/Component.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/state/GameTypes.h"

namespace game {

class ReviveController : public engine::Component {
  public:
    static inline ReviveController* instance = nullptr;

    engine::GameObject* revivePanel = nullptr;
    engine::GameObject* noThankBtn = nullptr;
    engine::UIText* level = nullptr;
    engine::UIText* time = nullptr;
    engine::UIImage* progress = nullptr;
    bool isCountDown = false;
    float timeCountDown = 10; // seconds of the offer
    float curTime = 0;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void OnStart();
    // Asks for the video; the desktop stand-in answers at once with `answer`.
    void PressedReviveBtn(AdState answer = AdState::SUCC);
    void OnVideoAnswer(AdState state);
    void NoThanksBtn();

  private:
    void Hide();
};

} // namespace game
