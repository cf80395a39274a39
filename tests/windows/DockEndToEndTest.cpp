// The Dock tracker on the real accessibility stack: at-spi2-core's bus and registry on a private
// session bus under a private X server, and a dock of our own that shows its tiles through Qt's
// accessibility bridge. The tracker finds the dock among the running applications, reads its
// tiles and their frames, hears their changes, and the assistant window marks them on screen.

#include "app/PreferencesManager.h"
#include "foundation/NotificationCenter.h"
#include "foundation/QueueManager.h"
#include "foundation/SystemClock.h"
#include "foundation/UserDefaults.h"
#include "platform/linux/AtspiDockService.h"
#include "platform/linux/ProcWorkspace.h"
#include "platform/linux/X11OverlayHints.h"
#include "statusbar/DockItemManager.h"
#include "statusbar/DockItemManagerDelegate.h"
#include "support/AccessibilityStack.h"
#include "windows/AppHelperController.h"
#include "windows/CircleView.h"
#include "windows/TopWindowController.h"

#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Its presence alone marks the child run; the value is not looked at.
const char* childVariable = "KORVALEN_DOCK_OVERLAY_CHILD";
// Hands the child the parent's data directory, because the child's own temporary directory stays
// empty.
const char* dataDirVariable = "KORVALEN_DOCK_DATA_DIR";
// The position and tile size go to the dock on its command line and also into the expected frames,
// so the two can't drift apart.
constexpr int dockX = 160;
constexpr int dockY = 400;
constexpr int tileSize = 64;
const QString dockProgram = QFileInfo(QStringLiteral(KORVALEN_TEST_DOCK)).fileName();

QRectF tileFrame(int index) {
    // Tile 2, for example, starts at x = 160 + 2 * 64 = 288 and y = 400.
    return QRectF(dockX + index * tileSize, dockY, tileSize, tileSize);
}

// The widgets that have received a paint event since they were watched.
class PaintWatcher : public QObject {
public:
    // Counts distinct widgets, not paint events: a mark that paints twice still counts once.
    qsizetype count() const { return m_painted.size(); }

protected:
    // The base class returns false, so the paint event goes on to the widget. The filter sees it
    // before the widget has drawn, so the count only means "drawn" once control is back from event
    // processing, as it is between the checks of a wait.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            m_painted.insert(watched);
        return QObject::eventFilter(watched, event);
    }

private:
    // The pointers serve as identities only and are not followed.
    QSet<QObject*> m_painted;
};

class RecordingDelegate : public DockItemManagerDelegate {
public:
    // Each report replaces the last one, so the tests see the latest state and not a history.
    void dockItemManagerDidUpdate(DockItemManager& manager) override {
        ++reports;
        items = manager.dockItemList();
        rect = manager.dockRect();
    }
    int reports = 0;
    QList<DockItem> items;
    QRectF rect;
};

