#include "platform/linux/DBusProperties.h"

#include "foundation/Logging.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QDebug>

namespace {
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
}

DBusProperties::DBusProperties(QDBusConnection connection, QString service)
    : m_connection(std::move(connection))
    , m_service(std::move(service)) {}

std::optional<QVariant> DBusProperties::get(const QString& path, const QString& interface,
                                            const QString& name) const {
    QDBusMessage call = QDBusMessage::createMethodCall(m_service, path, propertiesInterface, "Get");
    call << interface << name;
    const QDBusMessage reply = m_connection.call(call, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return reply.arguments().first().value<QDBusVariant>().variant();
}

bool DBusProperties::set(const QString& path, const QString& interface, const QString& name,
                         const QVariant& value) const {
    QDBusMessage call = QDBusMessage::createMethodCall(m_service, path, propertiesInterface, "Set");
    call << interface << name << QVariant::fromValue(QDBusVariant(value));
    const QDBusMessage reply = m_connection.call(call, QDBus::Block, timeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    qCWarning(lcPlatform).noquote() << "Setting" << interface + "." + name << "on" << m_service
                                    << "failed:" << reply.errorName() << reply.errorMessage();
    return false;
}
