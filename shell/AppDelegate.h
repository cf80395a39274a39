#pragma once
// The composition root: runs the start-up sequence, starts every service once, owns the
// top-level windows, answers reopen and last-window-closed, and runs the shutdown sequence.
// Everything here runs on the main thread.

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class ConfirmationAlert;
class AppsManager;
class BatteryService;
class CapacityDataProvider;
class HealthDataProvider;
class PowerDataProvider;
class UsageDataProvider;
class UsageQueries;
class DispatchQueue;
class DockItemManager;
class EnergyService;
class HistoryManager;
class HistoryPowerIntervalRecorder;
class StatusBarManager;
class StatusBarPreferences;
class LoginItemManager;
class NotificationCenter;
class NotificationsManager;
class PreferencesManager;
class QAction;
class QWidget;
class SavePowerManager;
class ScreensStoryboard;
class SleepWakeHooks;
class UsageReporter;
class UserDefaults;
class ValueTransformerRegistry;
class WTPowerManagement;
class WidgetManager;
class WindowManager;
class FlightModeManagerControls;
class StatusBarPanels;
struct Platform;
struct PreferencesEnvironment;

class AppDelegate : public QObject {
    Q_OBJECT
public:
    static constexpr const char* userIdKey = "userId";
    // The usage reporter's application secret: a setting, empty unless configured, never logged.
    static constexpr const char* usageReportingSecretKey = "usageReportingAppSecret";

    using WindowFactory = std::function<std::unique_ptr<QWidget>()>;

    // What the delegate works with. The application uses standard(); tests pass their own
    // instances. An empty `preferences` / `loginItems` makes the delegate own fresh instances over
    // `defaults`, `center` and the platform.
    struct Environment {
        Platform& platform;
        UserDefaults& defaults;
        NotificationCenter& center;
        DispatchQueue& mainQueue;
        UsageReporter& reporter;
        ValueTransformerRegistry& transformers;
        QString defaultSettingsPath = QStringLiteral(":/DefaultSettings.plist");
        std::function<PreferencesManager&()> preferences;
        std::function<LoginItemManager&()> loginItems;
        // Ends the event loop; empty means QCoreApplication::quit.
        std::function<void()> terminate;
        // The folder that holds the history store's folder; empty means no history store.
        QString historyLocation;
    };
    static Environment standardEnvironment(Platform& platform);

    explicit AppDelegate(Environment environment, QObject* parent = nullptr);
    ~AppDelegate() override;

    void applicationDidFinishLaunching();
    void setup();
    void startServices();
    void applicationWillTerminate();
    // Always answers true.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);
    bool applicationShouldTerminateAfterLastWindowClosed();
    void hideDockIconIfNeeded();

    // The user notification centre's questions: battery notifications are presented also while
    // the application is in front; activation and delivery need nothing.
    bool userNotificationCenterShouldPresentNotification() const { return true; }
    void userNotificationCenterDidActivateNotification() {}
    void userNotificationCenterDidDeliverNotification() {}

    // Window openers and menu commands: the windows layer's window manager keeps one controller
    // per window and the page items with their check marks. The preferences window is absent
    // (opening it shows nothing) until its factory is installed.
    void showMainWindow();
    void showPreferences();
    // Runs the accessibility permission alert modally; returns when either of its buttons ended it.
    void showPermissionAlert();
    void setPreferencesWindowFactory(WindowFactory factory);
    QWidget* mainWindow() const;
    QWidget* preferencesWindow() const;
    WindowManager& windows() const { return *m_windows; }
    bool hasVisibleWindows() const;

