#pragma once
// A scriptable power source. Starts as a laptop on battery at 80 %, drawing about 10 W.

#include "platform/PowerSourceService.h"

#include <mutex>

class SimPowerSourceService : public PowerSourceService {
    Q_OBJECT
public:
    explicit SimPowerSourceService(QObject* parent = nullptr);

    bool hasBattery() const override;
    std::optional<Reading> read() override;
    void startNotifications() override;

    // The dictionaries a plausible laptop reports; the base of most test readings.
    static Reading laptopReading(double percent = 80.0, bool externalPower = false, bool charging = false);

    void setHasBattery(bool has);
    void setReading(const Reading& reading);
    // The next `count` reads fail.
    void failReads(int count);
    // Emits powerSourcesChanged as the system would after a change.
    void fireChange();
    // The laptop at `percent`, on or off the adapter, reported as a change: plugging in or
    // unplugging in one call.
    void setLaptop(double percent, bool externalPower, bool charging);
    bool notificationsStarted() const;
    int readCount() const;

private:
    mutable std::mutex m_mutex;
    bool m_hasBattery = true;
    Reading m_reading;
    int m_failures = 0;
    int m_reads = 0;
    bool m_started = false;
};
