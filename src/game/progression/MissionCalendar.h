#pragma once
// The missions' calendar and rules: which mission day it is, the week's draw, each mission's
// progress against its rule, claims, the week's score and its prize. Everything here is saved
// state; the panel that shows it is DailyMissionPanel.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "game/content/MissionTable.h"

namespace game {

class MissionCalendar : public engine::Component {
  public:
    static inline MissionCalendar* instance = nullptr;

    int lastOpenedDaysMission = 0; // whole days since the last mission day, at the date check
    int curScoreReward = 0;        // the week's points from claimed missions
    int curMissionDay = 0;         // the day shown, 0 to 6

    // What a new mission day and a same-day start ask of the video rewards (the watch-video
    // bonus panel; the compensation check). Left empty, nothing is asked.
    std::function<void()> onNewMissionDay, onSameMissionDay;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Once per start of the game scene.
    void UpdateDateDataDailyMission();
    // A new week: states cleared, each day's missions drawn from the pools.
    void SetNewMission();

    int DayMission() const;
    bool FirstWeek() const { return DayMission() < 8; }
    static int TodayIndex(int dayMission);
    int TodayIndex() const { return TodayIndex(DayMission()); }

    // The mission of `day` (0 to 6) in `slot` (0 to 5) this week.
    const MissionConvertlanguage& MissionOf(int day, int slot) const;
    // The bow an "UnlockBow" of a later week asks for on `day`.
    int DrawnBow(int day) const;
    // Each mission's state that day: 0 open, 1 done, 2 claimed.
    std::vector<int> States(int day) const;
    void SaveStates(int day, const std::vector<int>& states);

    struct Progress {
        int n = 0, target = 0;
        bool meets = false;
    };
    // The rule of `slot` on `day` now; `states` gives the other rows for "CompleteAllMission".
    // `plainBowCount` counts only the list's entries for "UnlockNBow" (the day tabs show that).
    Progress Evaluate(int day, int slot, const std::vector<int>& states, bool plainBowCount = false) const;
    // Today's open missions whose rule holds turn done; with `save` the change is stored.
    std::vector<int> EvaluateToday(bool save);
    bool HasDoneUnclaimed(int day) const;
    // The home button's marker: a done mission on another day, or one of today's that is done now.
    bool HomeMarker();

    // The week's points: every claimed mission's score, each day with its own missions.
    int ScoreTotal() const;
    // Claims a done mission: its state becomes 2 and its gold and score are returned. False (and
    // nothing changes) unless it is done and unclaimed.
    bool Claim(int day, int slot, int& gold, int& score);
    bool PrizeTaken() const;
    bool PrizeReady() const { return !PrizeTaken() && ScoreTotal() >= kWeekPrizeScore; }
    // The week's prize: items, gold, bow 34 equipped and three pieces of it, "IsRewarded" set,
    // all saved in this frame. False when it is not ready.
    bool ClaimPrize();

    // A row's text in `language` (the mission text with its progress, coloured by state).
    // `today` adds the progress; `plainBowCount` as in Evaluate.
    std::string RowText(int day, int slot, int language, const std::vector<int>& states, bool today,
                        bool plainBowCount = false) const;

    nlohmann::json Dump() const;

  private:
    const MissionTables& Tables() const;
};

} // namespace game
