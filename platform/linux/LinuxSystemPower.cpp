#include "platform/linux/LinuxSystemPower.h"

#include "foundation/Logging.h"

#include <QDBusMessage>
#include <QDebug>

namespace {
const QString service = QStringLiteral("org.freedesktop.login1");
const QString path = QStringLiteral("/org/freedesktop/login1");
const QString interface = QStringLiteral("org.freedesktop.login1.Manager");
} // namespace

LinuxSystemPower::LinuxSystemPower(QDBusConnection bus, QObject* parent)
    : SystemPower(parent)
    , m_bus(std::move(bus)) {}

bool LinuxSystemPower::registerForSystemPower() {
    if (m_registered)
        return true;
    if (!m_bus.isConnected())
        return false;
    // Giving the service name makes Qt drop this signal from anyone but logind itself.
    if (!m_bus.connect(service, path, interface, "PrepareForSleep", this, SLOT(prepareForSleep(bool))))
        return false;
    m_registered = true;
    takeInhibitor();
    return true;
}

void LinuxSystemPower::takeInhibitor() {
    if (m_inhibitor.isValid())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, "Inhibit");
    call << QStringLiteral("sleep") << QStringLiteral("Korvalen")
         << QStringLiteral("Recording the power history before sleep") << QStringLiteral("delay");
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        // Sleep still arrives, only without the wait for the history write.
        qCWarning(lcPlatform).noquote()
            << "Taking the sleep inhibitor failed:" << reply.errorName() << reply.errorMessage();
        return;
    }
    m_inhibitor = reply.arguments().first().value<QDBusUnixFileDescriptor>();
}

void LinuxSystemPower::allowPowerChange() {
    // The inhibitor is released when its last descriptor closes; this is the only copy left.
    m_inhibitor = QDBusUnixFileDescriptor();
}

void LinuxSystemPower::prepareForSleep(bool start) {
    if (start) {
        emit systemWillSleep();
    } else {
        takeInhibitor();
        emit systemHasPoweredOn();
    }
}