// The tracker over the real workspace and the accessibility bus given, with "Editor" (green)
// and "Music" (red) in the sampler's list.
struct Tracker {
    // Opens its own named connection to the given bus and builds the real services in the order
    // the members are declared. The manager comes last, in the body, because it needs the
    // preferences set and refers to nearly everything else.
    Tracker(const QString& dataDir, const QString& busAddress,
            const QStringList& dockPrograms = {dockProgram})
        : pref(defaults, center)
        , queues(&clock)
        , workspace(QStringLiteral("/proc"), {dataDir}, ::getuid(),
                    qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts), QLocale::system().name())
        , bus(QDBusConnection::connectToBus(busAddress, QStringLiteral("dock-end-to-end")))
        , dock(bus, dockPrograms) {
        // Both preferences are on before the manager is built, so it finds them set from its first
        // moment.
        pref.setValue("isEnableBatteryUsageLogging", true);
        pref.setValue("isShowAssistant", true);
        const auto app = [](const QString& name) {
            return std::make_shared<const RunningApplication>(
                RunningApplication::Info{0, name, "org.example." + name, {}, {}, {}});
        };
        // Music stands before Editor here while the dock shows Editor first, so the order the
        // tests expect can only come from the dock.
        applications = {ApplicationItem{"1", "Music", 4.5, 30, app("Music")},
                        ApplicationItem{"2", "Editor", 0.2, 1, app("Editor")}};
        // The applications callback reads the member at each call, so a test can change the list
        // between rebuilds. It captures this, so a Tracker must stay where it was built.
        manager = std::make_unique<DockItemManager>(
            DockItemManager::Collaborators{pref,
                                           center,
                                           queues,
                                           workspace,
                                           dock,
                                           [this] { return applications; },
                                           {},
                                           [] { return std::optional<bool>(false); },
                                           [] {},
                                           [] {},
                                           {}});
    }
    ~Tracker() {
        // The manager goes first, while the services it refers to still exist. Closing the
        // connection by name then lets the next Tracker open that same name on its own stack's bus
        // and not be handed the old connection.
        manager.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("dock-end-to-end"));
    }
    // Rebuilds until both tiles are reported: the dock's tree reaches the bus a moment after
    // the dock starts.
    bool waitForTiles(RecordingDelegate& delegate) {
        // The delegate must already be set on the manager, or its list stays empty until the time
        // runs out. Two is the right number although the dock has three tiles, because "Browser"
        // has no entry in the sampler's list.
        return PrivateBus::waitFor(
            [&] {
                manager->updateDockItems();
                return delegate.items.size() == 2;
            },
            15000);
    }
    void setApplications(const QList<std::pair<QString, double>>& entries) {
        // Replaces the whole list. The name doubles as the identifier, and no running application
        // is attached.
        applications.clear();
        for (const auto& [name, power] : entries)
            applications.append(ApplicationItem{name, name, power, 0, nullptr});
    }

    // The members are initialized in this order whatever the initializer list says: pref takes
    // defaults and center, queues takes the clock, and dock takes the bus. Reordering them would
    // hand out objects not yet built.
    UserDefaults defaults{QString()};
    NotificationCenter center;
    PreferencesManager pref;
    SystemClock clock;
    QueueManager queues;
    ProcWorkspace workspace;
    QDBusConnection bus;
    AtspiDockService dock;
    QList<ApplicationItem> applications;
    std::unique_ptr<DockItemManager> manager;
};

// Every test gets a fresh accessibility stack, a data directory with one desktop entry, and a
// running dock. In the child run all of this is left out, and stack stays null.
class DockEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The child works against the parent's stack and dock, which it reaches through its
        // environment, so it must not start a second set.
        if (qEnvironmentVariableIsSet(childVariable))
            return;
        stack = std::make_unique<AccessibilityStack>();
        // A machine without the needed programs skips the test and doesn't fail it.
        if (!stack->isRunning())
            GTEST_SKIP() << "accessibility stack unavailable: " << stack->whyNot().toStdString();
        // The workspace lists programs that a desktop entry starts.
        ASSERT_TRUE(QDir().mkpath(data.filePath("applications")));
        QFile entry(data.filePath("applications/korvalen-test-dock.desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Test Dock\nExec=" KORVALEN_TEST_DOCK "\n");
        // Closing flushes the entry to disk before a tracker lists the directory.
        entry.close();
        startDock(QStringLiteral("dark"));
    }
    // The dock in a dark or a light style, replacing the one running.
    void startDock(const QString& style) {
        // A QProcess that is still running refuses a second start, so the old dock has to be gone
        // first.
        stopDock();
        QProcessEnvironment environment = stack->environment();
        environment.insert("KORVALEN_TEST_DOCK_STYLE", style);
        testDock.setProcessEnvironment(environment);
        // Only the error channel is forwarded; standard output stays with testDock, where
        // readLine() looks for "ready".
        testDock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        testDock.start(QStringLiteral(KORVALEN_TEST_DOCK),
                       {QString::number(dockX), QString::number(dockY), QString::number(tileSize), "Editor",
                        "Browser", "Music"});
        ASSERT_TRUE(testDock.waitForStarted(5000));
        // Being started is not enough: the dock says "ready" once its window is drawn, and only
        // then may a test rely on it.
        ASSERT_TRUE(PrivateBus::waitFor([this] { return readLine() == "ready"; }, 10000));
    }
    void stopDock() {
        // Asks politely, waits up to five seconds, then kills. The last wait collects a killed
        // process and returns at once if it has already ended. With no dock running, as in the
        // child, nothing happens.
        if (testDock.state() != QProcess::NotRunning) {
            testDock.terminate();
            if (!testDock.waitForFinished(5000))
                testDock.kill();
            testDock.waitForFinished(2000);
        }
    }
    void TearDown() override { stopDock(); }
    QByteArray readLine() {
        // Waits at most 50 ms so that the caller can poll. A line that has only partly arrived
        // stays buffered and gives an empty result until its newline comes.
        testDock.waitForReadyRead(50);
        return testDock.canReadLine() ? testDock.readLine().trimmed() : QByteArray();
    }

    std::unique_ptr<AccessibilityStack> stack;
    QTemporaryDir data;
    QProcess testDock;
};

