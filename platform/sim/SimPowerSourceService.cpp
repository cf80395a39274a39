#include "platform/sim/SimPowerSourceService.h"

#include <cmath>

SimPowerSourceService::SimPowerSourceService(QObject* parent)
    : PowerSourceService(parent)
    , m_reading(laptopReading()) {}

SimPowerSourceService::Reading SimPowerSourceService::laptopReading(double percent, bool externalPower,
                                                                    bool charging) {
    const int designCapacity = 5000;
    const int maxCapacity = 4700;
    const int current = static_cast<int>(std::lround(maxCapacity * percent / 100.0));
    const int voltage = 12000;
    // About 10 W at 12 V.
    const int amperage = charging ? 2500 : (externalPower ? 0 : -833);
    const bool charged = externalPower && !charging && percent >= 100.0;
    const int minutesToEmpty = amperage < 0 ? current * 60 / -amperage : -1;
    const int minutesToFull = charging ? (maxCapacity - current) * 60 / amperage : -1;

    Reading r;
    r.description = {
        {"Power Source State", externalPower ? "AC Power" : "Battery Power"},
        {"Is Charging", charging},
        {"Is Charged", charged},
        {"Is Present", true},
        {"Current Capacity", static_cast<qint64>(std::lround(percent))},
        {"Max Capacity", qint64(100)},
        {"Time to Empty", qint64(externalPower ? 0 : minutesToEmpty)},
        {"Time to Full Charge", qint64(charging ? minutesToFull : 0)},
        {"Battery Provides Time Remaining", true},
        {"Type", "InternalBattery"},
        {"Name", "InternalBattery-0"},
        {"BatteryHealth", "Good"},
    };
    r.registry = {
        {"CurrentCapacity", qint64(current)},
        {"MaxCapacity", qint64(maxCapacity)},
        {"DesignCapacity", qint64(designCapacity)},
        {"Amperage", qint64(amperage)},
        {"InstantAmperage", qint64(amperage)},
        {"Voltage", qint64(voltage)},
        {"Temperature", qint64(3050)},
        {"CycleCount", qint64(212)},
        {"DesignCycleCount9C", qint64(1000)},
        // Packed as (year - 1980) << 9 | month << 5 | day: 2022-03-14.
        {"ManufactureDate", qint64(((2022 - 1980) << 9) | (3 << 5) | 14)},
        {"Serial", "SIM0000KORVALEN"},
        {"Manufacturer", "Simulated Cells"},
        {"DeviceName", "SIM-BAT-1"},
        {"ExternalConnected", externalPower},
        {"ExternalChargeCapable", externalPower},
        {"IsCharging", charging},
        {"FullyCharged", charged},
        {"TimeRemaining", qint64(charging ? minutesToFull : minutesToEmpty)},
        {"AvgTimeToEmpty", qint64(externalPower ? 65535 : minutesToEmpty)},
        {"AvgTimeToFull", qint64(charging ? minutesToFull : 65535)},
        {"PermanentFailureStatus", qint64(0)},
    };
    return r;
}

bool SimPowerSourceService::hasBattery() const {
    std::lock_guard lock(m_mutex);
    return m_hasBattery;
}

std::optional<PowerSourceService::Reading> SimPowerSourceService::read() {
    std::lock_guard lock(m_mutex);
    ++m_reads;
    if (!m_hasBattery)
        return std::nullopt;
    if (m_failures > 0) {
        --m_failures;
        return std::nullopt;
    }
    return m_reading;
}

void SimPowerSourceService::startNotifications() {
    std::lock_guard lock(m_mutex);
    m_started = true;
}

void SimPowerSourceService::setHasBattery(bool has) {
    std::lock_guard lock(m_mutex);
    m_hasBattery = has;
}

void SimPowerSourceService::setReading(const Reading& reading) {
    std::lock_guard lock(m_mutex);
    m_reading = reading;
}

void SimPowerSourceService::failReads(int count) {
    std::lock_guard lock(m_mutex);
    m_failures = count;
}

void SimPowerSourceService::fireChange() {
    emit powerSourcesChanged();
}

void SimPowerSourceService::setLaptop(double percent, bool externalPower, bool charging) {
    setReading(laptopReading(percent, externalPower, charging));
    fireChange();
}

bool SimPowerSourceService::notificationsStarted() const {
    std::lock_guard lock(m_mutex);
    return m_started;
}

int SimPowerSourceService::readCount() const {
    std::lock_guard lock(m_mutex);
    return m_reads;
}
