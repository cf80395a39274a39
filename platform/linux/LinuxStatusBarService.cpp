/*
 * Chooses the kind of status item at each createItem call, from what the session offers at that
 * moment. The bus connection is opened first because it is needed to look for the watcher. It is
 * closed again when the tray icon is chosen.
 */
#include "platform/linux/LinuxStatusBarService.h"

#include "platform/linux/StatusNotifierItem.h"
#include "platform/linux/TrayStatusItem.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QSystemTrayIcon>

LinuxStatusBarService::LinuxStatusBarService(QString busAddress)
    : m_busAddress(std::move(busAddress)) {}

std::unique_ptr<StatusItem> LinuxStatusBarService::createItem(const QString& id) {
    // Qt hands back the existing connection for a name already in use, so the counter keeps two
    // items with the same id apart.
    const QString name = QStringLiteral("korvalen-status-item-%1-%2").arg(id).arg(++m_connections);
    QDBusConnection connection = m_busAddress.isEmpty()
                                     ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, name)
                                     : QDBusConnection::connectToBus(m_busAddress, name);
    const bool hasWatcher = connection.isConnected() && connection.interface() &&
                            connection.interface()->isServiceRegistered(StatusNotifierItem::watcherService);
    if (!hasWatcher && QSystemTrayIcon::isSystemTrayAvailable()) {
        QDBusConnection::disconnectFromBus(name);
        return std::make_unique<TrayStatusItem>();
    }
    return std::make_unique<StatusNotifierItem>(id, connection);
}
