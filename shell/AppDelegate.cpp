/*
 * Builds the program's services in a fixed order, wires them to each other and to the windows, and
 * takes them down again. The constructor makes the window manager; setup() makes the settings
 * store, battery reader, energy sampler and history, then queues startServices() for the status
 * bar, the observers and the overlays. Many collaborators are passed as lambdas that read a member
 * when called, so a service that is not there yet counts as absent. The shared m_alive flag keeps
 * queued jobs off a destroyed object. applicationWillTerminate() saves and restores state, while
 * the destructor detaches callbacks and clears the shared instances.
 */
#include "shell/AppDelegate.h"

#include "app/BatteryService.h"
#include "app/EnergyService.h"
#include "app/LoginItemManager.h"
#include "app/PreferencesManager.h"
#include "app/SleepWakeHooks.h"
#include "app/ValueTransformerRegistry.h"
#include "app/WTPowerManagement.h"
#include "foundation/BundleInfo.h"
#include "foundation/Clock.h"
#include "foundation/DispatchQueue.h"
#include "foundation/Localization.h"
#include "foundation/Logging.h"
#include "foundation/MainQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "foundation/QueueManager.h"
#include "foundation/UsageReporter.h"
#include "foundation/UserDefaults.h"
#include "history/CapacityDataProvider.h"
#include "history/HealthDataProvider.h"
#include "history/HistoryManager.h"
#include "history/HistoryPowerIntervalRecorder.h"
#include "history/PowerDataProvider.h"
#include "history/UsageDataProvider.h"
#include "history/UsageQueries.h"
#include "platform/ApplicationService.h"
#include "platform/DockService.h"
#include "platform/LoginItemService.h"
#include "platform/Platform.h"
#include "platform/ProcessStatisticsTool.h"
#include "platform/SoftwareUpdater.h"
#include "platform/SystemSettingsService.h"
#include "platform/UserNotificationService.h"
#include "platform/Workspace.h"
#include "powersaving/AppsManager.h"
#include "powersaving/FlightModeManager.h"
#include "powersaving/NotificationsManager.h"
#include "powersaving/SavePowerManager.h"
#include "statusbar/DockItemManager.h"
#include "statusbar/StatusBarManager.h"
#include "statusbar/StatusBarPreferences.h"
#include "statusbar/WidgetManager.h"
#include "windows/AboutViewController.h"
#include "windows/AboutWindowsController.h"
#include "windows/AppHelperController.h"
#include "windows/BatteryHealthVC.h"
#include "windows/BatteryUsageVC.h"
#include "windows/CPUUsageVC.h"
#include "windows/CapacityHistoryVC.h"
#include "windows/ChartPageEnvironment.h"
#include "windows/DetailsVC.h"
#include "windows/DisabledScreenVC.h"
#include "windows/EnergyVC.h"
#include "windows/FlightModeManagerControls.h"
#include "windows/HealthHistoryChartVC.h"
#include "windows/HistoryVC.h"
#include "windows/MessageBoxConfirmationAlert.h"
#include "windows/PermissionAlertVC.h"
#include "windows/PowerHistoryChartVC.h"
#include "windows/PreferencesStoryboard.h"
#include "windows/PreferencesViewController.h"
#include "windows/SaveBatteryPowerVC.h"
#include "windows/ScreensStoryboard.h"
#include "windows/StatusBarPanels.h"
#include "windows/TopWindowController.h"
#include "windows/UsageHistoryChartVC.h"
#include "windows/WidgetController.h"
#include "windows/WidgetTopWindowsController.h"
#include "windows/WindowController.h"
#include "windows/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QStandardPaths>
#include <QUuid>
#include <QWidget>

using ActivationPolicy = ApplicationService::ActivationPolicy;

// The set used outside tests: process-wide instances, the built-in settings resource and the
// user's data directory. The empty entries select the fallbacks: setup() then makes its own
// settings store and login-item manager, and terminate() quits the Qt application.
AppDelegate::Environment AppDelegate::standardEnvironment(Platform& platform) {
    return Environment{platform,
                       UserDefaults::standard(),
                       NotificationCenter::defaultCenter(),
                       MainQueue::shared(),
                       UsageReporter::shared(),
                       ValueTransformerRegistry::shared(),
                       QStringLiteral(":/DefaultSettings.plist"),
                       {},
                       {},
                       {},
                       QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)};
}

