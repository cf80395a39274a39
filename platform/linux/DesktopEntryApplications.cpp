#include "platform/linux/DesktopEntryApplications.h"

#include "platform/linux/DesktopEntry.h"
#include "platform/linux/XdgBaseDirs.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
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

QByteArray readSmallFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(1 << 20);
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
    QSet<QString> seenIds;
    QSet<QString> seenPaths;
    for (const QString& dataDir : m_dataDirs) {
        const QString root = dataDir + QStringLiteral("/applications");
        QStringList files;
        QDirIterator it(root, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next());
        files.sort();
        const QDir base(root);
        for (const QString& file : std::as_const(files)) {
            const QString id = base.relativeFilePath(file).replace(u'/', u'-');
            // The first folder that has an id decides it, even when its entry is hidden or broken.
            if (seenIds.contains(id))
                continue;
            seenIds.insert(id);
            const auto entry = DesktopEntry::parse(readSmallFile(file), id, m_locale);
            if (!entry || entry->hidden || entry->noDisplay || entry->terminal)
                continue;
            if (isLauncher(QFileInfo(entry->execProgram).fileName()))
                continue;
            // The program the entry starts is what runs; TryExec names it when Exec cannot be found.
            QString path = resolveProgram(entry->execProgram);
            if (path.isEmpty())
                path = resolveProgram(entry->tryExec);
            // Two entries of one program would be one application to the quit-apps engine.
            if (path.isEmpty() || seenPaths.contains(path))
                continue;
            seenPaths.insert(path);
            result.append({entry->name, id, QUrl::fromLocalFile(path), entry->icon});
        }
    }
    std::sort(result.begin(), result.end(), [](const InstalledApplication& a, const InstalledApplication& b) {
        return QString::localeAwareCompare(a.name, b.name) < 0;
    });
    return result;
}
