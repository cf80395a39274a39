/*
 * Works out which desktop applications are running by matching processes to desktop entries, and
 * acts on them through process handles or X11 windows. runningApplications() is the centre: it
 * refreshes the entry index, scans the process root, folds helpers into their ancestor and
 * replaces m_known and m_handles, which share their keys. The window queries run it and climb to a
 * window's owner with ownerOf(). terminate(), hide() and forceTerminate() start from handleFor(),
 * which finds nothing until a scan has recorded the application. Methods whose names end in Locked
 * expect m_mutex to be held.
 */
#include "platform/linux/ProcWorkspace.h"

#include "foundation/BoundedFileReader.h"
#include "platform/linux/MimeAppsList.h"
#include "platform/linux/ProcStat.h"
#include "platform/linux/XdgBaseDirs.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <algorithm>
#include <csignal>
#include <dirent.h>
#include <sys/stat.h>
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
    // The prefix takes in versioned names such as python3.12.
    return launchers.contains(fileName) || fileName.startsWith(u"python");
}

// Desktop entries and process files are outside input: nothing here may wait on a FIFO.
QByteArray readSmallFile(const QString& path, qint64 limit) {
    return BoundedFileReader::read(path, limit, BoundedFileReader::Overflow::Cut).data;
}

// The real uid from the "Uid:" line of /proc/<pid>/status; -1 when unreadable.
qint64 realUid(const QString& statusPath) {
    const QByteArray status = readSmallFile(statusPath, 8192);
    for (const QByteArray& line : status.split('\n')) {
        if (line.startsWith("Uid:")) {
            // The line holds several uids separated by tabs, the real one first; simplified()
            // turns the tabs into the single spaces that split() needs.
            const QList<QByteArray> fields = line.mid(4).simplified().split(' ');
            bool ok = false;
            const qint64 uid = fields.value(0).toLongLong(&ok);
            return ok ? uid : -1;
        }
    }
    return -1;
}

// Nanoseconds since the epoch; -1 for a folder that is not there (yet).
qint64 modificationTime(const QByteArray& path) {
    struct stat info {};
    if (::stat(path.constData(), &info) != 0)
        return -1;
    return qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

// Empty when neither the file nor the link's target can be had, which leaves the process
// unmatched.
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
    , m_locale(std::move(locale)) {
    // Handles are taken when the root is the real /proc. In any other tree a pid may belong to an
    // unrelated process of this system, which a signal would hit. Without handles terminate(),
    // hide() and forceTerminate() all return false.
    m_takeHandles = QFileInfo(m_procRoot).canonicalFilePath() == QLatin1String("/proc");
}

ProcWorkspace::ProcWorkspace()
    : ProcWorkspace(QStringLiteral("/proc"), XdgBaseDirs::dataDirs(), ::getuid(),
                    qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts), QLocale::system().name()) {
    setConfigDirs(XdgBaseDirs::configDirs(), MimeAppsList::currentDesktops());
    // Tested before DISPLAY, because a Wayland session usually sets that too, for its X11 clients,
    // and the X server would then show just some of the windows.
    if (qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
        qEnvironmentVariableIsSet("WAYLAND_DISPLAY")) {
        setWindowsUnknowable(true);
    } else if (qEnvironmentVariableIsSet("DISPLAY")) {
        auto windows = std::make_unique<X11WindowActions>();
        if (windows->isConnected())
            setWindowActions(std::move(windows));
    }
}