// Makes the window side; the services follow in setup(), so the callbacks stored here test m_pref
// and the platform services when they run. The parameter has been moved from, so the body has to
// read m_env and not environment.
AppDelegate::AppDelegate(Environment environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
    , m_screens(std::make_unique<ScreensStoryboard>())
    , m_alive(std::make_shared<bool>(true)) {
    if (m_env.platform.application)
        m_appName = m_env.platform.application->applicationName();
    // The reporter records only while the user shares usage data; the window manager asks too,
    // so that nothing is recorded before the settings store exists.
    m_windows = std::make_unique<WindowManager>(
        m_env.reporter, [this] { return m_pref && m_pref->isShareAnonymousUsageData(); });
    m_windows->setScreensStoryboard(m_screens.get());
    // setup() leaves the program as an accessory, so activation first makes it a regular
    // application and then brings it to the front. hideDockIconIfNeeded() is the way back.
    m_windows->setActivator([this] {
        if (ApplicationService* application = m_env.platform.application.get()) {
            application->setActivationPolicy(ActivationPolicy::Regular);
            application->activateIgnoringOtherApps();
        }
    });
    m_windows->setUrlOpener([this](const QUrl& url) {
        return m_env.platform.workspace && m_env.platform.workspace->openURL(url);
    });
    // Made on first showing, once the settings store exists; a test may install its own factory.
    setPreferencesWindowFactory([this]() -> std::unique_ptr<QWidget> {
        // preferencesEnvironment() dereferences m_pref, so this test has to come before it. A
        // request made before setup() has chosen a store gets no window.
        if (!m_pref)
            return nullptr;
        return PreferencesStoryboard::instantiate(preferencesEnvironment());
    });
}

// Gathers what the preference panes work with; m_pref must be set. Platform services are passed as
// plain pointers, null where the platform lacks one. The services this object makes are passed as
// lookups, because the window may open before they exist: the apps manager, for one, is made in
// startServices(), after setup().
PreferencesEnvironment AppDelegate::preferencesEnvironment() {
    Platform& platform = m_env.platform;
    PreferencesEnvironment environment(m_env.defaults, *m_pref, m_env.transformers, m_env.reporter,
                                       QueueManager::shared());
    environment.loginItem = platform.loginItem.get();
    environment.accessibility = platform.accessibility.get();
    environment.systemSettings = platform.systemSettings.get();
    environment.updater = platform.updater.get();
    environment.installedApplications = platform.installedApplications.get();
    environment.appsManager = [this] { return m_appsManager.get(); };
    environment.history = [this] { return m_history.get(); };
    environment.battery = [this]() -> const BatteryService* { return m_battery.get(); };
    environment.energy = [this]() -> const EnergyService* { return m_energy.get(); };
    environment.showPermissionAlert = [this] { m_windows->showPermissionAlert(); };
    environment.beep = [this] {
        if (m_env.platform.application)
            m_env.platform.application->beep();
    };
    return environment;
}

// Takes things down from the users to the used: callbacks, windows and observers go before the
// services they refer to. Each part is tested first, so this also works when setup() did not run
// or made a part of the services. Lowering the flag comes first, so that queued jobs which check
// it do nothing from here on.
AppDelegate::~AppDelegate() {
    *m_alive = false;
    // The drop-down window reads the radios on the database queue; a read still in flight must
    // be done before the radios and their controls go below.
    QueueManager::shared().databaseSync([] {});
    // The settings object is held by reference and may live on. Its handler carries a plain
    // pointer to the notification service, so it is taken out here.
    m_env.defaults.setProblemHandler(nullptr);
    // The overlay windows' contents refer to these; the windows go first.
    if (m_dockItemManager)
        m_dockItemManager->stop();
    if (m_widgetManager)
        m_widgetManager->stop();
    m_windows->releaseAppHelperWindowController();
    m_windows->releaseWidgetWindowController();
    // The reporter outlives this object; its predicate must not reach into it.
    m_env.reporter.setAllowed(nullptr);
    // The power-management object would otherwise go on calling the sleep and wake hooks, which
    // look up the battery reader through this object.
    if (m_powerManagement)
        m_powerManagement->setDelegate(nullptr);
    // Drops the observer added in startServices(). Its lambda uses m_notificationsManager without
    // a test and must not run once that manager is gone.
    m_env.center.removeObserver(this);
    if (m_savePowerManager) {
        m_savePowerManager->stopObserving();
        SavePowerManager::setShared(nullptr);
    }
    if (m_notificationsManager)
        NotificationsManager::setShared(nullptr);
    if (m_appsManager)
        AppsManager::setShared(nullptr);
    // The preferences object is made just before this manager, in the same block of
    // startServices(), so one test stands for both. Both stop before their shared instances are
    // cleared.
    if (m_statusBarManager) {
        m_statusBarManager->stop();
        m_statusBarPreferences->stopObserving();
        StatusBarManager::setShared(nullptr);
        StatusBarPreferences::setShared(nullptr);
    }
    // installDataProviders() makes the four providers and the usage queries together, so the first
    // one stands for the group.
    if (m_powerDataProvider) {
        PowerDataProvider::setShared(nullptr);
        UsageDataProvider::setShared(nullptr);
        HealthDataProvider::setShared(nullptr);
        CapacityDataProvider::setShared(nullptr);
        UsageQueries::setShared(nullptr);
    }
    if (m_history)
        HistoryManager::setShared(nullptr);
    if (m_energy)
        EnergyService::setShared(nullptr);
    // The source set in setup() holds a plain pointer to the history store and is asked on the
    // database queue. It is removed before the members are destroyed.
    if (m_battery)
        m_battery->setAverageTimeSource(nullptr);
    if (m_loginItemManager)
        LoginItemManager::setShared(nullptr);
    // The drop-down window's radio buttons ask the flight-mode controls on the database queue;
    // jobs still queued finish before the controls go with this object.
    if (m_flightModeControls)
        QueueManager::shared().databaseSync([] {});
    // Set-up installs these always, some of them as "none".
    if (m_setupDone) {
        BatteryService::setShared(nullptr);
        WTPowerManagement::setShared(nullptr);
        PreferencesManager::setShared(nullptr);
    }
}

void AppDelegate::applicationDidFinishLaunching() {
    setup();
}

// Runs the start-up sequence once. The flag goes up before the work, so a call arriving in the
// middle returns at once. The order is part of the contract: default settings are registered
// before the store starts observing, the store is ready before the services that read it, and the
// battery reader and sampler are made before the history that is handed their pointers.
void AppDelegate::setup() {
    if (m_setupDone)
        return;
    m_setupDone = true;
    UserDefaults& defaults = m_env.defaults;
    ApplicationService* application = m_env.platform.application.get();

    // Settings that cannot be read or saved are the user's loss: told once each, on screen.
    defaults.setProblemHandler(userProblemHandler());

    // 1.
    defaults.set("NSApplicationCrashOnExceptions", true);

    // 2.
    registerDefaultSettings();

    // 3, 4.
    startUsageReporting();

    // 5. Menu-bar item only until the settings say otherwise.
    if (application)
        application->setActivationPolicy(ActivationPolicy::Accessory);
    // topLevelWidgets() needs a widget application, so under a plain core application this step is
    // skipped. At most one visible window is closed. Leaving the loop right after close() also
    // means that no further pointer from the list is used once closing may have destroyed other
    // windows.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget* window : windows) {
            if (window->isWindow() && window->isVisible()) {
                window->close();
                break;
            }
        }
    }

    // 6. Before any preference pane is built.
    ValueTransformerRegistry::registerLabelTransformers(m_env.transformers);

    // 7. Without the registration no sleep or wake messages arrive; the rest runs as usual.
    m_sleepWakeHooks = std::make_shared<SleepWakeHooks>([this] { return m_battery.get(); }, nullptr);
    // The hooks above are made in either case, because the history recorder is attached to them
    // further down. Without a power service, or when create() returns null, they simply receive no
    // messages.
    if (m_env.platform.systemPower)
        m_powerManagement = WTPowerManagement::create(*m_env.platform.systemPower);
    if (m_powerManagement)
        m_powerManagement->setDelegate(m_sleepWakeHooks);
    WTPowerManagement::setShared(m_powerManagement.get());

    // 8. The reduce-transparency switch stays hidden and off where the desktop offers no such
    // setting that the power-saving mode could switch.
    if (!m_env.platform.systemSettings || !m_env.platform.systemSettings->hasReduceTransparency()) {
        // Plain settings rather than registered defaults, so they replace a true saved by an
        // earlier run. They are written before the store starts observing below.
        defaults.set("isReduceTransparency", false);
        defaults.set("isHideReduceTransparency", true);
        defaults.synchronize();
    }

    // 9.
    if (m_env.preferences) {
        // A supplied store is borrowed; otherwise this object makes and owns one. Later code goes
        // through m_pref and need not know which it is, but it must not take m_ownedPref for the
        // store, since that stays null in the first case.
        m_pref = &m_env.preferences();
    } else {
        m_ownedPref = std::make_unique<PreferencesManager>(m_env.defaults, m_env.center, &m_env.mainQueue);
        m_pref = m_ownedPref.get();
    }
    PreferencesManager::setShared(m_pref);
    m_pref->startObservingDefaults();
    // Other programs may edit the settings file while this one runs; their changes reach the
    // store's observers like any other.
    defaults.watchFile();
    // The pages and windows have to be registered before the first-run step below, which can open
    // the main window while setup() is still running.
    registerPages();
    registerWindowStoryboards();
    // Made here, before any service asks for them, so that every caller reaches these instances.
    if (m_env.platform.wifi && m_env.platform.bluetooth) {
        // Needs both radios, so m_savePowerManager stays null when either service is absent, and
        // later uses test for that. The reader is passed as a lookup, because m_battery is not
        // made until step 12; a plain pointer taken here would stay null. Observing starts later,
        // in startServices().
        m_savePowerManager = std::make_unique<SavePowerManager>(
            SavePowerManager::Services{*m_env.platform.wifi, *m_env.platform.bluetooth,
                                       m_env.platform.systemSettings.get(),
                                       m_env.platform.accessibility.get()},
            *m_pref, [this] { return m_battery.get(); }, m_env.defaults, m_env.center,
            QueueManager::shared());
        // A message box needs a widget application. Without one the manager keeps a null alert,
        // and its showConfirmation() then answers with the second button, which is Cancel: a radio
        // whose setting asks first stays on.
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
            m_confirmationAlert = std::make_unique<MessageBoxConfirmationAlert>();
            m_savePowerManager->setConfirmationAlert(m_confirmationAlert.get());
        }
        SavePowerManager::setShared(m_savePowerManager.get());
    }
    if (m_env.platform.notifications) {
        m_notificationsManager = std::make_unique<NotificationsManager>(
            *m_pref, [this] { return m_battery.get(); }, *m_env.platform.notifications, m_env.center);
        NotificationsManager::setShared(m_notificationsManager.get());
    }

    // 10.
    configureUpdaterOnFirstRun();

    // 11.
    if (m_pref->isShowDockIcon() && application)
        application->setActivationPolicy(ActivationPolicy::Regular);

    // 12. A machine without a battery has no reader; everything that reads it copes with that.
    if (m_env.platform.powerSources) {
        // create() may return null, which is then handled like a platform without power sources.
        // The store and the notification centre are passed by reference and have to be ready by
        // now.
        m_battery = BatteryService::create(*m_env.platform.powerSources, *m_pref, m_env.center,
                                           Clock::shared(), QueueManager::shared());
    }
    // Installed also when there is none, so that readers know there is none.
    BatteryService::setShared(m_battery.get());
    // Monitoring starts after the shared instance is installed, so code that reacts to a first
    // reading can already find the reader there.
    if (m_battery)
        m_battery->startMonitoring();

    // 13. The energy sampler is made with the store, which logs its samples.
    if (m_env.platform.workspace && m_env.platform.processStatistics) {
        // Needs the workspace and the process statistics; without either, m_energy stays null and
        // the lookups and lambdas that use it answer with null or an empty list.
        m_energy = std::make_unique<EnergyService>(*m_env.platform.workspace,
                                                   *m_env.platform.processStatistics, m_env.center,
                                                   Clock::shared(), QueueManager::shared(), m_env.reporter);
        // The sampler leaves this program out of its list by name.
        m_energy->setAppName(m_appName);
        EnergyService::setShared(m_energy.get());
    }
    // An empty location means no history at all. m_history then stays null, the sleep and wake
    // hooks get no recorder, and the chart providers made below get a null connection.
    if (!m_env.historyLocation.isEmpty()) {
        // The reader is passed as a plain pointer, not as a lookup, so step 12 has to come first.
        // The pointer may be null on a machine without a battery.
        m_history = std::make_unique<HistoryManager>(QueueManager::shared(), Clock::shared(), m_env.defaults,
                                                     m_env.center, m_env.reporter, *m_pref, m_battery.get(),
                                                     m_env.historyLocation);
        HistoryManager::setShared(m_history.get());
        // The sampler and the problem handler are attached before start(), so that a problem met
        // while starting already reaches the user.
        if (m_energy)
            m_history->setEnergyService(m_energy.get());
        m_history->setProblemHandler(userProblemHandler());
        m_history->start();
        m_historyRecorder = std::make_unique<HistoryPowerIntervalRecorder>(*m_history);
        m_sleepWakeHooks->setHistory(m_historyRecorder.get());
        // The lambda keeps the plain store pointer and not this object, so it stays valid until
        // the destructor clears the source.
        if (m_battery) {
            // Asked on the database queue, where the store's connection lives.
            m_battery->setAverageTimeSource(
                [history = m_history.get()] { return history->averageTimePerChargeReply(); });
        }
    }

    // The chart data providers over this store (none: they find no connection) and this reader.
    installDataProviders();

    // 14.
    if (m_env.loginItems) {
        // Ownership is as for the settings store: a supplied manager is borrowed, otherwise one is
        // made when the platform has a login-item service. With neither, the pointer stays null
        // and launch at login is not followed.
        m_loginItemManager = &m_env.loginItems();
    } else if (m_env.platform.loginItem) {
        m_ownedLoginItemManager = std::make_unique<LoginItemManager>(*m_pref, *m_env.platform.loginItem);
        m_loginItemManager = m_ownedLoginItemManager.get();
    }
    if (m_loginItemManager) {
        LoginItemManager::setShared(m_loginItemManager);
        m_loginItemManager->startObserving();
    }

    // 15. User notifications: make this object the notification service's delegate here; its
    // answers are the userNotificationCenter* members.

    // 16. The window manager made the five page items with the first as the current one.

    // 17.
    if (!m_pref->isNotQuitApplication())
        showMainWindow();

    // 18.
    if (!m_servicesScheduled) {
        // The remaining services start in a job of their own, after setup() has queued it. The job
        // makes two tests: lock() fails once this object is gone, and a false flag marks an object
        // whose destructor has begun.
        m_servicesScheduled = true;
        std::weak_ptr<bool> alive = m_alive;
        m_env.mainQueue.async([this, alive] {
            if (auto flag = alive.lock(); flag && *flag)
                startServices();
        });
    }

    // The signal belongs to GUI applications, so a core application gets no connection. Passing
    // this object as the context makes Qt drop the connection when the object is destroyed.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::lastWindowClosed, this, [this] {
            if (applicationShouldTerminateAfterLastWindowClosed())
                terminate();
        });
    }
}

