#pragma once
// The calendar of the history page: the date a number of periods away from now, the week that
// holds a date for the user's first weekday, and the period's title in the current locale.

#include "history/HistoryDateMode.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <optional>

struct HistoryPeriod {
    struct Week {
        std::optional<QDateTime> start;
        // The next week's first midnight.
        std::optional<QDateTime> end;
    };

    // `now` moved by `offset` days, weeks, months or years in `zone`.
    static std::optional<QDateTime> shiftedDate(const QDateTime& now, qint64 offset, HistoryDateMode mode,
                                                const QTimeZone& zone);
    // `firstWeekday` 0 is Sunday to 6 Saturday; other values count modulo 7.
    static Week weekOf(const std::optional<QDateTime>& date, qint64 firstWeekday, const QTimeZone& zone);
    // "Dec 26, 2026", "Dec 21, 2026 - Dec 27, 2026", "Dec, 2026" or "2026" in English; empty
    // without a date.
    static QString title(HistoryDateMode mode, const std::optional<QDateTime>& shifted, qint64 firstWeekday,
                         const QTimeZone& zone);
    // The day in the user's locale with a short month name, as "Dec 26, 2026" in English.
    static QString mediumDate(const QDateTime& date, const QTimeZone& zone);
};
