#pragma once
// The match's part of the interface: the in-match display, the stage's drag markers and tutorial
// hand, the result and revive panels, the new-item panel, the two-player panels and the pause
// panel, with the operations the match and the fighters call on them. UIManager (the front end)
// derives from it, so every operation keeps its UIManager name, and implements the few hooks at
// the bottom: what the match needs of the menu. Each group is defined in its own file:
// match/CampaignHud.cpp, CampaignResultPanels.cpp, NewItemPanel.cpp, Mode2PlayerHud.cpp,
// MatchTutorial.cpp and PausePanel.cpp. Widget paths start at "UIManager/".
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
#include "game/content/GameTypes.h"

namespace game {

class BarFill;

class MatchUi : public engine::Component {
  public:
    static inline MatchUi* instance = nullptr;

    engine::Canvas* canvas = nullptr; // the overlay canvas on the interface's own object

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
    engine::Vec3 startPosItem{}; // the item bar's anchored place (mirrored for the right side)
    static engine::Vec3 ItemPlace(engine::Transform& bar);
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
    std::vector<int> outfitUnlockeds; // the outfits won so far; the home refresh judges missions by it
    bool isOpenWatchAdsPanel = false;
    // The bow and outfit stores, when they are open, refresh themselves after an equip.
    std::function<void()> onEquipBowStore, onEquipOutfitStore, onReopenWatchAdsPanel;

    // Boss identity by black-list entry (filled by the black list; empty lists give bow 0, no outfit).
    std::vector<int> bowBlackLists, outfitBlackLists;

    // --- tutorials (match/MatchTutorial.cpp) ------------------------------------------------------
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
    // Its two halves, for a prize decided before it is shown (the store's lottery saves it with
    // its price): the piece saved now (false for an unknown bow), the panel shown later.
    bool SaveBowPiece(int idBow);
    void ShowBowUnlock(int idBow);
    // Told of every piece saved, so the count above (progression's) never needs a second path.
    std::function<void(int idBow)> onBowPieceSaved;
    // Outfit slot `idOutfit` (index + 1) won ("OutfitUnlocked" saved, each once), shown on the panel.
    void GetOutfitUnlockOutfitPanel(int idOutfit);
    void PressedEquipGetNewWeaponPanel();
    void PressedNoThankGetNewWeaponPanel();
    void TakeNewOutfitsQueue();

    // The shown score of the in-match display as a number (what the player reads).
    int shownScore = 0;
    // --- two-player match (match/Mode2PlayerHud.cpp) -----------------------------------------------
    engine::GameObject* mode2PlayerPanel = nullptr;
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
    std::string playerWord = "Player", winWord = "Win", drawWord = "Draw", headShotWord = "Head hits",
                scoreWord = "Score";
    // Each two-player player's colour on every text of theirs: their archer's hue, lightened.
    static engine::Color PlayerColor(int id);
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
    engine::GameObject* pausePanel = nullptr; // with its PausePanel on the interface's own object

    // Boss black-list entry for a level, and the names the banners show.
    int BlackListEntry(int level) const;
    std::string BossName(int level) const;
    std::string levelWord = "Level"; // the language table's word, until texts are localised
    // What the last result panel said, for logs and the automation dump.
    std::string resultLine;

    // --- what the match needs of the menu (the front end implements these) ------------------------
    // The main menu and its backdrop in place of the match's (true), or the other way round.
    virtual void ShowMenu(bool menu) = 0;
    // The main panel's fills and badges after coming back to it.
    virtual void OnHome() = 0;
    // Outfits whose missions are newly complete, announced on the new-item panel.
    virtual void UpdateListOutfitUnlockeds() = 0;
    virtual bool MenuShown() const = 0;
    virtual void ShowGoldPanel(bool shown) = 0;
    virtual void OpenRatePanel() = 0;
    virtual void SetLevelTxtMainPanel() = 0;
    virtual void SetBestScoreTxtMainPanel() = 0;
    virtual void OnCompleteBlackListPanel(bool isOpen) = 0;

  protected:
    // The builders, called by the front end in the order the panels lie on one another.
    void BuildModeCampainPanel();
    void BuildResultPanels();
    // The two-player button goes on `menuPanel`.
    void BuildMode2PlayerPanels(engine::Transform* menuPanel);
    void BuildStageMarkers();
    void BuildTutorials();
    void BuildNewItemPanel();
    void BuildPausePanel();

  private:
    // The menu hidden and the mode's display shown, then the match started.
    void EnterMatch(Mode mode);
    // Back to the menu from either mode's display.
    void ReturnToMenu();
    engine::Sequence EffectScoreModeCampainPanel(int coinAdd);
    engine::Sequence EndTutorialItem1();
    engine::Sequence EndTutorialItem2();
    engine::Sequence SetAnimProgressBarLevel(float expEnough);
    void GoHome();
    void CloseNewItemPanel();
    void OnVideoRewardEndGame(bool isWin);
    uint64_t barAnim_ = 0;
};

} // namespace game
