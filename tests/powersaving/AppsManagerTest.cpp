/*
 * Drives AppsManager through its two modes: quit-all, whose pending quits are listed by
 * appsForQuitList, and per-application rules, which carry their own timer in quitApps. Tests set
 * up an Engine, start observing, change preferences, power, flight mode or the front application,
 * advance the manual clock and compare the requests the simulated workspace delivered. Time moves
 * by hand, so a delay can be checked to the second. Database work goes through queues, so a test
 * drains them before it reads the stored tables. The last tests cover record equality,
 * notifications and loading the lists back.
 */
#include "powersaving/AppsManager.h"

#include "app/BatteryService.h"
#include "app/PreferencesManager.h"
#include "foundation/ManualClock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/QueueManager.h"
#include "foundation/Timer.h"
#include "foundation/UsageReporter.h"
#include "foundation/UserDefaults.h"
#include "history/HistoryManager.h"
#include "platform/sim/SimPowerSourceService.h"
#include "platform/sim/SimWorkspace.h"
#include "powersaving/FlightModeManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

namespace {

using Request = SimWorkspace::Request;
enum class Power { external, battery, unknown };

RunningApplication::Info
appInfo(qint64 pid, const QString& name, const QString& id, const QString& path,
        RunningApplication::ActivationPolicy policy = RunningApplication::ActivationPolicy::Regular) {
    // An empty path yields an empty URL and not a file URL, which is how a test describes an
    // application without a bundle URL.
    RunningApplication::Info info;
    info.processIdentifier = pid;
    info.localizedName = name;
    info.bundleIdentifier = id;
    info.bundleURL = path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
    info.activationPolicy = policy;
    return info;
}

QuitAppPtr rule(const QString& path, qint64 minutes, AppAction action = AppAction::quit) {
    // Name and identifier come from the last part of the path: "/usr/bin/editor" gives "editor"
    // and "org.example.editor". The running editor calls itself "org.example.Editor.desktop", so a
    // rule that acts on it was matched by URL.
    return std::make_shared<QuitApp>(QFileInfo(path).fileName(), QUrl::fromLocalFile(path),
                                     "org.example." + QFileInfo(path).fileName(), minutes,
                                     PowerStateForAction::always, false, action);
}

ExcludedAppPtr exclusion(const QString& path) {
    // The identifier "x" belongs to no application here, so an exclusion that works was matched by
    // its URL.
    return std::make_shared<ExcludedApp>(QFileInfo(path).fileName(), QUrl::fromLocalFile(path), "x");
}

// The engine over a scripted workspace, a simulated laptop, a manual clock and, when asked, a real
// history store in a throw-away folder.
struct Engine {
    // History is started and drained before the manager receives a pointer to it. The three
    // applications are launched before a test calls startObserving, so the manager has to find
    // them already running, with the browser in front.
    explicit Engine(bool withHistory = false) {
        if (withHistory) {
            history = std::make_unique<HistoryManager>(queues, clock, defaults, center, usage, pref, &battery,
                                                       dir.path());
            history->start();
            drain();
        }
        apps = std::make_unique<AppsManager>(
            workspace, pref, [this] { return &battery; }, history.get(), [this] { return flight; }, center,
            clock, queues);
        browser =
            workspace.launch(appInfo(3001, "Browser", "org.example.Browser.desktop", "/usr/bin/browser"));
        editor = workspace.launch(appInfo(3002, "Editor", "org.example.Editor.desktop", "/usr/bin/editor"));
        music = workspace.launch(appInfo(3003, "Music", "org.example.Music.desktop", "/usr/bin/music"));
        workspace.setFrontmost(browser);
    }
    ~Engine() {
        // The manager goes first because it holds a plain pointer to the history; the drain then
        // lets queued work finish while the history still exists.
        apps.reset();
        drain();
        history.reset();
    }