TEST_F(DockEndToEndTest, FindsTheDocksTilesAndTheirFrames) {
    // The child's filter already leaves this test out. The check covers a run with the variable
    // set by other means, where stack is null and the next lines would follow it.
    if (qEnvironmentVariableIsSet(childVariable))
        GTEST_SKIP() << "runs in the parent";
    Tracker tracker(data.path(), stack->sessionBus().address());
    RecordingDelegate delegate;
    tracker.manager->setDelegate(&delegate);
    ASSERT_TRUE(tracker.waitForTiles(delegate)) << "reported " << delegate.items.size() << " tiles";
    // The dock's rectangle spans all three tiles, "Browser" included: 3 * 64 = 192 wide, from x =
    // 160 to 352.
    EXPECT_EQ(delegate.rect, QRectF(dockX, dockY, 3 * tileSize, tileSize));
    // Editor at 0.2 is green on tile 0 and Music at 4.5 is red on tile 2. Tile 1 is left out of
    // the list, but the frames still keep its place.
    const QList<DockItem> expected = {DockItem{tileFrame(0), 0.2, DockItem::Level::green},
                                      DockItem{tileFrame(2), 4.5, DockItem::Level::red}};
    EXPECT_EQ(delegate.items, expected);
}

TEST_F(DockEndToEndTest, ANewTilePostsDockDidUpdateAndIsReported) {
    if (qEnvironmentVariableIsSet(childVariable))
        GTEST_SKIP() << "runs in the parent";
    Tracker tracker(data.path(), stack->sessionBus().address());
    RecordingDelegate delegate;
    tracker.manager->setDelegate(&delegate);
    // The other tests rebuild by hand; this one starts the manager so that it also listens to the
    // dock.
    tracker.manager->start();
    ASSERT_TRUE(tracker.waitForTiles(delegate));
    EXPECT_TRUE(tracker.manager->isAddDockObserverNotification());

    int posted = 0;
    // Counting begins only after the first two tiles are in, so their arrival can't pass for the
    // new tile's.
    tracker.center.addObserver(this, "DockDidUpdate", [&](const Notification&) { ++posted; });
    // The sampler's entry comes before the tile, so the rebuild that the new tile sets off can
    // already match it.
    tracker.applications.append(ApplicationItem{"3", "Terminal", 1.0, 5, nullptr});
    testDock.write("add Terminal\n");
    ASSERT_TRUE(PrivateBus::waitFor([&] { return posted > 0; }, 10000)) << "no DockDidUpdate";
    // The rebuild that followed may have caught the dock in its relayout; the next one sees it.
    ASSERT_TRUE(PrivateBus::waitFor(
        [&] {
            // Rebuilds only while the third tile is lacking, so an automatic rebuild that already
            // caught it is accepted as it is.
            if (delegate.items.size() != 3)
                tracker.manager->updateDockItems();
            return delegate.items.size() == 3;
        },
        10000))
        << "reported " << delegate.items.size();
    // Terminal is the fourth tile, at x = 160 + 3 * 64 = 352, and its power of 1.0 gives the
    // orange level between green and red.
    EXPECT_EQ(delegate.items.last(), (DockItem{tileFrame(3), 1.0, DockItem::Level::orange}));
    // The callback refers to posted, which is destroyed before tracker and its center, so it is
    // taken off while posted still exists.
    tracker.center.removeObserver(this);
}

