#include "platform/linux/LinuxBluetoothService.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QMap>

namespace {
const QString adapterInterface = QStringLiteral("org.bluez.Adapter1");
using InterfaceMap = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, InterfaceMap>;
} // namespace

LinuxBluetoothService::LinuxBluetoothService(QDBusConnection bus)
    : m_bluez(std::move(bus), QStringLiteral("org.bluez")) {
    qDBusRegisterMetaType<InterfaceMap>();
    qDBusRegisterMetaType<ManagedObjects>();
}

std::optional<QString> LinuxBluetoothService::adapterPath() {
    QDBusMessage call = QDBusMessage::createMethodCall(
        m_bluez.service(), "/", "org.freedesktop.DBus.ObjectManager", "GetManagedObjects");
    const QDBusMessage reply = m_bluez.connection().call(call, QDBus::Block, DBusProperties::timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    const auto objects = qdbus_cast<ManagedObjects>(reply.arguments().first());
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        if (it.value().contains(adapterInterface))
            return it.key().path(); // QMap is ordered by path
    }
    return std::nullopt;
}

bool LinuxBluetoothService::hasAdapter() {
    return adapterPath().has_value();
}

QString LinuxBluetoothService::unavailableReason() {
    QDBusConnectionInterface* bus = m_bluez.connection().interface();
    if (!bus || !bus->isServiceRegistered(m_bluez.service()).value())
        return Localization::text("Radio.BlueZMissing");
    return BluetoothService::unavailableReason();
}

bool LinuxBluetoothService::isPoweredOn() {
    const auto path = adapterPath();
    if (!path)
        return false;
    const auto powered = m_bluez.get(*path, adapterInterface, "Powered");
    return powered && powered->toBool();
}

bool LinuxBluetoothService::setPoweredOn(bool on) {
    const auto path = adapterPath();
    if (!path)
        return false;
    return m_bluez.set(*path, adapterInterface, "Powered", on);
}
