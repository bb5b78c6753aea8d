#pragma once
// The missions panel: the seven day tabs, the six rows of the shown day with their claim controls,
// the week's score bar with its prize chest, and the prize panel. Rules and saved state are
// MissionCalendar's; this shows them and takes the presses.
#include <array>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace game {

class MissionCalendar;


class DailyMissionPanel : public engine::Component {
  public:
    static inline DailyMissionPanel* instance = nullptr;

    engine::GameObject* dailyMissionPanel = nullptr;
    struct Row {
        engine::GameObject* root = nullptr;
        engine::UIText* contentMission = nullptr;
        engine::UIText* contentGoldMission = nullptr;
        engine::GameObject* lockMission = nullptr;
        engine::GameObject* unLockMission = nullptr;
        engine::UIImage* btnGetGiftMission = nullptr; // covers the claim control unless it is claimable
        engine::UIText* coverTxt = nullptr;
        engine::Button* claim = nullptr;
    };
    std::array<Row, 6> rows;
    std::array<engine::Button*, 7> dayTabs{};
    std::array<engine::GameObject*, 7> notDay{};
    std::array<engine::GameObject*, 7> notiGiftMission{};
    engine::UIImage* progressDay = nullptr;
    engine::GameObject* iconDailyMission = nullptr; // the main panel's button, set by the menu
    engine::GameObject* haveGiftMission = nullptr;  // its marker
    engine::UIImage* progressReward = nullptr;
    engine::UIText* progressRewardTxt = nullptr;
    engine::Button* rewardBtn = nullptr;
    engine::Color lockGift = engine::Color::Rgb(0x7a8594);
    engine::GameObject* GetGiftDailyMissionPanel = nullptr;
    engine::GameObject* infoGiftCompleteMission = nullptr;

    // What closing and claiming ask of the menu (the home refresh; the gold counter).
    std::function<void()> onHomeRefresh, onClosed;

    void Awake() override;
    void OnDestroy() override;

    // Builds both panels under `canvas` (hidden). Idempotent.
    void Build(engine::Transform* canvas);

    void PressedBtnMissionMainPanel();
    void PressedBackBtnDailyMissionPanel();
    void LoadDataMissionCurDay(int day);
    void LoadDataMission(int day);
    void PressedGetGoldMission(int mission);
    void LoadScoreReward();
    void PressedRewardButton();
    void PressedClaimGiftDailyMission();
    void OnPointerDownGiftMission7Day();
    void OnPointerUpGiftMission7Day();
    void UpdateMissionIconOnHome();
    // The texts that do not change with the day, in the current language.
    void SetTexts();

    bool Shown() const;
    // Rows, tabs and the points' column for a card `width` wide; `tall` puts the points under the
    // rows (a portrait window).
    void LayOut(float width, bool tall = false);

  private:
    MissionCalendar* Calendar() const;
    void ShowRowControls(int row, int state);
    void ShowDayTabs(int shownDay);
    void RefreshNoti(int day);
    void SetRewardButton(int total);
    engine::Sequence SetAnimProgressReward(int cur, int prev);
    uint64_t animSeq_ = 0;
    bool built_ = false;
};

} // namespace game
