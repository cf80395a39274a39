#pragma once
// What every history writer shares: a row's date is bound as the stored real seconds followed by
// its calendar fields, in the order every history table keeps them. Database queue only.

#include "history/HistoryQuery.h"

#include <QDateTime>
#include <SQLiteCpp/Statement.h>
#include <cstdint>

struct HistoryRowWriter {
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
