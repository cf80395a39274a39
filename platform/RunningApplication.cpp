#include "platform/RunningApplication.h"

#include <QDir>

RunningApplication::RunningApplication(Info info)
    : m_info(std::move(info)) {}

QIcon RunningApplication::icon() const {
    std::lock_guard lock(m_iconMutex);
    if (!m_icon) {
        if (m_info.iconName.isEmpty())
            m_icon = QIcon();
        else if (QDir::isAbsolutePath(m_info.iconName))
            m_icon = QIcon(m_info.iconName);
        else
            m_icon = QIcon::fromTheme(m_info.iconName);
    }
    return *m_icon;
}
