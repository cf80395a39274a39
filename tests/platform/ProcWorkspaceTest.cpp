#include "platform/linux/ProcWorkspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

const QString root = QStringLiteral(KORVALEN_FIXTURES "/workspace");

ProcWorkspace fixtureWorkspace(const QString& procRoot = root + "/proc", const QString& locale = "en_GB") {
    return ProcWorkspace(procRoot, {root + "/home", root + "/share"}, 1000, {root + "/bin"}, locale);
}

QString canonical(const QString& relative) {
    return QFileInfo(root + u'/' + relative).canonicalFilePath();
}

TEST(ProcWorkspace, UsersTopLevelProcessesWithADesktopEntryAreApplications) {
    ProcWorkspace workspace = fixtureWorkspace();
    const auto apps = workspace.runningApplications();
    // In start order. Not listed: the editor's and the browser's helpers (101, 701), a daemon
    // without an entry (300), another user's editor (400), a zombie (600), a script run by an
    // interpreter (800) and an application whose entry the user removed (900).
    QStringList seen;
    for (const auto& app : apps)
        seen.append(QString::number(app->processIdentifier()) + u' ' + app->bundleIdentifier());
    EXPECT_EQ(seen, (QStringList{"500 tools-tray.desktop", "100 org.example.Editor.desktop",
                                 "700 org.example.Browser.desktop", "200 org.example.Weird.desktop"}));
    ASSERT_EQ(apps.size(), 4);

    const auto& tray = apps[0];
    EXPECT_EQ(tray->localizedName(), "Tray");
    EXPECT_EQ(tray->activationPolicy(), RunningApplication::ActivationPolicy::Accessory);

    const auto& editor = apps[1];
    EXPECT_EQ(editor->localizedName(), "Text Editor");
    EXPECT_EQ(editor->iconName(), "accessories-text-editor");
    EXPECT_EQ(editor->bundleURL(), QUrl::fromLocalFile(canonical("bin/editor")));
    EXPECT_EQ(editor->activationPolicy(), RunningApplication::ActivationPolicy::Regular);

    // Started through a wrapper: the URL is the real executable's.
    EXPECT_EQ(apps[2]->bundleURL(), QUrl::fromLocalFile(canonical("lib/browser/browser")));

    // Its process name is "we) (ird"; the stat line is still read correctly.
    const auto& weird = apps[3];
    EXPECT_EQ(weird->localizedName(), "Weird ) ( App");
    EXPECT_EQ(weird->iconName(), "/opt/weird/weird.png");

    EXPECT_FALSE(workspace.frontmostApplication().has_value()) << "not known to this backend";
}

TEST(ProcWorkspace, NamesFollowTheLocale) {
    ProcWorkspace workspace = fixtureWorkspace(root + "/proc", "de_AT");
    QStringList names;
    for (const auto& app : workspace.runningApplications())
        names.append(app->localizedName());
    EXPECT_TRUE(names.contains("Texteditor"));
}

TEST(ProcWorkspace, TheSameProcessKeepsItsObjectAndAReusedPidGetsANewOne) {
    QTemporaryDir dir;
    const QString proc = dir.filePath("proc");
    QDir().mkpath(proc + "/100");
    for (const char* file : {"stat", "status", "cmdline"})
        QFile::copy(root + "/proc/100/" + file, proc + "/100/" + file);
    QFile::link(canonical("bin/editor"), proc + "/100/exe");

    ProcWorkspace workspace = fixtureWorkspace(proc);
    QSignalSpy changed(&workspace, &Workspace::runningApplicationsChanged);
    const auto first = workspace.runningApplications();
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(workspace.runningApplications(), first);
    EXPECT_EQ(changed.count(), 1);

    // The editor ended and a new one started under the same pid.
    QFile stat(proc + "/100/stat");
    ASSERT_TRUE(stat.open(QIODevice::ReadOnly));
    QByteArray line = stat.readAll();
    stat.close();
    line.replace(" 100000 ", " 100500 ");
    ASSERT_TRUE(stat.open(QIODevice::WriteOnly | QIODevice::Truncate));
    stat.write(line);
    stat.close();
    const auto second = workspace.runningApplications();
    ASSERT_EQ(second.size(), 1);
    EXPECT_NE(second[0], first[0]);
    EXPECT_EQ(second[0]->processIdentifier(), 100);
    EXPECT_EQ(changed.count(), 2);
}