// The assistant window over the test dock on the private X server, in a child run of this program
// on that display, over a dark and a light dock; saved as build/artifacts/dock-overlay-*.png.
TEST_F(DockEndToEndTest, TheAssistantWindowMarksTheTilesOnScreen) {
    // The same test body runs in two roles: the parent starts one child per dock style and judges
    // its exit code and picture, and the child does the real checking. A second process is needed
    // because Qt picks its display when the application object is built.
    const char* shotVariable = "KORVALEN_DOCK_OVERLAY_SHOT";
    if (!qEnvironmentVariableIsSet(childVariable)) {
        for (const QString style : {"dark", "light"}) {
            const QString shot =
                QStringLiteral(KORVALEN_BINARY_DIR "/artifacts/dock-overlay-") + style + ".png";
            QDir().mkpath(QFileInfo(shot).path());
            // An old picture is removed so that the check for the file below can only be met by
            // this child.
            QFile::remove(shot);
            // SetUp() has already started the dark dock, so only the light one needs a restart. A
            // fatal assertion inside startDock() returns from that function alone, hence the
            // wrapper that stops this test as well.
            if (style != "dark") {
                ASSERT_NO_FATAL_FAILURE(startDock(style));
            }
            QProcess child;
            QProcessEnvironment environment = stack->environment();
            environment.insert(childVariable, "1");
            environment.insert(dataDirVariable, data.path());
            environment.insert(shotVariable, shot);
            child.setProcessEnvironment(environment);
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            // The filter keeps the child to this one test; with childVariable set, it takes the
            // branch after the parent's return.
            child.start(QCoreApplication::applicationFilePath(),
                        {"--gtest_filter=DockEndToEndTest.TheAssistantWindowMarksTheTilesOnScreen"});
            ASSERT_TRUE(child.waitForFinished(60000));
            // These are expectations, not assertions, so the light style still runs when the dark
            // one fails. The file is checked as well because a child that skipped its test would
            // also exit with 0.
            EXPECT_EQ(child.exitCode(), 0) << style.toStdString();
            EXPECT_TRUE(QFile::exists(shot)) << shot.toStdString();
        }
        return;
    }

    const QString shot = qEnvironmentVariable(shotVariable);
    // The window-manager properties and the screen grab below need a real X11 window, so any other
    // platform plugin ends the test here.
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    // Uses the parent's data directory, which holds the dock's desktop entry, and the private
    // session bus named in the environment.
    Tracker tracker(qEnvironmentVariable(dataDirVariable), qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
    TopWindowController window([&] { return std::make_unique<AppHelperController>(*tracker.manager); });
    window.showWindow();
    auto* helper = qobject_cast<AppHelperController*>(window.window());
    ASSERT_NE(helper, nullptr);
    ASSERT_EQ(tracker.manager->delegate(), helper) << "the shown assistant is the tracker's delegate";
    // Waits for marks and not for reported items, because the marks are what the screen check
    // looks at.
    ASSERT_TRUE(PrivateBus::waitFor(
        [&] {
            tracker.manager->updateDockItems();
            return helper->marks().size() == 2;
        },
        15000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(helper));

    // Input has to pass through the window to the dock beneath it, and the window has to stay
    // above the dock without a frame of its own.
    const Qt::WindowFlags flags = helper->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowTransparentForInput);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    // Read back from the window's X11 properties, not from Qt's flags, so this shows what a window
    // manager would see.
    const QByteArrayList state = X11OverlayHints::netWmState(helper->windowHandle());
    EXPECT_TRUE(state.contains("_NET_WM_STATE_SKIP_TASKBAR")) << state.join(' ').toStdString();
    EXPECT_TRUE(state.contains("_NET_WM_STATE_SKIP_PAGER")) << state.join(' ').toStdString();
    EXPECT_EQ(X11OverlayHints::netWmDesktop(helper->windowHandle()), X11OverlayHints::allDesktops);

    // Once every mark has drawn itself (and the window's drawing gone to the display), look at
    // the screen; the dock said "ready" only after its own drawing had reached the display.
    PaintWatcher painted;
    for (CircleView* mark : helper->marks()) {
        mark->installEventFilter(&painted);
        // A mark may have painted before it was watched and have no reason to do so again, so each
        // one is asked for a fresh paint.
        mark->update();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return painted.count() == helper->marks().size(); }, 10000));
    // Painting only queues requests to the X server; without this the grab could show the screen
    // as it was before them.
    QGuiApplication::sync();
    // Window 0 stands for the whole screen, so the picture holds the dock and the overlay
    // together.
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    // Saved before the colors are compared, so a failed comparison still leaves a picture to look
    // at.
    ASSERT_TRUE(screen.save(shot));
    const struct {
        int tile;
        QColor color;
    } marks[] = {{0, QColor(83, 215, 105)}, {2, QColor(224, 65, 71)}};
    for (const auto& mark : marks) {
        // Only the frame matters for finding the mark, so power and level are left at neutral
        // values.
        const QRect where = AppHelperController::markRect(DockItem{tileFrame(mark.tile), 0, {}});
        const QColor seen = screen.pixelColor(where.center());
        // The differences of the three channels are added up. A seen color of (90, 210, 110)
        // against the green gives 7 + 5 + 5 = 17 and passes, which leaves room for small drawing
        // differences.
        EXPECT_LT(std::abs(seen.red() - mark.color.red()) + std::abs(seen.green() - mark.color.green()) +
                      std::abs(seen.blue() - mark.color.blue()),
                  30)
            << "tile " << mark.tile << " shows " << seen.name().toStdString();
    }
    // Between the marks the dock shows through.
    const QColor between =
        screen.pixelColor(AppHelperController::markRect(DockItem{tileFrame(1), 0, {}}).center());
    // Tile 1 is "Browser", which has no mark. The test only rules out black and names no expected
    // color, so it holds for both the dark and the light dock.
    EXPECT_NE(between, QColor(Qt::black)) << "the window covers the dock";
}

