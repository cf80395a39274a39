/*
 * Quits applications that stay out of the front for a set delay, in one of two modes. With the
 * quit-all preference on, eligible applications get records in m_appsForQuitList; with it off, the
 * rules in m_quitApps hold the timers. Changes to preferences, power, flight mode or the set of
 * rules lead to updateQuitAppsState, which starts or stops the engine, and while it runs a change
 * of frontmost application triggers scheduleQuitTimers. A timer that runs out calls performAction
 * on its record, and mayPerform judges the conditions again at that moment.
 */
#include "powersaving/AppsManager.h"

#include "app/BatteryService.h"
#include "app/PreferencesManager.h"
#include "foundation/Clock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/QueueManager.h"
#include "foundation/SharedInstance.h"
#include "foundation/Timer.h"
#include "history/HistoryManager.h"
#include "platform/Workspace.h"
#include "powersaving/FlightModeManager.h"
#include "powersaving/SavePowerManager.h"

#include <QHash>
#include <QSet>

namespace {
const QString isQuitAllOpenAppsKeyPath = QString::fromLatin1(PreferencesManager::KeyPath::isQuitAllOpenApps);
const QString whenOnBatteryKeyPath =
    QString::fromLatin1(PreferencesManager::KeyPath::isQuitAllOpenAppsWhenOnBattery);
const QString whenAirplaneModeKeyPath =
    QString::fromLatin1(PreferencesManager::KeyPath::isQuitAllOpenAppsWhenAirplaneMode);

// Desktop ids carry the ".desktop" suffix; the fixed identifiers do not.
QString withoutDesktopSuffix(const QString& identifier) {
    // The suffix is 8 characters long: "org.example.Editor.desktop" becomes "org.example.Editor".
    return identifier.endsWith(u".desktop") ? identifier.chopped(8) : identifier;
}

// The stored lists are keyed by the exact URL, while running applications are matched by cleaned
// path. Gives -1 when the URL is not listed.
template <typename T>
qsizetype indexOfUrl(const QList<std::shared_ptr<T>>& list, const QUrl& url) {
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i)->appUrl == url)
            return i;
    }
    return -1;
}
} // namespace

namespace {
// constinit rules out run-time initialisation, so the holder is ready before any dynamic
// initialiser runs.
constinit SharedInstance<AppsManager> installedAppsManager("AppsManager");
}

AppsManager& AppsManager::shared() {
    return installedAppsManager.required();
}

void AppsManager::setShared(AppsManager* instance) {
    installedAppsManager.installOrReset(instance);
}

// The services passed by reference must outlive the manager, whose destructor still uses some of
// them. history may be null: then the lists start empty and nothing is saved.
AppsManager::AppsManager(Workspace& workspace, PreferencesManager& pref, BatteryProvider battery,
                         HistoryManager* history, FlightModeReader isFlightMode, NotificationCenter& center,
                         Clock& clock, QueueManager& queues)
    : m_workspace(workspace)
    , m_pref(pref)
    , m_battery(std::move(battery))
    , m_history(history)
    , m_isFlightMode(std::move(isFlightMode))
    , m_center(center)
    , m_clock(clock)
    , m_queues(queues) {}

AppsManager::~AppsManager() {
    stopObserving();
    // Drops the power and flight mode subscriptions, whose callbacks capture this; stopObserving
    // does not remove them.
    m_center.removeObserver(this);
    // Timer callbacks capture this as well, so none may stay pending. stopObserving cancels them
    // only if the engine was running, and setAppQuitMinutes can start one without it.
    cancelRuleTimers();
    cancelQuitAllTimers();
}

// MARK: Lists

