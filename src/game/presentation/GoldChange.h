#pragma once
// The one path for every change of gold: saved at once, then counted up on the gold counter with
// the coin sound; gold carried by coins still flying to the counter; and the award panel that
// credits its gold when its opening animation ends. UIManager keeps the operations' names as
// forwards; every layer below it calls this directly.
#include "engine/core/Component.h"
#include "engine/ui/UIText.h"

namespace game {

class GoldChange : public engine::Component {
  public:
    static inline GoldChange* instance = nullptr;

    // The main panel's gold text, counted up here; the front end hands it over when it builds it.
    engine::UIText* counter = nullptr;
    engine::GameObject* EffectGoldGiftPanel = nullptr;
    engine::UIText* goldAddEffectGoldGift = nullptr;
    engine::GameObject* effectGoldGoldGift = nullptr;
    // Gold carried by coins still flying to the counter: earned and saved at once, counted up on
    // the counter when each coin lands (or shown at once if it never does).
    int goldInFlight = 0;

    void Awake() override;
    void OnDestroy() override;

    // The award panel, under this object (which carries the interface's canvas).
    void BuildGoldAwardPanel();

    void RunEffectGold(int goldAdded, bool isSound);
    void EffectCoinMoneyPanel(int coinAdd, bool isSound = true);
    // Shows the award panel for `gold`; the gold is credited when its opening animation ends.
    void ShowGoldAward(int gold);
    // The same panel for gold saved now, in the frame that marks its reward taken: its end counts
    // the gold up on the counter instead of crediting it.
    void ShowSavedGoldAward(int gold);
    void EarnGoldInFlight(int gold);
    void LandGoldInFlight(int gold, bool countUp);
    void SetCounter(int gold);

  private:
    engine::Sequence GoldCountUp(int from, int coinAdd);
    engine::Sequence GoldAwardOpening();
    uint64_t awardSeq_ = 0;
    int counting_ = 0;          // count-ups running
    bool countStepped_ = false; // one of them has shown a step
};

} // namespace game