// A packaged taskbar: xfce4-panel's window buttons under openbox, found among the running
// applications through the system's own desktop entries.
class XfcePanelEndToEndTest : public ::testing::Test {
protected:
    // The path is that of a 64-bit x86 Debian layout; where the daemon lives elsewhere, the tests
    // are skipped.
    static constexpr const char* xfconfd = "/usr/lib/x86_64-linux-gnu/xfce4/xfconf/xfconfd";

    void SetUp() override {
        for (const char* program :
             {"/usr/bin/xfce4-panel", "/usr/bin/openbox", "/usr/bin/xclock", "/usr/bin/xeyes", xfconfd})
            if (!QFileInfo::exists(program))
                GTEST_SKIP() << program << " is not installed";
        stack = std::make_unique<AccessibilityStack>();
        if (!stack->isRunning())
            GTEST_SKIP() << "accessibility stack unavailable: " << stack->whyNot().toStdString();
        // The panel's layout goes into a temporary configuration directory, so the user's own
        // settings are neither read nor changed. It has to be complete before the settings daemon
        // starts.
        const QString channels = config.filePath("xfce4/xfconf/xfce-perchannel-xml");
        ASSERT_TRUE(QDir().mkpath(channels));
        QFile panel(channels + "/xfce4-panel.xml");
        ASSERT_TRUE(panel.open(QIODevice::WriteOnly));
        // One panel holds one plugin: the 1 in plugin-ids refers to plugin-1 further down, the
        // task list whose buttons are tested.
        panel.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=8;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="40"/>
      <property name="plugin-ids" type="array"><value type="int" value="1"/></property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="tasklist"/>
  </property>
</channel>
)");
        panel.close();
        QProcessEnvironment environment = stack->environment();
        // Every program below gets this environment, so the daemon reads the channel file just
        // written.
        environment.insert("XDG_CONFIG_HOME", config.path());
        const PrivateXServer& x = stack->xServer();
        // Each program is up before the next starts: the settings daemon owns its name before the
        // panel asks it for its layout, the window manager manages before any window opens, and
        // xclock's window is managed before xeyes opens, which gives the buttons their order.
        const auto managed = [&x](const QByteArray& windowClass) {
            // The result is a check to be polled later, so the class name is copied into it while
            // the server, which belongs to the stack, is held by reference. WM_CLASS holds an
            // instance and a class name, each ended by a zero byte; for that reason it is split
            // and either part may match.
            return [&x, windowClass] {
                for (const quint32 window : x.windowProperty(x.root(), "_NET_CLIENT_LIST"))
                    if (x.textProperty(window, "WM_CLASS").split('\0').contains(windowClass))
                        return true;
                return false;
            };
        };
        const std::function<bool()> settingsUp = [this] {
            // Asks the bus itself whether the name is taken. Calling the daemon directly could
            // make the bus start one of its own.
            const QDBusMessage reply = stack->sessionBus().call(
                "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
                {QStringLiteral("org.xfce.Xfconf")});
            return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool();
        };
        const std::function<bool()> windowManagerUp = [&x] {
            // A window manager following the standard hints sets this property on the root window,
            // so an empty value means none is in charge yet.
            return !x.windowProperty(x.root(), "_NET_SUPPORTING_WM_CHECK").isEmpty();
        };
        const struct {
            QProcess* process;
            QString program;
            std::function<bool()> isUp;
        } programs[] = {{&settings, QString::fromLatin1(xfconfd), settingsUp},
                        {&windowManager, QStringLiteral("/usr/bin/openbox"), windowManagerUp},
                        {&taskbar, QStringLiteral("/usr/bin/xfce4-panel"), managed("xfce4-panel")},
                        {&clockWindow, QStringLiteral("/usr/bin/xclock"), managed("XClock")},
                        {&eyesWindow, QStringLiteral("/usr/bin/xeyes"), managed("XEyes")}};
        // Strictly one after the other: each program must pass its own check within 20 seconds
        // before the next is started, and a failure stops the setup, with TearDown() ending
        // whatever had started.
        for (const auto& [process, program, isUp] : programs) {
            process->setProcessEnvironment(environment);
            process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process->setStandardOutputFile(QProcess::nullDevice());
            process->start(program, {});
            ASSERT_TRUE(process->waitForStarted(5000)) << program.toStdString();
            ASSERT_TRUE(PrivateBus::waitFor(isUp, 20000)) << program.toStdString() << " did not come up";
        }
    }
    void TearDown() override {
        // The reverse of the starting order, so the settings daemon outlives the panel that uses
        // it. Programs that were not started, as after a skip, are passed over.
        for (QProcess* process : {&eyesWindow, &clockWindow, &taskbar, &windowManager, &settings}) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
            process->waitForFinished(2000);
        }
    }

    std::unique_ptr<AccessibilityStack> stack;
    QTemporaryDir config;
    QProcess settings, windowManager, taskbar, clockWindow, eyesWindow;
};

