#pragma once
// Turns the x values of the history charts (bucket keys) into the labels of the horizontal axis:
// hours of a day in the user's 12- or 24-hour clock, the days of a week from its start, and the
// months of a year in the current locale.

#include "history/HistoryDateMode.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <memory>
#include <optional>

class PreferencesManager;

class AxisValueFormatter {
public:
    // `minTimeInterval` is the week's start in seconds since 1970 (week mode only); `zone` is the
    // time zone the week's days are counted in.
    AxisValueFormatter(HistoryDateMode dateMode, std::optional<double> minTimeInterval,
                       const PreferencesManager& pref, QTimeZone zone);

    // The formatter of a period's axis: none in month mode, whose day numbers are their own labels;
    // in week mode the week starts at `start`, which the other modes ignore.
    static std::shared_ptr<AxisValueFormatter> forPeriod(HistoryDateMode dateMode, const QDateTime& start,
                                                         const PreferencesManager& pref, QTimeZone zone);

    HistoryDateMode dateMode() const { return m_dateMode; }
    std::optional<double> minTimeInterval() const { return m_minTimeInterval; }

    // Values that are not finite or that lie outside what a label can name give the empty text.
    QString stringForValue(double value) const;

private:
    QString weekLabel(double value) const;

    HistoryDateMode m_dateMode;
    std::optional<double> m_minTimeInterval;
    const PreferencesManager& m_pref;
    QTimeZone m_zone;
};
