#include "platform/linux/LinuxStatusBarService.h"

#include "platform/linux/StatusNotifierItem.h"
#include "platform/linux/TrayStatusItem.h"

#include <QDBusConnectionInterface>
#include <QSystemTrayIcon>

LinuxStatusBarService::LinuxStatusBarService(QDBusConnection connection)
    : m_connection(std::move(connection)) {}

std::unique_ptr<StatusItem> LinuxStatusBarService::createItem(const QString& id) {
    const bool hasWatcher = m_connection.isConnected() && m_connection.interface() &&
                            m_connection.interface()->isServiceRegistered(StatusNotifierItem::watcherService);
    if (!hasWatcher && QSystemTrayIcon::isSystemTrayAvailable())
        return std::make_unique<TrayStatusItem>();
    return std::make_unique<StatusNotifierItem>(id, m_connection);
}
