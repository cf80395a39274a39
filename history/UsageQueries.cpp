#include "history/UsageQueries.h"

#include "app/BatteryService.h"
#include "foundation/Clock.h"
#include "foundation/SharedInstance.h"

UsageQueries::UsageQueries(Clock& clock, LastChargeDate lastChargeDate)
    : m_clock(clock)
    , m_lastChargeDate(std::move(lastChargeDate)) {}

HistoryQuery UsageQueries::historyQuerySince() const {
    const QDateTime end = m_clock.now();
    QDateTime start = end;
    if (m_lastChargeDate) {
        if (const std::optional<QDateTime> lastCharge = m_lastChargeDate();
            lastCharge && lastCharge->isValid())
            start = *lastCharge;
    }
    return historyQuery(start, end);
}

HistoryQuery UsageQueries::historyQueryLast2Hours() const {
    return historyQueryLastHours(-2);
}

HistoryQuery UsageQueries::historyQueryLast24Hours() const {
    return historyQueryLastHours(-24);
}

HistoryQuery UsageQueries::historyQueryLastHours(int hours) const {
    const QDateTime end = m_clock.now();
    QDateTime start = end.addSecs(static_cast<qint64>(hours) * 3600);
    if (!start.isValid())
        start = end;
    return historyQuery(start, end);
}

HistoryQuery UsageQueries::historyQuery(const QDateTime& start, const QDateTime& end) {
    return HistoryQuery{
        QStringLiteral("SELECT processName, avg(cpuPercent), sum(power), path, dateTime, year, "
                       "month, day, hour, minute FROM EnergyHistory "
                       "WHERE dateTime >= ? AND dateTime <= ? GROUP BY processName"),
        {start, end}};
}

HistoryQuery UsageQueries::excludedAppsQuery() {
    return HistoryQuery{QStringLiteral("SELECT appName, appUrl, bundleIdentifier FROM ExcludedApps"), {}};
}

HistoryQuery UsageQueries::quitAppsQuery() {
    return HistoryQuery{QStringLiteral("SELECT appName, appUrl, bundleIdentifier, appAction, quitMinutes, "
                                       "powerStateForAction, isRelaunch FROM QuitApps"),
                        {}};
}

namespace {
constinit SharedInstance<const UsageQueries> installedUsageQueries("UsageQueries");
}

const UsageQueries& UsageQueries::shared() {
    return installedUsageQueries.required();
}

void UsageQueries::setShared(const UsageQueries* instance) {
    installedUsageQueries.installOrReset(instance);
}
