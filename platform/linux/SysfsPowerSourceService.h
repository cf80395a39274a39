#pragma once
// Power sources from /sys/class/power_supply: the system batteries (scope not Device), shown as
// one, and the mains/USB adapters, translated into the two dictionaries and units the battery reader
// parses. Changes come from udev "power_supply" events where udev runs, and from a 30 s poll of
// the files that also stands in for udev where it does not (containers, CI, a copied tree).
// Lives on the main thread; the reads behind change detection run on the background pool, since
// slow firmware can make one read take tens of milliseconds.

#include "platform/PowerSourceService.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>

class Clock;
class QSocketNotifier;
class QueueManager;
class Timer;
struct udev;
struct udev_monitor;

class SysfsPowerSourceService : public PowerSourceService {
    Q_OBJECT
public:
    enum class ChangeSource { Automatic, Udev, Poll };
    static constexpr double pollInterval = 30.0;

    // `root` is the file-system root that holds sys/class/power_supply; `clock` drives the poll
    // (Clock::shared() when null) and `queues` runs its reads (QueueManager::shared() when null).
    explicit SysfsPowerSourceService(QString root = QStringLiteral("/"), Clock* clock = nullptr,
                                     QueueManager* queues = nullptr,
                                     ChangeSource changeSource = ChangeSource::Automatic,
                                     QObject* parent = nullptr);
    ~SysfsPowerSourceService() override;

    bool hasBattery() const override;
    std::optional<Reading> read() override;
    void startNotifications() override;

    // Whether startNotifications found udev (Udev) or relies on the poll alone (Poll); Automatic
    // until it ran.
    ChangeSource activeChangeSource() const { return m_active; }
    // Whether a change check is reading or waiting to read; tests wait for it to clear.
    bool isChecking() const { return m_checking; }

private:
    // What a finished check does: Baseline only records the state, Compare reports a change of
    // the description, Report (udev saw an event) reports in any case.
    enum class Check { Baseline, Compare, Report };

    static QString supplyFolder(const QString& root);
    static QStringList batteryFolders(const QString& root);
    static std::optional<Reading> readTree(const QString& root);
    bool startUdev();
    void startPoll();
    void requestCheck(Check check);
    void runCheck(Check check);
    void finishCheck(Check check, std::optional<QVariantMap> state, bool changed);

    QString m_root;
    Clock* m_clock;
    QueueManager* m_queues;
    ChangeSource m_requested;
    ChangeSource m_active = ChangeSource::Automatic;

    udev* m_udev = nullptr;
    udev_monitor* m_monitor = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::shared_ptr<Timer> m_pollTimer;

    // One check reads at a time, so each compares against the state its predecessor left;
    // requests made meanwhile merge into one that runs next.
    bool m_checking = false;
    std::optional<Check> m_nextCheck;
    std::optional<QVariantMap> m_lastPolled;
    // Cleared on destruction: a check still reading then finds no service to report to.
    std::shared_ptr<SysfsPowerSourceService*> m_self;
    std::unique_ptr<std::once_flag> m_logged = std::make_unique<std::once_flag>();
};
