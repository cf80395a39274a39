#pragma once
// Status items on a Linux desktop: our own StatusNotifierItem where the session has a watcher,
// else a QSystemTrayIcon where there is an X11 tray, else a StatusNotifierItem that registers
// once a watcher appears.

#include "platform/StatusBarService.h"

#include <QDBusConnection>

class LinuxStatusBarService : public StatusBarService {
public:
    explicit LinuxStatusBarService(QDBusConnection connection = QDBusConnection::sessionBus());
    std::unique_ptr<StatusItem> createItem(const QString& id) override;

private:
    QDBusConnection m_connection;
};