// Builds the list from a new scan but hands back the same object for an application that was there
// before. windowsOf() and handleFor() compare these pointers, so an object must not be rebuilt
// while its process lives on unchanged.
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
        processes.reserve(m_identities.size() + 64);
        // One listing of the root and one read of each process's stat line, relative to it: what
        // a process is was read when it was first seen.
        DIR* root = ::opendir(QFile::encodeName(m_procRoot).constData());
        // A root that cannot be opened ends the loop at once, and the result is an empty list.
        while (const dirent* item = root ? ::readdir(root) : nullptr) {
            const int pid = ProcStat::pidOfName(item->d_name);
            if (pid == 0)
                continue;
            auto stat = ProcStat::readAt(::dirfd(root), pid);
            if (!stat)
                continue;
            Process process{std::move(*stat), nullptr, {}};
            // Kernel threads rename themselves as they work; they are never an application.
            if (process.stat.state != 'Z' && process.stat.state != 'X' && !process.stat.isKernelThread()) {
                auto known = m_identities.find(pid);
                // A pid seen before is identified afresh when its start time differs, as it is
                // another process, or when its name does, as after an exec that put another
                // program in the same process.
                if (known == m_identities.end() || known->starttime != process.stat.starttime ||
                    known->name != process.stat.name) {
                    const QString dir = m_procRoot + u'/' + QString::number(pid);
                    Identity identity{process.stat.starttime, process.stat.name, false, {}, {}, nullptr, 0};
                    // An unreadable status gives -1, which in 64 bits equals no unsigned uid, so
                    // such a process counts as somebody else's.
                    identity.mine = realUid(dir + QStringLiteral("/status")) == m_uid;
                    if (identity.mine)
                        identity.exe = executablePath(dir + QStringLiteral("/exe"));
                    if (!identity.exe.isEmpty()) {
                        const QByteArray cmdline = readSmallFile(dir + QStringLiteral("/cmdline"), 4096);
                        identity.argv0 = QString::fromLocal8Bit(cmdline.left(cmdline.indexOf('\0')));
                    }
                    known = m_identities.insert(pid, std::move(identity));
                }
                if (known->mine && !known->exe.isEmpty()) {
                    // Matched again only when the desktop entries were read anew.
                    if (known->indexGeneration != m_indexGeneration) {
                        known->entry = matchLocked(known->exe, known->argv0);
                        // A null match is remembered as well, so a process without an entry costs
                        // no new search until the index changes.
                        known->indexGeneration = m_indexGeneration;
                    }
                    process.exe = known->exe;
                    process.entry = known->entry;
                }
            }
            // Stored even without an entry, since the helper search below climbs through such
            // processes: an application may start a shell that starts the application's helper.
            processes.insert(pid, std::move(process));
        }
        if (root)
            ::closedir(root);
        // Forget the processes that ended.
        for (auto it = m_identities.begin(); it != m_identities.end();)
            it = processes.contains(it.key()) ? std::next(it) : m_identities.erase(it);

        struct Found {
            const Process* process;
            QString key;
        };
        // These point into `processes`, and its entries into m_index, so neither may change until
        // the results are built.
        std::vector<Found> found;
        for (const Process& process : std::as_const(processes)) {
            if (!process.entry)
                continue;
            // A process whose ancestor runs the same application is one of its helpers.
            bool helper = false;
            // If 100 and its child 120 both match the same desktop entry, 120 finds 100 on the way
            // up and is dropped. Two instances with no common ancestor of that entry both stay.
            // The depth limit ends the climb even if the parent numbers, read at different
            // moments, form a circle.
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
        // The hash has no useful order, so the list goes by age, with the pid deciding between
        // processes that started in the same tick.
        std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
            return a.process->stat.starttime != b.process->stat.starttime
                       ? a.process->stat.starttime < b.process->stat.starttime
                       : a.process->stat.pid < b.process->stat.pid;
        });

        QHash<QString, RunningApplicationPtr> known;
        known.reserve(qsizetype(found.size()));
        QHash<QString, std::shared_ptr<ProcessHandle>> handles;
        for (const Found& f : found) {
            // The key joins pid, start time and desktop id, so a process that now matches another
            // entry gets a new object.
            RunningApplicationPtr application = m_known.value(f.key);
            if (m_takeHandles) {
                std::shared_ptr<ProcessHandle> handle = m_handles.value(f.key);
                // Start times count in clock ticks: a newcomer that reuses the pid within the same
                // tick looks the same in /proc, but the process we hold a handle on has ended.
                if (handle && !handle->isRunning()) {
                    // Both are dropped, so the newcomer gets its own handle and object, and a
                    // caller still holding the old object finds no handle for it.
                    handle.reset();
                    application.reset();
                }
                // Tried once, together with a new object: a known application without a handle is
                // not given one later under the same key.
                if (!handle && !application)
                    handle = ProcessHandle::open(f.process->stat.pid, f.process->stat.starttime, m_procRoot);
                if (handle)
                    handles.insert(f.key, std::move(handle));
            }
            if (!application) {
                const DesktopEntry& entry = *f.process->entry;
                RunningApplication::Info info;
                info.processIdentifier = f.process->stat.pid;
                info.localizedName = entry.name;
                info.bundleIdentifier = entry.desktopId;
                info.bundleURL = QUrl::fromLocalFile(f.process->exe);
                info.iconName = entry.icon;
                // A NoDisplay entry still counts as a running application, but as an accessory.
                info.activationPolicy = entry.noDisplay ? RunningApplication::ActivationPolicy::Accessory
                                                        : RunningApplication::ActivationPolicy::Regular;
                application = std::make_shared<const RunningApplication>(std::move(info));
                changed = true;
            }
            known.insert(f.key, application);
            result.append(application);
        }
        // A newcomer has already set `changed`. Without one, the new keys are all among the old,
        // so a differing count is enough to show that something ended.
        changed = changed || known.size() != m_known.size();
        m_known = std::move(known);
        m_handles = std::move(handles);
    }
    // Emitted after the lock is released, so a slot connected directly may call
    // runningApplications() or handleFor(), which take m_mutex themselves.
    if (changed)
        emit runningApplicationsChanged();
    return result;
}

