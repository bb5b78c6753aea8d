#pragma once
// game/frontend: UIManager, the main menu, settings, pages and panel switching. Uses the engine and
// every game layer below it (progression/ too, once it exists); only the scene assembly is above.
//
// The one owner of the interface's panels. The match's panels and their operations come from
// MatchUi (match/MatchUi.h), the gold change from GoldChange (presentation/GoldChange.h); this class
// adds the menu's groups, each defined in its own file: the main menu and its start-up
// (frontend/MainMenu.cpp), settings, rate and page links (frontend/SettingsPanel.cpp), the outfits'
// announcements (frontend/MenuOutfits.cpp), the texts (frontend/MenuTexts.cpp) and the video
// rewards of progression/ (frontend/MenuVideoRewards.cpp). Widget paths
// start at "UIManager/".
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UIText.h"
#include "game/match/MatchUi.h"
#include "game/frontend/PanelSlots.h"
#include "game/progression/VideoRewards.h"

namespace game {

class GoldChange;
class BowStorePanel;
class BlackListPanel;
class CompleteBlackListPanel;
class OutfitStorePanel;
class DailyGift;
class NoelManager;
class DailyMissionPanel;
class VipAccessPanel;
class CoinStorePanel;

class UIManager : public MatchUi {
  public:
    static inline UIManager* instance = nullptr;

    // Panels switched when a match starts or ends.
    engine::GameObject* mainPanel = nullptr;
    engine::GameObject* goldPanel = nullptr;
    engine::GameObject* bgMainPanel = nullptr;
    engine::GameObject* bgInGame = nullptr;
    engine::GameObject* ratePanel = nullptr;
    engine::UIText* goldTxtMainPanel = nullptr;
    engine::UIText* levelTxtMainPanel = nullptr;
    engine::UIText* bestScoreTxtMainPanel = nullptr;
    GoldChange* goldChange = nullptr; // on this object
    OutfitStorePanel* outfitStore = nullptr; // progression/OutfitStorePanel; outfitPanel is its panel; null until first opened
    OutfitStorePanel* OutfitStore();         // built on first use (frontend/PanelsOnDemand.cpp)

    void Awake() override;
    void Start() override;
    void Update() override; // an announcement that waits for the other panels to close
    bool touchScreenSeen = false; // a finger of a touch screen has pressed (not the mouse)
    void OnDestroy() override;

    // Builds the panels above under this object (which must carry the canvas). Idempotent.
    void Build();

    // --- main menu and start-up (frontend/MainMenu.cpp) -------------------------------------------------
    engine::UIImage* progressBlackListMainPanel = nullptr;
    engine::UIImage* progressOutfitMainPanel = nullptr;
    engine::UIImage* progressBowStoreMainPanel = nullptr;
    engine::GameObject* noticeBowStore = nullptr;
    engine::GameObject* noticeOutfitStore = nullptr;
    engine::GameObject* iconStarterPack = nullptr;
    engine::GameObject* watchAdsBonusIcon = nullptr;
    engine::GameObject* watchAdsBonusIconWinPanel = nullptr;
    engine::GameObject* watchAdsBonusIconLosePanel = nullptr;
    engine::GameObject* vipAccessMainPanel = nullptr;
    engine::GameObject* vipAccessContentMainPanel = nullptr;
    engine::GameObject* proAccessContentMainPanel = nullptr;
    engine::GameObject* masterAccessContentMainPanel = nullptr;
    engine::GameObject* sprIconMainPanel = nullptr; // the promoted game's icon
    // The menu's panels, each built by its own feature's class (giftPanel: none, the timed gift has no panel).
    engine::GameObject *bowStorePanel = nullptr, *outfitPanel = nullptr, *blackListPanel = nullptr,
                       *coinStorePanel = nullptr, *giftPanel = nullptr, *watchAdsBonusPanel = nullptr,
                       *starterPackPanel = nullptr, *missionPanel = nullptr, *vipAccessPanel = nullptr;

    bool startedUp = false;    // the start-up steps have run
    bool announcementWaiting = false; // an outfit or the rate request waits for the panels above
    // A panel other than the main panel is up (a result, settings, a store, an award, ...).
    bool OtherPanelUp() const;

