#pragma once
// The mission tables: the first week, seven days of six missions each, and the six pools later
// weeks draw each day's missions from, one pool per slot. Each mission has a kind, a target, the
// score and gold it pays and its text in the four interface languages.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace game {

enum class DailyMission {
    Earngold = 0,
    UnlockNBow = 1,
    UnlockNOutfit = 2,
    UnlockBow = 3,
    UnlockOutfit = 4,
    ReachLevel = 5,
    PlayModeCampainNTime = 6,
    PlayMode2PlayerNTime = 7,
    WinAbsoluteNTime = 8,
    UseNShield = 9,
    UseNHeal = 10,
    ShareGameNTime = 11,
    BuyVipPack = 12,
    CompleteAllMission = 13,
    PassNLevel = 14,
    WatchAdsNTimes = 15,
};
inline constexpr int kDailyMissionKinds = 16;

// The kind's name as the tables write it ("Earngold"); "" outside the enum.
std::string_view DailyMissionName(DailyMission kind);
// Whether a week of that sort evaluates the kind: the tables hold only those.
bool FirstWeekEvaluates(DailyMission kind);
bool LaterWeeksEvaluate(DailyMission kind);

enum class Day { Day1 = 0, Day2, Day3, Day4, Day5, Day6, Day7 };

struct MissionConvertlanguage {
    DailyMission dailyMission = DailyMission::Earngold;
    int countMission = 0; // the target
    int score = 0, gold = 0;
    std::array<std::string, 4> mission; // by TypeLanguage
};
using ContentWeekMission = MissionConvertlanguage;

inline constexpr int kMissionSlots = 6, kMissionDays = 7;
// Slot 5 of every day: done when the other five are.
inline constexpr int kCompleteAllSlot = 5;
// The weekly prize's points.
inline constexpr int kWeekPrizeScore = 1000;
// Later weeks' slot 1: pool entries 0 to 4 are "unlock a bow" with the bow drawn from a range.
inline constexpr int kDrawnBowEntries = 5;

struct DataMission {
    Day day = Day::Day1;
    std::vector<MissionConvertlanguage> mission; // six, by slot
};
struct ScriptableObjectMission {
    std::vector<DataMission> dataMissions; // seven, by day
};
struct WeekMission {
    std::vector<ContentWeekMission> contentWeekMissions;
};
struct ScriptableObjectWeekMission {
    std::vector<WeekMission> weekMissions; // six, by slot
};

struct MissionTables {
    ScriptableObjectMission scriptableObjectMission;
    ScriptableObjectWeekMission scriptableObjectWeekMission;

    static std::string DefaultPath();
    static MissionTables LoadFile(const std::string& path);
    static MissionTables LoadText(std::string_view text, const std::string& file = "missions.json");
};

} // namespace game
