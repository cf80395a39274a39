/*
 * Decides from three settings and the power source whether Dock tiles get marks and, while they
 * do, keeps the list of marked tiles for the delegate. evaluate() is the switch, run at start, on
 * setting changes and on battery updates. While updating is on, Dock changes, energy samples and
 * application list changes lead to updateDockItems(), which finds the Dock, matches its tiles to
 * applications and tells the delegate. Notification handlers go through onMainThread(), and queued
 * work checks m_alive before it touches the object.
 */
#include "statusbar/DockItemManager.h"

#include "app/BatteryService.h"
#include "app/EnergyService.h"
#include "app/PreferencesManager.h"
#include "foundation/Logging.h"
#include "foundation/MainQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/QueueManager.h"
#include "platform/DockObserver.h"
#include "platform/DockService.h"
#include "platform/Workspace.h"
#include "powersaving/AppsManager.h"
#include "statusbar/DockItemManagerDelegate.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// The settings evaluate() reads. One missing here would take effect only at the next battery
// update.
const QStringList settingKeyPaths = {
    QString::fromLatin1(PreferencesManager::KeyPath::isShowAssistant),
    QString::fromLatin1(PreferencesManager::KeyPath::isAlwaysShowAssistant),
    QString::fromLatin1(PreferencesManager::KeyPath::isEnableBatteryUsageLogging)};

QString withoutDesktopSuffix(QString id) {
    if (id.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive))
        id.chop(int(sizeof(".desktop")) - 1);
    return id;
}

