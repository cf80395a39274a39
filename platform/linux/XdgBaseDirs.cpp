#include "platform/linux/XdgBaseDirs.h"

#include <QDir>

namespace {
// The user's folder, then the system's; an unset or empty variable takes its default.
QStringList searchPath(const char* homeVariable, const QString& homeInHome, const char* dirsVariable,
                       const QStringList& defaultDirs) {
    QStringList dirs;
    const QString home = qEnvironmentVariable(homeVariable);
    dirs.append(home.isEmpty() ? QDir::homePath() + homeInHome : home);
    QStringList system = qEnvironmentVariable(dirsVariable).split(u':', Qt::SkipEmptyParts);
    if (system.isEmpty())
        system = defaultDirs;
    dirs.append(system);
    return dirs;
}
} // namespace

QStringList XdgBaseDirs::configDirs() {
    return searchPath("XDG_CONFIG_HOME", QStringLiteral("/.config"), "XDG_CONFIG_DIRS",
                      {QStringLiteral("/etc/xdg")});
}

QStringList XdgBaseDirs::dataDirs() {
    return searchPath("XDG_DATA_HOME", QStringLiteral("/.local/share"), "XDG_DATA_DIRS",
                      {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")});
}
