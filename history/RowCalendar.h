#pragma once
// The stored calendar fields of a history row that bucket match tests compare with a key.

#include <QtGlobal>

struct RowCalendar {
    qint64 year = 0;
    qint64 month = 0;
    qint64 day = 0;
    qint64 hour = 0;

    template <typename Row>
    static RowCalendar of(const Row& row) {
        return {row.year, row.month, row.day, row.hour};
    }
};