// Tries the identifier, then the exact name, then a title ending in the name, ignoring case
// throughout. For the name "Files", both "files" and "Home - Files" match, but "Files - Home" does
// not.
bool namesApplication(const QString& tile, const ApplicationItem& item) {
    const QString text = tile.trimmed();
    if (text.isEmpty())
        return false;
    const QString name = item.application ? item.application->localizedName() : item.name;
    if (item.application) {
        const QString id = withoutDesktopSuffix(item.application->bundleIdentifier());
        if (!id.isEmpty() && withoutDesktopSuffix(text).compare(id, Qt::CaseInsensitive) == 0)
            return true;
    }
    if (name.isEmpty())
        return false;
    if (text.compare(name, Qt::CaseInsensitive) == 0)
        return true;
    // Window titles end with the application's name after a dash.
    for (const QString& dash :
         {QStringLiteral(" - "), QStringLiteral(" \u2013 "), QStringLiteral(" \u2014 ")})
        if (text.endsWith(dash + name, Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

DockItemManager::DockItemManager(Collaborators collaborators)
    : m_c(std::move(collaborators)) {}

DockItemManager::~DockItemManager() {
    *m_alive = false;
    stop();
}

void DockItemManager::start() {
    if (m_isStarted)
        return;
    m_isStarted = true;
    for (const QString& keyPath : settingKeyPaths)
        m_c.pref.addKeyPathObserver(this, keyPath, [this] { evaluate(); });
    m_c.center.addObserver(this, QString::fromLatin1(BatteryService::didUpdateNotification),
                           [this](const Notification&) { onMainThread([this] { evaluate(); }); });
    // The observers only report later changes, so the present state is evaluated once here.
    evaluate();
}

void DockItemManager::stop() {
    if (m_isStarted) {
        m_isStarted = false;
        m_c.pref.removeObservers(this);
        m_c.center.removeObserver(this, QString::fromLatin1(BatteryService::didUpdateNotification));
    }
    // Runs even if start() never did, and again from the destructor after an explicit stop(), so
    // closeAppHelper must bear repeated calls.
    stopUpdating();
}

void DockItemManager::evaluate() {
    // An unknown power source counts as battery power, so the marks then show without
    // isAlwaysShowAssistant.
    const bool onExternalPower = m_c.isExternalChargeCapable && m_c.isExternalChargeCapable().value_or(false);
    if (m_c.pref.isEnableBatteryUsageLogging() && m_c.pref.isShowAssistant() &&
        (!onExternalPower || m_c.pref.isAlwaysShowAssistant()))
        startUpdating();
    else
        stopUpdating();
}

void DockItemManager::startUpdating() {
    // evaluate() comes here on every battery update that finds the conditions met; without this
    // check the observers would be added again and the helper shown again.
    if (m_isUpdateDidStart)
        return;
    if (m_c.showAppHelper)
        m_c.showAppHelper();
    m_c.center.addObserver(this, QString::fromLatin1(dockDidUpdateNotification),
                           [this](const Notification&) { onMainThread([this] { updateDockItems(); }); });
    // The sampler posts from whichever thread finished the sample.
    m_c.center.addObserver(this, QString::fromLatin1(EnergyService::statisticsDataDidUpdateNotification),
                           [this](const Notification&) {
                               onMainThread([this] {
                                   if (m_c.sampledApplications)
                                       updateDockItems(m_c.sampledApplications());
                                   else
                                       updateDockItems();
                               });
                           });
    m_c.center.addObserver(this, QString::fromLatin1(AppsManager::appListDidUpdateNotification),
                           [this](const Notification&) { onMainThread([this] { scheduleUpdate(); }); });
    m_isUpdateDidStart = true;
    updateDockItems();
}

void DockItemManager::stopUpdating() {
    // The setting and battery observers from start() stay registered, so evaluate() can turn
    // updating on again.
    m_c.center.removeObserver(this, QString::fromLatin1(dockDidUpdateNotification));
    m_c.center.removeObserver(this, QString::fromLatin1(EnergyService::statisticsDataDidUpdateNotification));
    m_c.center.removeObserver(this, QString::fromLatin1(AppsManager::appListDidUpdateNotification));
    removeDockObserver();
    if (m_c.closeAppHelper)
        m_c.closeAppHelper();
    m_isUpdateDidStart = false;
}

void DockItemManager::onMainThread(std::function<void()> work) {
    // On the main thread the work is done before this returns; from another thread it is queued
    // and dropped if the manager is gone by then.
    if (MainQueue::isMainThread()) {
        work();
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    m_c.queues.mainAsync([alive, work = std::move(work)] {
        if (auto flag = alive.lock(); flag && *flag)
            work();
    });
}

// Empty both when no running application is the Dock and when its tile list cannot be had. If
// several qualify, the last one wins.
std::optional<DockItemManager::DockList>
DockItemManager::findDockList(const QList<RunningApplicationPtr>& running) {
    RunningApplicationPtr dock;
    for (const RunningApplicationPtr& application : running)
        if (application && m_c.dock.isDock(*application))
            dock = application;
    if (!dock)
        return std::nullopt;
    const auto list = m_c.dock.tileList(dock->processIdentifier());
    if (!list)
        return std::nullopt;
    return DockList{dock->processIdentifier(), *list};
}

void DockItemManager::addDockObserver(const DockList& list) {
    if (m_observer && m_observedPid == list.pid)
        return;
    // A Dock that restarted is a new process with a new tree: the old watch hears nothing.
    removeDockObserver();
    std::weak_ptr<bool> alive = m_alive;
    m_observer = m_c.dock.observe(list.element, [this, alive] {
        // A burst of changes gives one update: the first queues a post after dockChangeDelay, and
        // the rest are ignored until it runs. The flag is cleared before posting, so a change
        // during the update queues another.
        if (m_isDockDidUpdatePending)
            return;
        m_isDockDidUpdatePending = true;
        m_c.queues.mainAsyncAfter(dockChangeDelay, [this, alive] {
            if (auto flag = alive.lock(); flag && *flag) {
                m_isDockDidUpdatePending = false;
                postDockDidUpdate();
            }
        });
    });
    // If observing failed, the pid stays 0 and the next update tries again.
    m_observedPid = m_observer ? list.pid : 0;
}

void DockItemManager::removeDockObserver() {
    m_observer.reset();
    m_observedPid = 0;
}

void DockItemManager::postDockDidUpdate() {
    m_c.center.post(QString::fromLatin1(dockDidUpdateNotification));
}

void DockItemManager::updateDockItems() {
    updateDockItems(m_c.workspace.runningApplications());
}

// The running applications serve only to find the Dock; names and power figures come from the
// applications collaborator.
void DockItemManager::updateDockItems(const QList<RunningApplicationPtr>& running) {
    const std::optional<DockList> list = findDockList(running);
    // Watched only once both the Dock and its list are found.
    if (list)
        addDockObserver(*list);
    else
        removeDockObserver();

    // Cleared before the Dock is looked at, so a missing Dock leaves an empty list, which the
    // delegate is still told about.
    m_dockItemList.clear();
    const QList<ApplicationItem> applications =
        m_c.applications ? m_c.applications() : QList<ApplicationItem>();
    if (!applications.isEmpty() && list) {
        m_dockRect = m_c.dock.frame(list->element).value_or(QRectF());
        const auto tiles = m_c.dock.children(list->element);
        for (const DockElement& tile : tiles.value_or(QList<DockElement>())) {
            const auto name = m_c.dock.application(tile);
            if (!name) {
                qCWarning(lcDock, "Error");
                continue;
            }
            const auto entry = matchApplication(*name, applications);
            if (!entry)
                continue;
            const auto frame = m_c.dock.frame(tile);
            if (!frame) {
                qCWarning(lcDock, "Error");
                continue;
            }
            // The limits belong to the higher level: a power of 0.5 is already orange, and 3 is
            // already red.
            m_dockItemList.append(DockItem{*frame, entry->power, DockItem::levelOf(entry->power)});
        }
    }
    if (m_delegate)
        m_delegate->dockItemManagerDidUpdate(*this);
}

void DockItemManager::scheduleUpdate() {
    if (!m_isUpdateDidStart)
        return;
    std::weak_ptr<bool> alive = m_alive;
    // Calls are not merged: two in a row queue six updates. Each one checks m_isUpdateDidStart
    // again, since updating may have stopped during the delay.
    for (double delay : {0.1, 0.5, 1.0}) {
        m_c.queues.mainAsyncAfter(delay, [this, alive] {
            if (auto flag = alive.lock(); flag && *flag && m_isUpdateDidStart)
                updateDockItems();
        });
    }
}

std::optional<ApplicationItem> DockItemManager::matchApplication(const QString& tile,
                                                                 const QList<ApplicationItem>& applications) {
    // The first match wins, so the order of the applications decides between two that fit the same
    // tile.
    for (const ApplicationItem& item : applications)
        if (namesApplication(tile, item))
            return item;
    return std::nullopt;
}

DockPosition DockItemManager::dockPosition() const {
    if (m_c.screens)
        return dockPosition(m_c.screens());
    QList<Screen> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(Screen{screen->geometry(), screen->availableGeometry()});
    return dockPosition(screens);
}

// Infers the Dock's edge from the space missing in the visible frame. With a 1920x1080 frame at
// the origin, a visible frame of 1920x1032 there lacks 48 at the bottom and gives bottom. A panel
// along the top moves only the upper edge and gives none, as do several screens.
DockPosition DockItemManager::dockPosition(const QList<Screen>& screens) {
    if (screens.size() != 1)
        return DockPosition::none;
    const Screen& screen = screens.first();
    if (screen.visibleFrame.x() > screen.frame.x())
        return DockPosition::left;
    // Screen coordinates grow downwards: a Dock at the bottom ends the visible frame early.
    if (screen.frame.bottom() - screen.visibleFrame.bottom() > 0)
        return DockPosition::bottom;
    // The left edge has been ruled out above, so missing width must be on the right.
    if (screen.frame.width() - screen.visibleFrame.width() > 0)
        return DockPosition::right;
    return DockPosition::none;
}