void AppsManager::addExcludedApp(const ExcludedAppPtr& app) {
    if (!app)
        return;
    // An entry with the same URL is replaced in place, which keeps its position and avoids
    // duplicates.
    const qsizetype at = indexOfUrl(m_excludedApps, app->appUrl);
    if (at >= 0)
        m_excludedApps[at] = app;
    else
        m_excludedApps.append(app);
    // An application already scheduled is let go at once rather than quit when its timer runs out.
    const QString path = AppForQuit::identityPath(app->appUrl);
    // The loop walks a copy because removeOne changes the member list.
    const auto scheduled = m_appsForQuitList;
    for (const AppForQuitPtr& record : scheduled) {
        if (record->identityPath() == path) {
            record->cancelTimer();
            m_appsForQuitList.removeOne(record);
        }
    }
    writeExcludedApps();
}

void AppsManager::removeExcludedApp(const ExcludedApp& app) {
    const qsizetype at = indexOfUrl(m_excludedApps, app.appUrl);
    if (at >= 0)
        m_excludedApps.removeAt(at);
    writeExcludedApps();
}

bool AppsManager::addQuitApp(const QuitAppPtr& app) {
    // A null rule or an invalid delay is refused before anything changes, so false means that the
    // list is as it was.
    if (!app || !isValidQuitMinutes(app->appQuitMinutes))
        return false;
    const qsizetype at = indexOfUrl(m_quitApps, app->appUrl);
    if (at >= 0) {
        const QuitAppPtr replaced = m_quitApps.at(at);
        // A replaced rule is out of reach of cancelRuleTimers, so it has to be cleared here.
        // Adding the same object again skips this and leaves its state alone.
        if (replaced != app)
            replaced->clear();
        m_quitApps[at] = app;
    } else {
        m_quitApps.append(app);
    }
    updateQuitAppsState();
    writeQuitApps();
    return true;
}

void AppsManager::removeQuitApp(const QuitApp& app) {
    const qsizetype at = indexOfUrl(m_quitApps, app.appUrl);
    if (at >= 0) {
        // The local pointer keeps the rule alive for clear() after it has left the list.
        const QuitAppPtr removed = m_quitApps.takeAt(at);
        removed->clear();
    }
    // Removing the last rule stops the engine when quit-all is off.
    updateQuitAppsState();
    writeQuitApps();
}

void AppsManager::setAppAction(const QuitApp& app, AppAction action) {
    const qsizetype at = indexOfUrl(m_quitApps, app.appUrl);
    if (at < 0 || m_quitApps.at(at)->appAction == action)
        return;
    m_quitApps.at(at)->appAction = action;
    writeQuitApps();
}

bool AppsManager::setAppQuitMinutes(const QuitApp& app, qint64 minutes) {
    if (!isValidQuitMinutes(minutes))
        return false;
    const qsizetype at = indexOfUrl(m_quitApps, app.appUrl);
    // True is also the answer for a rule that is not listed or already has this delay; false means
    // only that the number of minutes is invalid.
    if (at < 0 || m_quitApps.at(at)->appQuitMinutes == minutes)
        return true;
    const QuitAppPtr rule = m_quitApps.at(at);
    // Cleared first, so that a countdown begun with the old delay cannot run out after the change.
    rule->clear();
    rule->appQuitMinutes = minutes;
    rule->startTimer(nullptr, *this);
    writeQuitApps();
    return true;
}

bool AppsManager::loadQuitApps() {
    // Starts as a set but empty list, so that having no history does not look like a failed read,
    // which is nullopt.
    std::optional<QList<QuitAppRecord>> rows = QList<QuitAppRecord>();
    if (m_history)
        m_queues.databaseSync([&] { rows = m_history->fetchQuitApps(); });
    // The old rules are cleared before the list lets go of them, even when the read failed;
    // afterwards their timers could not be reached from here.
    for (const QuitAppPtr& rule : std::as_const(m_quitApps))
        rule->clear();
    m_quitApps.clear();
    m_quitAppsLoadFailed = !rows;
    if (!rows)
        return false;
    for (const QuitAppRecord& row : std::as_const(*rows)) {
        const auto action = appActionFromRawValue(row.appAction);
        const auto powerState = powerStateForActionFromRawValue(row.appPowerStateForAction);
        // A row with an unknown raw value is skipped, such as action 3, as is a second row for the
        // same URL, so the first one wins.
        if (!action || !powerState || indexOfUrl(m_quitApps, row.appUrl) >= 0)
            continue;
        m_quitApps.append(std::make_shared<QuitApp>(row.appName, row.appUrl, row.appBundleIdentifier,
                                                    row.appQuitMinutes, *powerState, row.appIsRelaunch,
                                                    *action));
    }
    return true;
}

