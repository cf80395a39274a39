#include "platform/linux/LinuxAccessibilityService.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QUuid>

namespace {
const QString launcherService = QStringLiteral("org.a11y.Bus");
const QString launcherPath = QStringLiteral("/org/a11y/bus");
} // namespace

LinuxAccessibilityService::LinuxAccessibilityService(QDBusConnection session)
    : m_session(std::move(session)) {}

bool LinuxAccessibilityService::isProcessTrusted(bool /*prompt*/) {
    return m_session.isConnected() && isEnabled() && isBusReachable();
}

bool LinuxAccessibilityService::isEnabled() const {
    QDBusMessage get = QDBusMessage::createMethodCall(launcherService, launcherPath,
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled");
    const QDBusMessage reply = m_session.call(get, QDBus::Block, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    const QVariant value = reply.arguments().first().value<QDBusVariant>().variant();
    return value.typeId() == QMetaType::Bool && value.toBool();
}

bool LinuxAccessibilityService::isBusReachable() const {
    const QDBusMessage request = QDBusMessage::createMethodCall(
        launcherService, launcherPath, launcherService, QStringLiteral("GetAddress"));
    const QDBusMessage reply = m_session.call(request, QDBus::Block, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    const QString address = reply.arguments().first().toString();
    if (address.isEmpty())
        return false;
    const QString name = QStringLiteral("korvalen-a11y-") + QUuid::createUuid().toString(QUuid::Id128);
    bool reachable = false;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(address, name);
        reachable = bus.isConnected();
    }
    QDBusConnection::disconnectFromBus(name);
    return reachable;
}
