#pragma once
// The per-application energy sampler: runs the process-statistics tool on the background queue,
// joins its last sample with the workspace's running applications (highest power first), keeps
// the list behind its own reader-writer queue and posts "EnergyServiceDidUpdate" or
// "statisticsDataDidUpdate" on the main queue after each sample.

#include "app/ApplicationItem.h"
#include "app/EnergyServiceItem.h"
#include "app/PowerColorHelper.h"
#include "foundation/ConcurrentQueue.h"
#include "foundation/Timer.h"
#include "platform/RunningApplication.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

class Clock;
class NotificationCenter;
class ProcessStatisticsTool;
class QueueManager;
class UsageReporter;
class Workspace;

class EnergyService {
public:
    using EnergyServiceItem = ::EnergyServiceItem;
    using ApplicationItem = ::ApplicationItem;
    using PowerColorHelper = ::PowerColorHelper;

    static constexpr const char* didUpdateNotification = "EnergyServiceDidUpdate";
    static constexpr const char* statisticsDataDidUpdateNotification = "statisticsDataDidUpdate";
    static constexpr const char* queueLabel = "com.korvalen.energyServiceQueue";
    // The interval that the owners of the sampling timers schedule them with.
    static constexpr double defaultTimeInterval = 180.0;

    EnergyService(Workspace& workspace, ProcessStatisticsTool& tool, NotificationCenter& notifications,
                  Clock& clock, QueueManager& queues, UsageReporter& reporter);
    // Waits for a sample under way.
    ~EnergyService();
    EnergyService(const EnergyService&) = delete;
    EnergyService& operator=(const EnergyService&) = delete;

    // The sampler that the composition root installed; tests install their own.
    static EnergyService& shared();
    static void setShared(EnergyService* service);

    // The application's own name, which the sampler leaves out of its list; the shared sampler
    // takes the platform's application name. Without a name no sample runs.
    void setAppName(std::optional<QString> name);
    std::optional<QString> appName() const;

    // The latest joined list, safe from any thread.
    QList<ApplicationItem> runningApplications() const;
    // The first `limit` items of the list; a negative limit gives all.
    QList<ApplicationItem> applications(int limit) const;

    // The action of both sampling timers: a sample starts when the timer's user information is a
    // boolean (true: "statisticsDataDidUpdate" follows, false: "EnergyServiceDidUpdate"), the
    // application's name is known and no sample is under way.
    void updateDataWithTimer(Timer& timer);
    void updateData(Timer& timer);
    // A timer action that calls updateDataWithTimer on this sampler.
    TimerAction timerAction();

    // The sampling timers, kept here by whoever schedules them. Main thread only.
    std::shared_ptr<Timer> timer;
    std::shared_ptr<Timer> statisticsTimer;

    // Published with the list; safe from any thread.
    qint64 timestamp() const;
    bool isRun() const;
    QString lastCmdString() const;
    QList<RunningApplicationPtr> lastRunningApplications() const;
    std::optional<int> cpuUsageStore() const;
    // What the last sample left, taken together so that its parts belong to one sample.
    struct Snapshot {
        QString lastCmdString;
        QList<RunningApplicationPtr> lastRunningApplications;
        bool isRun = false;
        QList<ApplicationItem> runningApplications;
    };
    Snapshot snapshot() const;

    // The tool's bytes as text; throws KorvalenError::failDecodeData when they are not UTF-8.
    static QString decodeOutput(const QByteArray& data);
    // The rows of the last "Processes:" block, after its "POWER" header; throws
    // KorvalenError::failParseOutputString when either is missing or a line is not 3 columns.
    static QList<EnergyServiceItem> parseOutput(const QString& text);
    // The rows whose pid is a running application other than `ownName`, in the rows' order.
    static QList<ApplicationItem> join(const QList<EnergyServiceItem>& rows,
                                       const QList<RunningApplicationPtr>& applications,
                                       const QString& ownName);

private:
    void sample(const QString& ownName, bool statistics);
    void finishSample();

    Workspace& m_workspace;
    ProcessStatisticsTool& m_tool;
    NotificationCenter& m_notifications;
    Clock& m_clock;
    QueueManager& m_queues;
    UsageReporter& m_reporter;

    mutable std::mutex m_nameMutex;
    std::optional<QString> m_appName;

    std::atomic<bool> m_isRun{false};
    std::mutex m_activeMutex;
    std::condition_variable m_idle;
    bool m_active = false;

    // Guards the published state below: plain reads, barrier writes.
    mutable ConcurrentQueue m_queue;
    QList<ApplicationItem> m_runningApplicationsStore;
    std::optional<int> m_cpuUsageStore;
    qint64 m_timestamp = 0;
    QString m_lastCmdString;
    QList<RunningApplicationPtr> m_lastRunningApplications;

    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