// Has to run after the reader and the store are made: the lambdas copy both pointers as they stand
// now, and a null one would stay null for good. The providers are made in either case, so their
// shared instances exist even on a machine without a battery or a history.
void AppDelegate::installDataProviders() {
    Clock& clock = Clock::shared();
    QueueManager& queues = QueueManager::shared();
    const DataProvider::Connection connection = [history = m_history.get()]() -> SQLite::Database* {
        return history ? history->connection() : nullptr;
    };
    BatteryService* battery = m_battery.get();
    m_powerDataProvider =
        std::make_unique<PowerDataProvider>(clock, m_env.defaults, queues, m_env.reporter, connection);
    m_usageDataProvider =
        std::make_unique<UsageDataProvider>(clock, m_env.defaults, queues, m_env.reporter, connection);
    m_healthDataProvider =
        std::make_unique<HealthDataProvider>(clock, m_env.defaults, queues, m_env.reporter, connection);
    m_capacityDataProvider = std::make_unique<CapacityDataProvider>(
        clock, m_env.defaults, queues, m_env.reporter, connection,
        [battery] { return battery ? battery->designCapacity() : std::nullopt; });
    // With no reader the last charge date is unknown and is answered as nothing, not as some
    // default date. The design capacity above follows the same rule.
    m_usageQueries = std::make_unique<UsageQueries>(
        clock, [battery] { return battery ? battery->lastChargeDate() : std::nullopt; });
    PowerDataProvider::setShared(m_powerDataProvider.get());
    UsageDataProvider::setShared(m_usageDataProvider.get());
    HealthDataProvider::setShared(m_healthDataProvider.get());
    CapacityDataProvider::setShared(m_capacityDataProvider.get());
    UsageQueries::setShared(m_usageQueries.get());
}

