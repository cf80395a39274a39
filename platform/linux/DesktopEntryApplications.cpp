#include "platform/linux/DesktopEntryApplications.h"

#include "platform/linux/DesktopEntry.h"
#include "platform/linux/XdgBaseDirs.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <algorithm>

namespace {

// Programs that start something else: the entry's own program is not what would be running.
bool isLauncher(const QString& fileName) {
    static const QSet<QString> launchers = {
        QStringLiteral("sh"),      QStringLiteral("bash"),     QStringLiteral("dash"),
        QStringLiteral("zsh"),     QStringLiteral("env"),      QStringLiteral("flatpak"),
        QStringLiteral("snap"),    QStringLiteral("xdg-open"), QStringLiteral("wine"),
        QStringLiteral("busybox"), QStringLiteral("python3"),  QStringLiteral("perl"),
    };
    return launchers.contains(fileName);
}

} // namespace

DesktopEntryApplications::DesktopEntryApplications(QStringList dataDirs, QStringList searchPath,
                                                   QString locale)
    : m_dataDirs(std::move(dataDirs))
    , m_searchPath(std::move(searchPath))
    , m_locale(std::move(locale)) {}

DesktopEntryApplications::DesktopEntryApplications()
    : DesktopEntryApplications(XdgBaseDirs::dataDirs(),
                               qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts),
                               QLocale::system().name()) {}

QString DesktopEntryApplications::resolveProgram(const QString& program) const {
    if (program.isEmpty())
        return {};
    if (QDir::isAbsolutePath(program)) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable() ? info.canonicalFilePath() : QString();
    }
    if (program.contains(u'/'))
        return {};
    for (const QString& dir : m_searchPath) {
        const QFileInfo candidate(dir + u'/' + program);
        if (candidate.isFile() && candidate.isExecutable())
            return candidate.canonicalFilePath();
    }
    return {};
}

QList<InstalledApplication> DesktopEntryApplications::installedApplications() {
    QList<InstalledApplication> result;
    QSet<QString> seenPaths;
    for (const DesktopEntry& entry : DesktopEntry::readAll(m_dataDirs, m_locale)) {
        if (entry.hidden || entry.noDisplay || entry.terminal)
            continue;
        if (isLauncher(QFileInfo(entry.execProgram).fileName()))
            continue;
        // The program the entry starts is what runs; TryExec names it when Exec cannot be found.
        QString path = resolveProgram(entry.execProgram);
        if (path.isEmpty())
            path = resolveProgram(entry.tryExec);
        // Two entries of one program would be one application to the quit-apps engine.
        if (path.isEmpty() || seenPaths.contains(path))
            continue;
        seenPaths.insert(path);
        result.append({entry.name, entry.desktopId, QUrl::fromLocalFile(path), entry.icon});
    }
    std::sort(result.begin(), result.end(), [](const InstalledApplication& a, const InstalledApplication& b) {
        return QString::localeAwareCompare(a.name, b.name) < 0;
    });
    return result;
}
