#pragma once
// game/presentation: what every layer above shows or plays: the language manager, the sound bank
// and its manager, the gold change and its award panel, coins, floating texts, the menu's widgets
// and press looks, the backdrop, clouds and stage effects. Uses the engine, content/, state/ and
// services/; what it must ask of the front end it takes as a callback (LanguageManager's
// openVipAccess).
//
// Fills the interface's fixed texts in the player's language from the language table, and keeps a
// few words for others to compose their texts with. UIManager points the widget references at the
// widgets its panels build; widgets not built yet stay null and are skipped.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "game/content/LanguageTable.h"

namespace engine {
class UIText;
}

namespace game {

class LanguageManager : public engine::Component {
  public:
    static inline LanguageManager* instance = nullptr;

    const ScriptableObjectLanguage* dataLanguage = nullptr; // the shipped table when null
    bool vipPanel = false;

    // Kept words, refreshed by every SetLanguageTxt.
    std::string level, player, win, draw, left, right, visitUs;

    using Text = engine::UIText*;
    Text modeCampain = nullptr, mode2Player = nullptr, vipMain = nullptr, blackListMain = nullptr,
         outfitMain = nullptr, bowStoreMain = nullptr, coinStoreMain = nullptr, vipHelmet = nullptr,
         dailyGift = nullptr, money = nullptr, startForFree = nullptr, infoBonusDailyGift = nullptr,
         infoBonusGoldIngame = nullptr, howToPlay = nullptr, killHim = nullptr, continueTitle = nullptr,
         continueBtn = nullptr, noThankBtn = nullptr, time = nullptr, nextLevel = nullptr,
         menuEndWin = nullptr, bestScoreEndWin = nullptr, crushYourEnemyTotally = nullptr,
         replayEndLose = nullptr, menuEndLose = nullptr, bestScoreEndLose = nullptr, shareEndLose = nullptr,
         player1EndPvP = nullptr, player2EndPvP = nullptr, score1EndPvP = nullptr, score2EndPvP = nullptr,
         headShot1EndPvP = nullptr, headShot2EndPvP = nullptr, shareEndPvp = nullptr, replayEndPvP = nullptr,
         menuEndPvp = nullptr, blackListBlackListPanel = nullptr, list = nullptr,
         titleCompletBlackList = nullptr, getAReward = nullptr, spinAgain = nullptr, dailyReward = nullptr,
         comeBackDailyToGiftBetterReward = nullptr, day1 = nullptr, day2 = nullptr, day3 = nullptr,
         day4 = nullptr, day5 = nullptr, ok = nullptr, setting = nullptr, sound = nullptr, music = nullptr,
         control = nullptr, language = nullptr, onSound = nullptr, onMusic = nullptr, vipSetting = nullptr,
         accessSetting = nullptr, offSound = nullptr, offMusic = nullptr, equip = nullptr, noThank = nullptr,
         unLockRandom = nullptr, bowStoreBowStorePanel = nullptr, outfitOutFitPanel = nullptr,
         notiNotiPanel = nullptr, coinStorePanel = nullptr;

    void Awake() override;
    void OnDestroy() override;

    void SetLanguageTxt();
    void SetLanguageVipAccess();
    void SetVipText(bool flag);
    // Opens the access-tier panel; the front end sets it.
    std::function<void()> openVipAccess;

    // The current language's record, and one of the game's own texts by key ("tutorialCaption").
    const ContentLanguage& Content() const;
    const std::string& Extra(std::string_view key) const;
    // The same, with no LanguageManager in the scene (tests, tools): the saved language's text.
    static const std::string& ExtraText(std::string_view key);

  private:
    const ScriptableObjectLanguage& Table() const;
    int Index() const;
};

} // namespace game