    // Available once setup() has created them.
    PreferencesManager* pref() const { return m_pref; }
    LoginItemManager* loginItemManager() const { return m_loginItemManager; }
    BatteryService* battery() const { return m_battery.get(); }
    HistoryManager* history() const { return m_history.get(); }
    StatusBarManager* statusBarManager() const { return m_statusBarManager.get(); }
    // Sleep and wake: null when registering for the system's power messages failed.
    WTPowerManagement* powerManagement() const { return m_powerManagement.get(); }
    SleepWakeHooks* sleepWakeHooks() const { return m_sleepWakeHooks.get(); }
    SavePowerManager* savePowerManager() const { return m_savePowerManager.get(); }
    NotificationsManager* notificationsManager() const { return m_notificationsManager.get(); }
    // Made by the service start.
    DockItemManager* dockItemManager() const { return m_dockItemManager.get(); }
    WidgetManager* widgetManager() const { return m_widgetManager.get(); }

    // The assistant window over the Dock, and the desktop widget.
    void showAppHelper();
    void showWidget();

    std::optional<QString> appName() const { return m_appName; }
    QList<QAction*> menuItemCollection() const;
    QAction* currentMenuItem() const;
    // How many times the service start has run (once per process).
    int servicesStartCount() const { return m_servicesStartCount; }

private:
    void installDataProviders();
    // Delivers a failure that costs the user data or a feature as a notification, on the main
    // thread; for the stores' problem handlers.
    std::function<void(const QString&)> userProblemHandler() const;
    void registerDefaultSettings();
    void registerPages();
    // The energy page's sections by identifier (its "Energy" storyboard); null for an unknown one.
    QWidget* makeEnergySection(const QString& identifier);
    // The chart pages of the history page, over providers of the store and the battery reader.
    std::function<QWidget*(const QString&)> historyCharts(std::function<BatteryService*()> battery);
    void registerWindowStoryboards();
    void startUsageReporting();
    void configureUpdaterOnFirstRun();
    // What the preference panes work with.
    PreferencesEnvironment preferencesEnvironment();
    void registerOverlayStoryboards();
    void terminate();

    Environment m_env;
    std::optional<QString> m_appName;

    std::unique_ptr<PreferencesManager> m_ownedPref;
    std::unique_ptr<LoginItemManager> m_ownedLoginItemManager;
    PreferencesManager* m_pref = nullptr;
    LoginItemManager* m_loginItemManager = nullptr;

    std::unique_ptr<WTPowerManagement> m_powerManagement;
    std::shared_ptr<SleepWakeHooks> m_sleepWakeHooks;
    std::unique_ptr<ConfirmationAlert> m_confirmationAlert;
    std::unique_ptr<BatteryService> m_battery;
    std::unique_ptr<EnergyService> m_energy;
    std::unique_ptr<HistoryManager> m_history;
    std::unique_ptr<HistoryPowerIntervalRecorder> m_historyRecorder;
    std::unique_ptr<PowerDataProvider> m_powerDataProvider;
    std::unique_ptr<UsageDataProvider> m_usageDataProvider;
    std::unique_ptr<HealthDataProvider> m_healthDataProvider;
    std::unique_ptr<CapacityDataProvider> m_capacityDataProvider;
    std::unique_ptr<UsageQueries> m_usageQueries;
    std::unique_ptr<StatusBarPreferences> m_statusBarPreferences;
    std::unique_ptr<StatusBarManager> m_statusBarManager;
    std::unique_ptr<AppsManager> m_appsManager;
    std::unique_ptr<SavePowerManager> m_savePowerManager;
    std::unique_ptr<NotificationsManager> m_notificationsManager;
    std::unique_ptr<DockItemManager> m_dockItemManager;
    std::unique_ptr<WidgetManager> m_widgetManager;

    std::unique_ptr<ScreensStoryboard> m_screens;
    std::unique_ptr<WindowManager> m_windows;
    std::unique_ptr<FlightModeManagerControls> m_flightModeControls;
    std::unique_ptr<StatusBarPanels> m_statusBarPanels;

    bool m_setupDone = false;
    bool m_servicesScheduled = false;
    int m_servicesStartCount = 0;
    bool m_terminated = false;
    std::shared_ptr<bool> m_alive;
};