    void OnHome() override;
    // Outfits whose missions are newly complete are announced one after another (frontend/MenuOutfits.cpp).
    void UpdateListOutfitUnlockeds() override;
    // ... each on the new-item panel (GetOutfitUnlockOutfitPanel).
    // The outfit store's operations, forwarded to OutfitStorePanel.
    void PressedBackBtnOutFitPanel();
    void PressedUpgradeOutfitStore();
    void PressedWatchVideooutfitPanel();
    void SetGoldTxtMainPanel(int gold);
    void SetLevelTxtMainPanel() override;
    void SetBestScoreTxtMainPanel() override;
    void ChangeBGInGame();
    bool SetNoticeBowStorePanel() const;
    bool SetNoticeOutfitStorePanel() const;
    void PressedSettingBtnMainPanel();
    void PressedBowStoreBtnMainPanel();
    void PressedOutFitBtnMainPanel();
    void PressedBlackListBtnMainPanel();
    void PressedVipAccessBtnMainPanel();
    void PressedCoinStoreMainPanel();
    void PressedGiftBtnMainPanel();
    void PressedWatchAdsBonusMainPanel();
    void PressedStarterPackMainPanel();
    void PressedMissionMainPanel();
    void PressedMoreGameMainPanel();
    // --- the bow store (progression/BowStorePanel), forwarded --------------------------------------
    BowStorePanel* bowStore = nullptr; // on bowStorePanel; null until first opened
    BowStorePanel* BowStore();         // built on first use (frontend/PanelsOnDemand.cpp)
    void OnStartBowStorePanel();
    void PressedBackBtnBowStorePanel();
    void PressedUpgraBowBowStore();
    void PressedWatchVideoBowStorePanel();
    void PressedInfoBtnBowStorePanel();
    // --- the black list and its completion panel (progression/, forwarded in frontend/MenuBlackList.cpp)
    BlackListPanel* blackList = nullptr;
    CompleteBlackListPanel* completeBlackList = nullptr;
    engine::GameObject* completeBlackListPanel = nullptr;
    void RandomBlackList();
    void OnStartBlackListPanel(bool isComplete);
    void PressedBackBtnBlackListPanel();
    void PressedRewardBlackListPanel();
    void OnCompleteBlackListPanel(bool isOpen) override;
    void PressedRefreshBtnCompleteBlackListPanel();
    void RefreshBonus();
    void PressedClaimBtnCompleteBlackList();
    void PressedYesTrade();
    void PressedNoTrade();
    void PressedSpinAgainCompleteBlackListPanel();
    void PressedBackBtnCompleteBlackListPanel();
    // --- the login gift and the Christmas boxes (frontend/MenuGifts.cpp) ---------------------------
    DailyGift* dailyGift = nullptr; // on this object; its panel under it
    engine::GameObject* dailyGiftBtnMainPanel = nullptr;
    NoelManager* noelManager = nullptr; // on this object; its boxes on the main panel
    void PressedDailyGiftBtnMainPanel();
    void SetGiftTexts();
    // --- missions and access tiers (frontend/MenuRewards.cpp): the panels are progression's --------------
    DailyMissionPanel* dailyMissions = nullptr;
    VipAccessPanel* vipAccess = nullptr;
    void PressedBackBtnDailyMissionPanel();
    void LoadDataMission(int day);
    void PressedGetGoldMission(int mission);
    void PressedRewardButton();
    void PressedClaimGiftDailyMission();
    void UpdateMissionIconOnHome();
    void PressedBackBtnVipAccesPanel();
    void PressedGetVipAccessPanel();
    void SetRewardTexts();

