#pragma once
// The login gift: five gifts, at most one per calendar day, opened when the launch's first match
// ends on a day after the last gift day. Days 1 to 4 pay gold (raised by the access tier held), day
// 5 a random bow. The day is used up when the panel opens, so restarting cannot draw day 5's bow
// again. From the main menu the same panel shows the series so far and claims nothing.
#include <array>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/match/DailyGiftCheck.h"

namespace game {

struct BowTemplate;

class DailyGift : public engine::Component, public DailyGiftCheck {
  public:
    static inline DailyGift* instance = nullptr;
    static constexpr int kDays = 5;

    engine::GameObject* dailyBonusPanel = nullptr;
    engine::Button* okBtn = nullptr;
    std::array<engine::UIImage*, kDays> gift{};     // one tile per gift day
    std::array<engine::GameObject*, kDays> check{}; // its mark: taken, or today's
    std::array<engine::UIText*, kDays> dayTxt{};
    std::array<engine::UIText*, 4> goldTxt{};
    engine::Color defaultColor = engine::Color::Rgb(0x34485e);
    engine::Color selectedColor = engine::Color::Rgb(0xe0872a);
    engine::Transform* bowDailyBonus = nullptr; // holds the preview of day 5's bow
    engine::UIText* titleTxt = nullptr;
    engine::UIText* infoTxt = nullptr;
    engine::UIText* stateTxt = nullptr; // what the menu's view says of the next gift
    engine::UIText* bowTxt = nullptr;
    int rdBowDailyBonus = 1;
    std::array<int, 4> goldBonus{100, 200, 300, 500};
    int lastOpenedDays = 0;
    // The panel was opened by the day check, so its button claims; from the menu it only closes.
    bool claimOpen = false;

    void Awake() override;
    void OnDestroy() override;

    // Builds the panel under `canvas`, hidden.
    void Build(engine::Transform* canvas);

    void OnStart() override;
    void UpdateDateData();
    void GetGiftDaily();
    // After the gift: the finished black list's panel, else the home refresh.
    void ClosingStep();

    // The main menu's view of the series, which claims nothing.
    void ShowSeriesPanel();
    // The words in the player's language (after a language change too).
    void SetLanguageTxt();

  private:
    engine::Sequence OnStartDaily();
    engine::Sequence EndDailyBonus();
    engine::Sequence CompleteDailyBonus();
    void ShowSlots(int day);
    void PressedOkBtn();
    void ShowBowPreview(const BowTemplate* bow);
};

} // namespace game
