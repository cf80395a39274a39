#pragma once
// The maintenance queries of the history store: the average time per charge, and clearing the
// history or the battery usage at the user's command. Database queue only; the notifications
// that follow a clear are posted on the main thread, with `sender` as their sender.

#include "app/BatteryService.h"

#include <QString>
#include <memory>
#include <optional>

class Clock;
class HistoryStore;
class NotificationCenter;
class QueueManager;
class UsageReporter;
class UserDefaults;

class HistoryMaintenance {
public:
    static constexpr const char* historyLoggingDataDidUpdateNotification = "historyLoggingDataDidUpdate";
    static constexpr const char* batteryUsageLoggingDataDidUpdateNotification =
        "batteryUsageLoggingDataDidUpdate";

    HistoryMaintenance(QueueManager& queues, Clock& clock, UserDefaults& defaults, NotificationCenter& center,
                       UsageReporter& usage, HistoryStore& store, const void* sender);

    // Hours, ":", two-digit minutes of the average seconds per percent of the last 7 days, times
    // 100; nothing without rows, without a connection or when the query fails ("3").
    std::optional<QString> averageTimePerChargeText();
    // The same for the battery reader, which also needs to know whether the store could answer.
    BatteryService::AverageTimeReply averageTimePerChargeReply();
    // Deletes the battery status and power history, restarts "startHistoryDate" and posts
    // "historyLoggingDataDidUpdate"; the energy history and the lists are kept.
    void clearHistory();
    // Deletes the energy history and posts "batteryUsageLoggingDataDidUpdate".
    void clearBatteryUsage();

private:
    QueueManager& m_queues;
    Clock& m_clock;
    UserDefaults& m_defaults;
    NotificationCenter& m_center;
    UsageReporter& m_usage;
    HistoryStore& m_store;
    const void* m_sender;
    // Lets notifications queued for the main thread know that the store still exists.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
