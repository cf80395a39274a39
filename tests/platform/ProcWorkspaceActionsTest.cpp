/*
 * Exercises what the workspace does to running applications: quitting, force quitting, hiding, and
 * telling which one is in front. Real child processes are started under desktop entries made for
 * the test, found through /proc, and then acted on; their exit status or the messages on a private
 * X server show what reached them. Requests return true when something was asked or signalled and
 * false when they were refused. The last test is separate and looks up the default handler of
 * folders in configuration files.
 */
#include "platform/linux/ProcStat.h"
#include "platform/linux/ProcWorkspace.h"
#include "support/PrivateXServer.h"
#include "support/TestChildren.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

// A copy of sleep under a name of its own, with a desktop entry, so the workspace on the real
// /proc finds this test's children as an application and nothing else.
struct Sleeper {
    // The entry's Exec line names the copied program by its full path, which ties the running
    // children to the name "Sleeper". The file is closed, and so written out, when the constructor
    // ends.
    Sleeper() {
        program = dir.filePath("korvalen-test-sleeper");
        QFile::copy("/bin/sleep", program);
        QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser);
        QDir().mkpath(dir.filePath("share/applications"));
        QFile entry(dir.filePath("share/applications/org.example.Sleeper.desktop"));
        entry.open(QIODevice::WriteOnly);
        entry.write("[Desktop Entry]\nType=Application\nName=Sleeper\nExec=" + program.toUtf8() + " 60\n");
    }
    // Reads the real /proc, but with this folder as the sole source of desktop entries and no
    // folders of programs.
    ProcWorkspace workspace() { return ProcWorkspace("/proc", {dir.filePath("share")}, ::getuid(), {}, "C"); }
    // Returns the pid once the program runs, or -1 if it did not start within five seconds. A pid
    // other than 0 is a wish: the caller has to compare the result.
    pid_t start(pid_t pid = 0) {
        const QByteArray path = program.toUtf8();
        const pid_t child = children.start(path.constData(), {"60"}, pid);
        // Seen once it runs the program rather than the test's own image.
        const bool running =
            child > 0 &&
            QTest::qWaitFor(
                [&] {
                    // Between fork and exec this link still points at the test's own binary, and
                    // the workspace would not recognise the child by it.
                    return QFileInfo(QStringLiteral("/proc/%1/exe").arg(child)).canonicalFilePath() ==
                           program;
                },
                5000);
        return running ? child : -1;
    }
    // Asks for the list afresh, so it also makes the workspace look at the processes again. Null
    // if the pid is not among the applications.
    RunningApplicationPtr find(ProcWorkspace& workspace, pid_t pid) {
        for (const auto& app : workspace.runningApplications())
            if (app->processIdentifier() == pid)
                return app;
        return nullptr;
    }
    // Waits for the end before reaping, so a child that survives fails the test after five seconds
    // instead of blocking it. The -1 returned then does not count as WIFSIGNALED.
    int endStatus(pid_t pid) {
        if (!QTest::qWaitFor([&] { return children.hasEnded(pid); }, 5000))
            return -1;
        return children.reap(pid);
    }

    // Members are destroyed in reverse order: the children go first, the folder with their program
    // last.
    QTemporaryDir dir;
    QString program;
    TestChildren children;
};

TEST(ProcWorkspaceActions, QuitWithoutWindowsSendsTermAndForceQuitSendsKill) {
    Sleeper s;
    ProcWorkspace workspace = s.workspace();
    const pid_t quitting = s.start();
    const pid_t killed = s.start();
    ASSERT_GT(quitting, 0);
    ASSERT_GT(killed, 0);
    // Two processes of one program are two applications here, so each can be ended on its own.
    const RunningApplicationPtr a = s.find(workspace, quitting);
    const RunningApplicationPtr b = s.find(workspace, killed);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->localizedName(), "Sleeper");
    // No window system here: nothing can be minimised, and nobody is known to be in front.
    EXPECT_FALSE(workspace.hide(a));
    EXPECT_EQ(workspace.frontmostApplication(), std::nullopt);

    EXPECT_TRUE(workspace.terminate(a));
    EXPECT_TRUE(workspace.forceTerminate(b));
    // The return values above say only that a request went out; the exit status shows which signal
    // it was. Reaping also frees the pids for the checks below.
    const int termStatus = s.endStatus(quitting);
    const int killStatus = s.endStatus(killed);
    EXPECT_TRUE(WIFSIGNALED(termStatus) && WTERMSIG(termStatus) == SIGTERM);
    EXPECT_TRUE(WIFSIGNALED(killStatus) && WTERMSIG(killStatus) == SIGKILL);
    // Ended: further requests reach nobody.
    EXPECT_FALSE(workspace.terminate(a));
    EXPECT_FALSE(workspace.forceTerminate(b));
}

