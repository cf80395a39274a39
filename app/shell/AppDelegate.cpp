#include "app/shell/AppDelegate.h"

#include "app/LoginItemManager.h"
#include "app/PreferencesManager.h"
#include "app/ValueTransformerRegistry.h"
#include "foundation/DispatchQueue.h"
#include "foundation/Localization.h"
#include "foundation/MainQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "foundation/UsageReporter.h"
#include "foundation/UserDefaults.h"
#include "platform/ApplicationService.h"
#include "platform/LoginItemService.h"
#include "platform/Platform.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QUuid>
#include <QWidget>

using ActivationPolicy = ApplicationService::ActivationPolicy;

namespace {

std::unique_ptr<QWidget> placeholderMainWindow() {
    auto window = std::make_unique<QMainWindow>();
    window->setObjectName("MainWindow");
    window->setWindowTitle("Korvalen");
    window->resize(800, 520);
    return window;
}

} // namespace

AppDelegate::Environment AppDelegate::standardEnvironment(Platform& platform) {
    return Environment{platform,
                       UserDefaults::standard(),
                       NotificationCenter::defaultCenter(),
                       MainQueue::shared(),
                       UsageReporter::shared(),
                       ValueTransformerRegistry::shared(),
                       QStringLiteral(":/DefaultSettings.plist"),
                       []() -> PreferencesManager& { return PreferencesManager::shared(); },
                       []() -> LoginItemManager& { return LoginItemManager::shared(); },
                       {}};
}

AppDelegate::AppDelegate(Environment environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
    , m_mainWindowFactory(placeholderMainWindow)
    , m_alive(std::make_shared<bool>(true)) {
    if (m_env.platform.application)
        m_appName = m_env.platform.application->applicationName();
}

AppDelegate::~AppDelegate() {
    *m_alive = false;
    // The reporter outlives this object; its predicate must not reach into it.
    m_env.reporter.setAllowed(nullptr);
    // Sleep and wake: clear the delegate of the power-management observer here once it exists.
}

void AppDelegate::applicationDidFinishLaunching() {
    setup();
}

void AppDelegate::setup() {
    if (m_setupDone)
        return;
    m_setupDone = true;
    UserDefaults& defaults = m_env.defaults;
    ApplicationService* application = m_env.platform.application.get();

    // 1.
    defaults.set("NSApplicationCrashOnExceptions", true);

    // 2.
    registerDefaultSettings();

    // 3, 4.
    startUsageReporting();

    // 5. Menu-bar item only until the settings say otherwise.
    if (application)
        application->setActivationPolicy(ActivationPolicy::Accessory);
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

    // 7. Sleep and wake: make this object the delegate of the power-management observer here.

    // 8. The reduce-transparency switch stays hidden and off: the desktop offers no such setting
    // that the power-saving mode could switch.
    defaults.set("isReduceTransparency", false);
    defaults.set("isHideReduceTransparency", true);
    defaults.synchronize();

    // 9.
    if (m_env.preferences) {
        m_pref = &m_env.preferences();
    } else {
        m_ownedPref = std::make_unique<PreferencesManager>(m_env.defaults, m_env.center, &m_env.mainQueue);
        m_pref = m_ownedPref.get();
    }
    m_pref->startObservingDefaults();

    // 10.
    configureUpdaterOnFirstRun();

    // 11.
    if (m_pref->isShowDockIcon() && application)
        application->setActivationPolicy(ActivationPolicy::Regular);

    // 12. Battery reader: create BatteryService and start its monitoring here.

    // 13. History store: create HistoryManager and start it here.

    // 14.
    if (m_env.loginItems) {
        m_loginItemManager = &m_env.loginItems();
    } else if (m_env.platform.loginItem) {
        m_ownedLoginItemManager = std::make_unique<LoginItemManager>(*m_pref, *m_env.platform.loginItem);
        m_loginItemManager = m_ownedLoginItemManager.get();
    }
    if (m_loginItemManager)
        m_loginItemManager->startObserving();

    // 15. User notifications: make this object the notification service's delegate here; its
    // answers are the userNotificationCenter* members.

    // 16.
    createPageMenuItems();

    // 17.
    if (!m_pref->isNotQuitApplication())
        showMainWindow();

    // 18.
    if (!m_servicesScheduled) {
        m_servicesScheduled = true;
        std::weak_ptr<bool> alive = m_alive;
        m_env.mainQueue.async([this, alive] {
            if (auto flag = alive.lock(); flag && *flag)
                startServices();
        });
    }

    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::lastWindowClosed, this, [this] {
            if (applicationShouldTerminateAfterLastWindowClosed())
                terminate();
        });
    }
}

