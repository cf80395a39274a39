#pragma once
// The power-source service: one read gives two dictionaries, the power source's description
// (keys such as "Power Source State", "Current Capacity", "Time to Empty") and the battery
// registry's properties (keys such as "CurrentCapacity", "Amperage", "CycleCount"). Units are
// the registry's: mAh, mA, mV, hundredths of a degree Celsius, minutes.

#include <QObject>
#include <QVariantMap>
#include <optional>

class PowerSourceService : public QObject {
    Q_OBJECT
public:
    struct Reading {
        QVariantMap description;
        QVariantMap registry;
    };

    using QObject::QObject;
    ~PowerSourceService() override = default;

    // False when the machine has no battery: the battery reader is then absent.
    virtual bool hasBattery() const = 0;
    // Safe from any thread. nullopt when the read failed.
    virtual std::optional<Reading> read() = 0;
    // Starts reporting changes through powerSourcesChanged (on the main thread).
    virtual void startNotifications() = 0;

signals:
    void powerSourcesChanged();
};
