#pragma once
// Power sources from /sys/class/power_supply: the first system battery (scope not Device) and
// the mains/USB adapters, translated into the two dictionaries and units the battery reader
// parses. Changes come from udev "power_supply" events where udev runs, and from a 30 s poll of
// the files that also stands in for udev where it does not (containers, CI, a copied tree).

#include "platform/PowerSourceService.h"

#include <QString>
#include <memory>

class Clock;
class QSocketNotifier;
class Timer;
struct udev;
struct udev_monitor;

class SysfsPowerSourceService : public PowerSourceService {
    Q_OBJECT
public:
    enum class ChangeSource { Automatic, Udev, Poll };
    static constexpr double pollInterval = 30.0;

    // `root` is the file-system root that holds sys/class/power_supply; `clock` drives the poll
    // (Clock::shared() when null).
    explicit SysfsPowerSourceService(QString root = QStringLiteral("/"), Clock* clock = nullptr,
                                     ChangeSource changeSource = ChangeSource::Automatic,
                                     QObject* parent = nullptr);
    ~SysfsPowerSourceService() override;

    bool hasBattery() const override;
    std::optional<Reading> read() override;
    void startNotifications() override;

    // Whether startNotifications found udev (Udev) or relies on the poll alone (Poll); Automatic
    // until it ran.
    ChangeSource activeChangeSource() const { return m_active; }

private:
    QString supplyFolder() const;
    QString batteryFolder() const;
    bool startUdev();
    void startPoll();
    void poll();
    std::optional<QVariantMap> polledState();

    QString m_root;
    Clock* m_clock;
    ChangeSource m_requested;
    ChangeSource m_active = ChangeSource::Automatic;

    udev* m_udev = nullptr;
    udev_monitor* m_monitor = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::shared_ptr<Timer> m_pollTimer;
    std::optional<QVariantMap> m_lastPolled;
};