// Builds the handler shared by the settings and the history store. It copies the flag, the queue
// and the notification service, and does not capture this object. A message is passed on to the
// main queue and shown there; where the platform has no notification service it is dropped.
std::function<void(const QString&)> AppDelegate::userProblemHandler() const {
    // Called on any thread, possibly while this object is being destroyed: nothing of it is
    // reached but the flag.
    std::weak_ptr<bool> alive = m_alive;
    DispatchQueue* queue = &m_env.mainQueue;
    UserNotificationService* notifications = m_env.platform.notifications.get();
    return [alive, queue, notifications](const QString& message) {
        // The flag is tested inside the job and not when it is queued, because this object may be
        // destroyed in between. The service pointer is used after that test has passed.
        queue->async([alive, notifications, message] {
            if (auto flag = alive.lock(); flag && *flag && notifications)
                notifications->deliver(QStringLiteral("Korvalen"), message);
        });
    };
}

void AppDelegate::registerDefaultSettings() {
    // A missing or unreadable resource registers nothing; every setting then reads as its
    // type's empty value.
    const auto root = PropertyList::readFile(m_env.defaultSettingsPath);
    // The root has to be a dictionary. A file that parses but holds a list or a single value at
    // the top is handled like a missing one.
    if (!root || root->typeId() != QMetaType::QVariantMap) {
        qCWarning(lcShell, "AppDelegate: default settings %s missing or unreadable",
                  qPrintable(m_env.defaultSettingsPath));
        return;
    }
    m_env.defaults.registerDefaults(root->toMap());
}

