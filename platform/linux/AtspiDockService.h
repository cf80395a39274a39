#pragma once
// The dock read through the accessibility bus (AT-SPI2), whose address the session bus's
// org.a11y.Bus announces. A dock is a running program named in `dockPrograms` (its program file
// name or desktop id); its tile list is the node of its accessible tree with the most button
// children (a taskbar's window buttons, a dock's launchers), a tile's frame its screen extents and
// its application the button's accessible name. Docks checked: xfce4-panel's window buttons and
// Qt docks (whose accessibility bridge is on) show their tiles; Plank shows only its window.
// Every call is bounded by a short timeout, and a peer that let one run out is not called again
// for a while, so a dock that hangs cannot freeze the interface.

#include "platform/DockService.h"

#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QHash>
#include <QStringList>
#include <QVariantList>

class QDBusMessage;

class AtspiDockService : public DockService {
public:
    static constexpr int defaultTimeoutMs = 500;
    // How long a peer that did not answer in time is left alone.
    static constexpr int stalledPeerMs = 5000;

    static QStringList defaultDockPrograms();

    AtspiDockService(QDBusConnection sessionBus, QStringList dockPrograms = defaultDockPrograms(),
                     int timeoutMs = defaultTimeoutMs);
    ~AtspiDockService() override;

    bool isDock(const RunningApplication& application) const override;
    std::optional<DockElement> tileList(qint64 pid) override;
    std::optional<QRectF> frame(const DockElement& element) override;
    std::optional<QList<DockElement>> children(const DockElement& element) override;
    std::optional<QString> application(const DockElement& tile) override;
    std::unique_ptr<DockObserver> observe(const DockElement& list, std::function<void()> changed) override;

    // The accessibility bus, connected on first use; false while it cannot be reached.
    bool connectBus();

private:
    std::optional<QDBusMessage> call(const QString& service, const QString& path, const QString& interface,
                                     const QString& method, const QVariantList& arguments = {});
    std::optional<QString> serviceOf(qint64 pid);
    std::optional<uint> role(const DockElement& element);
    void registerEvents();

    QDBusConnection m_sessionBus;
    QStringList m_dockPrograms;
    int m_timeoutMs;
    QString m_connectionName;
    bool m_connected = false;
    bool m_eventsRegistered = false;
    // Bus names are never reused, so the process behind one never changes.
    QHash<QString, qint64> m_pids;
    QHash<QString, QDeadlineTimer> m_stalled;
};
