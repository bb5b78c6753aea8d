#pragma once
// The starter pack: one rewarded video, once, for the starter-pack bow, items and gold. Its icon on
// the main panel goes once it is taken.
#include "engine/core/Component.h"

namespace game {

class StarterPackPanel : public engine::Component {
  public:
    static inline StarterPackPanel* instance = nullptr;
    static constexpr int kBow = 31, kHeals = 10, kShields = 10, kGold = 1000;

    engine::GameObject* starterPackPanel = nullptr; // this object
    engine::GameObject* iconStarterPack = nullptr;  // on the main panel; the front end hands it over

    static StarterPackPanel* Build(engine::Transform* root);
    void OnDestroy() override;

    static bool Taken();
    void OnStartStarterPackPanel();
    void PressedBackBtnStarterPanel();
    void PressedBuyNowStarterPackPanel();
    void SetTexts();
};

} // namespace game
