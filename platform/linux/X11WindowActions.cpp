#include "platform/linux/X11WindowActions.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <xcb/xcb.h>

struct X11WindowActions::Atoms {
    xcb_atom_t netActiveWindow = XCB_NONE;
    xcb_atom_t netClientList = XCB_NONE;
    xcb_atom_t netWmPid = XCB_NONE;
    xcb_atom_t netSupported = XCB_NONE;
    xcb_atom_t netSupportingWmCheck = XCB_NONE;
    xcb_atom_t netCloseWindow = XCB_NONE;
    xcb_atom_t wmProtocols = XCB_NONE;
    xcb_atom_t wmDeleteWindow = XCB_NONE;
    xcb_atom_t wmChangeState = XCB_NONE;
    xcb_atom_t wmClientMachine = XCB_NONE;
};

namespace {
constexpr uint32_t iconicState = 3;
// _NET_CLOSE_WINDOW source indication: a pager or other tool acting for the user.
constexpr uint32_t sourceTool = 2;

xcb_atom_t internAtom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
}

// The host part before the first dot, in lower case: clients name this machine by its short or
// its full name.
QByteArray shortHostName(QByteArray name) {
    const qsizetype dot = name.indexOf('.');
    if (dot >= 0)
        name.truncate(dot);
    return name.toLower();
}

xcb_connection_t* openConnection(const QByteArray& display, int* screen) {
    xcb_connection_t* c = xcb_connect(display.isEmpty() ? nullptr : display.constData(), screen);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return nullptr;
    }
    return c;
}

void sendToRoot(xcb_connection_t* c, xcb_window_t root, xcb_window_t window, xcb_atom_t type,
                std::initializer_list<uint32_t> data) {
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof(event));
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    int i = 0;
    for (uint32_t value : data)
        event.data.data32[i++] = value;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
}
} // namespace

X11WindowActions::X11WindowActions(const QByteArray& display, QObject* parent)
    : QObject(parent)
    , m_atoms(std::make_unique<Atoms>()) {
    m_connection = openConnection(display, &m_screen);
    if (!m_connection)
        return;
    Atoms& a = *m_atoms;
    a.netActiveWindow = internAtom(m_connection, "_NET_ACTIVE_WINDOW");
    a.netClientList = internAtom(m_connection, "_NET_CLIENT_LIST");
    a.netWmPid = internAtom(m_connection, "_NET_WM_PID");
    a.netSupported = internAtom(m_connection, "_NET_SUPPORTED");
    a.netSupportingWmCheck = internAtom(m_connection, "_NET_SUPPORTING_WM_CHECK");
    a.netCloseWindow = internAtom(m_connection, "_NET_CLOSE_WINDOW");
    a.wmProtocols = internAtom(m_connection, "WM_PROTOCOLS");
    a.wmDeleteWindow = internAtom(m_connection, "WM_DELETE_WINDOW");
    a.wmChangeState = internAtom(m_connection, "WM_CHANGE_STATE");
    a.wmClientMachine = internAtom(m_connection, "WM_CLIENT_MACHINE");

    // Events come on a connection of their own, so replies read on the query connection never
    // swallow them unseen by the notifier.
    // Without an event loop (no application object yet) nothing could deliver the changes.
    if (!QCoreApplication::instance())
        return;
    int screen = 0;
    m_events = openConnection(display, &screen);
    if (!m_events)
        return;
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_events, rootWindow(), XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_events);
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_events), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11WindowActions::readEvents);
}

X11WindowActions::~X11WindowActions() {
    delete m_notifier;
    if (m_events)
        xcb_disconnect(m_events);
    if (m_connection)
        xcb_disconnect(m_connection);
}

quint32 X11WindowActions::rootWindow() const {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < m_screen && it.rem; ++i)
        xcb_screen_next(&it);
    return it.data ? it.data->root : XCB_NONE;
}

std::optional<QList<quint32>> X11WindowActions::cardinalList(quint32 window, quint32 property, quint32 type) {
    if (property == XCB_NONE)
        return std::nullopt;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, property, type, 0, 1 << 16), nullptr);
    if (!reply)
        return std::nullopt;
    std::optional<QList<quint32>> values;
    if (reply->type == type && reply->format == 32) {
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / 4;
        values = QList<quint32>(data, data + count);
    }
    std::free(reply);
    return values;
}

bool X11WindowActions::supports(quint32 atom) {
    const auto supported = cardinalList(rootWindow(), m_atoms->netSupported, XCB_ATOM_ATOM);
    return supported && atom != XCB_NONE && supported->contains(atom);
}

bool X11WindowActions::hasWindowManager() {
    const auto check = cardinalList(rootWindow(), m_atoms->netSupportingWmCheck, XCB_ATOM_WINDOW);
    return check && !check->isEmpty() && check->first() != XCB_NONE;
}

