#pragma once
// The queries of the battery usage page over EnergyHistory: per process, the mean processor
// share and the summed power of its samples in a window (since the last charge, the last 2 or
// 24 hours), both window ends included; and the selections of the stored application lists.
// They only build queries; the history store's readers run them on the database queue.

#include "history/HistoryQuery.h"

#include <QDateTime>
#include <functional>
#include <optional>

class Clock;

class UsageQueries {
public:
    // The battery reader's last-charge date; an empty function means there is no reader.
    using LastChargeDate = std::function<std::optional<QDateTime>()>;

    UsageQueries(Clock& clock, LastChargeDate lastChargeDate);
    // The instance that the composition root installed.
    static const UsageQueries& shared();
    static void setShared(const UsageQueries* instance);

    HistoryQuery historyQuerySince() const;
    HistoryQuery historyQueryLast2Hours() const;
    HistoryQuery historyQueryLast24Hours() const;
    // From `hours` (a negative count) of elapsed time before now, to now.
    HistoryQuery historyQueryLastHours(int hours) const;
    static HistoryQuery historyQuery(const QDateTime& start, const QDateTime& end);

    static HistoryQuery excludedAppsQuery();
    static HistoryQuery quitAppsQuery();

private:
    Clock& m_clock;
    LastChargeDate m_lastChargeDate;
};