TEST_F(XfcePanelEndToEndTest, MarksTheWindowButtonsOfTheSampledApplications) {
    // Takes the system's desktop entries and the service's default list of dock programs, where
    // the other tests name their own dock.
    Tracker tracker(QStringLiteral("/usr/share"), stack->sessionBus().address(),
                    AtspiDockService::defaultDockPrograms());
    // The list names xeyes first although xclock's window opens first, so a result that merely
    // followed the sampler would fail the checks on order.
    tracker.setApplications({{"xeyes", 5.0}, {"xclock", 0.1}});
    RecordingDelegate delegate;
    tracker.manager->setDelegate(&delegate);
    // Until the panel has laid out both buttons: its list grows as the second window appears.
    const auto laidOut = [&] {
        // Both conditions are needed: all_of is true for an empty list, and two buttons may be
        // reported while one still lies outside the old bounds of the list.
        return delegate.items.size() == 2 &&
               std::all_of(delegate.items.begin(), delegate.items.end(),
                           [&](const DockItem& item) { return delegate.rect.contains(item.rect); });
    };
    ASSERT_TRUE(PrivateBus::waitFor(
        [&] {
            tracker.manager->updateDockItems();
            return laidOut();
        },
        15000))
        << "reported " << delegate.items.size() << " tiles";
    // The panel sits along the bottom of the 640 x 480 screen; the buttons inside its list, in
    // the order the windows opened.
    EXPECT_EQ(delegate.rect.bottom(), 480);
    for (const DockItem& item : delegate.items) {
        EXPECT_FALSE(item.rect.isEmpty());
        EXPECT_TRUE(delegate.rect.contains(item.rect))
            << item.rect.x() << "," << item.rect.y() << " " << item.rect.width() << "x" << item.rect.height()
            << " in " << delegate.rect.x() << "," << delegate.rect.y() << " " << delegate.rect.width() << "x"
            << delegate.rect.height();
    }
    // Both entries exist because the wait above demanded exactly two. xclock's 0.1 gives green and
    // xeyes' 5.0 gives red, so the level also tells which button is which.
    EXPECT_EQ(delegate.items.at(0).level, DockItem::Level::green) << "xclock opened first";
    EXPECT_EQ(delegate.items.at(1).level, DockItem::Level::red);
    // The order in the list must agree with the order on the screen, from left to right.
    EXPECT_LT(delegate.items.at(0).rect.left(), delegate.items.at(1).rect.left());
}

} // namespace