void AppDelegate::registerDefaultSettings() {
    // A missing or unreadable resource registers nothing; every setting then reads as its
    // type's empty value.
    const auto root = PropertyList::readFile(m_env.defaultSettingsPath);
    if (!root || root->typeId() != QMetaType::QVariantMap) {
        qWarning("AppDelegate: default settings %s missing or unreadable",
                 qPrintable(m_env.defaultSettingsPath));
        return;
    }
    m_env.defaults.registerDefaults(root->toMap());
}

void AppDelegate::startUsageReporting() {
    UserDefaults& defaults = m_env.defaults;
    UsageReporter& reporter = m_env.reporter;
    reporter.start(defaults.stringForKey(usageReportingSecretKey).value_or(QString()),
                   {UsageReporter::Service::CrashReports, UsageReporter::Service::UsageEvents});

    std::optional<QString> userId = defaults.stringForKey(userIdKey);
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

void AppDelegate::configureUpdaterOnFirstRun() {
    UserDefaults& defaults = m_env.defaults;
    if (defaults.boolForKey("isNotFirstRun"))
        return;
    if (m_env.platform.loginItem && !m_env.platform.loginItem->setEnabled(m_pref->isLaunchOnStartup()))
        qWarning("AppDelegate: could not set launch at login on first run");
    showMainWindow();
    // Software updates: turn automatic checks on and automatic downloads off here once the
    // updater exists.
    defaults.set("SUUpdaterChecksForBetaUpdates", false);
    defaults.set("isNotFirstRun", true);
    defaults.synchronize();
}

void AppDelegate::createPageMenuItems() {
    if (!m_menuItemCollection.isEmpty())
        return;
    auto make = [this](const char* objectName, const char* title) {
        auto* action = new QAction(Localization::text(title), this);
        action->setObjectName(objectName);
        action->setCheckable(true);
        return action;
    };
    m_saveBatteryPowerMenuItem = make("saveBatteryPowerMenuItem", "Save Battery Power");
    m_energyMenuItem = make("energyMenuItem", "Energy");
    m_batteryHealthMenuItem = make("batteryHealthMenuItem", "Battery Health");
    m_historyMenuItem = make("historyMenuItem", "History");
    m_detailsMenuItem = make("detailsMenuItem", "Details");
    m_menuItemCollection = {m_batteryHealthMenuItem, m_energyMenuItem, m_saveBatteryPowerMenuItem,
                            m_historyMenuItem, m_detailsMenuItem};
    m_currentMenuItem = m_menuItemCollection.first();
}

void AppDelegate::startServices() {
    if (m_servicesStartCount > 0)
        return;
    ++m_servicesStartCount;
    // Started once, in this order; each service then follows the settings through its own
    // observers.

    // 1. Status item (StatusBarManager): observe "menuBarPrefDidUpdate" and "flightModeDidUpdate",
    //    generate its modification functions once, and take the processor-load sampler's updates.

    // 2. Menu-bar readings (StatusBarPreferences): format the readings once, observe
    //    "BatteryServiceDidUpdate" and "pref.isReadOutRawBatteryData".

    // 3. Battery notifications (NotificationsManager): start observing, and observe
    //    "notificationsPrefDidUpdateNotification".

    // 4. Power-saving mode (SavePowerManager): start observing.

    // 5. Quit-apps engine (AppsManager): start observing.

    // 6. Dock tile tracker (DockItemManager): start.

    // 7. Desktop widget (WidgetManager): observe "pref.isShowWidget" and
    //    "pref.isEnableBatteryUsageLogging", then show or close the widget to match them.
}

void AppDelegate::applicationWillTerminate() {
    if (m_terminated)
        return;
    m_terminated = true;
    qInfo("Korvalen: shutting down");

    // 1. History store: write the running power interval up to now and wait for it.

    // 2. Power-saving mode: restore what it switched off.

    // Settings changed since the last synchronisation would otherwise be lost with the process.
    m_env.defaults.synchronize();
}

bool AppDelegate::applicationShouldHandleReopen(bool) {
    if (!m_preferencesWindowController)
        showMainWindow();
    return true;
}

bool AppDelegate::applicationShouldTerminateAfterLastWindowClosed() {
    if (m_currentMenuItem)
        m_currentMenuItem->setChecked(false);
    m_currentMenuItem = m_menuItemCollection.isEmpty() ? nullptr : m_menuItemCollection.first();
    if (m_currentMenuItem)
        m_currentMenuItem->setChecked(true);

    if (!m_pref || !m_pref->isNotQuitApplication())
        return true;

    closeAndRelease(m_windowController);
    closeAndRelease(m_preferencesWindowController);
    ApplicationService* application = m_env.platform.application.get();
    if (application && application->activationPolicy() != ActivationPolicy::Accessory)
        hideDockIconIfNeeded();
    return false;
}

void AppDelegate::hideDockIconIfNeeded() {
    if (m_pref && m_pref->isShowDockIcon())
        return;
    ApplicationService* application = m_env.platform.application.get();
    if (!application)
        return;
    application->setActivationPolicy(ActivationPolicy::Accessory);
    // Dock tile tracker: ask it for an update here once it exists.
    std::weak_ptr<bool> alive = m_alive;
    m_env.mainQueue.async([this, alive] {
        if (auto flag = alive.lock(); flag && *flag && m_env.platform.application)
            m_env.platform.application->activateIgnoringOtherApps();
    });
}

void AppDelegate::showMainWindow() {
    m_env.reporter.trackEvent("Show Window", {{"Window", "Main"}});
    if (!m_windowController && m_mainWindowFactory)
        m_windowController = m_mainWindowFactory();
    if (!m_windowController)
        return;
    if (ApplicationService* application = m_env.platform.application.get()) {
        application->setActivationPolicy(ActivationPolicy::Regular);
        application->activateIgnoringOtherApps();
    }
    m_windowController->show();
    m_windowController->raise();
    m_windowController->activateWindow();
}

void AppDelegate::showPreferences() {
    m_env.reporter.trackEvent("Show Window", {{"Window", "Preferences"}});
    if (!m_preferencesWindowController && m_preferencesWindowFactory)
        m_preferencesWindowController = m_preferencesWindowFactory();
    if (!m_preferencesWindowController)
        return;
    if (ApplicationService* application = m_env.platform.application.get()) {
        application->setActivationPolicy(ActivationPolicy::Regular);
        application->activateIgnoringOtherApps();
    }
    m_preferencesWindowController->show();
    m_preferencesWindowController->raise();
    m_preferencesWindowController->activateWindow();
}

bool AppDelegate::hasVisibleWindows() const {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    const auto windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [](QWidget* w) { return w->isWindow() && w->isVisible(); });
}

void AppDelegate::closeAndRelease(std::unique_ptr<QWidget>& window) {
    if (!window)
        return;
    window->close();
    // Released after the current event: this runs inside the window system's close handling.
    window.release()->deleteLater();
}

void AppDelegate::terminate() {
    if (m_env.terminate)
        m_env.terminate();
    else
        QCoreApplication::quit();
}
