/*
 * Converts between calendar dates and day counts, where 1970-01-01 is day 0, and supplies today's
 * date. Parsing leans on both conversions to reject days that do not exist, and an override, once
 * set, replaces the system clock until it is cleared.
 */
#include "engine/core/Clock.h"

#include <cstdio>
#include <ctime>

namespace engine {
namespace {
std::optional<Date> g_override;

// Days from civil (Howard Hinnant's algorithm), proleptic Gregorian.
int64_t DaysFromCivil(int y, unsigned m, unsigned d) {
    // Count years from March, so that the leap day comes last: January and February belong to the
    // year before. 1970-01-01 becomes year 1969 with doy 306, and the sum 584388 + 135080 - 719468
    // is 0.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first: -1 gives era -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
} // namespace

std::string Date::ToString() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}

std::optional<Date> Date::Parse(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    Date d{std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)), std::stoi(text.substr(8, 2))};
    // Days past the month's end are left to the round trip: 2023-02-30 comes back as 2023-03-02
    // and is refused.
    if (d.month < 1 || d.month > 12 || d.day < 1) return std::nullopt;
    // A real day: it survives the round trip through the day count.
    if (FromDaysSinceEpoch(d.DaysSinceEpoch()) != d) return std::nullopt;
    return d;
}

int64_t Date::DaysSinceEpoch() const {
    return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
}

Date Date::FromDaysSinceEpoch(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return Date{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

Date Clock::Today() {
    if (g_override) return *g_override;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void Clock::SetToday(std::optional<Date> date) { g_override = date; }

} // namespace engine
