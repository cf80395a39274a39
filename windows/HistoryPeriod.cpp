/*
 * Does the history page's date arithmetic without keeping any state. Dates are converted to the
 * given zone before a day is read from them, because the same instant can fall on different days
 * in two zones. The date from shiftedDate is meant to be passed on to weekOf and title.
 */
#include "windows/HistoryPeriod.h"

#include <QLocale>
#include <algorithm>

std::optional<QDateTime> HistoryPeriod::shiftedDate(const QDateTime& now, qint64 offset, HistoryDateMode mode,
                                                    const QTimeZone& zone) {
    const QDateTime local = now.toTimeZone(zone);
    QDateTime shifted;
    switch (mode) {
    case HistoryDateMode::day:
        shifted = local.addDays(offset);
        break;
    case HistoryDateMode::week:
        shifted = local.addDays(offset * 7);
        break;
    case HistoryDateMode::month:
        // The clamp keeps the cast to int from overflowing; 120000 months are the same 10000 years
        // that bound the year case. Qt shortens the day where needed, so January 31 plus one month
        // is the last day of February.
        shifted = local.addMonths(static_cast<int>(std::clamp<qint64>(offset, -120000, 120000)));
        break;
    case HistoryDateMode::year:
        shifted = local.addYears(static_cast<int>(std::clamp<qint64>(offset, -10000, 10000)));
        break;
    }
    if (!shifted.isValid())
        return std::nullopt;
    return shifted;
}

HistoryPeriod::Week HistoryPeriod::weekOf(const std::optional<QDateTime>& date, qint64 firstWeekday,
                                          const QTimeZone& zone) {
    if (!date || !date->isValid())
        return {};
    const QDate day = date->toTimeZone(zone).date();
    // Qt counts Monday 1 to Sunday 7; the setting counts Sunday 0 to Saturday 6.
    const int weekday = day.dayOfWeek() % 7;
    // In C++ the remainder of a negative number is negative or zero, hence the added 7: -1 becomes
    // 6 and 8 becomes 1.
    const int first = static_cast<int>(((firstWeekday % 7) + 7) % 7);
    // Days since the week began, 0 to 6. Saturday, Dec 26, 2026 has weekday 6; with Monday (1)
    // first, back is 5 and the week starts on Dec 21.
    const int back = ((weekday - first) % 7 + 7) % 7;
    const QDate startDay = day.addDays(-back);
    const QDateTime start(startDay, QTime(0, 0), zone);
    // Built from the calendar date and not by adding 168 hours, so a week with a clock change
    // still ends at local midnight.
    const QDateTime end(startDay.addDays(7), QTime(0, 0), zone);
    Week week;
    if (start.isValid())
        week.start = start;
    if (end.isValid())
        week.end = end;
    return week;
}

QString HistoryPeriod::mediumDate(const QDateTime& date, const QTimeZone& zone) {
    return QLocale().toString(date.toTimeZone(zone).date(), QStringLiteral("MMM d, yyyy"));
}

QString HistoryPeriod::title(HistoryDateMode mode, const std::optional<QDateTime>& shifted,
                             qint64 firstWeekday, const QTimeZone& zone) {
    if (!shifted || !shifted->isValid())
        return {};
    const QDate day = shifted->toTimeZone(zone).date();
    switch (mode) {
    case HistoryDateMode::day:
        return mediumDate(*shifted, zone);
    case HistoryDateMode::week: {
        const Week week = weekOf(shifted, firstWeekday, zone);
        if (!week.start || !week.end)
            return {};
        // The end is exclusive, so one day is taken off to name the week's last day.
        return mediumDate(*week.start, zone) + QStringLiteral(" - ") +
               mediumDate(week.end->addDays(-1), zone);
    }
    case HistoryDateMode::month:
        return QLocale().monthName(day.month(), QLocale::ShortFormat) + QStringLiteral(", ") +
               QString::number(day.year()).rightJustified(4, QLatin1Char('0'));
    case HistoryDateMode::year:
        return QString::number(day.year()).rightJustified(4, QLatin1Char('0'));
    }
    return {};
}
