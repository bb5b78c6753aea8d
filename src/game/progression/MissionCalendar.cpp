/*
 * Runs the seven day mission calendar on saved values: which day it is, which missions a later
 * week drew, and how far each mission has got. A mission's state goes from 0 (open) to 1 (done) to
 * 2 (claimed). Start moves the calendar on when the date has changed, EvaluateToday turns met
 * missions from 0 to 1, and Claim turns 1 into 2. Claimed missions make up the week's score, and
 * ClaimPrize pays the week's prize. A new week's draw wipes the states and the prize flag
 * together.
 */
#include "game/progression/MissionCalendar.h"
#include "game/progression/SavedDay.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/content/GameContent.h"
#include "game/match/MatchUi.h"
#include "game/presentation/GoldChange.h"
#include "game/presentation/LanguageManager.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/Limits.h"

namespace game {

using engine::PlayerPrefs;
using GPV = GamePlayVariable;

namespace {

// One saved list of states per day, indexed by slot.
constexpr const char* kDayKeys[kMissionDays] = {GPV::day1, GPV::day2, GPV::day3, GPV::day4,
                                                GPV::day5, GPV::day6, GPV::day7};
// One saved list per day of the later weeks; entry s is an index into slot s's pool, not a mission
// id, so reordering a pool changes the missions of a week already drawn.
constexpr const char* kWeekKeys[kMissionDays] = {GPV::day1Week, GPV::day2Week, GPV::day3Week, GPV::day4Week,
                                                 GPV::day5Week, GPV::day6Week, GPV::day7Week};
// The counters that start again on every mission day.
constexpr const char* kDailyCounters[] = {GPV::countPlayModeCampain, GPV::countPlayMode2Player,
                                          GPV::countWinAbsolute,     GPV::countUseShield,
                                          GPV::countUseHeal,         GPV::countShareGame,
                                          GPV::countPassLevel,       GPV::countWatchAds};
// The bow ranges a later week's "unlock a bow" draws from, by pool entry.
constexpr int kBowRanges[kDrawnBowEntries][2] = {{1, 6}, {6, 12}, {12, 18}, {18, 24}, {24, 30}};
constexpr int kPrizeBow = 34, kPrizePieces = 3, kPrizeItems = 15, kPrizeGold = 5000;

// Out of range days land on the nearest end: -1 reads as day 0 and 9 as the last day.
int DayAt(int day) { return std::clamp(day, 0, kMissionDays - 1); }

int Count(const char* key) { return ReadSaved(key, 0, 0, kCountLimit); }

bool Holds(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

// Null stands for the kinds that Evaluate works out by itself. The eight keys here are those in
// kDailyCounters, so progress on these missions covers one mission day; a new daily counter has to
// be added to both.
const char* CounterKey(DailyMission kind) {
    switch (kind) {
    case DailyMission::PlayModeCampainNTime: return GPV::countPlayModeCampain;
    case DailyMission::PlayMode2PlayerNTime: return GPV::countPlayMode2Player;
    case DailyMission::WinAbsoluteNTime: return GPV::countWinAbsolute;
    case DailyMission::UseNShield: return GPV::countUseShield;
    case DailyMission::UseNHeal: return GPV::countUseHeal;
    case DailyMission::ShareGameNTime: return GPV::countShareGame;
    case DailyMission::PassNLevel: return GPV::countPassLevel;
    case DailyMission::WatchAdsNTimes: return GPV::countWatchAds;
    default: return nullptr;
    }
}

std::string Coloured(bool green, const std::string& inside) {
    std::string s = green ? "<color=green>(" : "<color=red>(";
    s += inside;
    s += ")</color>";
    return s;
}

std::string Fraction(int n, int of) {
    std::string s = std::to_string(n);
    s += '/';
    s += std::to_string(of);
    return s;
}

} // namespace

// The first calendar keeps the place. Start checks for it, so a second copy does not run the date
// update too.
void MissionCalendar::Awake() {
    if (!instance) instance = this;
}

void MissionCalendar::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void MissionCalendar::Start() {
    if (instance == this) UpdateDateDataDailyMission();
}

const MissionTables& MissionCalendar::Tables() const { return GameContent::Get().missions; }

int MissionCalendar::DayMission() const { return ReadSaved(GPV::dayMission, 0, 0, kCountLimit); }

// Turns the running day number, which starts at 1, into a tab index from 0. Days 1 to 7 give 0 to
// 6, and a 0 is held at 0. From 8 on the remainder decides: 8 gives 1 and so index 0, while 14
// gives 0, which is read as 7 and so index 6.
int MissionCalendar::TodayIndex(int dayMission) {
    if (dayMission < 8) return std::clamp(dayMission - 1, 0, kMissionDays - 1);
    int r = dayMission % 7;
    return (r == 0 ? 7 : r) - 1;
}

// --- the calendar --------------------------------------------------------------------------------

void MissionCalendar::UpdateDateDataDailyMission() {
    const engine::Date today = engine::Clock::Today();
    int64_t elapsed = 0;
    // The very first run sets the day number to 0 and elapsed to 1, so the common path below
    // raises it to day 1 and saves the date.
    if (PlayerPrefs::GetInt(GPV::isFirstMission, 0) == 0) {
        PlayerPrefs::SetInt(GPV::dayMission, 0);
        for (const char* key : kDayKeys) PlayerPrefs::SetIntList(key, std::vector<int>(kMissionSlots, 0));
        PlayerPrefs::SetInt(GPV::isFirstMission, 1);
        elapsed = 1;
    } else {
        // A clock set back is the same day: nothing is paid or cleared again, and the later date
        // stays saved so that going forward again is not a new day either.
        elapsed = DaysSinceSaved(GPV::lastOpenDayMission, "mission calendar");
    }
    // Clamped while still 64 bits wide, so a huge gap between dates cannot overflow the int.
    lastOpenedDaysMission = static_cast<int>(std::clamp<int64_t>(elapsed, -kCountLimit, kCountLimit));

    if (elapsed > 0) {
        // The day number goes up by one however long the gap was: after five days away, day 3
        // becomes day 4. The calendar counts days on which the game was opened, not days of the
        // year.
        int day = AddCount(DayMission(), 1, GPV::dayMission);
        PlayerPrefs::SetInt(GPV::dayMission, day);
        PlayerPrefs::SetDate(GPV::lastOpenDayMission, today);
        // True on days 8, 15, 22 and so on, the first day of each later week. Week one has fixed
        // missions and needs no draw.
        if (day > 7 && day % 7 == 1) SetNewMission();
    }
    // A later week without its draw (an old or damaged save) starts its week again.
    if (DayMission() > 8 && PlayerPrefs::GetIntList(GPV::day1Week).empty()) {
        // Day 8 is the first drawn day, so the player lands on tab 0 with a full week ahead.
        // Saving today's date keeps a later check today from counting another day.
        PlayerPrefs::SetInt(GPV::dayMission, 8);
        PlayerPrefs::SetDate(GPV::lastOpenDayMission, today);
        SetNewMission();
    }

    // This tests the elapsed value from above, so a week restarted by the repair on an unchanged
    // date still counts as the same day and its counters are kept.
    if (elapsed <= 0) {
        if (onSameMissionDay) onSameMissionDay();
    } else {
        // Cleared before onNewMissionDay is called, so that listeners read the new day's zeros.
        for (const char* key : kDailyCounters) PlayerPrefs::SetInt(key, 0);
        PlayerPrefs::SetInt(GPV::countWatchAdsBonus, 0);
        PlayerPrefs::SetInt(GPV::isFreeRefresh, 0);
        PlayerPrefs::SetIntList(GPV::idBowBonusWatAdsBonusPanel, {});
        if (onNewMissionDay) onNewMissionDay();
    }
    // The running game holds its own copy of the count, which has to follow the saved one after
    // the reset.
    if (GameController* gc = GameController::instance)
        gc->countWatchAdsBonus = ReadSaved(GPV::countWatchAdsBonus, 0, 0, 5);
    curMissionDay = TodayIndex();
}

// Starts a later week: frees the prize, zeroes the states and draws a mission for each slot of
// each day. Rewards of the old week that were done but not claimed go with the states, and the
// score falls back to 0 because it is summed from them.
void MissionCalendar::SetNewMission() {
    PlayerPrefs::SetInt(GPV::isRewarded, 0);
    for (const char* key : kDayKeys) PlayerPrefs::SetIntList(key, std::vector<int>(kMissionSlots, 0));
    const auto& pools = Tables().scriptableObjectWeekMission.weekMissions;
    std::vector<int> bows(kMissionDays, 0);
    for (int d = 0; d < kMissionDays; ++d) {
        std::vector<int> picks(kMissionSlots, 0);
        for (int s = 0; s < kMissionSlots; ++s) {
            int k = engine::Random::Range(0, static_cast<int>(pools[static_cast<size_t>(s)].contentWeekMissions.size()));
            picks[static_cast<size_t>(s)] = k;
            // In slot 1 the first kDrawnBowEntries pool entries ask for a particular bow, and the
            // entry picks the range: k = 2 draws from the range 12 to 18. Days with another entry
            // keep 0 in the list, which still has one value per day so that DrawnBow can index it.
            if (s == 1 && k < kDrawnBowEntries)
                bows[static_cast<size_t>(d)] = engine::Random::Range(kBowRanges[k][0], kBowRanges[k][1]);
        }
        PlayerPrefs::SetIntList(kWeekKeys[d], picks);
    }
    PlayerPrefs::SetIntList(GPV::countMission, bows);
}

// --- the week's missions -------------------------------------------------------------------------

const MissionConvertlanguage& MissionCalendar::MissionOf(int day, int slot) const {
    // Out of range days and slots are clamped, not refused. The result refers into the content
    // tables and is not a copy.
    day = DayAt(day);
    slot = std::clamp(slot, 0, kMissionSlots - 1);
    if (FirstWeek())
        return Tables().scriptableObjectMission.dataMissions[static_cast<size_t>(day)].mission[static_cast<size_t>(slot)];
    const auto& pool = Tables().scriptableObjectWeekMission.weekMissions[static_cast<size_t>(slot)].contentWeekMissions;
    std::vector<int> picks = PlayerPrefs::GetIntList(kWeekKeys[day]);
    // A saved list that is too short reads as entry 0.
    int k = static_cast<size_t>(slot) < picks.size() ? picks[static_cast<size_t>(slot)] : 0;
    // A draw from a longer pool than this build's (an edited save) reads as the pool's first entry.
    if (k < 0 || static_cast<size_t>(k) >= pool.size()) k = 0;
    return pool[static_cast<size_t>(k)];
}

int MissionCalendar::DrawnBow(int day) const {
    std::vector<int> bows = ReadSavedValues(GPV::countMission, 0, kBowLast);
    return static_cast<size_t>(DayAt(day)) < bows.size() ? bows[static_cast<size_t>(DayAt(day))] : 0;
}

// The list is filled up with zeros to kMissionSlots, so callers can index any slot even when
// nothing or too little was saved.
std::vector<int> MissionCalendar::States(int day) const {
    std::vector<int> s = ReadSavedValues(kDayKeys[DayAt(day)], 0, 2);
    s.resize(kMissionSlots, 0);
    return s;
}

// Replaces the day's whole list, so callers begin with States and change single entries.
void MissionCalendar::SaveStates(int day, const std::vector<int>& states) {
    PlayerPrefs::SetIntList(kDayKeys[DayAt(day)], states);
}

// Measures one mission without saving anything. Only CompleteAllMission reads states, which must
// then hold at least kCompleteAllSlot entries. plainBowCount matters only to UnlockNBow, where it
// leaves out the share that comes from bow levels.
MissionCalendar::Progress MissionCalendar::Evaluate(int day, int slot, const std::vector<int>& states,
                                                    bool plainBowCount) const {
    const MissionConvertlanguage& m = MissionOf(day, slot);
    const GameController* gc = GameController::instance;
    Progress p;
    p.target = m.countMission;
    auto atLeast = [&](int n) {
        p.n = n;
        p.meets = n >= p.target;
    };
    // For yes or no missions countMission may be an id, so the target is replaced by 1; otherwise
    // bow 12 would read as a count of 12.
    auto holds = [&](bool held) {
        p.n = held ? 1 : 0;
        p.target = 1;
        p.meets = held;
    };
    switch (m.dailyMission) {
    case DailyMission::Earngold: atLeast(gc ? gc->maxGold : Count(GPV::maxGold)); break;
    case DailyMission::UnlockNBow: {
        // Each bow level from 1 up adds three pieces per level: four unlocked bows with levels 0,
        // 1 and 2 give 4 + 3 + 6 = 13. The sum is kept in 64 bits until it is clamped.
        int64_t n = static_cast<int64_t>(ReadSavedIds(GPV::bowUnlocked, 0, kBowLast).size());
        if (!plainBowCount)
            for (int level : ReadSavedValues(GPV::bowLevel, 0, kBowLevelLast))
                if (level >= 1) n += 3 * level;
        atLeast(Clamped(n, 0, kCountLimit, "bow pieces"));
        break;
    }
    case DailyMission::UnlockNOutfit:
        atLeast(static_cast<int>(ReadSavedIds(GPV::outfitUnlocked, 1, kOutfitLast).size()));
        break;
    case DailyMission::UnlockBow:
        // In the first week countMission is the id of the wanted bow; later the id comes from the
        // week's draw.
        holds(Holds(ReadSavedIds(GPV::bowUnlocked, 0, kBowLast), FirstWeek() ? m.countMission : DrawnBow(day)));
        break;
    case DailyMission::UnlockOutfit: holds(Holds(ReadSavedIds(GPV::outfitUnlocked, 1, kOutfitLast), m.countMission)); break;
    case DailyMission::ReachLevel: atLeast(gc ? gc->level : Count(GPV::level)); break;
    case DailyMission::BuyVipPack: holds(PlayerPrefs::GetInt(GPV::isVipAccess, 0) == 1); break;
    case DailyMission::CompleteAllMission: {
        int done = 0;
        // Claimed missions count as well as done ones, so claiming early does not set this back:
        // states 2, 1, 0, 1, 1 give 4.
        for (int i = 0; i < kCompleteAllSlot; ++i)
            if (states[static_cast<size_t>(i)] >= 1) ++done;
        p.n = done;
        p.target = kCompleteAllSlot;
        p.meets = done == kCompleteAllSlot;
        break;
    }
    default:
        if (const char* key = CounterKey(m.dailyMission)) atLeast(Count(key));
    }
    return p;
}

// Moves today's missions from 0 to 1 and never back, so a done mission stays done if its count
// drops later. With save off the result is only returned. Claim reads the saved states, so a
// mission has to be saved as done here before it can be claimed.
std::vector<int> MissionCalendar::EvaluateToday(bool save) {
    const int day = TodayIndex();
    std::vector<int> states = States(day);
    bool changed = false;
    // Slot 5 comes last, so it sees the other five as this pass leaves them.
    for (int i = 0; i < kMissionSlots; ++i) {
        if (states[static_cast<size_t>(i)] != 0 || !Evaluate(day, i, states).meets) continue;
        states[static_cast<size_t>(i)] = 1;
        changed = true;
    }
    if (save && changed) SaveStates(day, states);
    return states;
}

bool MissionCalendar::HasDoneUnclaimed(int day) const {
    for (int s : States(day))
        if (s == 1) return true;
    return false;
}

// Other days go by their saved states; today is worked out afresh but not saved, so asking for the
// marker changes nothing.
bool MissionCalendar::HomeMarker() {
    const int today = TodayIndex();
    for (int d = 0; d < kMissionDays; ++d)
        if (d != today && HasDoneUnclaimed(d)) return true;
    for (int s : EvaluateToday(false))
        if (s == 1) return true;
    return false;
}

// --- claims and the week's prize -----------------------------------------------------------------

int MissionCalendar::ScoreTotal() const {
    // Only claimed missions score: two claimed at 10 each and a third merely done make 20. Scores
    // are looked up through MissionOf, so they follow the current week's missions.
    int64_t total = 0;
    for (int d = 0; d < kMissionDays; ++d) {
        std::vector<int> states = States(d);
        for (int s = 0; s < kMissionSlots; ++s)
            if (states[static_cast<size_t>(s)] == 2) total += MissionOf(d, s).score;
    }
    return Clamped(total, 0, kScoreLimit, "mission score");
}

// Marks a done mission as claimed and reports what it is worth; adding the gold is left to the
// caller. State 2 is saved before returning, so a repeated claim gets false. On false, gold and
// score are left untouched.
bool MissionCalendar::Claim(int day, int slot, int& gold, int& score) {
    if (slot < 0 || slot >= kMissionSlots) return false;
    std::vector<int> states = States(day);
    if (states[static_cast<size_t>(slot)] != 1) return false;
    states[static_cast<size_t>(slot)] = 2;
    SaveStates(day, states);
    const MissionConvertlanguage& m = MissionOf(day, slot);
    gold = m.gold;
    score = m.score;
    return true;
}

bool MissionCalendar::PrizeTaken() const { return PlayerPrefs::GetInt(GPV::isRewarded, 0) == 1; }

bool MissionCalendar::ClaimPrize() {
    if (!PrizeReady()) return false;
    GameController* gc = GameController::instance;
    // Saved counts are raised first and the new totals copied to the running game, which keeps the
    // two equal.
    int heal = AddToSavedCount(GPV::heal, kPrizeItems), shield = AddToSavedCount(GPV::shield, kPrizeItems);
    if (gc) {
        gc->heal = heal;
        gc->shield = shield;
    }
    if (GoldChange::instance) GoldChange::instance->EffectCoinMoneyPanel(kPrizeGold);
    if (gc) gc->currentBow = kPrizeBow;
    PlayerPrefs::SetInt(GPV::curBow, kPrizeBow);
    // Stays set until SetNewMission clears it for the next week.
    PlayerPrefs::SetInt(GPV::isRewarded, 1);
    if (MatchUi* ui = MatchUi::instance)
        for (int i = 0; i < kPrizePieces; ++i) ui->GetBowUnlockBowStorePanel(kPrizeBow);
    return true;
}

// --- texts ---------------------------------------------------------------------------------------

std::string MissionCalendar::RowText(int day, int slot, int language, const std::vector<int>& states,
                                     bool today, bool plainBowCount) const {
    const MissionConvertlanguage& m = MissionOf(day, slot);
    // A language number outside 0 to 3 takes the nearest one, so 5 reads as 3.
    const std::string& t = m.mission[static_cast<size_t>(std::clamp(language, 0, 3))];
    const bool later = !FirstWeek();
    std::string text = t;
    // Texts from the later weeks' pools are shared between days, so the drawn bow's name or the
    // day number is added here; day index 2 shows as 3.
    if (later && m.dailyMission == DailyMission::UnlockBow) {
        const BowTemplate* bow = GameContent::Get().bows.Find(DrawnBow(day));
        text += ' ';
        if (bow) text += bow->nameBow;
        text += LanguageManager::ExtraText("missionBowWord");
    } else if (later && m.dailyMission == DailyMission::CompleteAllMission) {
        text += ' ';
        text += std::to_string(day + 1);
    }
    if (!today) return text;
    // The colour follows the state and not the live count, so a finished row stays green even if
    // its count has dropped. states must have an entry for this slot.
    const bool green = states[static_cast<size_t>(slot)] >= 1;
    switch (m.dailyMission) {
    case DailyMission::UnlockBow:
    case DailyMission::UnlockOutfit:
    case DailyMission::BuyVipPack: return text + Coloured(green, green ? "1/1" : "0/1");
    case DailyMission::CompleteAllMission: {
        Progress p = Evaluate(day, slot, states);
        // A finished row shows 5/5 whatever the count says now.
        return text + Coloured(green, Fraction(green ? 5 : p.n, 5));
    }
    default: {
        Progress p = Evaluate(day, slot, states, plainBowCount);
        // The count is not cut off at the target, so 7 of 5 shows as 7/5.
        return text + Coloured(green, Fraction(p.n, p.target));
    }
    }
}

// Reads without evaluating, so a mission that is met but not yet saved as done still shows 0.
// curMissionDay is the value from the last date update, while today is worked out at this moment.
nlohmann::json MissionCalendar::Dump() const {
    nlohmann::json j;
    j["dayMission"] = DayMission();
    j["today"] = TodayIndex();
    j["firstWeek"] = FirstWeek();
    j["lastOpenedDaysMission"] = lastOpenedDaysMission;
    j["curMissionDay"] = curMissionDay;
    j["curScoreReward"] = curScoreReward;
    j["scoreTotal"] = ScoreTotal();
    j["prizeTaken"] = PrizeTaken();
    nlohmann::json days = nlohmann::json::array();
    for (int d = 0; d < kMissionDays; ++d) days.push_back(States(d));
    j["states"] = days;
    return j;
}

} // namespace game
