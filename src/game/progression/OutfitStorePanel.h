#pragma once
// The outfit store: 18 ordinary outfits six to a page (a page either sold by the random unlock or
// earned outfit by outfit through missions), the access-tier outfit and the Christmas outfit; the
// shown outfit's figure, health and damage bars, its gold upgrade at doubling prices, the info
// panel with its mission, and the store's video bonus. It also judges the missions at every home
// refresh. UIManager holds it and forwards the operations under their own names.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/progression/StoreScrollHost.h"

namespace game {

class AccessoryUI;
class SuperScrollUI;
class SkeletonGraphicAnimtion;

class OutfitStorePanel : public engine::Component, public StoreScrollHost {
  public:
    static inline OutfitStorePanel* instance = nullptr;
    static constexpr int kVideoBonusGold = 70;
    static constexpr int kBaseHealth = 6; // what the bars show with no outfit

    engine::GameObject* outfitPanel = nullptr;
    engine::GameObject* mainPanel = nullptr; // hidden while the store is open
    engine::GameObject* goldPanel = nullptr; // kept in view over the store: upgrades are paid in gold
    SuperScrollUI* scroll = nullptr;                     // pages, dots, the random unlock
    engine::RectTransform* contentOutfitPanel = nullptr; // the slots, a page's width apart
    int sizeX = 740;                                     // one page's width
    std::vector<AccessoryUI*> outfitUI; // by outfit index
    std::vector<AccessoryUI*> outfitLockeds;
    SkeletonGraphicAnimtion* animOutfit = nullptr; // the shown outfit on the menus' archer
    engine::UIText* outfitSelectedTxtOutfitPanel = nullptr;
    engine::UIText* missionInfoCharOutfitPanel = nullptr;
    engine::UIText* progressTxtInfoOutfitPanel = nullptr;
    engine::UIImage* progressInfoCharOutfitPanel = nullptr;
    engine::GameObject* infoObjOutfitPanel = nullptr;  // the bubble over a locked slot
    engine::GameObject* infoCharOutfitPanel = nullptr; // the info panel
    engine::UIText* nameInfoCharOutfitPanel = nullptr;
    AccessoryUI* curOutfitSelectedOutfitPanel = nullptr;
    engine::Color useColorOutfitPanel;
    std::array<engine::UIImage*, 10> progressDamageOutfitStore{}, progressHpOutfitStore{};
    engine::UIImage* progressDmgOutfit = nullptr;
    engine::UIImage* progressHpOutfit = nullptr;
    engine::Button* upgradeBtnOutfitStore = nullptr;
    engine::UIText* goldEnoughUpgradeOutfitStore = nullptr;
    engine::GameObject* coinUpgradeOutfitStore = nullptr; // beside a price, not beside "coming soon"
    engine::UIText* noteOutfitPanel = nullptr;            // how the shown outfit is had
    engine::GameObject* watchAdsOutfitPanel = nullptr;
    engine::Color enoughUpgrade, notCanUpgrade;
    std::vector<engine::Color> colorLevelHp; // by segment value
    std::vector<int> valueAccessory;         // random-unlock price per page (0: missions)

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void PressedOutFitBtnMainPanel();
    void OnStartOutfitPanel();
    // Judges the missions; the outfits just completed are left in MatchUi's newOutfits.
    void UpdateListOutfitUnlockeds();
    void PressedOutfitBtnOutfitPanel(AccessoryUI* slot);
    void PressedInfoBtnOutfitPanel();
    void SetValueInfoOutfitSelectedOutfitStorePanel(int ID, bool isUpgrade);
    void SetValueUpgradeOutfitSelectedOufitStorePanel(int ID);
    void PressedUpgradeOutfitStore();
    // Some outfit held can be upgraded with the gold held (the main panel's badge; no widget read).
    static bool SetNoticeOutfitStorePanel();
    void PressedBackBtnOutFitPanel();
    void PressedWatchVideooutfitPanel();
    void PressedCloseInfoOutfitPanel();
    // The store's own texts in the current language.
    void SetLanguageTexts();

    // What the store shows and sells, by outfit index (-1: none).
    bool Usable(int index) const;
    float Health(int index) const;
    float Damage() const; // the equipped bow's upgraded damage
    static long long UpgradePrice(int index);
    // The price text the upgrade area last showed, and whether its button is live.
    const std::string& priceText() const;
    bool upgradeLive() const;

    int PageOf(const AccessoryUI& slot) const;
    int curContent() const;

    // The store scroll's questions: the page's outfits not yet won; the lottery's prize saved at
    // the press and revealed when the highlight stops.
    void CandidatesOfPage(int page, std::vector<engine::Transform*>& out) override;
    void SelectSlot(engine::Transform* slot) override;
    void OpenInfoPanel() override;
    void SavePrize(engine::Transform* slot) override;
    void RevealPrize(engine::Transform* slot) override;
    void LooksBeforeLottery(const std::vector<engine::Transform*>& candidates) override;
    void LooksAfterLottery(const std::vector<engine::Transform*>& candidates) override;

  private:
    friend OutfitStorePanel* BuildOutfitStorePanel(engine::Transform*, engine::GameObject*);
    void Build(engine::Transform* parent);
    void BuildLeft(engine::Transform* card);
    void BuildPages(engine::Transform* card);
    AccessoryUI* BuildSlot(engine::Transform* page, int index, engine::Vec2 at);
    void BuildInfoPanel(engine::Transform* parent);
    void DressFigure(int index);
    void SetNote(const AccessoryUI* slot);
    void ColourWorn();
    void OnEquipped();
    int lastGold_ = -1;
    int shownUpgrade_ = -1; // outfit the upgrade area was filled for
};

// Builds the store under `parent` (the interface's canvas object), hidden.
OutfitStorePanel* BuildOutfitStorePanel(engine::Transform* parent, engine::GameObject* mainPanel);

} // namespace game
