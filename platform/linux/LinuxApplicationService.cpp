#include "platform/linux/LinuxApplicationService.h"

#include <QApplication>
#include <QWindow>

void LinuxApplicationService::activateIgnoringOtherApps() {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible()) {
            window->raise();
            window->requestActivate();
        }
    }
}

void LinuxApplicationService::beep() {
    QApplication::beep();
}

std::optional<QString> LinuxApplicationService::applicationName() const {
    const QString name = QGuiApplication::applicationDisplayName();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}
