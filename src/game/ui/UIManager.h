#pragma once
// The one owner of the interface's panels. Its operations are grouped by feature; each group is
// defined in its feature's own file: the main menu and its start-up (ui/MainMenu.cpp), settings,
// rate and page links (ui/SettingsPanel.cpp), the gold change and award panel (ui/GoldChange.cpp),
// the tutorials (ui/MenuTutorial.cpp), the campaign display and results (match/CampaignHud.cpp)
// and the two-player match (match/Mode2PlayerHud.cpp). Widget paths start at "UIManager/".
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/draw/LineRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace game {

class BarFill;

class UIManager : public engine::Component {
  public:
    static inline UIManager* instance = nullptr;

    engine::Canvas* canvas = nullptr; // the overlay canvas on UIManager's own object

    // Panels switched when a match starts or ends.
    engine::GameObject* mainPanel = nullptr;
    engine::GameObject* goldPanel = nullptr;
    engine::GameObject* bgMainPanel = nullptr;
    engine::GameObject* bgInGame = nullptr;
    engine::GameObject* mode2PlayerPanel = nullptr;
    engine::GameObject* ratePanel = nullptr;
    engine::UIText* goldTxtMainPanel = nullptr;
    engine::UIText* levelTxtMainPanel = nullptr;
    engine::UIText* bestScoreTxtMainPanel = nullptr;

    // In-match display.
    engine::GameObject* modeCampainPanel = nullptr;
    engine::UIText* scoreTxtModeCampainPanel = nullptr;
    engine::UIText* levelTxtModeCampainPanel = nullptr;
    engine::UIImage* progressBarModeCampainPanel = nullptr; // its parent is the bar's frame
    BarFill* healthBarModeCampainPanel = nullptr;           // the boss's bar, a stage object
    engine::UIText* healTxtModeCampainPanel = nullptr;
    engine::Button* healImgModeCampainPanel = nullptr;
    engine::GameObject* valueHealModeCampain = nullptr;
    engine::UIText* shieldTxtModeCampainPanel = nullptr;
    engine::Button* shieldImgModeCampainPanel = nullptr;
    engine::GameObject* valueShieldModeCampain = nullptr;
    engine::Transform* item = nullptr; // the item bar
    engine::Vec3 startPosItem{};
    engine::GameObject* animBoss = nullptr; // banner; child 0 is its title part
    engine::UIText* nameBoss = nullptr;
    engine::UIText* titleBossModeCampain = nullptr;       // the banner's word on its title part
    engine::UIText* scoreLabelModeCampainPanel = nullptr; // says what the score's number is
    engine::UIText* healLabelModeCampainPanel = nullptr;
    engine::UIText* shieldLabelModeCampainPanel = nullptr;

    // The player's drag markers (stage objects, world points) and the tutorial hand.
    engine::GameObject* startHintFire1 = nullptr;
    engine::GameObject* endHintFire1 = nullptr;
    engine::LineRenderer* lineHintFire1 = nullptr;
    engine::GameObject* startHintFire2 = nullptr;
    engine::GameObject* endHintFire2 = nullptr;
    engine::LineRenderer* lineHintFire2 = nullptr;
    engine::GameObject* animTutorial = nullptr;
    engine::GameObject* tay0 = nullptr;
    engine::GameObject* tay1 = nullptr;

    // Result panels and the revive offer.
    engine::GameObject* endLoseModeCampainPanel = nullptr;
    engine::UIText* scoreTxtEndLoseGameModeCampain = nullptr;
    engine::UIText* levelTxtEndLoseGameModeCampain = nullptr;
    engine::GameObject* watchAdsLoseGame = nullptr;
    engine::GameObject* endWinModeCampainPanel = nullptr;
    engine::UIText* scoreTxtEndWinGameModeCampain = nullptr;
    engine::UIText* levelTxtEndWinGameModeCampain = nullptr;
    engine::UIText* nameNextBossEndWinGameModeCampain = nullptr;
    engine::GameObject* fxWin = nullptr;
    engine::GameObject* watchAdsWinGame = nullptr;
    engine::GameObject* revivePanel = nullptr;
    // The result panels' own texts (titles, captions, the video's reward once paid).
    engine::UIText* titleEndLoseGameModeCampain = nullptr;
    engine::UIText* titleEndWinGameModeCampain = nullptr;
    engine::UIText* bestScoreTxtEndWinGameModeCampain = nullptr;
    engine::UIText* scoreLabelEndWinGameModeCampain = nullptr;
    engine::UIText* nextBossLabelEndWinGameModeCampain = nullptr;
    engine::UIImage* figureNextBossEndWinGameModeCampain = nullptr; // the next boss, in its outfit
    engine::UIText* flawlessTxtEndWinGameModeCampain = nullptr;
    engine::GameObject* rewardLoseGame = nullptr; // "+70" where the video button was
    engine::GameObject* rewardWinGame = nullptr;

    // New-item panel (match/NewItemPanel.cpp): a bow or an outfit just won, to wear or leave.
    engine::GameObject* getNewWeaponPanel = nullptr;
    engine::GameObject* newBowPanel = nullptr;
    engine::GameObject* effectNewBow = nullptr;
    engine::Transform* newBowGetNewWeaponPanel = nullptr; // holds the shown bow
    engine::GameObject* animGetNewWeapon = nullptr;       // the outfit's figure
    engine::UIText* nameNewWeapon = nullptr;
    engine::UIText* titleGetNewWeaponPanel = nullptr;
    bool isEquipBow = false;
    int idCurrentBowUnlock = 0;
    int idCurrentOutfitUnlock = 0; // outfit slot id: outfit index + 1
    std::vector<int> newOutfits;   // outfit slot ids waiting to be shown, the shown one first
    bool isOpenWatchAdsPanel = false;
    // The bow and outfit stores, when they are open, refresh themselves after an equip.
    std::function<void()> onEquipBowStore, onEquipOutfitStore, onReopenWatchAdsPanel;

    // Boss identity by black-list entry (filled by the black list; empty lists give bow 0, no outfit).
    std::vector<int> bowBlackLists, outfitBlackLists;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Builds the panels above under this object (which must carry the canvas). Idempotent.
    void Build();

    // --- main menu and start-up (ui/MainMenu.cpp) -------------------------------------------------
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
    // Panels of features still to come: a title and a way back.
    engine::GameObject *bowStorePanel = nullptr, *outfitPanel = nullptr, *blackListPanel = nullptr,
                       *coinStorePanel = nullptr, *giftPanel = nullptr, *watchAdsBonusPanel = nullptr,
                       *starterPackPanel = nullptr, *missionPanel = nullptr, *vipAccessPanel = nullptr;
    std::vector<int> bowUnlockeds, outfitUnlockeds, oldBowBlackLists, oldOutfitBlackLists;
    std::vector<int> bowPiece; // pieces held per bow id, counted from "BowUnlocked" at start-up
    int timeGift = 0;
    std::vector<int> curGoldBonus;
    int giftRewarded = 0;
    bool isRandomGift = false; // the black-list prize spin runs
    bool startedUp = false;    // the start-up steps have run

    void OnHome();
    // Outfits whose missions are newly complete are announced one after another (ui/MenuOutfits.cpp).
    void UpdateListOutfitUnlockeds();
    // ... each on the new-item panel (GetOutfitUnlockOutfitPanel, below).
    void SetGoldTxtMainPanel(int gold);
    void SetLevelTxtMainPanel();
    void SetBestScoreTxtMainPanel();
    void ChangeBGInGame();
    bool SetNoticeBowStorePanel() const;
    bool SetNoticeOutfitStorePanel() const;
    void RandomBlackList();
    void OnCompleteBlackListPanel(bool isOpen);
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
    // Opens one of the panels still to come over the hidden main panel; its back button returns.
    void OpenComingSoonPanel(engine::GameObject* panel);
    void PressedBackComingSoonPanel(engine::GameObject* panel);

    // --- settings, rate panel and pages (ui/SettingsPanel.cpp) ------------------------------------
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
    void OpenRatePanel();
    void PressedRateNowRatePanel();
    void PressedLaterNowRatePanel();
    void PressedTermOfService();
    void PressedPrivacyPolicy();
    void showMoreGame();
    void showGamePrivacy();
    // The texts this file builds itself, in the current language (after a language change).
    void SetMenuTexts();

    // --- gold change and gold award panel (ui/GoldChange.cpp) -------------------------------------
    engine::GameObject* EffectGoldGiftPanel = nullptr;
    engine::UIText* goldAddEffectGoldGift = nullptr;
    engine::GameObject* effectGoldGoldGift = nullptr;
    void RunEffectGold(int goldAdded, bool isSound);
    void EffectCoinMoneyPanel(int coinAdd, bool isSound = true);
    // Shows the award panel for `gold`; the gold is credited when its opening animation ends.
    void ShowGoldAward(int gold);
    // Gold carried by coins still flying to the counter: earned and saved at once, counted up on
    // the counter when each coin lands (or shown at once if it never does).
    void EarnGoldInFlight(int gold);
    void LandGoldInFlight(int gold, bool countUp);
    int goldInFlight = 0;

    // --- tutorials (ui/MenuTutorial.cpp) ----------------------------------------------------------
    engine::UIText* tutorialCaption = nullptr;
    // The item tutorial's next step: the hurt player is pointed at heal, else the enemy aims true.
    void StartTutorialItemStep(bool isHurt);

    // --- campaign HUD, results and revive --------------------------------------------------------
    void PressedModeCampainBtnMainPanel();
    void OnStartModeCampain();
    void SetScoreTxtModeCampain(int score);
    void RunEffectScoreModeCampain(int coinAdd);
    void SetProgressBarLevel(float expEnough);
    void SetHealTxtModeCampain();
    void SetShieldTxtModeCampain();
    void PressedHealBtnModeCampain();
    void PressedShieldBtnModeCampain();
    void OnBossStartAppear();
    void OnBossEndAppear();
    void OnLoseGameModeCampain();
    void SetScoreTxtLoseGameModeCampain();
    void SetLevelTxtLoseGameModeCampain();
    void PressedShareBtnLoseGameModeCampain();
    void PressedAdsBtnLoseGameModeCampain();
    void PressedRestartLoseGameModeCampain();
    void PressedHomeLoseGameModeCampain();
    void OnWinGameModeCampain(bool isCheckMission);
    void SetScoreTxtWinGameModeCampain();
    void SetLevelTxtWinGameModeCampain();
    void PressedShareBtnWinGameModeCampain();
    void PressedAdsBtnWinGameModeCampain();
    void PressedResumeWinGameModeCampain();
    void PressedHomeWinGameModeCampain();
    // The campaign display's and result panels' own texts in the current language.
    void SetLanguageTxtModeCampain();

    // --- new-item panel (match/NewItemPanel.cpp) -------------------------------------------------
    // One more piece of bow `idBow` ("BowUnlocked" saved), shown on the panel.
    void GetBowUnlockBowStorePanel(int idBow);
    // Outfit slot `idOutfit` (index + 1) won ("OutfitUnlocked" saved, each once), shown on the panel.
    void GetOutfitUnlockOutfitPanel(int idOutfit);
    void PressedEquipGetNewWeaponPanel();
    void PressedNoThankGetNewWeaponPanel();
    void TakeNewOutfitsQueue();

    // The shown score of the in-match display as a number (what the player reads).
    int shownScore = 0;
    // --- two-player match (match/Mode2PlayerHud.cpp) -----------------------------------------------
    engine::UIText* scorePlayer1TxtMode2Player = nullptr; // the score text on player 1's side
    engine::UIText* scorePlayer2TxtMode2Player = nullptr;
    engine::UIText* timeMode2PlayerTxt = nullptr;
    engine::UIText* keysTxtMode2Player = nullptr; // which keys each player draws and aims with
    engine::GameObject* endgamePvPPanel = nullptr;
    engine::UIText* noticeEndgameModePvP = nullptr;
    engine::UIText* score1EndPvP = nullptr;
    engine::UIText* score2EndPvP = nullptr;
    engine::UIText* headShot1EndPvP = nullptr;
    engine::UIText* headShot2EndPvP = nullptr;
    // The language table's words, until texts are localised.
    std::string playerWord = "Player", winWord = "Win", drawWord = "Draw", headShotWord = "Head hits";
    void PressedMode2PlayerBtnMainPanel();
    void OnStartMode2Player();
    void SetTimeTxtMode2Player(int time);
    void SetScoreTxtPlayer(bool isPlayer1);
    void OnEndGamePvP();
    void PressedBackBtnMode2Player();
    void PressedShareBtnEndGamePvP();
    void PressedReplayBtnEndGamePvP();
    void PressedHomeBtnEndGamePvP();
    void ConvertScoreTxtMode2PlayerFollowControl();

    // --- pause (match/PausePanel.cpp) ---------------------------------------------------------------
    engine::GameObject* pausePanel = nullptr; // with its PausePanel on UIManager's own object
    void BuildPausePanel();

    // Boss black-list entry for a level, and the names the banners show.
    int BlackListEntry(int level) const;
    std::string BossName(int level) const;
    std::string levelWord = "Level"; // the language table's word, until texts are localised
    // What the last result panel said, for logs and the automation dump.
    std::string resultLine;

  private:
    engine::Sequence EffectScoreModeCampainPanel(int coinAdd);
    engine::Sequence EndTutorialItem1();
    engine::Sequence EndTutorialItem2();
    void BuildComingSoonPanels();
    void BuildSettingPanel();
    void BuildRatePanel();
    void BuildGoldAwardPanel();
    void BuildTutorials();
    void WireLanguage();
    void StartUp();
    engine::Sequence SetAnimProgressBarLevel(float expEnough);
    engine::Sequence GoldCountUp(int from, int coinAdd);
    engine::Sequence GoldAwardOpening();
    void GoHome();
    void BuildMainPanel();
    void BuildModeCampainPanel();
    void BuildResultPanels();
    void BuildNewItemPanel();
    void CloseNewItemPanel();
    void OnVideoRewardEndGame(bool isWin);
    void BuildStageMarkers();
    void BuildMode2PlayerPanels();
    uint64_t barAnim_ = 0;
    uint64_t awardSeq_ = 0;
    bool built_ = false;
};

} // namespace game
