/*
 * Runs X11WindowActions against a private X server on which the test itself creates windows, sets
 * their properties and, in one case, plays the window manager. Queries are checked by changing
 * properties and asking again, with signal spies for the change notices. Close and minimise are
 * checked twice, by the count they return and by the client messages that arrived. The first test
 * needs no server; the others skip when none can be started.
 */
#include "platform/linux/X11WindowActions.h"

#include "support/PrivateXServer.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

// This is a macro because GTEST_SKIP returns from the function it stands in; inside a helper
// function it would leave the helper and the test would run on.
#define REQUIRE_X_SERVER(x)                                                                                  \
    if (!(x).isRunning())                                                                                    \
    GTEST_SKIP() << "no Xvfb"

TEST(X11WindowActions, NoServerMeansNothingKnownAndNothingDone) {
    X11WindowActions windows(":65000");
    EXPECT_FALSE(windows.isConnected());
    EXPECT_EQ(windows.activeWindowPid(), std::nullopt);
    EXPECT_TRUE(windows.topLevelWindows(42).isEmpty());
    EXPECT_EQ(windows.closeWindows({1, 2}), 0);
    EXPECT_EQ(windows.minimiseWindows({1, 2}), 0);
}

TEST(X11WindowActions, TheActiveWindowsProcess) {
    PrivateXServer x;
    REQUIRE_X_SERVER(x);
    X11WindowActions windows(x.display());
    ASSERT_TRUE(windows.isConnected());
    const quint32 editor = x.createWindow(4242);
    const quint32 anonymous = x.createWindow(0);
    // With the property gone the window names no process at all, whatever createWindow wrote for
    // 0.
    x.removeProperty(anonymous, "_NET_WM_PID");
    // Nobody publishes the active window: unknown.
    EXPECT_EQ(windows.activeWindowPid(), std::nullopt);

    QSignalSpy changed(&windows, &X11WindowActions::activeWindowChanged);
    x.setWindowProperty(x.root(), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW, {editor});
    // The pid is asked for before the test waits for the signal, so the answer must not depend on
    // the notice having been received first.
    EXPECT_EQ(windows.activeWindowPid(), 4242);
    EXPECT_TRUE(changed.wait(5000));
    x.setWindowProperty(x.root(), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW, {0});
    // Zero is a known answer, no window is active, and differs from std::nullopt, which means it
    // cannot be told.
    EXPECT_EQ(windows.activeWindowPid(), 0);
    // A window that names no process cannot say which application is in front.
    x.setWindowProperty(x.root(), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW, {anonymous});
    EXPECT_EQ(windows.activeWindowPid(), std::nullopt);
}

TEST(X11WindowActions, TopLevelWindowsOfAProcess) {
    PrivateXServer x;
    REQUIRE_X_SERVER(x);
    X11WindowActions windows(x.display());
    const quint32 first = x.createWindow(4242);
    const quint32 second = x.createWindow(4242);
    x.createWindow(5151);
    EXPECT_EQ(windows.topLevelWindows(4242), (QList<quint32>{first, second}));
    // With a window manager's list, only the windows it manages count.
    QSignalSpy listChanged(&windows, &X11WindowActions::windowListChanged);
    x.setWindowProperty(x.root(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW, {second});
    // The first window carries the same pid but is missing from the list, so it drops out.
    EXPECT_EQ(windows.topLevelWindows(4242), (QList<quint32>{second}));
    EXPECT_TRUE(listChanged.wait(5000));
    EXPECT_TRUE(windows.topLevelWindows(0).isEmpty());
}

TEST(X11WindowActions, APidNamedByAnotherMachinesWindowIsNotOurs) {
    PrivateXServer x;
    REQUIRE_X_SERVER(x);
    X11WindowActions windows(x.display());
    char host[256] = {};
    // One byte less than the buffer is offered, so the last zero stays in place and ends the
    // string even if the name is cut short.
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    const quint32 local = x.createWindow(4242);
    x.setTextProperty(local, "WM_CLIENT_MACHINE", host);
    // The same host under its full name is still this machine.
    const quint32 qualified = x.createWindow(4242);
    // A host called "box" becomes "BOX.example.org" here, so the comparison has to ignore both
    // case and the domain part.
    x.setTextProperty(qualified, "WM_CLIENT_MACHINE", QByteArray(host).toUpper() + ".example.org");
    // A client of another machine (ssh -X) names a pid of that machine.
    const quint32 remote = x.createWindow(4242);
    x.setTextProperty(remote, "WM_CLIENT_MACHINE", "elsewhere.example.org");
    EXPECT_EQ(windows.topLevelWindows(4242), (QList<quint32>{local, qualified}));
    // In front, it is no local process's window.
    x.setWindowProperty(x.root(), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW, {remote});
    // A remote window does name a pid, so the answer is 0 and not unknown as for a window without
    // one.
    EXPECT_EQ(windows.activeWindowPid(), 0);
    x.setWindowProperty(x.root(), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW, {local});
    EXPECT_EQ(windows.activeWindowPid(), 4242);
}

TEST(X11WindowActions, CloseAsksEachWindowByItsDeleteProtocolWithoutAWindowManager) {
    PrivateXServer x;
    REQUIRE_X_SERVER(x);
    X11WindowActions windows(x.display());
    const quint32 polite = x.createWindow(4242);
    const quint32 deaf = x.createWindow(4242, false);
    EXPECT_EQ(windows.windowManagerPid(), std::nullopt);
    // The result counts the windows that were asked: two are passed, but the one created with
    // false gets no message, so it is 1.
    EXPECT_EQ(windows.closeWindows({polite, deaf}), 1);
    const auto messages = x.takeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].type, x.atom("WM_PROTOCOLS"));
    EXPECT_EQ(messages[0].window, polite);
    EXPECT_EQ(messages[0].data0, x.atom("WM_DELETE_WINDOW"));
    // Nobody to minimise anything.
    EXPECT_EQ(windows.minimiseWindows({polite}), 0);
}

TEST(X11WindowActions, CloseAndMinimiseGoThroughTheWindowManager) {
    PrivateXServer x;
    REQUIRE_X_SERVER(x);
    // The manager is in place before X11WindowActions connects, so it can be found from the start.
    x.becomeWindowManager({"_NET_CLOSE_WINDOW", "_NET_ACTIVE_WINDOW"}, 777);
    X11WindowActions windows(x.display());
    EXPECT_EQ(windows.windowManagerPid(), 777);
    const quint32 window = x.createWindow(4242);
    EXPECT_EQ(windows.closeWindows({window}), 1);
    EXPECT_EQ(windows.minimiseWindows({window}), 1);
    const auto messages = x.takeMessages(2);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].type, x.atom("_NET_CLOSE_WINDOW"));
    EXPECT_EQ(messages[0].window, window);
    // Minimising goes out as WM_CHANGE_STATE although that atom is not among those the manager
    // announced above.
    EXPECT_EQ(messages[1].type, x.atom("WM_CHANGE_STATE"));
    EXPECT_EQ(messages[1].data0, 3u);
}

} // namespace
