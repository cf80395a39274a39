#include "platform/linux/X11OverlayHints.h"

#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <xcb/xcb.h>

namespace {

xcb_connection_t* connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

QByteArray atomName(xcb_connection_t* c, xcb_atom_t value) {
    xcb_get_atom_name_reply_t* reply = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, value), nullptr);
    if (!reply)
        return {};
    const QByteArray name(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply));
    std::free(reply);
    return name;
}

std::optional<QList<quint32>> cardinals(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                        xcb_atom_t type) {
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 64), nullptr);
    if (!reply)
        return std::nullopt;
    std::optional<QList<quint32>> values;
    if (reply->format == 32 && reply->type == type) {
        const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply));
        values = QList<quint32>(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

} // namespace

bool X11OverlayHints::apply(QWindow* window) {
    xcb_connection_t* c = connection();
    if (!c || !window)
        return false;
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t netWmState = atom(c, "_NET_WM_STATE");
    QList<quint32> state = cardinals(c, id, netWmState, XCB_ATOM_ATOM).value_or(QList<quint32>());
    for (const char* name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_ABOVE",
                             "_NET_WM_STATE_STICKY"}) {
        const xcb_atom_t value = atom(c, name);
        if (value != XCB_ATOM_NONE && !state.contains(value))
            state.append(value);
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, netWmState, XCB_ATOM_ATOM, 32, uint32_t(state.size()),
                        state.constData());
    const quint32 desktop = allDesktops;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atom(c, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1,
                        &desktop);
    xcb_flush(c);
    return true;
}

QByteArrayList X11OverlayHints::netWmState(QWindow* window) {
    xcb_connection_t* c = connection();
    if (!c || !window)
        return {};
    QByteArrayList names;
    const auto state = cardinals(c, xcb_window_t(window->winId()), atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM);
    for (quint32 value : state.value_or(QList<quint32>()))
        names.append(atomName(c, value));
    return names;
}

std::optional<quint32> X11OverlayHints::netWmDesktop(QWindow* window) {
    xcb_connection_t* c = connection();
    if (!c || !window)
        return std::nullopt;
    const auto desktop =
        cardinals(c, xcb_window_t(window->winId()), atom(c, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL);
    if (!desktop || desktop->isEmpty())
        return std::nullopt;
    return desktop->first();
}
