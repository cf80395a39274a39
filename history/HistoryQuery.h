#pragma once
// A statement over the history database with its bound values: queries are built in one place
// and run by another on the database queue, and no value is ever spliced into the SQL text.

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <vector>

namespace SQLite {
class Statement;
}

struct HistoryQuery {
    QString sql;
    // Bound in order to the statement's "?" parameters: integers, reals, texts or dates.
    std::vector<QVariant> bindings;

    void bind(SQLite::Statement& statement) const;

    // The stored form of a date: seconds since 1970 as a real, which compares in time order.
    static double storedDate(const QDateTime& date);
    static QDateTime dateFromStored(double seconds);
};