// Stores factories and builds no page yet. They capture this object, so *m_pref is read when a
// page is made; setup() sets m_pref before it calls here, and the pages rely on that.
void AppDelegate::registerPages() {
    // The battery reader is asked for at each use: the first main window may open before it exists.
    const auto battery = [this] { return m_battery.get(); };
    m_screens->registerPage(QStringLiteral("BatteryHealthVC"), [this, battery] {
        return new BatteryHealthVC(battery, *m_pref, m_env.center, m_env.reporter);
    });
    m_screens->registerPage(QStringLiteral("DetailsVC"),
                            [this, battery] { return new DetailsVC(battery, *m_pref, m_env.reporter); });
    m_screens->registerPage(QStringLiteral("EnergyVC"), [this, battery] {
        return new EnergyVC(battery, *m_pref, Clock::shared(), m_env.reporter,
                            [this](const QString& identifier) { return makeEnergySection(identifier); });
    });
    m_screens->registerPage(QStringLiteral("SaveBatteryPowerVC"), [this] {
        return new SaveBatteryPowerVC(*m_pref, m_env.defaults, m_env.reporter, [this] { showPreferences(); });
    });
    m_screens->registerPage(QStringLiteral("HistoryVC"), [this, battery] {
        return new HistoryVC(*m_pref, m_env.center, m_env.reporter, Clock::shared(), historyCharts(battery));
    });
}

// Returns the function that makes the history charts by identifier. The providers made here are
// separate from the shared ones of installDataProviders(). The returned function holds them by
// shared pointer, so they stay alive at least as long as it does, and charts made from it use the
// same four.
HistoryVC::ChartsStoryboard AppDelegate::historyCharts(std::function<BatteryService*()> battery) {
    // Made when the main window is, after the start-up sequence: the store exists by then.
    HistoryManager* history = m_history.get();
    const DataProvider::Connection connection = [history]() -> SQLite::Database* {
        return history ? history->connection() : nullptr;
    };
    Clock& clock = Clock::shared();
    QueueManager& queues = QueueManager::shared();
    UsageReporter& usage = m_env.reporter;
    UserDefaults& defaults = m_env.defaults;
    const ChartPageEnvironment environment{queues, *m_pref, usage, clock};
    auto power = std::make_shared<const PowerDataProvider>(clock, defaults, queues, usage, connection);
    auto level = std::make_shared<const UsageDataProvider>(clock, defaults, queues, usage, connection);
    auto cycles = std::make_shared<const HealthDataProvider>(clock, defaults, queues, usage, connection);
    // Asked on the database queue; the reader keeps its values behind its own lock.
    auto capacity = std::make_shared<const CapacityDataProvider>(
        clock, defaults, queues, usage, connection, [battery]() -> std::optional<qint64> {
            // The reader is looked up once and kept, so the test and the call use the same
            // pointer.
            const BatteryService* reader = battery();
            return reader ? reader->designCapacity() : std::nullopt;
        });
    return [this, environment, power, level, cycles, capacity](const QString& id) -> QWidget* {
        if (id == QLatin1String("PowerHistoryChartVC"))
            return new PowerHistoryChartVC(environment, power);
        if (id == QLatin1String("UsageHistoryChartVC"))
            return new UsageHistoryChartVC(environment, level);
        if (id == QLatin1String("CapacityHistoryVC"))
            return new CapacityHistoryVC(environment, capacity);
        if (id == QLatin1String("HealthHistoryChartVC"))
            return new HealthHistoryChartVC(environment, cycles);
        if (id == QLatin1String("DisabledScreenVC"))
            return new DisabledScreenVC(Localization::text("History logging is turned off. Turn it on in "
                                                           "Preferences to see your battery's history."),
                                        [this] { showPreferences(); });
        // An unknown identifier yields no page, so the caller has to cope with null.
        return nullptr;
    };
}

// Makes one section of the energy page by identifier. Null means an unknown identifier or, for the
// processor section, a platform without a workspace, so a caller must be ready to get no section.
QWidget* AppDelegate::makeEnergySection(const QString& identifier) {
    // The sampler, the store and its queries are asked for at each use: on the first run the main
    // window opens before they exist.
    const auto battery = [this] { return m_battery.get(); };
    if (identifier == QLatin1String("CPUUsageVC")) {
        Workspace* workspace = m_env.platform.workspace.get();
        if (!workspace)
            return nullptr;
        // This page takes the workspace by reference, hence the test above; the battery usage page
        // below takes a pointer that may be null and is made regardless.
        return new CPUUsageVC([this] { return m_energy.get(); }, *workspace, Clock::shared(), m_env.center,
                              *m_pref, m_env.reporter);
    }
    if (identifier == QLatin1String("BatteryUsageVC")) {
        return new BatteryUsageVC(BatteryUsageVC::Services{
            QueueManager::shared(),
            [this]() -> SQLite::Database* { return m_history ? m_history->connection() : nullptr; },
            [this]() -> const UsageQueries* { return m_usageQueries.get(); }, battery,
            m_env.platform.workspace.get(), *m_pref, m_env.center, m_env.reporter});
    }
    if (identifier == QLatin1String("DisabledScreenVC")) {
        return new DisabledScreenVC(
            Localization::text("Battery usage logging is turned off. Turn it on in Preferences to see "
                               "which applications used the battery."),
            [this] { showPreferences(); });
    }
    return nullptr;
}

