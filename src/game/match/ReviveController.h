#pragma once
// The revive offer at the player's first death in a campaign match: a countdown, a button that asks
// for a rewarded video (a success brings a fresh archer back) and a refusal button that appears
// after three seconds. While the video plays the countdown stands still; a video that ends without
// success leaves the offer paused, with the refusal button shown so the player can always leave.
#include "engine/core/Component.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/content/GameTypes.h"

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
    // Asks the bridge for the video; its answers come to OnVideoAnswer in later frames, and only
    // while this offer is still open.
    void PressedReviveBtn();
    void OnVideoAnswer(AdState state);
    void NoThanksBtn();

  private:
    void Hide();
    int offer_ = 0; // which offer a video answer belongs to
};

// The revive panel "revivePanel" under `parent` (hidden), with its controller.
ReviveController* BuildRevivePanel(engine::World& world, engine::Transform* parent);

} // namespace game