// There are two kinds of nothing here: nullopt when the front window cannot be determined, and a
// null application when it can but no listed application owns it.
std::optional<RunningApplicationPtr> ProcWorkspace::frontmostApplication() {
    if (!m_windows)
        return std::nullopt;
    const std::optional<qint64> pid = m_windows->activeWindowPid();
    if (!pid)
        return std::nullopt;
    if (*pid == 0)
        return RunningApplicationPtr();
    return ownerOf(*pid, runningApplications());
}

// Tries the pid itself first, then each parent in turn. A process that has gone, or 64 steps
// without a match, gives null.
RunningApplicationPtr ProcWorkspace::ownerOf(qint64 pid, const QList<RunningApplicationPtr>& running) const {
    // A window may belong to one of the application's helper processes.
    const std::string procRoot = m_procRoot.toStdString();
    qint64 process = pid;
    for (int depth = 0; process > 0 && depth < 64; ++depth) {
        for (const RunningApplicationPtr& application : running) {
            if (application->processIdentifier() == process)
                return application;
        }
        // Read anew, because the scan's table of parents is gone once runningApplications()
        // returns.
        const auto stat = ProcStat::read(procRoot, int(process));
        if (!stat)
            break;
        process = stat->ppid;
    }
    return RunningApplicationPtr();
}

QList<quint32> ProcWorkspace::windowsOf(const RunningApplicationPtr& application) {
    QList<quint32> windows;
    if (!m_windows)
        return windows;
    // The same owners as for the frontmost application: a helper's window is the application's.
    const QList<RunningApplicationPtr> running = runningApplications();
    for (const auto& [window, pid] : m_windows->topLevelWindowPids()) {
        // Compares objects, not pids, so an `application` that the latest scan has replaced owns
        // no windows. A null one would equal the null owner of unclaimed windows; terminate() and
        // hide() rule it out beforehand, as handleFor() gives no handle for it.
        if (ownerOf(pid, running) == application)
            windows.append(window);
    }
    return windows;
}

// Prefers closing the application's windows and sends SIGTERM only when it finds none. If it finds
// windows but closeWindows() reports 0, it returns false and sends no signal. Where windows cannot
// be known it refuses, since it could not tell whether the signal would bypass an open one.
bool ProcWorkspace::terminate(const RunningApplicationPtr& application) {
    // A shared copy is needed: windowsOf() below scans again and may drop the one in m_handles.
    const std::shared_ptr<ProcessHandle> handle = handleFor(application);
    if (!handle || !handle->isRunning() || isSessionProcess(*application) || m_windowsUnknowable)
        return false;
    if (m_windows) {
        const QList<quint32> windows = windowsOf(application);
        if (!windows.isEmpty())
            return m_windows->closeWindows(windows) > 0;
    }
    return handle->sendSignal(SIGTERM);
}

bool ProcWorkspace::hide(const RunningApplicationPtr& application) {
    const std::shared_ptr<ProcessHandle> handle = handleFor(application);
    if (!handle || !handle->isRunning() || isSessionProcess(*application) || !m_windows)
        return false;
    // True when at least one window was minimised; an application without windows gives false.
    return m_windows->minimiseWindows(windowsOf(application)) > 0;
}

