/*
 * Maps an x value of a history chart to its label by the date mode fixed at construction. Hours
 * and months are looked up from the value cut to a whole number, while week mode passes the uncut
 * value on to weekLabel, which counts from the stored start in the stored zone. The preferences
 * are held by reference, so they must outlive the formatter, and the clock setting is read anew
 * for each hour label.
 */
#include "windows/AxisValueFormatter.h"

#include "app/PreferencesManager.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

AxisValueFormatter::AxisValueFormatter(HistoryDateMode dateMode, std::optional<double> minTimeInterval,
                                       const PreferencesManager& pref, QTimeZone zone)
    : m_dateMode(dateMode)
    , m_minTimeInterval(minTimeInterval)
    , m_pref(pref)
    , m_zone(std::move(zone)) {}

QString AxisValueFormatter::stringForValue(double value) const {
    // Beyond ±2^53 a double no longer holds every integer, far outside any bucket key.
    if (!std::isfinite(value) || std::fabs(value) > 9007199254740992.0)
        return {};
    // Cuts towards zero, so 9.7 is labelled as 9. The range check above keeps this cast defined.
    const qint64 k = static_cast<qint64>(std::trunc(value));
    switch (m_dateMode) {
    case HistoryDateMode::day:
        if (m_pref.is24HourTime())
            return QString::number(k);
        if (k == 0)
            return QStringLiteral("12am");
        if (k < 12)
            return QString::number(k) + QStringLiteral("am");
        if (k == 12)
            return QStringLiteral("12pm");
        return QString::number(k - 12) + QStringLiteral("pm");
    case HistoryDateMode::week:
        return weekLabel(value);
    case HistoryDateMode::month:
        return {};
    case HistoryDateMode::year:
        if (k < 1 || k > 12)
            return {};
        return QLocale().monthName(static_cast<int>(k), QLocale::ShortFormat);
    }
    return {};
}

QString AxisValueFormatter::weekLabel(double value) const {
    if (!m_minTimeInterval || !std::isfinite(*m_minTimeInterval))
        return {};
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(
        static_cast<qint64>(std::llround(*m_minTimeInterval * 1000.0)), m_zone);
    // Whole days are calendar days: a 25-hour autumn day would otherwise give the same label twice.
    const double days = std::floor(value);
    // A value of 2.5 gives two calendar days plus 43200000 ms, twelve hours. Because of the floor,
    // -0.25 becomes one day back plus 18 hours, so the added part is never negative.
    const QDateTime date = start.addDays(static_cast<qint64>(days))
                               .addMSecs(static_cast<qint64>(std::llround((value - days) * 86400000.0)));
    if (!date.isValid())
        return {};
    return QLocale().toString(date, QStringLiteral("MMM dd"));
}

std::shared_ptr<AxisValueFormatter> AxisValueFormatter::forPeriod(HistoryDateMode dateMode,
                                                                  const QDateTime& start,
                                                                  const PreferencesManager& pref,
                                                                  QTimeZone zone) {
    switch (dateMode) {
    case HistoryDateMode::month:
        return nullptr;
    case HistoryDateMode::week:
        // Dividing by 1000.0 keeps the milliseconds as a fraction, which weekLabel rounds back to
        // whole milliseconds.
        return std::make_shared<AxisValueFormatter>(dateMode, start.toMSecsSinceEpoch() / 1000.0, pref, zone);
    case HistoryDateMode::day:
    case HistoryDateMode::year:
        break;
    }
    return std::make_shared<AxisValueFormatter>(dateMode, std::nullopt, pref, zone);
}