bool AppsManager::loadExcludedApps() {
    std::optional<QList<ExcludedAppRecord>> rows = QList<ExcludedAppRecord>();
    if (m_history)
        m_queues.databaseSync([&] { rows = m_history->fetchExcludedApps(); });
    m_excludedApps.clear();
    // The flag tells an unreadable list from an empty one. isQuitAllModeActive stays false while
    // it is set, so a lost exclusion cannot cause a quit.
    m_excludedAppsLoadFailed = !rows;
    if (!rows)
        return false;
    for (const ExcludedAppRecord& row : std::as_const(*rows)) {
        if (indexOfUrl(m_excludedApps, row.appUrl) < 0)
            m_excludedApps.append(
                std::make_shared<ExcludedApp>(row.appName, row.appUrl, row.appBundleIdentifier));
    }
    return true;
}

void AppsManager::writeQuitApps() {
    if (!m_history)
        return;
    // The rows are copied here, before the work is queued, so later edits to the rules do not
    // affect a write that is still waiting.
    QList<QuitAppRecord> rows;
    rows.reserve(m_quitApps.size());
    for (const QuitAppPtr& rule : std::as_const(m_quitApps))
        rows.append({rule->appName, rule->appUrl, rule->appBundleIdentifier, rule->appQuitMinutes,
                     static_cast<int>(rule->appPowerStateForAction), rule->appIsRelaunch,
                     static_cast<int>(rule->appAction)});
    // The store replaces the table in one transaction, and refuses while the list was never read.
    m_queues.databaseAsync([history = m_history, rows = std::move(rows)] { history->saveQuitApps(rows); });
}

void AppsManager::writeExcludedApps() {
    if (!m_history)
        return;
    QList<ExcludedAppRecord> rows;
    rows.reserve(m_excludedApps.size());
    for (const ExcludedAppPtr& app : std::as_const(m_excludedApps))
        rows.append({app->appName, app->appUrl, app->appBundleIdentifier});
    // The block carries a raw history pointer, so the history manager has to outlive the queued
    // database work.
    m_queues.databaseAsync(
        [history = m_history, rows = std::move(rows)] { history->saveExcludedApps(rows); });
}

// MARK: Engine

void AppsManager::startObserving() {
    // A second call would otherwise connect and register everything twice.
    if (m_isObserving)
        return;
    m_isObserving = true;
    m_runningConnection = QObject::connect(&m_workspace, &Workspace::runningApplicationsChanged, &m_context,
                                           [this] { m_center.post(appListDidUpdateNotification); });
    // Power is read again here because battery updates are not followed while quit-all is off. The
    // last call is needed even so: refreshExternalPower updates the state only when the reading
    // has changed.
    m_pref.addKeyPathObserver(this, isQuitAllOpenAppsKeyPath, [this] {
        observeQuitAppsState();
        refreshExternalPower();
        observeBatteryState();
        updateQuitAppsState();
    });
    m_pref.addKeyPathObserver(this, whenOnBatteryKeyPath, [this] {
        refreshExternalPower();
        observeBatteryState();
        updateQuitAppsState();
    });
    m_pref.addKeyPathObserver(this, whenAirplaneModeKeyPath, [this] {
        observeQuitAppsState();
        updateQuitAppsState();
    });
    observeBatteryState();
    observeQuitAppsState();
    // Both lists must be loaded before refreshExternalPower, which can itself call
    // updateQuitAppsState. Otherwise the first scan would run without the stored exclusions and
    // rules.
    loadQuitApps();
    loadExcludedApps();
    refreshExternalPower();
    updateQuitAppsState();
}