// Does not look at windows, so unlike terminate() it also works where they are unknowable. Session
// processes are refused here too.
bool ProcWorkspace::forceTerminate(const RunningApplicationPtr& application) {
    const std::shared_ptr<ProcessHandle> handle = handleFor(application);
    if (!handle || isSessionProcess(*application))
        return false;
    return handle->sendSignal(SIGKILL);
}

// inode/directory is the MIME type of a folder, so its default application is the file manager.
QString ProcWorkspace::fileBrowserBundleIdentifier() {
    return MimeAppsList::defaultApplication(QStringLiteral("inode/directory"), m_configDirs, m_dataDirs,
                                            m_desktops);
}

// Takes ownership; null is accepted and leaves the window queries without an answer. Replacing the
// object destroys the former one, and Qt drops its connections with it.
void ProcWorkspace::setWindowActions(std::unique_ptr<X11WindowActions> windows) {
    m_windows = std::move(windows);
    if (!m_windows)
        return;
    connect(m_windows.get(), &X11WindowActions::activeWindowChanged, this,
            &Workspace::frontmostApplicationChanged);
    // The returned list is not needed: the scan emits runningApplicationsChanged() itself if a
    // window's coming or going went with a change of applications.
    connect(m_windows.get(), &X11WindowActions::windowListChanged, this, [this] { runningApplications(); });
}

void ProcWorkspace::setConfigDirs(QStringList configDirs, QStringList desktops) {
    m_configDirs = std::move(configDirs);
    m_desktops = std::move(desktops);
}

// Searches by object, so an application has a handle only while the latest scan still lists that
// same object. One that ended or was replaced gives null.
std::shared_ptr<ProcessHandle> ProcWorkspace::handleFor(const RunningApplicationPtr& application) {
    if (!application)
        return nullptr;
    std::lock_guard lock(m_mutex);
    for (auto it = m_known.cbegin(); it != m_known.cend(); ++it) {
        if (it.value() == application)
            return m_handles.value(it.key());
    }
    return nullptr;
}

bool ProcWorkspace::isSessionProcess(const RunningApplication& application) {
    // What draws the desktop itself: quitting or hiding it would take the session down with it.
    static const QSet<QString> sessionPrograms = {
        QStringLiteral("gnome-shell"),
        QStringLiteral("gnome-session-binary"),
        QStringLiteral("gnome-flashback"),
        QStringLiteral("plasmashell"),
        QStringLiteral("kwin_x11"),
        QStringLiteral("kwin_wayland"),
        QStringLiteral("ksmserver"),
        QStringLiteral("plasma_session"),
        QStringLiteral("xfce4-panel"),
        QStringLiteral("xfce4-session"),
        QStringLiteral("xfwm4"),
        QStringLiteral("xfdesktop"),
        QStringLiteral("mate-panel"),
        QStringLiteral("mate-session"),
        QStringLiteral("marco"),
        QStringLiteral("metacity"),
        QStringLiteral("mutter"),
        QStringLiteral("cinnamon"),
        QStringLiteral("cinnamon-session"),
        QStringLiteral("muffin"),
        QStringLiteral("budgie-panel"),
        QStringLiteral("budgie-wm"),
        QStringLiteral("lxpanel"),
        QStringLiteral("lxsession"),
        QStringLiteral("lxqt-panel"),
        QStringLiteral("lxqt-session"),
        QStringLiteral("openbox"),
        QStringLiteral("i3"),
        QStringLiteral("sway"),
        QStringLiteral("weston"),
        QStringLiteral("labwc"),
        QStringLiteral("wayfire"),
        QStringLiteral("Xorg"),
        QStringLiteral("Xwayland"),
        QStringLiteral("waybar"),
        QStringLiteral("polybar"),
        QStringLiteral("tint2"),
        QStringLiteral("plank"),
    };
    // This program counts as well, so it cannot quit, hide or kill itself through these methods.
    if (application.processIdentifier() == qint64(::getpid()))
        return true;
    // bundleURL holds the executable's path, set in runningApplications(), so the list is compared
    // with the program's file name and not with the desktop id.
    if (sessionPrograms.contains(QFileInfo(application.bundleURL().toLocalFile()).fileName()))
        return true;
    // Covers a window manager that the list does not name.
    if (m_windows) {
        const std::optional<qint64> manager = m_windows->windowManagerPid();
        if (manager && *manager == application.processIdentifier())
            return true;
    }
    return false;
}

