#pragma once
// Today's local date at midnight, overridable for tests and the --today option.
#include <optional>
#include <string>

namespace engine {

struct Date {
    int year = 1970, month = 1, day = 1;
    constexpr bool operator==(const Date&) const = default;
    constexpr auto operator<=>(const Date&) const = default;
    std::string ToString() const;                              // YYYY-MM-DD
    static std::optional<Date> Parse(const std::string& text); // strict YYYY-MM-DD, a real calendar day
    int64_t DaysSinceEpoch() const;
    static Date FromDaysSinceEpoch(int64_t days);
};

// Whole days from `from` to `to` (negative when `to` is earlier).
inline int64_t DaysBetween(const Date& from, const Date& to) {
    return to.DaysSinceEpoch() - from.DaysSinceEpoch();
}

class Clock {
  public:
    static Date Today();
    static void SetToday(std::optional<Date> date); // nullopt: follow the system clock
};

} // namespace engine
