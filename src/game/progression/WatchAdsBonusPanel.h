#pragma once
// The daily ladder of five video chests: each chest is taken by watching a rewarded video, in
// order, and pays a bow piece and items; its five bows are drawn once a day and kept. Taking a
// chest opens the video-reward panel (GetVideoRewardPanel); closing the ladder runs the
// compensation check (RecompensePanel). The front end holds it and forwards the menu's buttons.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"

namespace game {

class GetVideoRewardPanel;
class RecompensePanel;

class WatchAdsBonusPanel : public engine::Component {
  public:
    static inline WatchAdsBonusPanel* instance = nullptr;
    static constexpr int kChests = 5;

    engine::GameObject* watchAdsBonusPanel = nullptr; // this object
    engine::GameObject* contentWatchAdsBonusPanel = nullptr;
    engine::GameObject* pages[kChests] = {};
    engine::Button* btnTabWatchAdsBonusPanel[kChests] = {};
    engine::GameObject* glowBtntWatchAdsBonusPanel[kChests] = {};
    engine::GameObject* claimTabWatchAdsBonusPanel[kChests] = {};
    engine::GameObject* unClaimTabWatchAdsBonusPanel[kChests] = {};
    engine::Transform* bowParentWatchAdsBonusPanel[kChests] = {};
    engine::UIText* bowNameWatchAdsBonusPanel[kChests] = {};
    engine::Button* leftBtnWatchAdsBonusPanel = nullptr;
    engine::Button* rightBtnWatchAdsBonusPanel = nullptr;
    engine::Button* raycastWatchAdsBonusPanel = nullptr; // the watch control
    engine::GameObject* maskWatchAdsBonusPanel = nullptr;
    engine::UIText* txtWatchAdsBonusPanel = nullptr;
    engine::GameObject* takenWatchAdsBonusPanel = nullptr; // on the cover of a chest already taken
    int curBonusWatAdsBonusPanel = 0;
    std::vector<int> idBowBonusWatAdsBonusPanel;
    // The entry icons on the main, win and lose panels; the front end hands them over.
    engine::GameObject *watchAdsBonusIcon = nullptr, *watchAdsBonusIconWinPanel = nullptr,
                       *watchAdsBonusIconLosePanel = nullptr;
    GetVideoRewardPanel* reward = nullptr;
    RecompensePanel* recompense = nullptr;

    // The panel, hidden, under the interface's canvas root.
    static WatchAdsBonusPanel* Build(engine::Transform* root);
    void OnDestroy() override;

    // The five bows of a day, drawn from their ranges in chest order.
    static std::vector<int> DrawBows();
    // Today's bows: the saved ones, or five drawn and saved.
    const std::vector<int>& TodaysBows();

    void OnStartWatchAdsBonusPanel();
    // The mission day's check opens the chests: the count it has just saved is taken first.
    void ShowWatchAdsBonusPanel();
    void PressedTabBtnWatchAdsBonusPanel(int tabIndex);
    void PressedLeftBtnWatchAdsBonusPanel();
    void PressedRightBtnWatchAdsBonusPanel();
    void PressedWatchAdsBonusBtn();
    void PressedBackWatchAdsBonusPanel();
    // Pays chest `countWatchAdsBonus` and opens the video-reward panel.
    void GetVideoRewardWatchAdsBonusPanel(bool isOpenWatchAds);
    // A new mission day: no chest taken, no bows drawn, the entry icons back.
    void ResetForNewDay();
    // A start on the same day: today's bows as saved.
    void RestoreBows();
    void ShowEntryIcons(bool shown);
    // The texts in the current language.
    void SetTexts();

  private:
    void Browse(int t, bool fromLeftArrow);
    void SetArrows(int t);
    void SetWatchControl(int t);
    void ShowBows();
    void Build();
};

} // namespace game