// Registers the permission alert and the About window. Each has two levels of factory: the outer
// one makes the window controller, and the inner one, handed to that controller, makes the widget.
// The settings store is read in the inner one, so it has to exist by the time the content is made,
// not at registration.
void AppDelegate::registerWindowStoryboards() {
    m_windows->registerStoryboard(QStringLiteral("PermissionAlert"), [this] {
        return std::make_unique<WindowController>([this]() -> std::unique_ptr<QWidget> {
            auto alert = std::make_unique<PermissionAlertVC>(
                *m_pref, m_env.reporter, [this] { m_windows->stopModal(); },
                [this] {
                    SystemSettingsService* settings = m_env.platform.systemSettings.get();
                    // False both when the platform has no settings service and when that service
                    // could not open the page, so the alert cannot tell the two apart.
                    return settings && settings->openAccessibilitySettings();
                });
            alert->setWindowFlag(Qt::Dialog);
            return alert;
        });
    });
    m_windows->registerStoryboard(QStringLiteral("About"), [this] {
        return std::make_unique<AboutWindowsController>([this]() -> std::unique_ptr<QWidget> {
            auto about = std::make_unique<AboutViewController>(BundleInfo::mainInfoDictionary(), *m_pref,
                                                               m_env.reporter);
            about->setWindowTitle(Localization::text("About Korvalen"));
            // Replaces the full set of flags, whereas the alert above adds one to those it has.
            // The result is a dialog with a title bar and a close button, without minimise or
            // maximise buttons.
            about->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
            return about;
        });
    });
}

// Runs before the settings store exists, so it reads and writes the user defaults directly. The
// consent test at the end looks at m_pref at each question; while that is still null the answer is
// no.
void AppDelegate::startUsageReporting() {
    UserDefaults& defaults = m_env.defaults;
    UsageReporter& reporter = m_env.reporter;
    reporter.start(defaults.stringForKey(usageReportingSecretKey).value_or(QString()),
                   {UsageReporter::Service::CrashReports, UsageReporter::Service::UsageEvents});

    std::optional<QString> userId = defaults.stringForKey(userIdKey);
    // An empty stored identifier counts as missing. A new one is random, in upper case and without
    // braces, and is saved at once, so that a process ending early does not get another at its
    // next start.
    if (!userId || userId->isEmpty()) {
        userId = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        defaults.set(userIdKey, *userId);
        defaults.synchronize();
    }
    reporter.setUserId(*userId);
    reporter.setServiceEnabled(UsageReporter::Service::UsageEvents, true);
    reporter.setServiceEnabled(UsageReporter::Service::CrashReports, true);
    // Events are recorded only while the user shares usage data; before the settings store
    // exists, nothing is recorded.
    reporter.setAllowed([this] { return m_pref && m_pref->isShareAnonymousUsageData(); });
}

// Does the first-run work behind the isNotFirstRun flag. The flag is set at the end, so a start
// cut short before that goes through these steps again; the steps therefore have to bear
// repeating. The settings store must exist, since launch at login takes its value from there.
void AppDelegate::configureUpdaterOnFirstRun() {
    UserDefaults& defaults = m_env.defaults;
    if (defaults.boolForKey("isNotFirstRun"))
        return;
    // Not a first run, only a lost flag: the settings file was unreadable and kept aside, or it
    // cannot be saved (then the flag would be lost again and every start would reset launch at
    // login).
    if (!defaults.keptAsidePath().isEmpty() || defaults.lastSaveFailed()) {
        defaults.set("isNotFirstRun", true);
        defaults.synchronize();
        return;
    }
    if (m_env.platform.loginItem && !m_env.platform.loginItem->setEnabled(m_pref->isLaunchOnStartup()))
        qCWarning(lcShell, "AppDelegate: could not set launch at login on first run");
    showMainWindow();
    if (SoftwareUpdater* updater = m_env.platform.updater.get()) {
        updater->setAutomaticallyChecksForUpdates(true);
        updater->setAutomaticallyDownloadsUpdates(false);
    }
    defaults.set("SUUpdaterChecksForBetaUpdates", false);
    defaults.set("isNotFirstRun", true);
    defaults.synchronize();
}

