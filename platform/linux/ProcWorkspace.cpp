#include "platform/linux/ProcWorkspace.h"

#include "platform/linux/ProcStat.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <algorithm>
#include <unistd.h>

namespace {
// Programs that start other programs: an entry that runs one of them says nothing about which
// process is the application, and every script the interpreter runs would match it.
bool isLauncher(const QString& fileName) {
    static const QSet<QString> launchers = {
        QStringLiteral("sh"),       QStringLiteral("bash"),    QStringLiteral("dash"),
        QStringLiteral("zsh"),      QStringLiteral("env"),     QStringLiteral("perl"),
        QStringLiteral("ruby"),     QStringLiteral("node"),    QStringLiteral("gjs"),
        QStringLiteral("java"),     QStringLiteral("flatpak"), QStringLiteral("snap"),
        QStringLiteral("xdg-open"), QStringLiteral("wine"),    QStringLiteral("mono"),
        QStringLiteral("busybox"),
    };
    return launchers.contains(fileName) || fileName.startsWith(u"python");
}

QByteArray readSmallFile(const QString& path, qint64 limit) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(limit);
}

// The real uid from the "Uid:" line of /proc/<pid>/status; -1 when unreadable.
qint64 realUid(const QString& statusPath) {
    const QByteArray status = readSmallFile(statusPath, 8192);
    for (const QByteArray& line : status.split('\n')) {
        if (line.startsWith("Uid:")) {
            const QList<QByteArray> fields = line.mid(4).simplified().split(' ');
            bool ok = false;
            const qint64 uid = fields.value(0).toLongLong(&ok);
            return ok ? uid : -1;
        }
    }
    return -1;
}

QString executablePath(const QString& exeLink) {
    const QFileInfo link(exeLink);
    QString path = link.canonicalFilePath();
    if (path.isEmpty()) {
        // The file was replaced (an upgrade) while the process runs: the kernel marks the old path.
        path = link.symLinkTarget();
        if (path.endsWith(QStringLiteral(" (deleted)")))
            path.chop(int(sizeof(" (deleted)")) - 1);
    }
    return path;
}
} // namespace

ProcWorkspace::ProcWorkspace(QString procRoot, QStringList dataDirs, uid_t uid, QStringList searchPath,
                             QString locale)
    : m_procRoot(std::move(procRoot))
    , m_dataDirs(std::move(dataDirs))
    , m_uid(uid)
    , m_searchPath(std::move(searchPath))
    , m_locale(std::move(locale)) {}

ProcWorkspace::ProcWorkspace()
    : ProcWorkspace(QStringLiteral("/proc"), defaultDataDirs(), ::getuid(),
                    qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts), QLocale::system().name()) {}

QStringList ProcWorkspace::defaultDataDirs() {
    QStringList dirs;
    const QString home = qEnvironmentVariable("XDG_DATA_HOME");
    dirs.append(home.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : home);
    QStringList system = qEnvironmentVariable("XDG_DATA_DIRS").split(u':', Qt::SkipEmptyParts);
    if (system.isEmpty())
        system = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    dirs.append(system);
    return dirs;
}

QList<RunningApplicationPtr> ProcWorkspace::runningApplications() {
    QList<RunningApplicationPtr> result;
    bool changed = false;
    {
        std::lock_guard lock(m_mutex);
        refreshIndexLocked();

        struct Process {
            ProcStat stat;
            const DesktopEntry* entry = nullptr;
            QString exe;
        };
        QHash<int, Process> processes;
        const QStringList names = QDir(m_procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        processes.reserve(names.size());
        const std::string procRoot = m_procRoot.toStdString();
        for (const QString& name : names) {
            bool numeric = false;
            const int pid = name.toInt(&numeric);
            if (!numeric || pid <= 0)
                continue;
            auto stat = ProcStat::read(procRoot, pid);
            if (!stat)
                continue;
            Process process{std::move(*stat), nullptr, {}};
            const QString dir = m_procRoot + u'/' + name;
            if (process.stat.state != 'Z' && process.stat.state != 'X' &&
                realUid(dir + QStringLiteral("/status")) == m_uid) {
                process.exe = executablePath(dir + QStringLiteral("/exe"));
                if (!process.exe.isEmpty()) {
                    const QByteArray cmdline = readSmallFile(dir + QStringLiteral("/cmdline"), 4096);
                    const QString argv0 = QString::fromLocal8Bit(cmdline.left(cmdline.indexOf('\0')));
                    process.entry = matchLocked(process.exe, argv0);
                }
            }
            processes.insert(pid, std::move(process));
        }

        struct Found {
            const Process* process;
            QString key;
        };
        std::vector<Found> found;
        for (const Process& process : std::as_const(processes)) {
            if (!process.entry)
                continue;
            // A process whose ancestor runs the same application is one of its helpers.
            bool helper = false;
            int parent = process.stat.ppid;
            for (int depth = 0; parent > 0 && depth < 4096 && !helper; ++depth) {
                auto it = processes.constFind(parent);
                if (it == processes.cend())
                    break;
                helper = it->entry && it->entry->desktopId == process.entry->desktopId;
                parent = it->stat.ppid;
            }
            if (!helper)
                found.push_back({&process, QString::number(process.stat.pid) + u':' +
                                               QString::number(process.stat.starttime) + u':' +
                                               process.entry->desktopId});
        }
        std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
            return a.process->stat.starttime != b.process->stat.starttime
                       ? a.process->stat.starttime < b.process->stat.starttime
                       : a.process->stat.pid < b.process->stat.pid;
        });

        QHash<QString, RunningApplicationPtr> known;
        known.reserve(qsizetype(found.size()));
        for (const Found& f : found) {
            RunningApplicationPtr application = m_known.value(f.key);
            if (!application) {
                const DesktopEntry& entry = *f.process->entry;
                RunningApplication::Info info;
                info.processIdentifier = f.process->stat.pid;
                info.localizedName = entry.name;
                info.bundleIdentifier = entry.desktopId;
                info.bundleURL = QUrl::fromLocalFile(f.process->exe);
                info.iconName = entry.icon;
                info.activationPolicy = entry.noDisplay ? RunningApplication::ActivationPolicy::Accessory
                                                        : RunningApplication::ActivationPolicy::Regular;
                application = std::make_shared<const RunningApplication>(std::move(info));
                changed = true;
            }
            known.insert(f.key, application);
            result.append(application);
        }
        changed = changed || known.size() != m_known.size();
        m_known = std::move(known);
    }
    if (changed)
        emit runningApplicationsChanged();
    return result;
}

