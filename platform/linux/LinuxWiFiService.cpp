/*
 * Puts each question to NetworkManager afresh and keeps no answer between calls. hasInterface
 * walks the device list and guards both the reading and the writing of the switch, so each of
 * those begins with a scan. The calls made here block the calling thread. unavailableReason tells
 * a service that is not running from other causes.
 */
#include "platform/linux/LinuxWiFiService.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>

namespace {
const QString managerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString managerInterface = QStringLiteral("org.freedesktop.NetworkManager");
const QString deviceInterface = QStringLiteral("org.freedesktop.NetworkManager.Device");
// NetworkManager's own number for a Wi-Fi device in its DeviceType property.
constexpr uint deviceTypeWiFi = 2;
} // namespace

LinuxWiFiService::LinuxWiFiService(QDBusConnection bus)
    : m_nm(std::move(bus), QStringLiteral("org.freedesktop.NetworkManager")) {}

bool LinuxWiFiService::hasInterface() {
    QDBusMessage call =
        QDBusMessage::createMethodCall(m_nm.service(), managerPath, managerInterface, "GetDevices");
    const QDBusMessage reply = m_nm.connection().call(call, QDBus::Block, DBusProperties::timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    const auto devices = qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().first());
    for (const QDBusObjectPath& device : devices) {
        const auto type = m_nm.get(device.path(), deviceInterface, "DeviceType");
        // A device whose type cannot be read is passed over, so one that disappears during the
        // scan does not end it.
        if (type && type->toUInt() == deviceTypeWiFi)
            return true;
    }
    return false;
}

QString LinuxWiFiService::unavailableReason() {
    QDBusConnectionInterface* bus = m_nm.connection().interface();
    if (!bus || !bus->isServiceRegistered(m_nm.service()).value())
        return Localization::text("Radio.NetworkManagerMissing");
    return WiFiService::unavailableReason();
}

bool LinuxWiFiService::isPoweredOn() {
    if (!hasInterface())
        return false;
    const auto enabled = m_nm.get(managerPath, managerInterface, "WirelessEnabled");
    // A switch that cannot be read counts as off.
    return enabled && enabled->toBool();
}

bool LinuxWiFiService::setPower(bool on) {
    if (!hasInterface())
        return false;
    return m_nm.set(managerPath, managerInterface, "WirelessEnabled", on);
}
