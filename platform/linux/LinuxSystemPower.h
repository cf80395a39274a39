#pragma once
// Sleep and wake through logind's PrepareForSleep signal on the system bus. A "delay" inhibitor
// is held while awake, so logind waits (up to its InhibitDelayMaxSec) until the sleep hook has
// finished and allowPowerChange releases it; it is taken again on resume.

#include "platform/SystemPower.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>

class LinuxSystemPower : public SystemPower {
    Q_OBJECT
public:
    explicit LinuxSystemPower(QDBusConnection bus = QDBusConnection::systemBus(), QObject* parent = nullptr);

    bool registerForSystemPower() override;
    void allowPowerChange() override;

    bool holdsInhibitor() const { return m_inhibitor.isValid(); }

private slots:
    void prepareForSleep(bool start);

private:
    void takeInhibitor();

    QDBusConnection m_bus;
    QDBusUnixFileDescriptor m_inhibitor;
    bool m_registered = false;
};