std::optional<RunningApplicationPtr> ProcWorkspace::frontmostApplication() {
    return std::nullopt;
}

bool ProcWorkspace::terminate(const RunningApplicationPtr&) {
    return false;
}

bool ProcWorkspace::hide(const RunningApplicationPtr&) {
    return false;
}

bool ProcWorkspace::forceTerminate(const RunningApplicationPtr&) {
    return false;
}

bool ProcWorkspace::openURL(const QUrl&) {
    return false;
}

void ProcWorkspace::refreshIndexLocked() {
    if (m_indexed) {
        bool stale = false;
        for (auto it = m_indexedDirs.cbegin(); it != m_indexedDirs.cend() && !stale; ++it)
            stale = QFileInfo(it.key()).lastModified() != it.value();
        if (!stale)
            return;
    }
    m_indexed = true;
    m_index = {};
    m_indexedDirs.clear();

    QSet<QString> seenIds;
    for (const QString& dataDir : m_dataDirs) {
        const QString root = dataDir + QStringLiteral("/applications");
        m_indexedDirs.insert(root, QFileInfo(root).lastModified());
        QDirIterator dirs(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (dirs.hasNext()) {
            const QString dir = dirs.next();
            m_indexedDirs.insert(dir, QFileInfo(dir).lastModified());
        }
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
            auto entry = DesktopEntry::parse(readSmallFile(file, 1 << 20), id, m_locale);
            if (entry && !entry->hidden)
                m_index.entries.append(std::move(*entry));
        }
    }

    auto claim = [](QHash<QString, qsizetype>& map, const QString& key, qsizetype index,
                    const QList<DesktopEntry>& entries) {
        if (key.isEmpty() || isLauncher(QFileInfo(key).fileName()))
            return;
        auto it = map.find(key);
        // An entry that menus show wins over a NoDisplay one for the same program.
        if (it == map.end())
            map.insert(key, index);
        else if (entries.at(*it).noDisplay && !entries.at(index).noDisplay)
            *it = index;
    };
    for (qsizetype i = 0; i < m_index.entries.size(); ++i) {
        const DesktopEntry& entry = m_index.entries.at(i);
        if (isLauncher(QFileInfo(entry.execProgram).fileName()))
            continue;
        for (const QString& program : {entry.execProgram, entry.tryExec}) {
            const QString path = resolveProgram(program);
            claim(m_index.byPath, path, i, m_index.entries);
            claim(m_index.byFileName, QFileInfo(program).fileName(), i, m_index.entries);
        }
    }
}

QString ProcWorkspace::resolveProgram(const QString& program) const {
    if (program.isEmpty())
        return {};
    if (QDir::isAbsolutePath(program))
        return QFileInfo(program).canonicalFilePath();
    if (program.contains(u'/'))
        return {};
    for (const QString& dir : m_searchPath) {
        const QFileInfo candidate(dir + u'/' + program);
        if (candidate.isFile() && candidate.isExecutable())
            return candidate.canonicalFilePath();
    }
    return {};
}

const DesktopEntry* ProcWorkspace::matchLocked(const QString& exePath, const QString& argv0) const {
    auto at = [&](qsizetype index) { return &m_index.entries.at(index); };
    if (auto it = m_index.byPath.constFind(exePath); it != m_index.byPath.cend())
        return at(*it);
    const QString argv0Path = resolveProgram(argv0);
    if (auto it = m_index.byPath.constFind(argv0Path); !argv0Path.isEmpty() && it != m_index.byPath.cend())
        return at(*it);
    // A wrapper in the search path that starts the real program from elsewhere
    // (/usr/bin/browser starting /usr/lib/browser/browser) keeps the program's file name.
    if (auto it = m_index.byFileName.constFind(QFileInfo(exePath).fileName());
        it != m_index.byFileName.cend())
        return at(*it);
    return nullptr;
}
