/*
 * Binds a query's values by their type and converts dates to and from their stored seconds,
 * keeping milliseconds as the fraction: 1500 ms is stored as 1.5.
 */
#include "history/HistoryQuery.h"

#include <QTimeZone>
#include <SQLiteCpp/Statement.h>
#include <cmath>

void HistoryQuery::bind(SQLite::Statement& statement) const {
    int index = 1;
    for (const QVariant& value : bindings) {
        if (!value.isValid()) {
            // An invalid variant is bound as NULL and still uses up its parameter, so later values
            // keep their places.
            statement.bind(index++);
            continue;
        }
        switch (value.typeId()) {
        case QMetaType::QDateTime:
            statement.bind(index, storedDate(value.toDateTime()));
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            statement.bind(index, value.toDouble());
            break;
        case QMetaType::QString:
            statement.bind(index, value.toString().toStdString());
            break;
        // Everything else is bound as a 64-bit integer; a value that cannot be converted becomes
        // 0.
        default:
            statement.bind(index, static_cast<int64_t>(value.toLongLong()));
            break;
        }
        ++index;
    }
}

double HistoryQuery::storedDate(const QDateTime& date) {
    return static_cast<double>(date.toMSecsSinceEpoch()) / 1000.0;
}

QDateTime HistoryQuery::dateFromStored(double seconds) {
    // Rounds because the product can land just below a whole millisecond, which truncation would
    // lose.
    return QDateTime::fromMSecsSinceEpoch(std::llround(seconds * 1000.0), QTimeZone::utc());
}
