#pragma once
// Status items on a Linux desktop: our own StatusNotifierItem where the session has a watcher,
// else a QSystemTrayIcon where there is an X11 tray, else a StatusNotifierItem that registers
// once a watcher appears. Each item has a bus connection of its own: hosts look for the item at
// one fixed object path of its service.

#include "platform/StatusBarService.h"

#include <QString>

class LinuxStatusBarService : public StatusBarService {
public:
    // `busAddress` empty means the session bus.
    explicit LinuxStatusBarService(QString busAddress = {});
    std::unique_ptr<StatusItem> createItem(const QString& id) override;

private:
    QString m_busAddress;
    int m_connections = 0;
};
