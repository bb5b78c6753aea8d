/*
 * Reads the mission tables, a fixed first week and one pool of missions per slot for later weeks,
 * and refuses content whose scores could not reach the weekly prize. ReadMission checks a mission
 * by itself, CheckSlot checks it against its position, and FromJson enforces the counts, the order
 * and the score totals across the table. The loaders fill a local table and return it, so a
 * ContentError never leaves a half-filled one with the caller.
 */
#include "game/content/MissionTable.h"

#include <algorithm>

#include "game/content/ContentDir.h"
#include "game/content/JsonRead.h"

namespace game {
namespace {

// The position of a name is its DailyMission value: ReadMission casts the index to the enum and
// DailyMissionName does the reverse. Reordering one without the other would silently swap kinds.
constexpr std::string_view kNames[kDailyMissionKinds] = {
    "Earngold",       "UnlockNBow",      "UnlockNOutfit",    "UnlockBow",
    "UnlockOutfit",   "ReachLevel",      "PlayModeCampainNTime", "PlayMode2PlayerNTime",
    "WinAbsoluteNTime", "UseNShield",    "UseNHeal",         "ShareGameNTime",
    "BuyVipPack",     "CompleteAllMission", "PassNLevel",    "WatchAdsNTimes"};
constexpr std::string_view kLanguages[4] = {"English", "Russian", "German", "Chinese"};

// Targets a day of play can reach; the cumulative kinds (gold earned, level) go higher.
constexpr int kCountTargetLast = 1000, kCumulativeTargetLast = 10'000'000;
// A single mission may be worth at most the whole prize score. FromJson also relies on this limit
// as the starting point for its minimum.
constexpr int kScoreLast = kWeekPrizeScore, kGoldLast = 100'000;
constexpr int kStoreBowFirst = 1, kBowLast = 34, kOutfitSlotLast = 20;

// Chooses between the two target limits, 10,000,000 for these kinds and 1,000 for the other
// counted ones. The two kinds that count unlocks take the larger limit as well.
bool Cumulative(DailyMission k) {
    return k == DailyMission::Earngold || k == DailyMission::ReachLevel || k == DailyMission::UnlockNBow ||
           k == DailyMission::UnlockNOutfit;
}

// firstWeek decides which kinds are allowed and whether an UnlockBow target is required.
MissionConvertlanguage ReadMission(const JsonFields& f, bool firstWeek) {
    f.AllowOnly({"kind", "target", "score", "gold", "text"});
    MissionConvertlanguage m;
    std::string kind = f.String("kind");
    // The search stops at kDailyMissionKinds when no name matches. "UnlockBow" stops at 3.
    int k = 0;
    while (k < kDailyMissionKinds && kNames[k] != kind) ++k;
    if (k == kDailyMissionKinds) f.Fail("kind", "\"" + kind + "\" is no kind of mission");
    m.dailyMission = static_cast<DailyMission>(k);
    // The two periods accept different kinds: "Earngold" passes only in the first week,
    // "PassNLevel" only in later ones.
    if (firstWeek ? !FirstWeekEvaluates(m.dailyMission) : !LaterWeeksEvaluate(m.dailyMission))
        f.Fail("kind", "\"" + kind + "\" is not evaluated in " + (firstWeek ? "the first week" : "later weeks"));
    switch (m.dailyMission) {
    // The target can only be 5, the number of other slots in a day of six.
    case DailyMission::CompleteAllMission: m.countMission = f.Int("target", 5, 5); break;
    case DailyMission::BuyVipPack: m.countMission = f.Int("target", 1, 1); break;
    case DailyMission::UnlockOutfit: m.countMission = f.Int("target", 1, kOutfitSlotLast); break;
    case DailyMission::UnlockBow:
        // Later weeks draw the bow; the table's target is not read there.
        m.countMission = firstWeek ? f.Int("target", kStoreBowFirst, kBowLast) : f.IntOr("target", 0);
        break;
    default:
        m.countMission = f.Int("target", 1, Cumulative(m.dailyMission) ? kCumulativeTargetLast : kCountTargetLast);
    }
    m.score = f.Int("score", 0, kScoreLast);
    m.gold = f.Int("gold", 0, kGoldLast);
    JsonFields text = f.Object("text");
    text.AllowOnly(std::span<const std::string_view>(kLanguages, 4));
    // Every language needs its own text here, as String() refuses an empty one; there is no
    // fallback to English. The texts are stored in the order of kLanguages.
    for (int l = 0; l < 4; ++l) m.mission[static_cast<size_t>(l)] = text.String(kLanguages[l]);
    return m;
}

// Checks both directions: the last slot takes nothing but CompleteAllMission, and no other slot
// takes it. Slots count from 0, so slot 5 is the sixth.
void CheckSlot(const JsonFields& f, int slot, const MissionConvertlanguage& m) {
    bool all = m.dailyMission == DailyMission::CompleteAllMission;
    if (slot == kCompleteAllSlot && !all) f.Fail("kind", "slot 5 is always \"CompleteAllMission\"");
    if (slot != kCompleteAllSlot && all) f.Fail("kind", "\"CompleteAllMission\" belongs in slot 5 only");
}

void FromJson(const nlohmann::json& doc, const std::string& file, MissionTables& out) {
    JsonFields top(doc, file, "the file");
    top.AllowOnly({"firstWeek", "weekPools"});

    const nlohmann::json& days = top.Array("firstWeek");
    if (days.size() != kMissionDays) top.Fail("firstWeek", "needs exactly 7 days, has " + std::to_string(days.size()));
    int weekScore = 0;
    for (size_t d = 0; d < days.size(); ++d) {
        std::string entry = "firstWeek[" + std::to_string(d) + "]";
        JsonFields day(days[d], file, entry);
        day.AllowOnly({"day", "missions"});
        DataMission dm;
        // The file counts days from 1 and the enum from 0, so "day": 3 becomes 2 and must stand at
        // index 2 of the array.
        dm.day = static_cast<Day>(day.Int("day", 1, kMissionDays) - 1);
        if (static_cast<size_t>(dm.day) != d)
            day.Fail("day", "day " + std::to_string(static_cast<int>(dm.day) + 1) + " out of order (expected " +
                                std::to_string(d + 1) + ")");
        const nlohmann::json& list = day.Array("missions");
        if (list.size() != kMissionSlots)
            day.Fail("missions", "needs exactly 6 missions, has " + std::to_string(list.size()));
        for (size_t s = 0; s < list.size(); ++s) {
            JsonFields f(list[s], file, "firstWeek day " + std::to_string(d + 1) + " mission " + std::to_string(s));
            dm.mission.push_back(ReadMission(f, true));
            CheckSlot(f, static_cast<int>(s), dm.mission.back());
            weekScore += dm.mission.back().score;
        }
        out.scriptableObjectMission.dataMissions.push_back(std::move(dm));
    }
    // weekScore is the sum over all missions of the week, so below the prize score even completing
    // every one would not be enough. Exactly 1000 passes.
    if (weekScore < kWeekPrizeScore)
        top.Fail("firstWeek", "scores add up to " + std::to_string(weekScore) + ", short of the prize's 1000");

    const nlohmann::json& pools = top.Array("weekPools");
    if (pools.size() != kMissionSlots)
        top.Fail("weekPools", "needs exactly 6 pools, has " + std::to_string(pools.size()));
    int leastWeek = 0;
    for (size_t s = 0; s < pools.size(); ++s) {
        std::string entry = "weekPools[" + std::to_string(s) + "]";
        JsonFields pool(pools[s], file, entry);
        pool.AllowOnly({"slot", "missions"});
        // Unlike days, slots are numbered from 0 in the file too.
        if (pool.Int("slot", 0, kMissionSlots - 1) != static_cast<int>(s))
            pool.Fail("slot", "slot out of order (expected " + std::to_string(s) + ")");
        const nlohmann::json& list = pool.Array("missions");
        // Besides leaving nothing to choose from, an empty pool would keep least at its starting
        // value and count as 1000 points in the check below.
        if (list.empty()) pool.Fail("missions", "needs at least one mission");
        WeekMission wm;
        // Starts at the highest score ReadMission accepts, so no mission can lie above it.
        int least = kScoreLast;
        for (size_t i = 0; i < list.size(); ++i) {
            JsonFields f(list[i], file, "weekPools slot " + std::to_string(s) + " mission " + std::to_string(i));
            ContentWeekMission m = ReadMission(f, false);
            CheckSlot(f, static_cast<int>(s), m);
            // Only slot 1's first five entries get a drawn bow; anywhere else the target would be
            // bow 0, held from the start.
            bool drawn = s == 1 && i < static_cast<size_t>(kDrawnBowEntries);
            // Together with the next check this ties the kind to the position: UnlockBow must
            // stand in the drawn entries and may stand nowhere else.
            if (m.dailyMission == DailyMission::UnlockBow && !drawn)
                f.Fail("kind", "\"UnlockBow\" in later weeks belongs in slot 1's first five entries only");
            if (drawn && m.dailyMission != DailyMission::UnlockBow)
                f.Fail("kind", "slot 1's first five entries are \"UnlockBow\" (the week draws their bow)");
            least = std::min(least, m.score);
            wm.contentWeekMissions.push_back(std::move(m));
        }
        leastWeek += least;
        out.scriptableObjectWeekMission.weekMissions.push_back(std::move(wm));
    }
    // leastWeek holds the least for one day, the sum of the cheapest mission of each pool, until
    // it is multiplied here. Minima of 20, 20, 20, 25, 25 and 40 make 150 a day and 1050 a week,
    // which passes; 140 a day makes 980 and is refused.
    if (leastWeek * kMissionDays < kWeekPrizeScore)
        top.Fail("weekPools", "the least a week can score is " + std::to_string(leastWeek * kMissionDays) +
                                  ", short of the prize's 1000");
}

} // namespace

std::string_view DailyMissionName(DailyMission kind) {
    int k = static_cast<int>(kind);
    // A value outside the enum gives an empty name instead of reading past kNames.
    return k >= 0 && k < kDailyMissionKinds ? kNames[k] : std::string_view{};
}

// Lists the kinds to exclude, so a kind added to the enum is accepted in the first week unless it
// is named here.
bool FirstWeekEvaluates(DailyMission kind) {
    return kind != DailyMission::PassNLevel && kind != DailyMission::WatchAdsNTimes;
}

// Works the other way round from FirstWeekEvaluates: a new kind is refused in later weeks until it
// is added to this list.
bool LaterWeeksEvaluate(DailyMission kind) {
    switch (kind) {
    case DailyMission::UnlockBow:
    case DailyMission::WinAbsoluteNTime:
    case DailyMission::UseNShield:
    case DailyMission::UseNHeal:
    case DailyMission::CompleteAllMission:
    case DailyMission::PassNLevel:
    case DailyMission::WatchAdsNTimes: return true;
    default: return false;
    }
}

std::string MissionTables::DefaultPath() { return ContentPath("data/missions.json"); }

MissionTables MissionTables::LoadFile(const std::string& path) {
    MissionTables t;
    FromJson(ReadJsonFile(path), path, t);
    return t;
}

// file serves only to name the source in error messages; nothing is opened.
MissionTables MissionTables::LoadText(std::string_view text, const std::string& file) {
    MissionTables t;
    FromJson(ParseJsonText(text, file), file, t);
    return t;
}

} // namespace game