TEST(ProcWorkspaceActions, ANewcomerUnderTheOldPidIsNeverReached) {
    Sleeper s;
    ProcWorkspace workspace = s.workspace();
    const pid_t first = s.start();
    ASSERT_GT(first, 0);
    const RunningApplicationPtr old = s.find(workspace, first);
    ASSERT_TRUE(old);
    ::kill(first, SIGKILL);
    // An ended child keeps its pid until it is reaped, so without this the number could not be
    // given out again.
    s.children.reap(first);
    // The newcomer has the same pid, program and desktop entry as the first child, so none of
    // these can tell the two apart.
    const pid_t newcomer = s.start(first);
    if (newcomer != first)
        GTEST_SKIP() << "cannot choose a child's pid here";

    // Before and after the workspace has looked again.
    EXPECT_FALSE(workspace.forceTerminate(old));
    EXPECT_FALSE(workspace.terminate(old));
    const RunningApplicationPtr current = s.find(workspace, newcomer);
    ASSERT_TRUE(current);
    EXPECT_NE(current, old);
    EXPECT_FALSE(workspace.forceTerminate(old));
    EXPECT_FALSE(s.children.hasEnded(newcomer));

    EXPECT_TRUE(workspace.forceTerminate(current));
    const int status = s.endStatus(newcomer);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

// The pids in the fixture are just numbers in files and may match live processes of the machine,
// which must not be signalled.
TEST(ProcWorkspaceActions, AFixtureTreeNeverLeadsToARealProcess) {
    const QString root = QStringLiteral(KORVALEN_FIXTURES "/workspace");
    ProcWorkspace workspace(root + "/proc", {root + "/home", root + "/share"}, 1000, {root + "/bin"}, "C");
    const auto apps = workspace.runningApplications();
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(apps.isEmpty());
    for (const auto& app : apps) {
        EXPECT_FALSE(workspace.forceTerminate(app));
        EXPECT_FALSE(workspace.terminate(app));
        EXPECT_FALSE(workspace.hide(app));
    }
}

TEST(ProcWorkspaceActions, UnderWaylandQuitAndHideDoNothing) {
    Sleeper s;
    ProcWorkspace workspace = s.workspace();
    // The first test has the same set-up without this call, and there quitting a program with no
    // windows sends SIGTERM. Once windows cannot be known, having found none proves nothing, so
    // the request is refused.
    workspace.setWindowsUnknowable(true);
    const pid_t child = s.start();
    const RunningApplicationPtr app = s.find(workspace, child);
    ASSERT_TRUE(app);
    EXPECT_FALSE(workspace.terminate(app));
    EXPECT_FALSE(workspace.hide(app));
    EXPECT_FALSE(s.children.hasEnded(child));
}

TEST(ProcWorkspaceActions, WithWindowsQuitAsksThemToCloseAndTheActiveWindowTellsTheFront) {
    PrivateXServer x;
    if (!x.isRunning())
        GTEST_SKIP() << "no Xvfb";
    Sleeper s;
    ProcWorkspace workspace = s.workspace();
    // The workspace takes ownership of the actions. The server is declared first and so outlives
    // them.
    workspace.setWindowActions(std::make_unique<X11WindowActions>(x.display()));
    const pid_t child = s.start();
    const RunningApplicationPtr app = s.find(workspace, child);
    ASSERT_TRUE(app);
    const quint32 window = x.createWindow(quint32(child));
    // Belongs to the test process itself, which has no desktop entry in the workspace's folder.
    const quint32 other = x.createWindow(quint32(::getpid()));

    // No window manager runs on this server, so the test sets the property that one would
    // maintain.
    x.setWindowProperty(x.root(), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW, {window});
    EXPECT_EQ(workspace.frontmostApplication(), app);
    // In front is a window of no application.
    x.setWindowProperty(x.root(), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW, {other});
    // A null pointer means that the front is known but is no application; std::nullopt, as in the
    // first test, means that it is not known.
    EXPECT_EQ(workspace.frontmostApplication(), RunningApplicationPtr());

    // Asked the way a user would, so it may save first: no signal.
    EXPECT_TRUE(workspace.terminate(app));
    const auto messages = x.takeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].window, window);
    // In a window protocol message the first data item names the protocol, here the polite request
    // to close.
    EXPECT_EQ(messages[0].data0, x.atom("WM_DELETE_WINDOW"));
    EXPECT_FALSE(s.children.hasEnded(child));
    // Nobody here minimises windows.
    EXPECT_FALSE(workspace.hide(app));
}

