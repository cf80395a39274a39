#pragma once
// What every history writer shares: a row's date is stored as real seconds followed by its
// calendar fields in the clock's zone, in the order every history table keeps them. Database
// queue only.

#include "history/HistoryQuery.h"

#include <QDateTime>
#include <QTimeZone>
#include <SQLiteCpp/Statement.h>
#include <cstdint>
#include <optional>

struct HistoryRowWriter {
    // The calendar fields stored with every row.
    struct CalendarComponents {
        qint64 year = 0;
        qint64 month = 0;
        qint64 day = 0;
        qint64 hour = 0;
        qint64 minute = 0;
    };

    // Year to minute of `moment` in `zone`; nothing when the zone cannot place it.
    static std::optional<CalendarComponents> calendarComponents(const QDateTime& moment,
                                                                const QTimeZone& zone);

    // Binds `date` and the calendar fields of `c` to the parameters from `first` on.
    template <typename Calendar>
    static void bindDate(SQLite::Statement& insert, int first, const QDateTime& date, const Calendar& c) {
        insert.bind(first, HistoryQuery::storedDate(date));
        insert.bind(first + 1, static_cast<int64_t>(c.year));
        insert.bind(first + 2, static_cast<int64_t>(c.month));
        insert.bind(first + 3, static_cast<int64_t>(c.day));
        insert.bind(first + 4, static_cast<int64_t>(c.hour));
        insert.bind(first + 5, static_cast<int64_t>(c.minute));
    }
};