void AppsManager::stopObserving() {
    if (m_isObserving) {
        m_isObserving = false;
        QObject::disconnect(m_runningConnection);
        m_pref.removeObservers(this);
    }
    // Checked apart from m_isObserving, because addQuitApp can start the engine without
    // startObserving.
    if (m_isQuitAppRunning) {
        m_isQuitAppRunning = false;
        QObject::disconnect(m_frontmostConnection);
        cancelRuleTimers();
        cancelQuitAllTimers();
    }
}

bool AppsManager::isQuitAllModeActive() const {
    // An exclusion list that could not be read might hold anything: quit nothing rather than guess.
    if (m_quitAppsLoadFailed || m_excludedAppsLoadFailed)
        return false;
    const bool whenOnBattery = m_pref.isQuitAllOpenAppsWhenOnBattery();
    const bool whenAirplaneMode = m_pref.isQuitAllOpenAppsWhenAirplaneMode();
    // With neither condition chosen, quit-all applies at all times. With both chosen, one is
    // enough: on battery with flight mode off still gives true.
    if (!whenOnBattery && !whenAirplaneMode)
        return true;
    // Unknown power is not "on battery".
    if (whenOnBattery && m_isExternalChargeCapable == false)
        return true;
    return whenAirplaneMode && m_isFlightMode && m_isFlightMode();
}

// Only one mode may hold timers, so each branch cancels those of the other before it starts the
// engine. Quit-all wins: while it is on, the rules stay idle even if its conditions are not met.
void AppsManager::updateQuitAppsState() {
    if (m_pref.isQuitAllOpenApps()) {
        cancelRuleTimers();
        if (isQuitAllModeActive())
            activate();
        else if (m_isQuitAppRunning)
            deactivate();
        return;
    }
    if (!m_quitApps.isEmpty()) {
        cancelQuitAllTimers();
        activate();
    } else if (m_isQuitAppRunning) {
        deactivate();
    }
}

void AppsManager::activate() {
    // The signal is connected once, but the scan below runs on every call, so a new rule is picked
    // up without waiting for a change of frontmost application.
    if (!m_isQuitAppRunning) {
        m_isQuitAppRunning = true;
        m_frontmostConnection = QObject::connect(&m_workspace, &Workspace::frontmostApplicationChanged,
                                                 &m_context, [this] { scheduleQuitTimers(); });
    }
    scheduleQuitTimers();
}

void AppsManager::deactivate() {
    m_isQuitAppRunning = false;
    QObject::disconnect(m_frontmostConnection);
    cancelRuleTimers();
    cancelQuitAllTimers();
}

// Gives nullopt when there is no provider, when the provider has no service, or when the service
// itself does not know.
std::optional<bool> AppsManager::readExternalPower() const {
    BatteryService* battery = m_battery ? m_battery() : nullptr;
    return battery ? battery->isExternalChargeCapable() : std::nullopt;
}

void AppsManager::updateBatteryState() {
    // A failed read knows no power state: the last known one stays, and so do pending quits.
    refreshExternalPower();
}

void AppsManager::refreshExternalPower() {
    const std::optional<bool> external = readExternalPower();
    // An unchanged reading stops here, so repeated battery notifications cause no new scan. The
    // new value is stored before the update because isQuitAllModeActive reads it.
    if (external && external != m_isExternalChargeCapable) {
        m_isExternalChargeCapable = external;
        updateQuitAppsState();
    }
}

void AppsManager::observeBatteryState() {
    // Battery notifications matter only while quit-all depends on power, so the subscription
    // follows both preferences.
    setObserving(m_pref.isQuitAllOpenApps() && m_pref.isQuitAllOpenAppsWhenOnBattery(),
                 m_isObservedBatteryState, BatteryService::didUpdateNotification,
                 [this] { updateBatteryState(); });
}

void AppsManager::observeQuitAppsState() {
    setObserving(m_pref.isQuitAllOpenApps() && m_pref.isQuitAllOpenAppsWhenAirplaneMode(),
                 m_isObservedFlightModeState, FlightModeManager::didUpdateNotification,
                 [this] { updateQuitAppsState(); });
}