    void drain() {
        // Events are processed on both sides of the database wait: the first pass may queue
        // database work, and the second delivers what that work posted back to this thread.
        QCoreApplication::processEvents();
        queues.databaseSync([] {});
        QCoreApplication::processEvents();
    }
    void setPower(Power power) {
        // One failure is armed and the read below uses it up, so a later call with a known state
        // works again.
        if (power == Power::unknown)
            source.failReads(1);
        else
            source.setLaptop(50, power == Power::external, false);
        battery.readPowerSources();
        drain();
    }
    void setFlightMode(bool on) {
        // The flag changes before the notification goes out, because the manager reads it through
        // a callback and would otherwise see the old value.
        flight = on;
        center.post(FlightModeManager::didUpdateNotification);
    }
    void quitAll(bool onBattery = false, bool airplane = false, qint64 minutes = 5) {
        // The switch that turns the mode on is written last, so the delay and both conditions
        // already hold when the manager reacts to it.
        pref.setValue("quitAfterMinutes", minutes);
        pref.setValue("isQuitAllOpenAppsWhenOnBattery", onBattery);
        pref.setValue("isQuitAllOpenAppsWhenAirplaneMode", airplane);
        pref.setValue("isQuitAllOpenApps", true);
    }
    // The requests that reached an application, as (request, pid).
    QList<std::pair<Request, qint64>> delivered() const {
        QList<std::pair<Request, qint64>> out;
        for (const auto& sent : workspace.sentRequests())
            if (sent.delivered)
                out.append({sent.request, sent.application->processIdentifier()});
        return out;
    }
    bool scheduled(const RunningApplicationPtr& app) const {
        // The pointers are compared, not pid or path, so another process that looks the same does
        // not count as scheduled.
        for (const AppForQuitPtr& record : apps->appsForQuitList())
            if (record->runningApp == app)
                return true;
        return false;
    }
    qint64 storedRows(const char* table) const {
        // This is a second connection to the same file and sees committed rows only, so drain()
        // has to come first. The table name goes into the SQL text as it stands; callers pass
        // literals.
        SQLite::Database db(QDir(dir.path()).filePath("com.korvalen.Korvalen/db").toStdString(),
                            SQLite::OPEN_READONLY);
        return db.execAndGet(std::string("SELECT COUNT(*) FROM ") + table).getInt64();
    }

