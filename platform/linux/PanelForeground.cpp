/*
 * Picks the ink for a panel icon from three sources in turn: the colours published by an X11 tray,
 * the desktop portal's colour scheme, and the application palette. color() asks the tray at every
 * call but the portal once per process, without waiting for it. Until the answer comes the palette
 * stands in. Callers that want to repaint then register through onPortalAnswer, before the answer
 * arrives, as later listeners are not called for it.
 */
#include "platform/linux/PanelForeground.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>
#include <QPointer>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

namespace {
// GNOME's and xfce's symbolic-icon inks on dark and on light panels.
const QColor lightInk(238, 238, 236);
const QColor darkInk(46, 52, 54);

// Looks the atom up without creating it, so XCB_NONE means that no client has used the name yet,
// or that the request failed. Waits for the server's reply, which the caller of xcb must free;
// free accepts null.
xcb_atom_t atom(xcb_connection_t* c, const QByteArray& name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(name.size()), name.constData()), nullptr);
    const xcb_atom_t result = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return result;
}

// Null when there is no application object or Qt is not running on X11, for instance on Wayland.
// trayForeground accepts that null.
xcb_connection_t* applicationConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}
} // namespace

std::optional<QColor> PanelForeground::trayForeground(xcb_connection_t* c, int screen) {
    if (!c)
        return std::nullopt;
    // The tray's owner is found through a selection named after the screen: screen 0 gives
    // "_NET_SYSTEM_TRAY_S0".
    const xcb_atom_t selection = atom(c, "_NET_SYSTEM_TRAY_S" + QByteArray::number(screen));
    const xcb_atom_t colors = atom(c, "_NET_SYSTEM_TRAY_COLORS");
    if (selection == XCB_NONE || colors == XCB_NONE)
        return std::nullopt;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
    const xcb_window_t tray = owner ? owner->owner : XCB_NONE;
    std::free(owner);
    if (tray == XCB_NONE)
        return std::nullopt;
    // The length asked for is counted in 32-bit units, so 12 covers all four colours.
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, tray, colors, XCB_ATOM_CARDINAL, 0, 12), nullptr);
    std::optional<QColor> result;
    // This length is in bytes, unlike the one in the request: 12 bytes are the three values of the
    // foreground, which is all that is read.
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 12) {
        // Foreground, error, warning, success; each red, green, blue out of 65535.
        const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        result = QColor::fromRgba64(quint16(values[0]), quint16(values[1]), quint16(values[2]));
    }
    std::free(reply);
    return result;
}

// The portal's value 1 means that dark is preferred, hence light ink, and 2 means light, hence
// dark ink. Other values, such as 0 for no preference, leave the choice to the caller.
std::optional<QColor> PanelForeground::inkForColorScheme(uint scheme) {
    if (scheme == 1)
        return lightInk;
    if (scheme == 2)
        return darkInk;
    return std::nullopt;
}

namespace {
// The portal's answer, asked once per process: it stays the same until the user changes the
// desktop's style. Main thread only.
struct PortalState {
    bool asked = false;
    std::optional<uint> scheme;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> listeners;
};

PortalState& portalState() {
    static PortalState state;
    return state;
}
} // namespace

// Calls done once: immediately when the bus is not connected, otherwise later from the event loop.
// An error, a timeout or a value that is not a number arrives as nullopt.
void PanelForeground::readPortalColorScheme(QDBusConnection bus,
                                            std::function<void(std::optional<uint>)> done) {
    static const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
    if (!bus.isConnected()) {
        done(std::nullopt);
        return;
    }
    QDBusMessage read = QDBusMessage::createMethodCall(service, "/org/freedesktop/portal/desktop",
                                                       "org.freedesktop.portal.Settings", "Read");
    read << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    // Never waited for: a status item answers its host at once, with the palette's ink until the
    // portal has spoken.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, 2000));
    // The watcher has no parent and serves as its own context, so it lives until the answer has
    // come and then deletes itself.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [done = std::move(done)](QDBusPendingCallWatcher* call) {
                         call->deleteLater();
                         const QDBusMessage reply = call->reply();
                         if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
                             done(std::nullopt);
                             return;
                         }
                         QVariant value = reply.arguments().first().value<QDBusVariant>().variant();
                         // Read wraps the value in one more variant.
                         if (value.canConvert<QDBusVariant>())
                             value = value.value<QDBusVariant>().variant();
                         bool ok = false;
                         const uint scheme = value.toUInt(&ok);
                         done(ok ? std::optional(scheme) : std::nullopt);
                     });
}

// The context limits the listener's life: once it is destroyed its callback is not called, and the
// entry is dropped at the next registration.
void PanelForeground::onPortalAnswer(QObject* context, std::function<void()> changed) {
    auto& listeners = portalState().listeners;
    std::erase_if(listeners, [](const auto& listener) { return listener.first.isNull(); });
    listeners.emplace_back(context, std::move(changed));
}

QColor PanelForeground::color() {
    if (const std::optional<QColor> tray = trayForeground(applicationConnection(), 0))
        return *tray;
    PortalState& portal = portalState();
    if (!portal.asked) {
        // Set before asking, so that calls made while the answer is pending do not send the
        // question again.
        portal.asked = true;
        readPortalColorScheme(QDBusConnection::sessionBus(), [](std::optional<uint> scheme) {
            PortalState& state = portalState();
            state.scheme = scheme;
            // Without a usable scheme color() keeps returning the same ink as before, so there is
            // nothing to announce.
            if (!scheme || !inkForColorScheme(*scheme))
                return;
            // Goes through a copy because a callback may register another listener and so change
            // the vector. The copied QPointers still turn null if a callback destroys a later
            // context.
            for (const auto& [context, changed] : std::vector(state.listeners)) {
                if (context)
                    changed();
            }
        });
    }
    if (portal.scheme)
        if (const std::optional<QColor> ink = inkForColorScheme(*portal.scheme))
            return *ink;
    return QGuiApplication::palette().color(QPalette::WindowText);
}
