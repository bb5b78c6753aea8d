#pragma once
// The bow store: the 35 bows' slots on the store scroll (five pages of store bows with their
// lottery, a last page of the special bows), the selected bow's preview, stat bars and arrows per
// shot, its pieces and upgrade, the upgrade panel, the info bubble and info panel, and the video
// bonus. UIManager holds it and forwards the store's operations by their names.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/progression/BowUI.h"
#include "game/progression/StoreScrollHost.h"

namespace game {

class MatchUi;
class SkeletonGraphicAnimtion;
class SuperScrollUI;

class BowStorePanel : public engine::Component, public StoreScrollHost {
  public:
    static constexpr int kPageWidth = 560;
    static constexpr int kVideoGold = 70;

    MatchUi* ui = nullptr;                    // the new-item panel and the home refresh
    engine::GameObject* mainPanel = nullptr;  // hidden while the store is open
    engine::GameObject* goldPanel = nullptr;  // kept over the store
    engine::GameObject* bowStorePanel = nullptr; // this object
    engine::Transform* contentBowStorePanel = nullptr;
    SuperScrollUI* scroll = nullptr;
    std::vector<BowUI*> bowUI; // by id
    std::vector<BowUI*> bowlockeds;
    int bowSelected = 0;
    engine::UIText* titleTxt = nullptr;
    engine::UIText* bowSelectedTxtBowStorePanel = nullptr;
    engine::UIText* infoNameBowStorePanel = nullptr;
    engine::UIText* infoHowBowStorePanel = nullptr;
    engine::Transform* bowParentSelectedBowStore = nullptr;
    engine::UIImage* bowSelectedImg = nullptr;
    engine::UIImage* arrowSelectedImg = nullptr;
    BowUIAnim* animBowSelectedBowStore = nullptr;
    engine::Transform* weaponSelectedBowStore = nullptr; // holds the archer below
    SkeletonGraphicAnimtion* character = nullptr;        // in the worn outfit, holding the bow shown
    engine::GameObject* infoObjBowStorePanel = nullptr;
    engine::GameObject* infoCharBowStorePanel = nullptr;
    std::array<engine::UIImage*, 10> progressDamageBowStore{}, progressHealthBowStore{};
    engine::UIImage* progressDmgBowStore = nullptr;
    engine::UIImage* progressHpBowStore = nullptr;
    engine::UIText* infoDamageBowStorePanel = nullptr;
    engine::UIText* infoRangeBowStorePanel = nullptr;
    engine::UIText* infoHealthBowStorePanel = nullptr;
    std::array<engine::GameObject*, 5> amountArrowBowStore{};
    engine::UIText* pieceBowBowStore = nullptr;
    engine::UIText* infoPieceBowBowStore = nullptr;
    engine::Button* upgradeBtnBowStore = nullptr;
    engine::Button* infoUpgradeBtnBowStore = nullptr;
    engine::GameObject* upgradeBowPanel = nullptr;
    engine::UIText* nameUpgradePanel = nullptr;
    engine::UIText* damageAddedTxtUpgradePanel = nullptr;
    engine::UIImage* bowUpgradePanelImg = nullptr;
    engine::GameObject* watchAdsBowStorePanel = nullptr;
    BowStoreColours colours;
    // Labels the language fills.
    engine::UIText *damageLabel = nullptr, *healthLabel = nullptr, *arrowsLabel = nullptr, *piecesLabel = nullptr,
                   *upgradeTxt = nullptr, *infoUpgradeTxt = nullptr, *upgradedTitle = nullptr,
                   *upgradeOkTxt = nullptr, *infoOkTxt = nullptr, *videoTxt = nullptr;

    // The panel under `parent` (the interface's canvas object), hidden.
    static BowStorePanel* Build(engine::Transform* parent, MatchUi& ui, engine::GameObject* mainPanel,
                                engine::GameObject* goldPanel);

    void PressedBowStoreBtnMainPanel();
    void OnStartBowStorePanel();
    // The slots built again and the equipped bow shown as the selected one (after an equip).
    void ShowCurrentBow();
    void PressedBowBtnBowStorePanel(BowUI* slot);
    void PressedInfoBtnBowStorePanel();
    void SetValueInfoBowSelecetedBowStorePanel(int ID, bool isUpgrade = false);
    void SetValueUpgradeBowSelectedBowStorePanel(int ID);
    void PressedUpgraBowBowStore();
    void PressedBackBtnBowStorePanel();
    void PressedWatchVideoBowStorePanel();
    void PressedOkUpgradePanel();
    void PressedOkInfoPanel();
    engine::Sequence SetAnimProgressInfoHpBowStorePanel(float progress, float start);
    engine::Sequence SetAnimProgressInfoDamageBowStorePanel(float progress, float start);
    // The texts in the current language.
    void SetTexts();
    bool IsOpen() const;

    // StoreScrollHost
    void CandidatesOfPage(int page, std::vector<engine::Transform*>& out) override;
    void SelectSlot(engine::Transform* slot) override;
    void OpenInfoPanel() override { PressedInfoBtnBowStorePanel(); }
    void SavePrize(engine::Transform* slot) override;
    void RevealPrize(engine::Transform* slot) override;
    void LooksBeforeLottery(const std::vector<engine::Transform*>& candidates) override;
    void LooksAfterLottery(const std::vector<engine::Transform*>& candidates) override;

    void LateUpdate() override; // the info bubble follows its slot

  private:
    void BuildInfoArea(engine::Transform* root);
    void BuildPopups(engine::Transform* root);
    void ShowPreview(int id);
    void FillInfoPanel(int id);
    void FillUpgradePanel(int id, int level);
    BowUI* SlotOf(engine::Transform* t) const;
    engine::Transform* bubbleParent_ = nullptr; // the pick the bubble follows
    uint64_t hpAnim_ = 0, dmgAnim_ = 0;
};

} // namespace game
