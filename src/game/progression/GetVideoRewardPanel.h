#pragma once
// What a chest just paid: its bow, to equip or leave, and its two extras. Leaving goes back to the
// chests while some are left, else runs the compensation check.
#include "engine/core/Component.h"
#include "engine/ui/UIText.h"

namespace game {

class WatchAdsBonusPanel;
class RecompensePanel;

class GetVideoRewardPanel : public engine::Component {
  public:
    static inline GetVideoRewardPanel* instance = nullptr;

    engine::GameObject* getVideoRewardPanel = nullptr; // this object
    engine::Transform* bowParentGetVideoRewardPanel = nullptr;
    engine::UIText* bowNameGetVideoRewardPanel = nullptr;
    engine::GameObject *coin1GetVideoRewardPanel = nullptr, *shieldGetVideoRewardPanel = nullptr,
                       *coin2GetVideoRewardPanel = nullptr, *healGetVideoRewardPanel = nullptr;
    engine::UIText* shieldBonusGetVideoRewardPanel = nullptr;
    engine::UIText* healBonusGetVideoRewardPanel = nullptr;
    engine::UIText* titleGetVideoRewardPanel = nullptr;
    int idBowShown = -1; // the bow just paid, which equip puts in the hand
    WatchAdsBonusPanel* chests = nullptr;
    RecompensePanel* recompense = nullptr;

    static GetVideoRewardPanel* Build(engine::Transform* root);
    void OnDestroy() override;

    // Chest `n` has paid bow `idBow`.
    void OnStartGetVideoRewardPanel(int n, int idBow);
    void PressedEquipGetVideoRewardPanel();
    void PressedNoThanksGetVideoRewardPanel();
    void SetTexts();

  private:
    void Leave();
};

} // namespace game