// Starts the services that follow the settings, once, from the job queued by setup(). By then the
// reader, the sampler and the history have been made or left out for good, so their plain pointers
// can be copied into lambdas here, unlike in setup(), where lookups are needed.
void AppDelegate::startServices() {
    if (m_servicesStartCount > 0)
        return;
    ++m_servicesStartCount;
    // Started once, in this order; each service then follows the settings through its own
    // observers.

    // 1, 2. The status item, and the readings that drive it.
    if (m_env.platform.statusBar && m_env.platform.hostStatistics) {
        m_statusBarPreferences = std::make_unique<StatusBarPreferences>(
            *m_pref,
            [battery = m_battery.get()]() -> std::optional<StatusBarPreferences::Reading> {
                // Without a reader there is no reading at all, which differs from a reading of an
                // empty battery.
                return battery ? std::optional(StatusBarPreferences::readingOf(*battery)) : std::nullopt;
            },
            m_env.center);
        m_statusBarManager = std::make_unique<StatusBarManager>(
            *m_env.platform.statusBar, m_env.platform.application.get(), m_env.platform.systemSettings.get(),
            *m_pref, *m_statusBarPreferences, m_env.center, Clock::shared(), *m_env.platform.hostStatistics);
        StatusBarPreferences::setShared(m_statusBarPreferences.get());
        StatusBarManager::setShared(m_statusBarManager.get());
        // Set before either object starts, so that a change seen while starting is not lost. The
        // handlers hold the plain manager pointer, which is why the destructor stops the
        // preferences object from observing.
        m_statusBarPreferences->setHandlers(
            [bar = m_statusBarManager.get()] { bar->generateModificationFunctions(); },
            [bar = m_statusBarManager.get()] { bar->updateStatusImage(); });
        // Gives the status item its ways back into this object: main window, preferences,
        // quitting, and whether flight mode is on. That last answer is false where no power-saving
        // manager was made.
        m_statusBarManager->setApplicationHooks(
            {[this] { showMainWindow(); }, [this] { showPreferences(); }, [this] { terminate(); },
             [this] {
                 return m_savePowerManager && m_savePowerManager->flightModeManager().isFlightMode();
             }});
        m_statusBarManager->start();
        m_statusBarPreferences->startObserving();
        // The drop-down window's battery, radio, processor and significant-energy panels.
        if (m_savePowerManager) {
            // The panels keep working with these controls, so the controls are made first. Both
            // need the flight-mode manager, which belongs to the power-saving manager; without the
            // radios there are no panels, though the status item still works.
            m_flightModeControls =
                std::make_unique<FlightModeManagerControls>(m_savePowerManager->flightModeManager());
            m_statusBarPanels = std::make_unique<StatusBarPanels>(
                *m_statusBarManager, *m_pref, *m_flightModeControls, QueueManager::shared(),
                [battery = m_battery.get()]() -> std::optional<StatusBarVC::ReaderValues> {
                    return battery ? std::optional(StatusBarVC::readerValuesOf(*battery)) : std::nullopt;
                },
                m_energy.get(), m_env.platform.workspace.get());
        }
    }

    // 3.
    if (m_notificationsManager) {
        // The first call takes over the settings as they are now. The observer added next leads to
        // the same method, so a later change is handled in the same way as the start.
        m_notificationsManager->startObserving();
        m_env.center.addObserver(
            this, QString::fromLatin1(PreferencesManager::notificationsPrefDidUpdateNotification),
            [this](const Notification&) { m_notificationsManager->preferencesDidChange(); });
    }

    // 4.
    if (m_savePowerManager)
        m_savePowerManager->startObserving();

    // 5.
    if (m_env.platform.workspace) {
        // The history pointer may be null. Flight mode is asked through this object at each use
        // and reads as off when no power-saving manager exists.
        m_appsManager = std::make_unique<AppsManager>(
            *m_env.platform.workspace, *m_pref, [battery = m_battery.get()] { return battery; },
            m_history.get(),
            [this] { return m_savePowerManager && m_savePowerManager->flightModeManager().isFlightMode(); },
            m_env.center, Clock::shared(), QueueManager::shared());
        // Installed before observing starts, so that code reached from there can already use the
        // shared instance.
        AppsManager::setShared(m_appsManager.get());
        m_appsManager->startObserving();
    }

    // Comes before the Dock and widget managers start, so that a request to show an overlay made
    // while they start finds its storyboard registered.
    registerOverlayStoryboards();

    // 6.
    if (m_env.platform.workspace && m_env.platform.dock) {
        // The sampler and reader pointers are copied and tested at each call: no sampler gives
        // empty lists, and no reader gives an unknown power source. Showing and releasing the
        // helper go through this object's window manager, so this tracker is stopped in the
        // destructor before the window is released.
        m_dockItemManager = std::make_unique<DockItemManager>(DockItemManager::Collaborators{
            *m_pref,
            m_env.center,
            QueueManager::shared(),
            *m_env.platform.workspace,
            *m_env.platform.dock,
            [energy = m_energy.get()] {
                return energy ? energy->runningApplications() : QList<ApplicationItem>();
            },
            [energy = m_energy.get()] {
                return energy ? energy->lastRunningApplications() : QList<RunningApplicationPtr>();
            },
            [battery = m_battery.get()] {
                return battery ? battery->isExternalChargeCapable() : std::nullopt;
            },
            [this] { showAppHelper(); },
            [this] { m_windows->releaseAppHelperWindowController(); },
            {}});
        m_dockItemManager->start();
    }

    // 7.
    m_widgetManager = std::make_unique<WidgetManager>(
        *m_pref, [this] { showWidget(); }, [this] { m_windows->releaseWidgetWindowController(); });
    // Needs no platform service, so this manager is made on each platform; the widget's content
    // copes with a missing battery itself.
    m_widgetManager->start();
}

// The overlays are widgets, so without a widget application nothing is registered. The factories
// run when a window is asked for, which lets the helper's factory refer to the Dock manager
// although that is made after this call.
void AppDelegate::registerOverlayStoryboards() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    m_windows->registerStoryboard(QStringLiteral("AppHelper"), [this]() -> std::unique_ptr<WindowController> {
        // Null on a platform without a workspace or Dock service, where no tracker was made; the
        // helper window is then not made either.
        if (!m_dockItemManager)
            return nullptr;
        return std::make_unique<TopWindowController>(
            [tracker = m_dockItemManager.get()] { return std::make_unique<AppHelperController>(*tracker); });
    });
    m_windows->registerStoryboard(QStringLiteral("Widget"), [this]() -> std::unique_ptr<WindowController> {
        return std::make_unique<WidgetTopWindowsController>([this] {
            return std::make_unique<WidgetController>(
                m_env.defaults, m_env.center, QueueManager::shared(),
                [battery = m_battery.get()]() -> std::optional<WidgetController::Reading> {
                    if (!battery)
                        return std::nullopt;
                    // The flags may be unknown. Unknown is shown as not full and not on external
                    // power, so the widget does not claim a state that was not read.
                    return WidgetController::Reading{battery->batteryLevelPercent(), battery->timeRemaining(),
                                                     battery->isFullyCharged().value_or(false),
                                                     battery->isExternalChargeCapable().value_or(false)};
                });
        });
    });
}