// The observed flag mirrors the subscription, so repeated calls neither add a second observer nor
// remove one that is not there.
void AppsManager::setObserving(bool wanted, bool& observed, const char* name, std::function<void()> update) {
    if (wanted && !observed) {
        m_center.addObserver(this, name, [update = std::move(update)](const Notification&) { update(); });
        observed = true;
    } else if (!wanted && observed) {
        m_center.removeObserver(this, name);
        observed = false;
    }
}

// Keeps two cases apart: an unknown frontmost application gives a result that is not known, while
// none in front gives a known one with an empty path.
AppsManager::Front AppsManager::front() const {
    const std::optional<RunningApplicationPtr> frontmost = m_workspace.frontmostApplication();
    if (!frontmost)
        return {};
    return {true, *frontmost ? AppForQuit::identityPath((*frontmost)->bundleURL()) : QString()};
}

// Compares cleaned paths, so an exclusion still matches when its URL is spelled differently from
// that of the running application.
bool AppsManager::isExcluded(const QString& path) const {
    for (const ExcludedAppPtr& app : m_excludedApps) {
        if (AppForQuit::identityPath(app->appUrl) == path)
            return true;
    }
    return false;
}

// An application without an identifier is spared, since it cannot be told from the protected ones.
// Both sides lose the desktop suffix, so either spelling of the file browser matches.
bool AppsManager::isNeverQuit(const QString& bundleIdentifier, const QString& fileBrowser) {
    const QString id = withoutDesktopSuffix(bundleIdentifier);
    if (id.isEmpty() || id == QLatin1String(fileBrowserBundleIdentifier) ||
        id == QLatin1String(ownBundleIdentifier))
        return true;
    return !fileBrowser.isEmpty() && id == withoutDesktopSuffix(fileBrowser);
}

// Brings the timers in line with what is running and in front. In quit-all mode an application
// that already has a record keeps its countdown, however many scans follow.
void AppsManager::scheduleQuitTimers() {
    const QList<RunningApplicationPtr> running = m_workspace.runningApplications();
    const Front frontmost = front();
    if (!frontmost.known) {
        // Without knowing which application is in use, any timer might quit it.
        cancelRuleTimers();
        cancelQuitAllTimers();
        return;
    }
    const bool quitAll = m_pref.isQuitAllOpenApps();
    // Paths worked out once per scan: a scan compares every application with every record.
    QHash<QString, AppForQuitPtr> records;
    QSet<QString> excluded;
    QHash<QString, QuitAppPtr> rules;
    QString fileBrowser;
    if (quitAll) {
        for (const AppForQuitPtr& record : std::as_const(m_appsForQuitList))
            records.insert(record->identityPath(), record);
        for (const ExcludedAppPtr& app : std::as_const(m_excludedApps))
            excluded.insert(AppForQuit::identityPath(app->appUrl));
        fileBrowser = m_workspace.fileBrowserBundleIdentifier();
    } else {
        for (const QuitAppPtr& rule : std::as_const(m_quitApps))
            rules.insert(AppForQuit::identityPath(rule->appUrl), rule);
    }
    for (const RunningApplicationPtr& application : running) {
        const QString path = AppForQuit::identityPath(application->bundleURL());
        // Without a path there is no identity to match, and an empty one would equal the frontmost
        // path when nothing is in front.
        if (path.isEmpty())
            continue;
        const bool isFrontmost = path == frontmost.path;
        if (quitAll) {
            if (const AppForQuitPtr record = records.value(path)) {
                if (isFrontmost) {
                    // Coming to the front ends the countdown and drops the record. After the
                    // application leaves the front, a later scan makes a new record with the full
                    // delay.
                    record->cancelTimer();
                    m_appsForQuitList.removeOne(record);
                    records.remove(path);
                }
                continue;
            }
            if (isNeverQuit(application->bundleIdentifier(), fileBrowser) ||
                application->activationPolicy() != RunningApplication::ActivationPolicy::Regular ||
                isFrontmost || excluded.contains(path))
                continue;
            // Read when a record is made, so a changed preference applies to new countdowns and
            // leaves pending ones as they are.
            const qint64 minutes = m_pref.quitAfterMinutes();
            if (!isValidQuitMinutes(minutes))
                continue;
            auto record = std::make_shared<AppForQuit>(application);
            record->timer = scheduleActionTimer(minutes, record);
            m_appsForQuitList.append(record);
            // Entered at once, so a second process with the same path in this scan finds the
            // record and gets no timer of its own.
            records.insert(path, record);
        } else if (const QuitAppPtr rule = rules.value(path)) {
            if (isFrontmost)
                rule->clear();
            else
                rule->startTimer(application, *this);
        }
    }
}

