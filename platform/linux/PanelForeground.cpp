#include "platform/linux/PanelForeground.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {
// GNOME's and xfce's symbolic-icon inks on dark and on light panels.
const QColor lightInk(238, 238, 236);
const QColor darkInk(46, 52, 54);

xcb_atom_t atom(xcb_connection_t* c, const QByteArray& name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(name.size()), name.constData()), nullptr);
    const xcb_atom_t result = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return result;
}

xcb_connection_t* applicationConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}
} // namespace

std::optional<QColor> PanelForeground::trayForeground(xcb_connection_t* c, int screen) {
    if (!c)
        return std::nullopt;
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
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, tray, colors, XCB_ATOM_CARDINAL, 0, 12), nullptr);
    std::optional<QColor> result;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 12) {
        // Foreground, error, warning, success; each red, green, blue out of 65535.
        const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        result = QColor::fromRgba64(quint16(values[0]), quint16(values[1]), quint16(values[2]));
    }
    std::free(reply);
    return result;
}

std::optional<QColor> PanelForeground::inkForColorScheme(uint scheme) {
    if (scheme == 1)
        return lightInk;
    if (scheme == 2)
        return darkInk;
    return std::nullopt;
}

std::optional<uint> PanelForeground::portalColorScheme() {
    static const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(service).value())
        return std::nullopt;
    QDBusMessage read = QDBusMessage::createMethodCall(service, "/org/freedesktop/portal/desktop",
                                                       "org.freedesktop.portal.Settings", "Read");
    read << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    // A portal that does not answer at once must not hold up the status item.
    const QDBusMessage reply = bus.call(read, QDBus::Block, 250);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    QVariant value = reply.arguments().first().value<QDBusVariant>().variant();
    // Read wraps the value in one more variant.
    if (value.canConvert<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const uint scheme = value.toUInt(&ok);
    return ok ? std::optional(scheme) : std::nullopt;
}

QColor PanelForeground::color() {
    if (const std::optional<QColor> tray = trayForeground(applicationConnection(), 0))
        return *tray;
    // Asked once: a portal answers the same until the user changes the desktop's style.
    static const std::optional<uint> scheme = portalColorScheme();
    if (scheme)
        if (const std::optional<QColor> ink = inkForColorScheme(*scheme))
            return *ink;
    return QGuiApplication::palette().color(QPalette::WindowText);
}