TEST(ProcWorkspace, AProcessThatExecsAnotherProgramIsReadAgain) {
    QTemporaryDir dir;
    const QString proc = dir.filePath("proc");
    QDir().mkpath(proc + "/100");
    for (const char* file : {"stat", "status"})
        QFile::copy(root + "/proc/100/" + file, proc + "/100/" + file);
    QFile::link(canonical("bin/editor"), proc + "/100/exe");
    auto write = [&](const char* name, const QByteArray& data) {
        QFile file(proc + "/100/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(data);
    };
    write("cmdline", QByteArray("editor\0", 7));

    ProcWorkspace workspace = fixtureWorkspace(proc);
    auto apps = workspace.runningApplications();
    ASSERT_EQ(apps.size(), 1);
    EXPECT_EQ(apps[0]->bundleURL(), QUrl::fromLocalFile(canonical("bin/editor")));

    // Same pid and start time; the kernel renames the process on exec.
    QFile stat(proc + "/100/stat");
    ASSERT_TRUE(stat.open(QIODevice::ReadOnly));
    QByteArray line = stat.readAll();
    stat.close();
    write("stat", line.replace("(editor)", "(tray)"));
    QFile::remove(proc + "/100/exe");
    QFile::link(canonical("bin/tray"), proc + "/100/exe");
    write("cmdline", QByteArray("tray\0", 5));
    apps = workspace.runningApplications();
    ASSERT_EQ(apps.size(), 1);
    EXPECT_EQ(apps[0]->bundleURL(), QUrl::fromLocalFile(canonical("bin/tray")));
}

// A copy of a fixture process under `proc`, its executable the fixture program `program`.
void copyProcess(const QString& proc, int pid, const QString& program) {
    const QString dir = proc + u'/' + QString::number(pid);
    QDir().mkpath(dir);
    for (const char* file : {"stat", "status", "cmdline"})
        QFile::copy(root + "/proc/" + QString::number(pid) + u'/' + file, dir + u'/' + file);
    QFile::link(canonical(program), dir + "/exe");
}

void replaceInStat(const QString& proc, int pid, const QByteArray& from, const QByteArray& to) {
    QFile stat(proc + u'/' + QString::number(pid) + "/stat");
    ASSERT_TRUE(stat.open(QIODevice::ReadOnly));
    QByteArray line = stat.readAll();
    stat.close();
    ASSERT_TRUE(line.contains(from));
    line.replace(from, to);
    ASSERT_TRUE(stat.open(QIODevice::WriteOnly | QIODevice::Truncate));
    stat.write(line);
}

// A known process is not read again, but its stat line is, at every scan: the editor's helper
// becomes the application once the editor has ended and the helper was handed to init.
TEST(ProcWorkspace, AHelperWhoseApplicationEndedIsTheApplication) {
    QTemporaryDir dir;
    const QString proc = dir.filePath("proc");
    copyProcess(proc, 100, "bin/editor");
    copyProcess(proc, 101, "bin/editor");
    ProcWorkspace workspace = fixtureWorkspace(proc);
    auto apps = workspace.runningApplications();
    ASSERT_EQ(apps.size(), 1);
    EXPECT_EQ(apps[0]->processIdentifier(), 100);

    QDir(proc + "/100").removeRecursively();
    replaceInStat(proc, 101, "(editor) S 100 ", "(editor) S 1 ");
    apps = workspace.runningApplications();
    ASSERT_EQ(apps.size(), 1);
    EXPECT_EQ(apps[0]->processIdentifier(), 101);
}

// A process that ends between the listing and the read of its stat line is left out; a kernel
// thread is never an application, whatever its other files say.
TEST(ProcWorkspace, VanishedProcessesAndKernelThreadsAreNotApplications) {
    QTemporaryDir dir;
    const QString proc = dir.filePath("proc");
    copyProcess(proc, 100, "bin/editor");
    copyProcess(proc, 700, "lib/browser/browser");
    QDir().mkpath(proc + "/150");
    // PF_KTHREAD (0x200000) added to the flags.
    replaceInStat(proc, 700, " 4194560 ", " 6291712 ");
    ProcWorkspace workspace = fixtureWorkspace(proc);
    const auto apps = workspace.runningApplications();
    ASSERT_EQ(apps.size(), 1);
    EXPECT_EQ(apps[0]->processIdentifier(), 100);
}

TEST(ProcWorkspace, ANewDesktopEntryIsPickedUp) {
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("applications"));
    ProcWorkspace workspace(root + "/proc", {dir.path(), root + "/share"}, 1000, {root + "/bin"}, "C");
    // Without the fixture's user folder, the entry that it removes is back (900).
    EXPECT_EQ(workspace.runningApplications().size(), 5);
    QFile entry(dir.filePath("applications/org.example.Helper.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Helper\nExec=daemon-helper\n");
    entry.close();
    // A folder's time stamp has a granularity; make the change visible whatever it is. (QFile
    // cannot set the times of a folder, which it cannot open.)
    const timespec later[2] = {{std::time(nullptr) + 5, 0}, {std::time(nullptr) + 5, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(dir.filePath("applications")).constData(), later, 0),
              0);
    EXPECT_EQ(workspace.runningApplications().size(), 6);
}

// Pipes where entries or process files belong are skipped, never waited on.
TEST(ProcWorkspace, FifosInTheScannedFoldersAreSkipped) {
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("applications"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("applications/org.example.Helper.desktop")).constData(),
                       0600),
              0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("mimeapps.list")).constData(), 0600), 0);
    ProcWorkspace workspace(root + "/proc", {dir.path(), root + "/share"}, 1000, {root + "/bin"}, "C");
    workspace.setConfigDirs({dir.path()}, {});
    EXPECT_EQ(workspace.runningApplications().size(), 5);
}

TEST(ProcWorkspace, AProgramThatRunsInATerminalIsNotAnApplication) {
    // Its process lives inside a terminal's session, with no window of its own: taken for an
    // application, it would be quit by signal while the user types in it in the frontmost terminal.
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("applications"));
    QFile entry(dir.filePath("applications/org.example.Helper.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Helper\nExec=daemon-helper %F\nTerminal=true\n");
    entry.close();
    ProcWorkspace workspace(root + "/proc", {dir.path(), root + "/share"}, 1000, {root + "/bin"}, "C");
    QStringList ids;
    for (const auto& app : workspace.runningApplications())
        ids.append(app->bundleIdentifier());
    EXPECT_EQ(ids.size(), 5);
    EXPECT_FALSE(ids.contains("org.example.Helper.desktop"));
}

TEST(ProcWorkspace, RequestsAreNotDeliveredYet) {
    ProcWorkspace workspace = fixtureWorkspace();
    const auto apps = workspace.runningApplications();
    ASSERT_FALSE(apps.isEmpty());
    EXPECT_FALSE(workspace.terminate(apps[0]));
    EXPECT_FALSE(workspace.hide(apps[0]));
    EXPECT_FALSE(workspace.forceTerminate(apps[0]));
}

} // namespace
