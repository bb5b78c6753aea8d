#pragma once
// The one owner of the interface's panels. Its operations are grouped by feature; each group is
// defined in its feature's own file. So far it holds the least the campaign needs: a main panel
// with a campaign button, the in-match display (score, level, level bar, heal and shield buttons,
// the boss's bar and banner), the player's drag markers, the revive offer and the two result
// panels. Widget paths start at "UIManager/".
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

    // Boss identity by black-list entry (filled by the black list; empty lists give bow 0, no outfit).
    std::vector<int> bowBlackLists, outfitBlackLists;

    void Awake() override;
    void OnDestroy() override;

    // Builds the panels above under this object (which must carry the canvas). Idempotent.
    void Build();

    // --- main panel (least form) -----------------------------------------------------------------
    void OnHome();
    void UpdateListOutfitUnlockeds() {}
    void SetGoldTxtMainPanel(int gold);
    void SetLevelTxtMainPanel();
    void SetBestScoreTxtMainPanel();
    void OpenRatePanel();
    void OnCompleteBlackListPanel(bool isOpen);

    // --- gold change ------------------------------------------------------------------------------
    void RunEffectGold(int goldAdded, bool isSound);
    void EffectCoinMoneyPanel(int coinAdd, bool isSound = true);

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
    void PressedRestartLoseGameModeCampain();
    void PressedHomeLoseGameModeCampain();
    void OnWinGameModeCampain(bool isCheckMission);
    void SetScoreTxtWinGameModeCampain();
    void SetLevelTxtWinGameModeCampain();
    void PressedResumeWinGameModeCampain();
    void PressedHomeWinGameModeCampain();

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
    engine::Sequence SetAnimProgressBarLevel(float expEnough);
    engine::Sequence GoldCountUp(int from, int coinAdd);
    void GoHome();
    void BuildMainPanel();
    void BuildModeCampainPanel();
    void BuildResultPanels();
    void BuildStageMarkers();
    void BuildMode2PlayerPanels();
    uint64_t barAnim_ = 0;
    bool built_ = false;
};

} // namespace game