void AppDelegate::showAppHelper() {
    m_windows->showAppHelper();
}

void AppDelegate::showWidget() {
    m_windows->showWidget();
}

// Does the exit work once, however often it is called. The quick save comes first, because
// restoring the radios can block for up to the ten seconds of restoreSavedStates()'s default; the
// history is flushed before that wait for the same reason.
void AppDelegate::applicationWillTerminate() {
    if (m_terminated)
        return;
    m_terminated = true;
    // A sample under way would otherwise hold the exit for up to a second.
    if (m_env.platform.processStatistics)
        m_env.platform.processStatistics->stop();
    // Saved first, in case what follows does not finish within the shutdown's bound.
    m_env.defaults.synchronize();
    qCInfo(lcShell, "Korvalen: shutting down");

    // 1.
    if (m_history)
        m_history->flushStopwatchSync();

    // 2. Finished before the process ends, within a bound.
    if (m_savePowerManager)
        m_savePowerManager->restoreSavedStates();

    // Settings changed since the last synchronisation would otherwise be lost with the process.
    m_env.defaults.synchronize();
}

// An open preferences window is enough, and the main window is then not shown as well. The answer
// is true in both cases, and the argument is ignored.
bool AppDelegate::applicationShouldHandleReopen(bool) {
    if (!m_windows->preferencesWindowController())
        showMainWindow();
    return true;
}

// More than a question: it also resets the current page and, when the program is to stay, releases
// the window controllers and may hide the Dock icon. True makes the handler connected in setup()
// quit. Before a settings store exists the answer is also true.
bool AppDelegate::applicationShouldTerminateAfterLastWindowClosed() {
    m_windows->resetCurrentMenuItem();

    if (!m_pref || !m_pref->isNotQuitApplication())
        return true;

    m_windows->releaseWindowController();
    m_windows->releasePreferencesWindowController();
    ApplicationService* application = m_env.platform.application.get();
    // An accessory has no Dock icon to hide, so the policy change and the activation job are
    // skipped for it.
    if (application && application->activationPolicy() != ActivationPolicy::Accessory)
        hideDockIconIfNeeded();
    return false;
}

// Returns the program to the menu bar unless the settings ask for a Dock icon. Without a settings
// store the icon counts as not wanted.
void AppDelegate::hideDockIconIfNeeded() {
    if (m_pref && m_pref->isShowDockIcon())
        return;
    ApplicationService* application = m_env.platform.application.get();
    if (!application)
        return;
    application->setActivationPolicy(ActivationPolicy::Accessory);
    // The program's own Dock icon is going away, so the tracker is asked to look again.
    if (m_dockItemManager)
        m_dockItemManager->scheduleUpdate();
    std::weak_ptr<bool> alive = m_alive;
    // Queued rather than called here, so that the window close which led here can finish first.
    // The flag is tested as in setup(), since this object may be gone when the job runs.
    m_env.mainQueue.async([this, alive] {
        if (auto flag = alive.lock(); flag && *flag && m_env.platform.application)
            m_env.platform.application->activateIgnoringOtherApps();
    });
}

void AppDelegate::showMainWindow() {
    m_windows->showMainWindow();
}

void AppDelegate::showPreferences() {
    m_windows->showPreferences();
}

void AppDelegate::showPermissionAlert() {
    m_windows->showPermissionAlert();
}

// The factory is moved into the stored lambda, and each controller made later gets its own copy.
// An empty factory registers a storyboard that yields no controller.
void AppDelegate::setPreferencesWindowFactory(WindowFactory factory) {
    m_windows->registerStoryboard(QStringLiteral("Preferences"), [factory = std::move(factory)] {
        return factory ? std::make_unique<WindowController>(factory) : nullptr;
    });
}

// Null while the window manager holds no controller, as after
// applicationShouldTerminateAfterLastWindowClosed() has released it, so callers have to test the
// result.
QWidget* AppDelegate::mainWindow() const {
    WindowController* controller = m_windows->windowController();
    return controller ? controller->window() : nullptr;
}

QWidget* AppDelegate::preferencesWindow() const {
    WindowController* controller = m_windows->preferencesWindowController();
    return controller ? controller->window() : nullptr;
}

QList<QAction*> AppDelegate::menuItemCollection() const {
    return m_windows->menuItemCollection();
}

QAction* AppDelegate::currentMenuItem() const {
    return m_windows->currentMenuItem();
}

// Looks at the top-level widgets of the whole application, not just those of the window manager,
// so a visible message box counts too. Without a widget application the answer is false.
bool AppDelegate::hasVisibleWindows() const {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    const auto windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [](QWidget* w) { return w->isWindow() && w->isVisible(); });
}

// A supplied function replaces quitting altogether. QCoreApplication::quit() asks the event loop
// to end and returns, so code after a call to this method still runs; the exit work is in
// applicationWillTerminate(), not here.
void AppDelegate::terminate() {
    if (m_env.terminate)
        m_env.terminate();
    else
        QCoreApplication::quit();
}