std::optional<bool> X11WindowActions::isLocalWindow(quint32 window) {
    // A client of another machine (ssh -X) names a pid of that machine, which here may be anyone's.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, window, m_atoms->wmClientMachine, XCB_ATOM_STRING, 0, 256),
        nullptr);
    if (!reply)
        return std::nullopt;
    QByteArray machine;
    if (reply->type == XCB_ATOM_STRING && reply->format == 8)
        machine = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                             xcb_get_property_value_length(reply));
    std::free(reply);
    // Trailing NULs end the text.
    while (machine.endsWith('\0'))
        machine.chop(1);
    if (machine.isEmpty())
        return true;
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0)
        return std::nullopt;
    return shortHostName(machine) == shortHostName(QByteArray(host));
}

std::optional<qint64> X11WindowActions::activeWindowPid() {
    std::lock_guard lock(m_mutex);
    if (!m_connection)
        return std::nullopt;
    const auto active = cardinalList(rootWindow(), m_atoms->netActiveWindow, XCB_ATOM_WINDOW);
    if (!active || active->isEmpty())
        return std::nullopt;
    if (active->first() == XCB_NONE)
        return 0;
    const auto pid = cardinalList(active->first(), m_atoms->netWmPid, XCB_ATOM_CARDINAL);
    if (!pid || pid->isEmpty() || pid->first() == 0)
        return std::nullopt;
    // Another machine's window in front: no local process is.
    const std::optional<bool> local = isLocalWindow(active->first());
    if (!local)
        return std::nullopt;
    return *local ? qint64(pid->first()) : 0;
}

std::optional<qint64> X11WindowActions::windowManagerPid() {
    std::lock_guard lock(m_mutex);
    if (!m_connection)
        return std::nullopt;
    const auto check = cardinalList(rootWindow(), m_atoms->netSupportingWmCheck, XCB_ATOM_WINDOW);
    if (!check || check->isEmpty() || check->first() == XCB_NONE)
        return std::nullopt;
    const auto pid = cardinalList(check->first(), m_atoms->netWmPid, XCB_ATOM_CARDINAL);
    if (!pid || pid->isEmpty() || pid->first() == 0)
        return std::nullopt;
    return qint64(pid->first());
}

QList<quint32> X11WindowActions::topLevelWindows(qint64 pid) {
    QList<quint32> windows;
    if (pid <= 0)
        return windows;
    for (const auto& [window, owner] : topLevelWindowPids()) {
        if (owner == pid)
            windows.append(window);
    }
    return windows;
}

QList<std::pair<quint32, qint64>> X11WindowActions::topLevelWindowPids() {
    std::lock_guard lock(m_mutex);
    QList<std::pair<quint32, qint64>> windows;
    if (!m_connection)
        return windows;
    const xcb_window_t root = rootWindow();
    // The window manager's list holds exactly the managed top-level windows; without one, the
    // root's children are the top level.
    std::optional<QList<quint32>> candidates = cardinalList(root, m_atoms->netClientList, XCB_ATOM_WINDOW);
    if (!candidates) {
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, root), nullptr);
        if (!tree)
            return windows;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        candidates = QList<quint32>(children, children + xcb_query_tree_children_length(tree));
        std::free(tree);
    }
    for (quint32 window : std::as_const(*candidates)) {
        const auto owner = cardinalList(window, m_atoms->netWmPid, XCB_ATOM_CARDINAL);
        if (owner && !owner->isEmpty() && owner->first() != 0 && isLocalWindow(window) == true)
            windows.append({window, qint64(owner->first())});
    }
    return windows;
}

int X11WindowActions::closeWindows(const QList<quint32>& windows) {
    std::lock_guard lock(m_mutex);
    if (!m_connection)
        return 0;
    const xcb_window_t root = rootWindow();
    const bool throughManager = hasWindowManager() && supports(m_atoms->netCloseWindow);
    int asked = 0;
    for (quint32 window : windows) {
        if (throughManager) {
            sendToRoot(m_connection, root, window, m_atoms->netCloseWindow, {XCB_CURRENT_TIME, sourceTool});
            ++asked;
            continue;
        }
        const auto protocols = cardinalList(window, m_atoms->wmProtocols, XCB_ATOM_ATOM);
        if (!protocols || !protocols->contains(m_atoms->wmDeleteWindow))
            continue;
        xcb_client_message_event_t event;
        std::memset(&event, 0, sizeof(event));
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = m_atoms->wmProtocols;
        event.data.data32[0] = m_atoms->wmDeleteWindow;
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&event));
        ++asked;
    }
    xcb_flush(m_connection);
    return asked;
}

int X11WindowActions::minimiseWindows(const QList<quint32>& windows) {
    std::lock_guard lock(m_mutex);
    if (!m_connection || !hasWindowManager())
        return 0;
    const xcb_window_t root = rootWindow();
    for (quint32 window : windows)
        sendToRoot(m_connection, root, window, m_atoms->wmChangeState, {iconicState});
    xcb_flush(m_connection);
    return int(windows.size());
}

void X11WindowActions::readEvents() {
    bool activeChanged = false;
    bool listChanged = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_events)) {
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            activeChanged = activeChanged || notify->atom == m_atoms->netActiveWindow;
            listChanged = listChanged || notify->atom == m_atoms->netClientList;
        }
        std::free(event);
    }
    if (xcb_connection_has_error(m_events))
        m_notifier->setEnabled(false);
    if (listChanged)
        emit windowListChanged();
    if (activeChanged)
        emit activeWindowChanged();
}
