#pragma once
// Finds the Dock tiles of the applications in the energy sampler's list and reports each one's
// frame, power and level to its delegate, the assistant window that marks them. Tracking runs
// while battery-usage logging and the assistant are on, and on external power only when the
// assistant is always shown. Main thread only.

#include "app/ApplicationItem.h"
#include "platform/DockElement.h"
#include "statusbar/DockItem.h"
#include "statusbar/DockPosition.h"

#include <QList>
#include <QRect>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class DockItemManagerDelegate;
class DockObserver;
class DockService;
class NotificationCenter;
class PreferencesManager;
class QueueManager;
class Workspace;

class DockItemManager {
public:
    static constexpr const char* dockDidUpdateNotification = "DockDidUpdate";
    // Seconds from a change of the Dock's tiles to "DockDidUpdate".
    static constexpr double dockChangeDelay = 0.1;

    struct Screen {
        QRect frame;
        QRect visibleFrame;
    };

    struct Collaborators {
        PreferencesManager& pref;
        NotificationCenter& center;
        QueueManager& queues;
        Workspace& workspace;
        DockService& dock;
        // The energy sampler's latest list.
        std::function<QList<ApplicationItem>()> applications;
        // The running applications that the sampler's latest sample saw, where the Dock is looked
        // for after a sample instead of scanning the processes again; none means the workspace's.
        std::function<QList<RunningApplicationPtr>()> sampledApplications;
        // The battery reader's external-power state; nullopt without a reader.
        std::function<std::optional<bool>()> isExternalChargeCapable;
        // Opens and closes the assistant window.
        std::function<void()> showAppHelper;
        std::function<void()> closeAppHelper;
        // The screens in the desktop's order; empty means the application's screens.
        std::function<QList<Screen>()> screens;
    };

    explicit DockItemManager(Collaborators collaborators);
    ~DockItemManager();
    DockItemManager(const DockItemManager&) = delete;
    DockItemManager& operator=(const DockItemManager&) = delete;

    const QString korvalenErrorDomain = QStringLiteral("KorvalenErrorDomain");

    void start();
    void stop();
    // Starts or stops tracking to match the settings and the power source.
    void evaluate();
    void startUpdating();
    void stopUpdating();
    // Rebuilds the report and gives it to the delegate.
    void updateDockItems();
    // Rebuilds 0.1 s, 0.5 s and 1.0 s from now, while tracking.
    void scheduleUpdate();
    DockPosition dockPosition() const;
    static DockPosition dockPosition(const QList<Screen>& screens);

    // The first entry whose application the tile names, by its desktop id or its name (a
    // window button's title may add " - Name" to what the window shows).
    static std::optional<ApplicationItem> matchApplication(const QString& tile,
                                                           const QList<ApplicationItem>& applications);

    // Expires when this manager is destroyed; for delegates that may outlive it.
    std::weak_ptr<const bool> lifetime() const { return m_alive; }
    void setDelegate(DockItemManagerDelegate* delegate) { m_delegate = delegate; }
    DockItemManagerDelegate* delegate() const { return m_delegate; }
    bool isUpdateDidStart() const { return m_isUpdateDidStart; }
    bool isAddDockObserverNotification() const { return m_observer != nullptr; }
    QRectF dockRect() const { return m_dockRect; }
    const QList<DockItem>& dockItemList() const { return m_dockItemList; }

private:
    struct DockList {
        qint64 pid;
        DockElement element;
    };
    // Rebuilds the report with the Dock looked for among `running`.
    void updateDockItems(const QList<RunningApplicationPtr>& running);
    std::optional<DockList> findDockList(const QList<RunningApplicationPtr>& running);
    void addDockObserver(const DockList& list);
    void removeDockObserver();
    void postDockDidUpdate();
    // Runs `work` on the main thread: at once there, else queued to it.
    void onMainThread(std::function<void()> work);

    Collaborators m_c;
    DockItemManagerDelegate* m_delegate = nullptr;
    bool m_isStarted = false;
    bool m_isUpdateDidStart = false;
    std::unique_ptr<DockObserver> m_observer;
    // The dock process the observer watches: a new process needs a new observer.
    qint64 m_observedPid = 0;
    // A burst of the dock's events becomes one "DockDidUpdate".
    bool m_isDockDidUpdatePending = false;
    QRectF m_dockRect;
    QList<DockItem> m_dockItemList;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
