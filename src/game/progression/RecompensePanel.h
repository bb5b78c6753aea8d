#pragma once
// A one-time gift for players who already had progress when the video rewards came: shown at most
// once per install, never to a player still at level 1.
#include "engine/core/Component.h"

namespace game {

class RecompensePanel : public engine::Component {
  public:
    static inline RecompensePanel* instance = nullptr;
    static constexpr int kHeals = 2, kShields = 2, kGold = 500;

    engine::GameObject* recompensePanel = nullptr; // this object
    int goldToCount = 0; // paid when shown, counted up on the counter at OK

    static RecompensePanel* Build(engine::Transform* root);
    void OnDestroy() override;

    // Shows the panel when it is due, paying it at once; marks the check as run in every case.
    void CheckRecompense();
    void PressedOkRecompensePanel();
    void SetTexts();
};

} // namespace game