    // Members are built in this order and destroyed in reverse, and later ones hold references or
    // pointers to earlier ones. Moving a member up past something it uses would hand it an object
    // that does not exist yet.
    QTemporaryDir dir;
    ManualClock clock;
    QueueManager queues{&clock};
    NotificationCenter center;
    UserDefaults defaults{""};
    UsageReporter usage;
    PreferencesManager pref{defaults, center};
    SimPowerSourceService source;
    BatteryService battery{source, pref, center, clock, queues};
    SimWorkspace workspace{false};
    bool flight = false;
    std::unique_ptr<HistoryManager> history;
    std::unique_ptr<AppsManager> apps;
    RunningApplicationPtr browser, editor, music;
};

// MARK: Activation

struct ActivationRow {
    const char* name;
    // These two are the user's conditions, set as preferences; power and flight below are the
    // state of the machine they are tested against.
    bool onBattery;
    bool airplane;
    Power power;
    bool flight;
    bool active;
};

TEST(AppsManager, ActivationTable) {
    // With no condition set the mode is active in any state. With both set either one is enough:
    // external power with flight mode on is active, external power with it off is not. Unknown
    // power never counts as being on battery, so "battery only, power unknown" stays inactive even
    // in flight mode.
    const ActivationRow rows[] = {
        {"no conditions, external power", false, false, Power::external, false, true},
        {"no conditions, on battery", false, false, Power::battery, false, true},
        {"no conditions, power unknown", false, false, Power::unknown, false, true},
        {"no conditions, flight mode", false, false, Power::external, true, true},
        {"battery only, external power", true, false, Power::external, false, false},
        {"battery only, external power, flight mode", true, false, Power::external, true, false},
        {"battery only, on battery", true, false, Power::battery, false, true},
        {"battery only, on battery, flight mode", true, false, Power::battery, true, true},
        {"battery only, power unknown", true, false, Power::unknown, false, false},
        {"battery only, power unknown, flight mode", true, false, Power::unknown, true, false},
        {"flight only, flight mode off", false, true, Power::battery, false, false},
        {"flight only, flight mode on, external power", false, true, Power::external, true, true},
        {"flight only, flight mode on, on battery", false, true, Power::battery, true, true},
        {"flight only, flight mode on, power unknown", false, true, Power::unknown, true, true},
        {"flight only, flight mode off, power unknown", false, true, Power::unknown, false, false},
        {"both, external power, flight mode off", true, true, Power::external, false, false},
        {"both, external power, flight mode on", true, true, Power::external, true, true},
        {"both, on battery, flight mode off", true, true, Power::battery, false, true},
        {"both, on battery, flight mode on", true, true, Power::battery, true, true},
        {"both, power unknown, flight mode off", true, true, Power::unknown, false, false},
        {"both, power unknown, flight mode on", true, true, Power::unknown, true, true},
    };
    for (const ActivationRow& row : rows) {
        SCOPED_TRACE(row.name);
        Engine e;
        // Unknown: nothing was read yet (a failed read keeps the last known state, below).
        e.setPower(row.power);
        // The flag is set without a notification, since nobody is observing yet; the manager has
        // to ask for it by itself.
        e.flight = row.flight;
        e.apps->startObserving();
        e.quitAll(row.onBattery, row.airplane);
        EXPECT_EQ(e.apps->isQuitAppRunning(), row.active);
        EXPECT_EQ(e.scheduled(e.editor), row.active);
        // The browser is in front, so it is left alone even in rows where the mode is active.
        EXPECT_FALSE(e.scheduled(e.browser));
    }
}

TEST(AppsManager, QuitAllOffRunsOnlyWithRules) {
    Engine e;
    e.apps->startObserving();
    EXPECT_FALSE(e.apps->isQuitAppRunning());
    e.quitAll();
    EXPECT_TRUE(e.apps->isQuitAppRunning());
    e.pref.setValue("isQuitAllOpenApps", false);
    EXPECT_FALSE(e.apps->isQuitAppRunning());
    EXPECT_TRUE(e.apps->appsForQuitList().isEmpty());

    e.quitAll();
    ASSERT_TRUE(e.apps->addQuitApp(rule("/usr/bin/music", 3)));
    // In quit-all mode the rules wait.
    EXPECT_EQ(e.apps->quitApps().first()->timer, nullptr);
    e.pref.setValue("isQuitAllOpenApps", false);
    EXPECT_TRUE(e.apps->isQuitAppRunning());
    EXPECT_TRUE(e.apps->appsForQuitList().isEmpty());
    EXPECT_NE(e.apps->quitApps().first()->timer, nullptr);
    // Ten minutes outlast both the rule's 3 and the 5 of quit-all. A quit-all timer that survived
    // the switch would show up as a request to the editor, 3002.
    e.clock.advance(10 * 60);
    EXPECT_EQ(e.delivered(), (QList<std::pair<Request, qint64>>{{Request::Terminate, 3003}}));
}

TEST(AppsManager, ConditionChangesCancelPendingQuits) {
    Engine e;
    e.setPower(Power::battery);
    e.apps->startObserving();
    e.quitAll(true, true);
    ASSERT_TRUE(e.scheduled(e.editor));
    // Plugging in (flight mode off) ends the mode.
    e.setPower(Power::external);
    EXPECT_FALSE(e.apps->isQuitAppRunning());
    EXPECT_TRUE(e.apps->appsForQuitList().isEmpty());
    // The laptop is still plugged in, so flight mode alone has to bring the pending quits back.
    e.setFlightMode(true);
    EXPECT_TRUE(e.scheduled(e.editor));
    e.setFlightMode(false);
    EXPECT_TRUE(e.apps->appsForQuitList().isEmpty());
    e.setPower(Power::battery);
    EXPECT_TRUE(e.scheduled(e.editor));
}

TEST(AppsManager, FailedReadKeepsTheLastKnownPowerStateAndItsPendingQuits) {
    Engine e;
    e.setPower(Power::battery);
    e.apps->startObserving();
    e.quitAll(true, false);
    ASSERT_TRUE(e.scheduled(e.editor));
    // A failed read must not be taken for plugging in, which would cancel the pending quits.
    e.setPower(Power::unknown);
    EXPECT_TRUE(e.apps->isQuitAppRunning());
    EXPECT_TRUE(e.scheduled(e.editor));
    e.clock.advance(60 * 60);
    EXPECT_FALSE(e.delivered().isEmpty());
    // The next known state still counts: plugging in ends the mode.
    e.setPower(Power::external);
    EXPECT_FALSE(e.apps->isQuitAppRunning());
}

// MARK: Quit-all scan

TEST(AppsManager, SkipTableAndActsAtExactlyTheMinutes) {
    using Policy = RunningApplication::ActivationPolicy;
    Engine e;
    e.workspace.setFileBrowserBundleIdentifier("org.example.Files.desktop");
    struct Row {
        const char* name;
        RunningApplication::Info info;
        bool quit;
    };
    // The first row passes the filters; each later row has a trait that must keep it off the list.
    const Row rows[] = {
        {"ordinary", appInfo(4001, "Ordinary", "org.example.Ordinary.desktop", "/opt/ordinary"), true},
        {"desktop's file manager", appInfo(4002, "Files", "org.example.Files.desktop", "/usr/bin/files"),
         false},
        {"file browser identifier", appInfo(4003, "Finder", "com.apple.finder", "/usr/bin/finder"), false},
        {"this program", appInfo(4004, "Korvalen", "com.korvalen.Korvalen", "/usr/bin/korvalen"), false},
        {"this program's desktop id",
         appInfo(4005, "Korvalen", "com.korvalen.Korvalen.desktop", "/opt/korvalen"), false},
        {"accessory", appInfo(4006, "Tray", "org.example.Tray.desktop", "/usr/bin/tray", Policy::Accessory),
         false},
        {"prohibited",
         appInfo(4007, "Agent", "org.example.Agent.desktop", "/usr/bin/agent", Policy::Prohibited), false},
        {"excluded", appInfo(4008, "Kept", "org.example.Kept.desktop", "/usr/bin/kept"), false},
        {"excluded under another spelling of its path",
         appInfo(4009, "Kept2", "org.example.Kept2.desktop", "/usr/lib/../bin/kept2"), false},
        {"no bundle identifier", appInfo(4010, "Anon", "", "/usr/bin/anon"), false},
        {"no bundle URL", appInfo(4011, "Nowhere", "org.example.Nowhere.desktop", ""), false},
    };
    e.apps->startObserving();
    e.apps->addExcludedApp(exclusion("/usr/bin/kept"));
    // The running application reports "/usr/lib/../bin/kept2", so the match works only if paths
    // are cleaned before they are compared.
    e.apps->addExcludedApp(exclusion("/usr/bin/kept2"));
    for (const Row& row : rows)
        ASSERT_TRUE(e.workspace.launch(row.info)) << row.name;
    e.quitAll(false, false, 7);
    for (const Row& row : rows) {
        bool found = false;
        for (const AppForQuitPtr& record : e.apps->appsForQuitList())
            found = found || record->runningApp->processIdentifier() == row.info.processIdentifier;
        EXPECT_EQ(found, row.quit) << row.name;
    }
    // The browser is in front; the editor and music player are ordinary too.
    EXPECT_FALSE(e.scheduled(e.browser));
    // Seven minutes are 420 seconds: nothing may happen at 419, and everything scheduled acts at
    // 420.
    e.clock.advance(7 * 60 - 1);
    EXPECT_TRUE(e.delivered().isEmpty());
    e.clock.advance(1);
    QList<qint64> quit;
    for (const auto& [request, pid] : e.delivered()) {
        EXPECT_EQ(request, Request::Terminate);
        quit.append(pid);
    }
    // All of these fall due at the same moment and their order is not what is tested, so the pids
    // are sorted first.
    std::sort(quit.begin(), quit.end());
    EXPECT_EQ(quit, (QList<qint64>{3002, 3003, 4001}));
    EXPECT_TRUE(e.apps->appsForQuitList().isEmpty());
}

TEST(AppsManager, ZeroMinutesActsRightAfterTheScan) {
    Engine e;
    e.apps->startObserving();
    e.quitAll(false, false, 0);
    // Advancing by nothing still runs timers that are due now. The editor and the music player are
    // asked; the browser is in front.
    e.clock.advance(0);
    EXPECT_EQ(e.delivered().size(), 2);
}

TEST(AppsManager, FrontAndBack) {
    Engine e;
    e.apps->startObserving();
    e.quitAll(false, false, 10);
    // At minute 6 the editor comes to the front and the browser leaves it, so the browser's own
    // ten minutes start here and would end at 16. The music player keeps its first timer and is
    // asked at minute 10.
    e.clock.advance(6 * 60);
    // To the front: the pending quit is cancelled.
    e.workspace.setFrontmost(e.editor);
    EXPECT_FALSE(e.scheduled(e.editor));
    EXPECT_TRUE(e.scheduled(e.browser));
    e.clock.advance(4 * 60);
    EXPECT_EQ(e.delivered(), (QList<std::pair<Request, qint64>>{{Request::Terminate, 3003}}));
    // Back out of the front: a full new delay, not what was left of the old one; switching
    // between other applications does not restart it.
    e.workspace.setFrontmost(e.browser);
    e.clock.advance(5 * 60);
    e.workspace.setNoFrontmost();
    e.clock.advance(5 * 60 - 1);
    EXPECT_EQ(e.delivered().size(), 1);
    e.clock.advance(1);
    EXPECT_EQ(e.delivered().last(), std::make_pair(Request::Terminate, qint64(3002)));
}

TEST(AppsManager, ANewQuitAfterMinutesRestartsEveryDelayFromTheChange) {
    Engine e;
    e.apps->startObserving();
    e.quitAll(false, false, 10);
    e.clock.advance(8 * 60);
    // What the preferences pane does when the minutes change.
    e.pref.setValue("quitAfterMinutes", 3);
    // The new minutes are stored before this, so the timers made by the second call use them. The
    // old ones would have fired at minute 10, two minutes after the change and inside the silent
    // span checked below; the new ones fire at minute 11.
    e.apps->cancelQuitAllTimers();
    e.apps->scheduleQuitTimers();
    e.clock.advance(3 * 60 - 1);
    EXPECT_TRUE(e.delivered().isEmpty());
    e.clock.advance(1);
    EXPECT_EQ(e.delivered().size(), 2);
}

TEST(AppsManager, UnknownFrontmostStartsNoTimerInEitherMode) {
    for (const bool quitAllMode : {true, false}) {
        SCOPED_TRACE(quitAllMode ? "quit-all" : "per application");
        Engine e;
        e.apps->startObserving();
        if (quitAllMode)
            e.quitAll(false, false, 1);
        else
            e.apps->addQuitApp(rule("/usr/bin/editor", 1));
        // An unknown front application differs from none at all: after setNoFrontmost timers do
        // run, but here any application might be the one in use.
        e.workspace.setFrontmostUnknown();
        EXPECT_TRUE(e.apps->appsForQuitList().isEmpty());
        // Quit-all mode has no rules in this test, and first() must not be called on an empty
        // list.
        EXPECT_EQ(e.apps->quitApps().isEmpty() ? nullptr : e.apps->quitApps().first()->timer, nullptr);
        e.clock.advance(10 * 60);
        EXPECT_TRUE(e.delivered().isEmpty());
    }
}

TEST(AppsManager, AFiringTimerChecksAgain) {
    Engine e;
    e.apps->startObserving();
    e.quitAll(false, false, 1);
    {
        // The change of front goes unnoticed: the timer must see it for itself.
        QSignalBlocker quiet(e.workspace);
        e.workspace.setFrontmost(e.editor);
    }
    e.clock.advance(60);
    EXPECT_EQ(e.delivered(), (QList<std::pair<Request, qint64>>{{Request::Terminate, 3003}}));

    Engine rules;
    rules.apps->startObserving();
    rules.apps->addQuitApp(rule("/usr/bin/editor", 1, AppAction::forceQuit));
    {
        QSignalBlocker quiet(rules.workspace);
        // Not knowing the front application at the moment of firing is enough to hold back even a
        // forced quit. Signals blocked here are dropped, not sent later, so the timer has nothing
        // but its own check.
        rules.workspace.setFrontmostUnknown();
    }
    rules.clock.advance(60);
    EXPECT_TRUE(rules.delivered().isEmpty());
}

TEST(AppsManager, AddingAnExclusionCancelsAPendingQuit) {
    Engine e;
    e.apps->startObserving();
    e.quitAll(false, false, 1);
    ASSERT_TRUE(e.scheduled(e.editor));
    // Just the editor's entry goes; the music player's timer runs on and acts at its minute.
    e.apps->addExcludedApp(exclusion("/usr/bin/editor"));
    EXPECT_FALSE(e.scheduled(e.editor));
    e.clock.advance(60);
    EXPECT_EQ(e.delivered(), (QList<std::pair<Request, qint64>>{{Request::Terminate, 3003}}));
}

// MARK: Per-application mode

TEST(AppsManager, PerApplicationDispatch) {
    Engine e;
    e.apps->startObserving();
    e.apps->addQuitApp(rule("/usr/bin/browser", 1, AppAction::forceQuit));
    e.apps->addQuitApp(rule("/usr/bin/editor", 2, AppAction::quit));
    e.apps->addQuitApp(rule("/usr/bin/music", 3, AppAction::hide));
    // The browser is in front: no timer until the user leaves it.
    EXPECT_EQ(e.apps->quitApps().at(0)->timer, nullptr);
    // The browser's one minute starts here. No time has passed since the other rules were added,
    // so the three fall due at minutes 1, 2 and 3, and the expected list also proves that order.
    e.workspace.setNoFrontmost();
    e.clock.advance(3 * 60);
    QList<std::pair<Request, qint64>> expected = {
        {Request::ForceTerminate, 3001}, {Request::Terminate, 3002}, {Request::Hide, 3003}};
    EXPECT_EQ(e.delivered(), expected);
    // A rule stays in the list after it acted.
    EXPECT_EQ(e.apps->quitApps().size(), 3);
    EXPECT_TRUE(e.workspace.isHidden(e.music));
}

TEST(AppsManager, AnActionChangedWhilePendingApplies) {
    Engine e;
    e.apps->startObserving();
    e.apps->addQuitApp(rule("/usr/bin/editor", 5, AppAction::quit));
    e.clock.advance(2 * 60);
    // The rule passed in is a fresh object that serves to find the stored one by URL; its 99
    // minutes are not taken over. The running timer is kept as well, so the new action comes at
    // minute 5 of the original delay.
    e.apps->setAppAction(*rule("/usr/bin/editor", 99), AppAction::hide);
    e.clock.advance(3 * 60);
    EXPECT_EQ(e.delivered(), (QList<std::pair<Request, qint64>>{{Request::Hide, 3002}}));
}

TEST(AppsManager, PerApplicationFrontAndBack) {
    Engine e;
    e.apps->startObserving();
    e.apps->addQuitApp(rule("/usr/bin/editor", 4));
    e.clock.advance(3 * 60);
    // Coming to the front at minute 3 drops the timer, one minute before it was due.
    e.workspace.setFrontmost(e.editor);
    EXPECT_EQ(e.apps->quitApps().first()->timer, nullptr);
    // A full four minutes start again here, at minute 3. The switch from music to browser at
    // minute 5 does not restart them, so the request comes at minute 7 and not at 9.
    e.workspace.setFrontmost(e.music);
    e.clock.advance(2 * 60);
    e.workspace.setFrontmost(e.browser);
    e.clock.advance(2 * 60 - 1);
    EXPECT_TRUE(e.delivered().isEmpty());
    e.clock.advance(1);
    EXPECT_EQ(e.delivered(), (QList<std::pair<Request, qint64>>{{Request::Terminate, 3002}}));
}

TEST(AppsManager, MinutesChangedWhilePendingRestartTheDelay) {
    Engine e;
    e.apps->startObserving();
    e.apps->addQuitApp(rule("/usr/bin/editor", 10));
    // This pointer is shared with the manager's list, so the changes below show up in it: the rule
    // is edited in place, not replaced.
    const QuitAppPtr current = e.apps->quitApps().first();
    const std::shared_ptr<Timer> first = current->timer;
    // The same minutes leave the timer alone.
    EXPECT_TRUE(e.apps->setAppQuitMinutes(*current, 10));
    EXPECT_EQ(current->timer, first);
    EXPECT_TRUE(e.apps->setAppQuitMinutes(*current, 3));
    // The old timer must be invalid and not just forgotten, or it would still fire at its own
    // time.
    EXPECT_FALSE(first->isValid());
    ASSERT_NE(current->timer, nullptr);
    // Intervals are in seconds, so 3 minutes make 180.
    EXPECT_EQ(current->timer->interval(), 180);
    EXPECT_EQ(current->runningApp, nullptr);
}

TEST(AppsManager, QuitMinutesOutOfRangeAreRefused) {
    Engine e;
    e.apps->startObserving();
    EXPECT_FALSE(e.apps->addQuitApp(rule("/usr/bin/editor", -1)));
    EXPECT_FALSE(e.apps->addQuitApp(rule("/usr/bin/editor", AppsManager::maximumQuitMinutes + 1)));
    // Sixty times this value does not fit in a qint64, so it has to be refused before it is turned
    // into seconds.
    EXPECT_FALSE(e.apps->addQuitApp(rule("/usr/bin/editor", std::numeric_limits<qint64>::max())));
    EXPECT_TRUE(e.apps->quitApps().isEmpty());
    // The maximum itself is still allowed.
    ASSERT_TRUE(e.apps->addQuitApp(rule("/usr/bin/editor", AppsManager::maximumQuitMinutes)));
    // A refused change returns false and leaves the stored minutes as they were; the rule passed
    // in again serves to find the stored one.
    EXPECT_FALSE(e.apps->setAppQuitMinutes(*rule("/usr/bin/editor", 0), -5));
    EXPECT_EQ(e.apps->quitApps().first()->appQuitMinutes, AppsManager::maximumQuitMinutes);
    e.apps->removeQuitApp(*rule("/usr/bin/editor", 0));
    // A quit-all delay out of range schedules nothing.
    e.quitAll(false, false, -3);
    // The mode itself is on, so the empty list comes from the delay being refused and not from an
    // inactive mode.
    EXPECT_TRUE(e.apps->isQuitAppRunning());
    EXPECT_TRUE(e.apps->appsForQuitList().isEmpty());
}

// MARK: Process lifetime

TEST(AppsManager, AReusedPidNeverReceivesTheAction) {
    for (const bool quitAllMode : {true, false}) {
        SCOPED_TRACE(quitAllMode ? "quit-all" : "per application");
        Engine e;
        e.apps->startObserving();
        if (quitAllMode)
            e.quitAll(false, false, 2);
        else
            e.apps->addQuitApp(rule("/usr/bin/editor", 2, AppAction::forceQuit));
        ASSERT_TRUE(e.workspace.end(3002));
        const RunningApplicationPtr newcomer =
            e.workspace.launch(appInfo(3002, "Editor", "org.example.Editor.desktop", "/usr/bin/editor"));
        ASSERT_TRUE(newcomer);
        e.clock.advance(2 * 60);
        // This walks through every request sent, not just delivered(), so an attempt that failed
        // to reach the newcomer is caught too.
        for (const auto& sent : e.workspace.sentRequests())
            EXPECT_NE(sent.application, newcomer);
        EXPECT_TRUE(e.workspace.runningApplications().contains(newcomer));
    }
}

// MARK: Records and notifications

TEST(AppsManager, RecordIdentity) {
    auto a = std::make_shared<AppForQuit>(
        std::make_shared<const RunningApplication>(appInfo(1, "A", "a", "/usr/lib/../bin/editor")));
    auto b = std::make_shared<AppForQuit>(
        std::make_shared<const RunningApplication>(appInfo(2, "B", "b", "/usr/bin/editor")));
    // Name, identifier and pid all differ; the records are equal because both paths clean to
    // "/usr/bin/editor". Equal records must also hash alike, or a hashed container would keep
    // both.
    EXPECT_TRUE(*a == *b);
    EXPECT_EQ(qHash(*a), qHash(*b));
    auto none1 = AppForQuit(std::make_shared<const RunningApplication>(appInfo(3, "C", "c", "")));
    auto none2 = AppForQuit(std::make_shared<const RunningApplication>(appInfo(4, "D", "d", "")));
    // Two records without a URL are equal as well, although they stand for different processes.
    EXPECT_TRUE(none1 == none2);
    EXPECT_EQ(qHash(none1), qHash(none2));

    EXPECT_TRUE(*rule("/usr/bin/editor", 1) == *rule("/usr/bin/editor", 9, AppAction::hide));
    // Both rules are named "editor" and share an identifier; the folder in the URL is what sets
    // them apart.
    EXPECT_FALSE(*rule("/usr/bin/editor", 1) == *rule("/opt/editor", 1));
    // A raw value outside the enumeration gives no value instead of an invalid action, so callers
    // have to handle that case.
    EXPECT_EQ(appActionFromRawValue(3), std::nullopt);
    EXPECT_EQ(appActionFromRawValue(2), AppAction::forceQuit);
    EXPECT_EQ(powerStateForActionFromRawValue(-1), std::nullopt);
    EXPECT_EQ(powerStateForActionFromRawValue(1), PowerStateForAction::externalChargeCapable);
    EXPECT_TRUE(
        rule("/usr/bin/editor", 4)
            ->description()
            .startsWith(
                "appName: editor, appUrl: file:///usr/bin/editor, appBundleIdentifier: org.example.editor, "
                "appQuitMinutes: 4, appAction: quit, runningApp: "));
}

TEST(AppsManager, ATimerWithoutARecordDoesNothing) {
    Engine e;
    e.apps->startObserving();
    // The timer carries a plain string where a record is expected, so performActionWithTimer finds
    // nothing to act on and must return quietly.
    auto timer = e.clock.scheduleTimer(
        1, false, [&](Timer& t) { e.apps->performActionWithTimer(t); },
        QVariant::fromValue(QString("editor")));
    e.clock.advance(1);
    EXPECT_TRUE(e.workspace.sentRequests().isEmpty());
}

TEST(AppsManager, PostsAppListDidUpdateWhenApplicationsComeAndGo) {
    Engine e;
    int posts = 0;
    e.center.addObserver(&posts, AppsManager::appListDidUpdateNotification,
                         [&](const Notification&) { ++posts; });
    e.apps->startObserving();
    e.workspace.launch(appInfo(0, "New", "org.example.New.desktop", "/usr/bin/new"));
    e.workspace.end(3003);
    // One post comes from the launch and one from the end of the music player.
    EXPECT_EQ(posts, 2);
    e.apps->stopObserving();
    // After stopObserving an application that ends must no longer cause a post.
    e.workspace.end(3002);
    EXPECT_EQ(posts, 2);
    // The callback refers to posts, which is destroyed before the engine because it was declared
    // after it, so the observer has to be removed before the test ends.
    e.center.removeObserver(&posts);
}

// MARK: Lists and their stored form

TEST(AppsManager, ListsReplaceByUrlAndAreStoredWhole) {
    Engine e(true);
    e.apps->startObserving();
    e.apps->addQuitApp(rule("/usr/bin/editor", 2, AppAction::quit));
    const std::shared_ptr<Timer> oldTimer = e.apps->quitApps().first()->timer;
    // A new rule for the same application replaces the old one, whose timer no longer fires.
    e.apps->addQuitApp(rule("/usr/bin/editor", 5, AppAction::hide));
    // The file name is the same but the folder is not, so this is a second rule and not a
    // replacement.
    e.apps->addQuitApp(rule("/opt/editor", 5));
    EXPECT_EQ(e.apps->quitApps().size(), 2);
    EXPECT_FALSE(oldTimer->isValid());
    e.apps->addExcludedApp(exclusion("/usr/bin/music"));
    // Adding the same exclusion twice leaves one entry, in memory and in the table.
    e.apps->addExcludedApp(exclusion("/usr/bin/music"));
    EXPECT_EQ(e.apps->excludedApps().size(), 1);
    e.drain();
    EXPECT_EQ(e.storedRows("QuitApps"), 2);
    EXPECT_EQ(e.storedRows("ExcludedApps"), 1);

    // The replaced rule would have sent its quit at this moment; the new one is not due before
    // minute 5.
    e.clock.advance(2 * 60);
    EXPECT_TRUE(e.delivered().isEmpty());

    // A second engine reads back what the first stored.
    Engine later(false);
    // The reader has its own workspace, preferences and clock but shares the first engine's
    // history and queues, so what it loads can only have come from the store. It gets no sources
    // for power or flight mode, as the test merely loads lists.
    AppsManager reader(later.workspace, later.pref, nullptr, e.history.get(), {}, later.center, later.clock,
                       e.queues);
    ASSERT_TRUE(reader.loadQuitApps());
    ASSERT_TRUE(reader.loadExcludedApps());
    ASSERT_EQ(reader.quitApps().size(), 2);
    for (const QuitAppPtr& stored : reader.quitApps()) {
        // The order of loaded rules is not relied on, so the editor's rule is picked out by its
        // URL.
        if (stored->appUrl == QUrl::fromLocalFile("/usr/bin/editor")) {
            EXPECT_EQ(stored->appAction, AppAction::hide);
            EXPECT_EQ(stored->appQuitMinutes, 5);
        }
    }
    EXPECT_EQ(reader.excludedApps().first()->appUrl, QUrl::fromLocalFile("/usr/bin/music"));
}

TEST(AppsManager, AFailedLoadKeepsQuitAllInactiveAndTheStoredRows) {
    Engine e(true);
    {
        // The inner block closes this connection before the manager starts reading.
        SQLite::Database db(QDir(e.dir.path()).filePath("com.korvalen.Korvalen/db").toStdString(),
                            SQLite::OPEN_READWRITE);
        db.exec("INSERT INTO ExcludedApps VALUES ('Editor', 'file:///usr/bin/editor', 'e')");
        // With the table renamed, loading fails outright, which is a different case from a table
        // that is there but empty.
        db.exec("ALTER TABLE ExcludedApps RENAME TO ExcludedAppsAside");
    }
    e.apps->startObserving();
    e.quitAll();
    EXPECT_TRUE(e.apps->excludedApps().isEmpty());
    // Without the exclusions the manager cannot know whom to spare: the stored row names the
    // editor, which quit-all would otherwise ask to quit. So the mode stays off although its
    // preference is on.
    EXPECT_FALSE(e.apps->isQuitAppRunning());
    // The list in memory is incomplete after the failed load, so storing it whole now must not
    // replace the rows already there.
    e.apps->addExcludedApp(exclusion("/usr/bin/music"));
    e.drain();
    e.clock.advance(60 * 60);
    EXPECT_TRUE(e.delivered().isEmpty());
    {
        SQLite::Database db(QDir(e.dir.path()).filePath("com.korvalen.Korvalen/db").toStdString(),
                            SQLite::OPEN_READWRITE);
        // The old name is restored so that the rows can be counted; the one added at the start
        // must still be the only one.
        db.exec("ALTER TABLE ExcludedAppsAside RENAME TO ExcludedApps");
    }
    EXPECT_EQ(e.storedRows("ExcludedApps"), 1);
}

} // namespace
