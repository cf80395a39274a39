#pragma once
// The calendar fields stored with every history row: year to minute of a moment in a zone.

#include <QDateTime>
#include <QTimeZone>
#include <QtGlobal>
#include <optional>

struct CalendarComponents {
    qint64 year = 0;
    qint64 month = 0;
    qint64 day = 0;
    qint64 hour = 0;
    qint64 minute = 0;

    // Nothing when the zone cannot place `moment`.
    static std::optional<CalendarComponents> of(const QDateTime& moment, const QTimeZone& zone);
};
