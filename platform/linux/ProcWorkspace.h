#pragma once
// The running applications of a Linux desktop: the user's processes under procfs whose program
// is the one a .desktop entry starts. An application is its top-level process (helpers that the
// same program forks are part of it); its bundle identifier is the desktop id, its bundle URL the
// canonical path of its executable, its name and icon those of the entry, and its activation
// policy regular when menus show the entry (accessory for NoDisplay entries). Programs whose entry
// runs them in a terminal belong to the terminal's session and are not applications.
//
// The frontmost application is the active X11 window's process (unknown without X11, as under
// Wayland). Requests go through a pidfd taken when the application was first seen, so a process
// that later reuses its pid is never reached: quit asks each top-level window of the application
// and its helpers to close (SIGTERM only for an application without windows), force quit sends
// SIGKILL, hide minimises. Session processes (shell, panel, window manager, compositor) are never
// acted on.

#include "platform/Workspace.h"
#include "platform/linux/DesktopEntry.h"
#include "platform/linux/ProcessHandle.h"
#include "platform/linux/X11WindowActions.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

class ProcWorkspace : public Workspace {
    Q_OBJECT
public:
    // `dataDirs` in precedence order (XDG_DATA_HOME first); each one's "applications" folder is
    // read. `searchPath` resolves Exec programs given without a folder.
    ProcWorkspace(QString procRoot, QStringList dataDirs, uid_t uid, QStringList searchPath, QString locale);
    // The machine's /proc, the XDG data folders, the user's uid, PATH and locale.
    ProcWorkspace();

    QList<RunningApplicationPtr> runningApplications() override;
    std::optional<RunningApplicationPtr> frontmostApplication() override;
    bool terminate(const RunningApplicationPtr& application) override;
    bool hide(const RunningApplicationPtr& application) override;
    bool forceTerminate(const RunningApplicationPtr& application) override;
    bool openURL(const QUrl& url) override;
    QString fileBrowserBundleIdentifier() override;

    // Where windows are asked; none means no window can be asked (requests fall back to signals).
    void setWindowActions(std::unique_ptr<X11WindowActions> windows);
    // Under Wayland nobody can tell which windows a process has: quit and hide do nothing.
    void setWindowsUnknowable(bool unknowable) { m_windowsUnknowable = unknowable; }
    // For the file manager's default-handler lookup, in precedence order.
    void setConfigDirs(QStringList configDirs, QStringList desktops);

private:
    struct Index {
        QList<DesktopEntry> entries;
        // Canonical program path, and program file name, to the entry's position in `entries`.
        QHash<QString, qsizetype> byPath;
        QHash<QString, qsizetype> byFileName;
    };
    void refreshIndexLocked();
    QString resolveProgram(const QString& program) const;
    const DesktopEntry* matchLocked(const QString& exePath, const QString& argv0) const;
    // The running application that a process is, or is a helper of (its nearest ancestor that is
    // one); null for none.
    RunningApplicationPtr ownerOf(qint64 pid, const QList<RunningApplicationPtr>& running) const;
    // The top-level windows whose process is the application or one of its helpers.
    QList<quint32> windowsOf(const RunningApplicationPtr& application);
    // The pidfd of a running application, or null when it is not (or no longer) one of ours.
    std::shared_ptr<ProcessHandle> handleFor(const RunningApplicationPtr& application);
    bool isSessionProcess(const RunningApplication& application);

    const QString m_procRoot;
    const QStringList m_dataDirs;
    const uid_t m_uid;
    const QStringList m_searchPath;
    const QString m_locale;

    std::mutex m_mutex;
    Index m_index;
    // The folders read for the index, with the modification time seen, to notice new entries.
    struct IndexedDir {
        QByteArray path;
        qint64 modified;
    };
    std::vector<IndexedDir> m_indexedDirs;
    bool m_indexed = false;
    // Counts the readings of the index, so that a process's match is kept until the next one.
    quint64 m_indexGeneration = 0;
    // What a process is, read once per process (pid, start time and name) rather than every
    // scan: whether it is the user's, its executable and its argv[0]. An exec changes the name.
    struct Identity {
        unsigned long long starttime = 0;
        std::string name;
        bool mine = false;
        QString exe;
        QString argv0;
        // The entry it matched in the index of that generation.
        const DesktopEntry* entry = nullptr;
        quint64 indexGeneration = 0;
    };
    QHash<int, Identity> m_identities;
    // Keyed by "pid:starttime", so the same process keeps its object and a reused pid gets a new one.
    QHash<QString, RunningApplicationPtr> m_known;
    // Under the same keys; only taken from the machine's own /proc, never from a fixture tree.
    QHash<QString, std::shared_ptr<ProcessHandle>> m_handles;
    bool m_takeHandles = false;

    std::unique_ptr<X11WindowActions> m_windows;
    bool m_windowsUnknowable = false;
    QStringList m_configDirs;
    QStringList m_desktops;
};
