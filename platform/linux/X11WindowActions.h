#pragma once
// What the X11 window manager can tell and do for the workspace: the active window's process,
// the top-level windows of a process, asking them to close (as the user would, so the
// application may offer to save) and minimising them. Follows changes of the active window and
// of the window list on a connection of its own.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

struct xcb_connection_t;
class QSocketNotifier;

class X11WindowActions : public QObject {
    Q_OBJECT
public:
    // `display` empty means $DISPLAY. Create on the main thread; the queries are safe from any.
    explicit X11WindowActions(const QByteArray& display = {}, QObject* parent = nullptr);
    ~X11WindowActions() override;

    bool isConnected() const { return m_connection != nullptr; }

    // The process of the active window; 0 when no window is active or the active one belongs to a
    // client of another machine; nullopt when it cannot be
    // known (no window manager publishes it, the window names no process, or the query failed).
    std::optional<qint64> activeWindowPid();
    // The process of the window manager itself, when it says.
    std::optional<qint64> windowManagerPid();
    // The top-level windows of this machine whose _NET_WM_PID is `pid`.
    QList<quint32> topLevelWindows(qint64 pid);
    // Every top-level window of this machine that names its process, with that process.
    QList<std::pair<quint32, qint64>> topLevelWindowPids();
    // Asks each window to close: through the window manager where it offers that, otherwise by
    // the window's own WM_DELETE_WINDOW protocol. Gives how many windows were asked.
    int closeWindows(const QList<quint32>& windows);
    // Iconifies each window through the window manager; 0 when there is none to do it.
    int minimiseWindows(const QList<quint32>& windows);

signals:
    void activeWindowChanged();
    void windowListChanged();

private:
    struct Atoms;
    quint32 rootWindow() const;
    std::optional<QList<quint32>> cardinalList(quint32 window, quint32 property, quint32 type);
    bool supports(quint32 atom);
    bool hasWindowManager();
    // The window's client runs on this machine (or does not say where it runs); nullopt when the
    // window cannot be asked.
    std::optional<bool> isLocalWindow(quint32 window);
    void readEvents();

    mutable std::mutex m_mutex;
    xcb_connection_t* m_connection = nullptr;
    xcb_connection_t* m_events = nullptr;
    int m_screen = 0;
    std::unique_ptr<Atoms> m_atoms;
    QSocketNotifier* m_notifier = nullptr;
};