bool ProcWorkspace::openURL(const QUrl&) {
    return false;
}

// Builds the index on the first call and again when a recorded folder's modification time differs.
// That time moves when entries are added, removed or renamed in the folder; rewriting a file in
// place leaves it as it was.
void ProcWorkspace::refreshIndexLocked() {
    if (m_indexed) {
        bool stale = false;
        for (auto it = m_indexedDirs.cbegin(); it != m_indexedDirs.cend() && !stale; ++it)
            stale = modificationTime(it->path) != it->modified;
        if (!stale)
            return;
    }
    m_indexed = true;
    // Must go up with every replacement of m_index: the entry pointers kept in m_identities lead
    // into the old list, and the changed number is what makes the scan match them again before
    // use.
    ++m_indexGeneration;
    m_index = {};
    m_indexedDirs.clear();

    for (const QString& dataDir : m_dataDirs) {
        const QString root = dataDir + QStringLiteral("/applications");
        const QByteArray rootPath = QFile::encodeName(root);
        // A missing folder is recorded too, with -1, so its creation later counts as a change. The
        // times are taken before the entries are read, so a change made during the reading shows
        // up at the next call instead of being missed.
        m_indexedDirs.push_back({rootPath, modificationTime(rootPath)});
        QDirIterator dirs(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (dirs.hasNext()) {
            // Subfolders are recorded one by one, as a change inside one does not alter its
            // parent's time.
            const QByteArray path = QFile::encodeName(dirs.next());
            m_indexedDirs.push_back({path, modificationTime(path)});
        }
    }
    for (DesktopEntry& entry : DesktopEntry::readAll(m_dataDirs, m_locale)) {
        // A terminal program is part of the terminal's session, not an application of its own:
        // it has no window to be asked, and the terminal in front would not shield it.
        if (!entry.hidden && !entry.terminal)
            m_index.entries.append(std::move(entry));
    }

    auto claim = [](QHash<QString, qsizetype>& map, const QString& key, qsizetype index,
                    const QList<DesktopEntry>& entries) {
        // An empty key comes from an absent TryExec or a program that is not installed. The
        // launcher test is repeated on the key because a resolved path can end elsewhere than its
        // name says: a tool linked to busybox resolves to busybox itself.
        if (key.isEmpty() || isLauncher(QFileInfo(key).fileName()))
            return;
        auto it = map.find(key);
        // An entry that menus show wins over a NoDisplay one for the same program.
        if (it == map.end())
            map.insert(key, index);
        else if (entries.at(*it).noDisplay && !entries.at(index).noDisplay)
            *it = index;
    };
    // The maps hold positions in m_index.entries, so the list must be complete before this loop
    // and keep its order afterwards.
    for (qsizetype i = 0; i < m_index.entries.size(); ++i) {
        const DesktopEntry& entry = m_index.entries.at(i);
        // Leaves out the whole entry, its TryExec included.
        if (isLauncher(QFileInfo(entry.execProgram).fileName()))
            continue;
        for (const QString& program : {entry.execProgram, entry.tryExec}) {
            const QString path = resolveProgram(program);
            claim(m_index.byPath, path, i, m_index.entries);
            claim(m_index.byFileName, QFileInfo(program).fileName(), i, m_index.entries);
        }
    }
}

// Follows links to the final file, so that the result can equal the path that executablePath()
// gets from a process. A bare name takes the first executable file in search path order. A
// relative path with a slash gives an empty string, as the folder it starts from is not known, and
// so does a missing file.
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

// Goes from the strongest evidence to the weakest: the executable's own path, the program that
// argv0 names, then the file name alone. The pointer returned leads into m_index and holds until
// the next rebuild.
const DesktopEntry* ProcWorkspace::matchLocked(const QString& exePath, const QString& argv0) const {
    auto at = [&](qsizetype index) { return &m_index.entries.at(index); };
    if (auto it = m_index.byPath.constFind(exePath); it != m_index.byPath.cend())
        return at(*it);
    // Helps when the running file is not the one the entry names but the process was given the
    // entry's command as its argv0.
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