void AppsManager::cancelRuleTimers() {
    for (const QuitAppPtr& rule : std::as_const(m_quitApps))
        rule->clear();
}

void AppsManager::cancelQuitAllTimers() {
    // The member is emptied first, so the loop walks a list that nothing else can change.
    const auto records = std::exchange(m_appsForQuitList, {});
    for (const AppForQuitPtr& record : records)
        record->cancelTimer();
}

std::shared_ptr<Timer> AppsManager::scheduleActionTimer(qint64 minutes,
                                                        const std::weak_ptr<AppsManagerApp>& record) {
    // An invalid delay gives no timer, so callers must expect null.
    if (!isValidQuitMinutes(minutes))
        return nullptr;
    // The clock takes seconds: 30 minutes become 1800.0. The timer carries a weak reference
    // because the record holds the timer; a strong one would form a cycle and keep dropped records
    // alive.
    return m_clock.scheduleTimer(
        double(minutes) * 60.0, false, [this](Timer& timer) { performActionWithTimer(timer); },
        QVariant::fromValue(AppsManagerAppRef(record)));
}

void AppsManager::performActionWithTimer(Timer& timer) {
    if (!timer.userInfo().canConvert<AppsManagerAppRef>())
        return;
    // A record that has gone gives null and nothing happens. The strong pointer keeps a live one
    // in existence through performAction, during which it may leave the manager's list.
    if (const std::shared_ptr<AppsManagerApp> record = timer.userInfo().value<AppsManagerAppRef>().lock())
        record->performAction(*this);
}

// Judged when the timer runs out, because the mode, the list and the frontmost application may
// have changed since it was set.
bool AppsManager::mayPerform(const QuitApp& rule) const {
    if (!m_isQuitAppRunning || m_pref.isQuitAllOpenApps() || !rule.runningApp)
        return false;
    // Membership goes by address, so a rule replaced by another with the same URL no longer
    // passes.
    bool listed = false;
    for (const QuitAppPtr& member : m_quitApps)
        listed = listed || member.get() == &rule;
    if (!listed)
        return false;
    const Front frontmost = front();
    // An unknown frontmost application refuses the action, since the target might be the one in
    // use.
    return frontmost.known && frontmost.path != AppForQuit::identityPath(rule.runningApp->bundleURL());
}

bool AppsManager::mayPerform(const AppForQuit& record) const {
    if (!m_isQuitAppRunning || !m_pref.isQuitAllOpenApps() || !isQuitAllModeActive() || !record.runningApp)
        return false;
    bool listed = false;
    for (const AppForQuitPtr& member : m_appsForQuitList)
        listed = listed || member.get() == &record;
    if (!listed)
        return false;
    const QString path = record.identityPath();
    const Front frontmost = front();
    // The exclusion list is consulted again here, with the same path that the scan used to
    // schedule the record.
    return frontmost.known && frontmost.path != path && !isExcluded(path);
}

// Matches by address, so another record for the same path would stay. The caller must hold its own
// pointer if it uses the record afterwards, as the list may own the last one.
void AppsManager::removeAppForQuit(const AppForQuit& record) {
    m_appsForQuitList.removeIf([&](const AppForQuitPtr& member) { return member.get() == &record; });
}
