#pragma once
// The days of the week, Sunday first; the raw value is also the day's localisation key.

#include <QHashFunctions>
#include <QString>
#include <array>
#include <optional>

enum class DaysOfWeek { sunday, monday, tuesday, wednesday, thursday, friday, saturday };

namespace DaysOfWeekCases {
inline constexpr std::array<DaysOfWeek, 7> allCases = {
    DaysOfWeek::sunday,   DaysOfWeek::monday, DaysOfWeek::tuesday, DaysOfWeek::wednesday,
    DaysOfWeek::thursday, DaysOfWeek::friday, DaysOfWeek::saturday};
} // namespace DaysOfWeekCases

inline QString rawValue(DaysOfWeek day) {
    static const char* const names[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};
    return QString::fromLatin1(names[int(day)]);
}

// Nothing for a text that is none of the raw values (they are compared exactly).
inline std::optional<DaysOfWeek> daysOfWeekFromRawValue(const QString& text) {
    for (const DaysOfWeek day : DaysOfWeekCases::allCases) {
        if (rawValue(day) == text)
            return day;
    }
    return std::nullopt;
}

inline size_t qHash(DaysOfWeek day, size_t seed = 0) {
    return qHash(rawValue(day), seed);
}
