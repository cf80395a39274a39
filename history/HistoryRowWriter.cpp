/*
 * Converts the moment to the given zone before splitting it, so that the date and the time fields
 * come from the same local reading.
 */
#include "history/HistoryRowWriter.h"

std::optional<HistoryRowWriter::CalendarComponents>
HistoryRowWriter::calendarComponents(const QDateTime& moment, const QTimeZone& zone) {
    if (!moment.isValid() || !zone.isValid())
        return std::nullopt;
    const QDateTime local = moment.toTimeZone(zone);
    if (!local.isValid())
        return std::nullopt;
    const QDate date = local.date();
    const QTime time = local.time();
    return CalendarComponents{date.year(), date.month(), date.day(), time.hour(), time.minute()};
}
