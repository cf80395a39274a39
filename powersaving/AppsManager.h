#pragma once
// The quit-apps engine and its two lists. Per-application mode: each rule of the quit-apps list
// quits, hides or force-quits its application once it has been out of the front for the rule's
// minutes. Quit-all mode: every ordinary application out of the front, not excluded, is asked to
// quit after the setting's minutes, optionally only on battery and/or in flight mode.
// Everything runs on the main thread; the lists are stored by the history store.

#include "powersaving/AppAction.h"
#include "powersaving/AppForQuit.h"
#include "powersaving/ExcludedApp.h"
#include "powersaving/PowerStateForAction.h"
#include "powersaving/QuitApp.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class BatteryService;
class Clock;
class HistoryManager;
class NotificationCenter;
class PreferencesManager;
class QueueManager;
class Timer;
class Workspace;

class AppsManager {
public:
    using QuitApp = ::QuitApp;
    using ExcludedApp = ::ExcludedApp;
    using AppForQuit = ::AppForQuit;
    using AppAction = ::AppAction;
    using PowerStateForAction = ::PowerStateForAction;
    using FlightModeReader = std::function<bool()>;
    // Asked each time: the battery reader may be made after the engine.
    using BatteryProvider = std::function<BatteryService*()>;

    static constexpr const char* appListDidUpdateNotification = "appListDidUpdate";
    // Never scheduled by the quit-all mode: the file browser (on Linux the desktop's file manager
    // stands for it) and this program.
    static constexpr const char* fileBrowserBundleIdentifier = "com.apple.finder";
    static constexpr const char* ownBundleIdentifier = "com.korvalen.Korvalen";
    // A timer holds at most 2^31 - 1 milliseconds; a longer delay would fire early.
    static constexpr qint64 maximumQuitMinutes = 35791;

    // The engine that the composition root installed (null: none again).
    static AppsManager& shared();
    static void setShared(AppsManager* instance);

    // A null `battery` (or one that gives null): no battery reader, so the machine is never known
    // to be on battery. `history` null: the lists are neither loaded nor stored.
    AppsManager(Workspace& workspace, PreferencesManager& pref, BatteryProvider battery,
                HistoryManager* history, FlightModeReader isFlightMode, NotificationCenter& center,
                Clock& clock, QueueManager& queues);
    ~AppsManager();
    AppsManager(const AppsManager&) = delete;
    AppsManager& operator=(const AppsManager&) = delete;

    static bool isValidQuitMinutes(qint64 minutes) { return minutes >= 0 && minutes <= maximumQuitMinutes; }

    // MARK: Lists. At most one rule and one exclusion per bundle URL; unordered.

    const QList<QuitAppPtr>& quitApps() const { return m_quitApps; }
    const QList<ExcludedAppPtr>& excludedApps() const { return m_excludedApps; }
    void addExcludedApp(const ExcludedAppPtr& app);
    void removeExcludedApp(const ExcludedApp& app);
    // False (nothing changed) for a rule whose minutes are out of range.
    bool addQuitApp(const QuitAppPtr& app);
    void removeQuitApp(const QuitApp& app);
    void setAppAction(const QuitApp& app, AppAction action);
    // False (nothing changed) for minutes out of range.
    bool setAppQuitMinutes(const QuitApp& app, qint64 minutes);
    // Block on the database queue. False when the store could not be read: the list stays empty,
    // the quit-all mode stays inactive and the stored rows are never written over.
    bool loadQuitApps();
    bool loadExcludedApps();

    // MARK: Engine

    void startObserving();
    void stopObserving();
    void updateQuitAppsState();
    void updateBatteryState();
    void refreshExternalPower();
    void scheduleQuitTimers();
    void cancelRuleTimers();
    void cancelQuitAllTimers();
    void observeBatteryState();
    void observeQuitAppsState();
    void performActionWithTimer(Timer& timer);

    bool isQuitAppRunning() const { return m_isQuitAppRunning; }
    const QList<AppForQuitPtr>& appsForQuitList() const { return m_appsForQuitList; }
    bool isObservedBatteryState() const { return m_isObservedBatteryState; }
    bool isObservedFlightModeState() const { return m_isObservedFlightModeState; }
    // Unknown until the battery reader has told, and again after a failed read.
    std::optional<bool> isExternalChargeCapable() const { return m_isExternalChargeCapable; }

    // MARK: For the records

    Workspace& workspace() { return m_workspace; }
    std::shared_ptr<Timer> scheduleActionTimer(qint64 minutes, const std::weak_ptr<AppsManagerApp>& record);
    // Checked again when a timer fires: the record is still current, its mode still holds, and
    // its application is known not to be in front (and, for quit-all, not excluded).
    bool mayPerform(const QuitApp& rule) const;
    bool mayPerform(const AppForQuit& record) const;
    void removeAppForQuit(const AppForQuit& record);

private:
    // Adds the observer of `name` that runs `update`, or removes it, as `wanted` changes;
    // `observed` keeps which.
    void setObserving(bool wanted, bool& observed, const char* name, std::function<void()> update);

    struct Front {
        bool known = false;
        QString path;
    };
    Front front() const;
    std::optional<bool> readExternalPower() const;
    bool isQuitAllModeActive() const;
    bool isExcluded(const QString& path) const;
    static bool isNeverQuit(const QString& bundleIdentifier, const QString& fileBrowser);
    void activate();
    void deactivate();
    void writeQuitApps();
    void writeExcludedApps();

    Workspace& m_workspace;
    PreferencesManager& m_pref;
    BatteryProvider m_battery;
    HistoryManager* m_history;
    FlightModeReader m_isFlightMode;
    NotificationCenter& m_center;
    Clock& m_clock;
    QueueManager& m_queues;

    QList<QuitAppPtr> m_quitApps;
    QList<ExcludedAppPtr> m_excludedApps;
    bool m_isQuitAppRunning = false;
    QList<AppForQuitPtr> m_appsForQuitList;
    bool m_isObservedBatteryState = false;
    bool m_isObservedFlightModeState = false;
    std::optional<bool> m_isExternalChargeCapable;
    bool m_quitAppsLoadFailed = false;
    bool m_excludedAppsLoadFailed = false;
    bool m_isObserving = false;

    // Receives the workspace's signals on the main thread.
    QObject m_context;
    QMetaObject::Connection m_runningConnection;
    QMetaObject::Connection m_frontmostConnection;
};
