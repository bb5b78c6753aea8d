#pragma once
// The access tiers' panel: the tier on offer with what it grants, the carousel of the tiers'
// benefits that turns by itself, and the get control, which plays a rewarded video and grants the
// tier on success only, once. Tiers are taken in order (VIP, Pro, Master) and never lost.
#include <array>
#include <functional>

#include "engine/core/Component.h"
#include "engine/motion/Tween.h"
#include "engine/ui/UIText.h"

namespace game {

class VipAccessPanel;

// The carousel's timer and the tier sets' texts.
class VipAccessScroll : public engine::Component {
  public:
    float curTime = 0;
    bool isAutoScroll = false;
    engine::UIText* salePrice = nullptr;
    // Per tier (VIP, Pro, Master): title, content, icon, icon glow, info.
    std::array<std::array<engine::GameObject*, 5>, 3> packs{};
    VipAccessPanel* panel = nullptr;
    bool ready = false; // the panel is built

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void SetInfoPack();
    void SetPricePack();
    void AutoScroll();
    void ResetAutoScroll();
};

class VipAccessPanel : public engine::Component {
  public:
    static inline VipAccessPanel* instance = nullptr;
    static constexpr float kPageStep = 581;

    engine::GameObject* vipAccessPanel = nullptr;
    engine::GameObject* vipAccessAnim = nullptr; // the card, which opens with a swell
    VipAccessScroll* scroll = nullptr;
    engine::RectTransform* contentVipAccess = nullptr;
    int curBenefitVipAccess = 0;
    float lastAxisContent = 0;
    std::array<engine::Vec2, 4> startAnchorVipContentChild{};
    engine::GameObject *outerGlowArmor = nullptr, *infoArmor = nullptr, *outerGlowDailyGift = nullptr,
                       *infoDailyGift = nullptr, *outerGlowMoney = nullptr, *infoMoney = nullptr;
    engine::GameObject* animVipPanel = nullptr; // the bow that swings on the armour page ("BOW")
    // The menu's pieces a grant changes, handed over by the menu.
    engine::GameObject* goldPanel = nullptr;
    engine::GameObject* vipAccessMainPanel = nullptr;
    std::array<engine::GameObject*, 3> faces{}; // VIP, Pro, Master offers on the main button
    engine::GameObject* vipAccessSettingPanel = nullptr;
    // The panel has closed (by its back button or a grant): the menu shows what was under it.
    std::function<void()> onClosed;

    void Awake() override;
    void OnDestroy() override;

    // Builds the panel under `canvas` (hidden). Idempotent.
    void Build(engine::Transform* canvas);
    // The offers' texts in the current language.
    void SetTexts();

    void PressedVipAccessBtnMainPanel();
    void PressedVipAccessBtnSettingPanel();
    void PressedBackBtnVipAccesPanel();
    void PressedGetVipAccessPanel();
    // The tier `tier` (0 VIP, 1 Pro, 2 Master) granted: the answer to a successful video.
    void GrantTier(int tier);
    // The main button's face and the settings entry for the tier on offer.
    void ShowOffer();

    void ResetVipAccessScroll();
    void SetOuterGlowVipAccessPanel(bool isLeft, bool slide);
    void OnEndScrollRightVipAccessPanel();

    bool Shown() const;
    // The offer and the benefits' view for a card `width` wide.
    void LayOut(float width);

  private:
    void Open();
    void Pulse(engine::GameObject* glow, bool on);
    void StoreStartPositions();
    uint64_t request_ = 0; // the video asked for and not yet answered
    bool built_ = false;
};

} // namespace game