TEST(ProcWorkspaceActions, AHelpersWindowsAreTheApplicationsToClose) {
    PrivateXServer x;
    if (!x.isRunning())
        GTEST_SKIP() << "no Xvfb";
    // An application whose window belongs to a process it started: a shell under a name of its
    // own, waiting for its child.
    QTemporaryDir dir;
    const QString program = dir.filePath("korvalen-test-parent");
    ASSERT_TRUE(QFile::copy("/bin/sh", program));
    QDir().mkpath(dir.filePath("share/applications"));
    QFile entry(dir.filePath("share/applications/org.example.Parent.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Parent\nExec=" + program.toUtf8() + "\n");
    entry.close();
    ProcWorkspace workspace("/proc", {dir.filePath("share")}, ::getuid(), {}, "C");
    workspace.setWindowActions(std::make_unique<X11WindowActions>(x.display()));

    TestChildren children;
    const QByteArray path = program.toUtf8();
    // The shell has to stay alive as the parent: "wait" keeps it from ending while the sleep runs
    // in the background.
    const pid_t parent = children.start(path.constData(), {"-c", "sleep 60 & wait"});
    ASSERT_GT(parent, 0);
    pid_t helper = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The main thread's id equals the pid, hence the same number twice. The file lists
            // child pids separated by spaces; while it is empty the conversion gives 0 and the
            // wait goes on.
            QFile list(QStringLiteral("/proc/%1/task/%1/children").arg(parent));
            if (!list.open(QIODevice::ReadOnly))
                return false;
            helper = pid_t(list.readAll().trimmed().split(' ').value(0).toInt());
            return helper > 0;
        },
        5000));
    RunningApplicationPtr app;
    for (const auto& running : workspace.runningApplications())
        if (running->processIdentifier() == parent)
            app = running;
    ASSERT_TRUE(app);
    // Carries the helper's pid, not the parent's, so the application can be found only by going
    // from the helper up to its parent.
    const quint32 window = x.createWindow(quint32(helper));
    x.setWindowProperty(x.root(), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW, {window});
    EXPECT_EQ(workspace.frontmostApplication(), app);

    // It has a window to ask, so it is asked, not signalled.
    EXPECT_TRUE(workspace.terminate(app));
    const auto messages = x.takeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].window, window);
    EXPECT_FALSE(children.hasEnded(parent));
    ::kill(helper, SIGKILL);
}

TEST(ProcWorkspaceActions, TheWindowManagerIsNeverActedOn) {
    PrivateXServer x;
    if (!x.isRunning())
        GTEST_SKIP() << "no Xvfb";
    Sleeper s;
    ProcWorkspace workspace = s.workspace();
    const pid_t manager = s.start();
    x.becomeWindowManager({"_NET_CLOSE_WINDOW"}, quint32(manager));
    workspace.setWindowActions(std::make_unique<X11WindowActions>(x.display()));
    const RunningApplicationPtr app = s.find(workspace, manager);
    ASSERT_TRUE(app);
    EXPECT_FALSE(workspace.terminate(app));
    EXPECT_FALSE(workspace.hide(app));
    // Force quitting needs no window, yet it is refused as well: the process is recognised as the
    // window manager by the pid given above.
    EXPECT_FALSE(workspace.forceTerminate(app));
    EXPECT_FALSE(s.children.hasEnded(manager));
}

// Sources are added from the weakest to the strongest, and each new one must win over those before
// it. The same workspace is asked every time, so a changed file has to be noticed between calls.
TEST(ProcWorkspaceActions, TheFileBrowserIsTheDefaultHandlerOfFolders) {
    QTemporaryDir dir;
    auto write = [&](const QString& relative, const QByteArray& text) {
        QDir().mkpath(QFileInfo(dir.filePath(relative)).path());
        QFile file(dir.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write("data/applications/mimeinfo.cache", "[MIME Cache]\ninode/directory=org.example.Cached.desktop;\n");
    ProcWorkspace workspace("/nonexistent", {dir.filePath("data")}, ::getuid(), {}, "C");
    // The order of the folders is their rank: "home" comes before "etc". The second list holds
    // desktop names, which select files such as gnome-mimeapps.list.
    workspace.setConfigDirs({dir.filePath("home"), dir.filePath("etc")}, {"gnome"});
    EXPECT_EQ(workspace.fileBrowserBundleIdentifier(), "org.example.Cached.desktop");
    write("etc/mimeapps.list", "[Default Applications]\ninode/directory=org.example.System.desktop\n");
    EXPECT_EQ(workspace.fileBrowserBundleIdentifier(), "org.example.System.desktop");
    // The added association must not be taken for the default. Spaces around the equals sign are
    // allowed, and the first of several handlers is chosen.
    write("home/mimeapps.list", "[Added Associations]\ninode/directory=org.example.Added.desktop;\n"
                                "[Default Applications]\ntext/plain=org.example.Editor.desktop\n"
                                "inode/directory = org.example.Files.desktop;org.example.Other.desktop;\n");
    EXPECT_EQ(workspace.fileBrowserBundleIdentifier(), "org.example.Files.desktop");
    // Within one folder the desktop's own list goes before the general one.
    write("home/gnome-mimeapps.list", "[Default Applications]\ninode/directory=org.gnome.Nautilus.desktop\n");
    EXPECT_EQ(workspace.fileBrowserBundleIdentifier(), "org.gnome.Nautilus.desktop");
}

} // namespace