    // --- settings, rate panel and pages (frontend/SettingsPanel.cpp) ------------------------------------
    engine::GameObject* settingPanel = nullptr;
    engine::UIText* controlTxtSettingPanel = nullptr;
    engine::UIText* languageTxtSettingPanel = nullptr;
    engine::GameObject* soundSettingPanel[2] = {nullptr, nullptr}; // 0 shown when on, 1 when off
    engine::GameObject* musicSettingPanel[2] = {nullptr, nullptr};
    engine::UIText* fbTxtSettingPanel = nullptr;
    engine::GameObject* fbImgSettingPanel = nullptr;
    engine::UIText* insTxtSettingPanel = nullptr;
    engine::GameObject* insImgSettingPanel = nullptr;
    engine::GameObject* vipAccessSettingPanel = nullptr;
    void PressedBackBtnSettingPanel();
    void PressedControlBtnSettingPanel();
    void SetControlSettingPanel();
    void PressedSoundBtnSettingPanel();
    void SetSoundSettingPanel();
    void PressedMusicBtnSettingPanel();
    void SetMusicSettingPanel();
    void PressedLanguageBtnSettingPanel(bool isLeft);
    void SetLanguageSettingPanel();
    void PressedFBBtnSettingPanel();
    void SetFbTxtSettingPanel();
    void PressedInsBtnSettingPanel();
    void SetInsTxtSettingPanel();
    void PressedVipAccessBtnSettingPanel();
    void OpenRatePanel() override;
    void PressedRateNowRatePanel();
    void PressedLaterNowRatePanel();
    void PressedTermOfService();
    void PressedPrivacyPolicy();
    void showMoreGame();
    void showGamePrivacy();
    // The texts this file builds itself, in the current language (after a language change).
    void SetMenuTexts();

    // --- the gold change and award panel, forwarded to GoldChange ---------------------------------
    void RunEffectGold(int goldAdded, bool isSound);
    void EffectCoinMoneyPanel(int coinAdd, bool isSound = true);
    void ShowGoldAward(int gold);
    void EarnGoldInFlight(int gold);
    void LandGoldInFlight(int gold, bool countUp);

    // --- video rewards: chests, coin store, starter pack, timed gift (frontend/MenuVideoRewards.cpp) --
    VideoRewards rewards;
    CoinStorePanel* CoinStore(); // built on first use; rewards.coinStore until then null
    void ShowWatchAdsBonusPanel();
    void PressedTabBtnWatchAdsBonusPanel(int tabIndex);
    void PressedLeftBtnWatchAdsBonusPanel();
    void PressedRightBtnWatchAdsBonusPanel();
    void PressedWatchAdsBonusBtn();
    void PressedBackWatchAdsBonusPanel();
    void PressedEquipGetVideoRewardPanel();
    void PressedNoThanksGetVideoRewardPanel();
    void PressedOkRecompensePanel();
    void PressedBackBtnCoinStorePanel();
    void PressedItemTabCoinStore();
    void PressedCoinTabCoinStore();
    void PressedBuyCoinCoinStore(int index);
    void PressedBuyItemCoinStore(int index);
    void OnStartStarterPackPanel();
    void PressedBackBtnStarterPanel();
    void PressedBuyNowStarterPackPanel();
    void SetTimeGiftText();
    // For the date check of the mission calendar: a new day resets the chests (then
    // ShowWatchAdsBonusPanel opens them); the same day keeps today's bows and runs the compensation check.
    void ResetWatchAdsBonusNewDay();
    void RestoreWatchAdsBonusBows();
    void CheckRecompensePanel();
    // A reward's own pop-up is up (the chest's reward, the compensation gift).
    bool RewardPanelUp() const;

    // --- what the match asks of the menu ----------------------------------------------------------
    void ShowMenu(bool menu) override;
    bool MenuShown() const override;
    void ShowGoldPanel(bool shown) override;

  private:
    void BuildOutfitStorePanels();
    void BuildBlackListPanels();
    void BuildGiftPanels();
    void BuildRewardPanels();
    void BuildSettingPanel();
    void BuildRatePanel();
    void BuildVideoRewardPanels();
    void WireLanguage();
    void StartUp();
    void BuildMainPanel();
    void Announce();
    // A panel built on first use joins the menu as the start-up's panels did (frontend/PanelsOnDemand.cpp).
    void Adopt(int slot, engine::GameObject* panel);
    bool built_ = false;
    PanelSlots slots_;
    int bowStoreSlot_ = -1, outfitStoreSlot_ = -1, coinStoreSlot_ = -1;
};

} // namespace game
