#pragma once
// The colour a panel draws its own symbols in, which our template images take so that they read on
// a dark panel as on a light one: the X11 tray's advertised foreground (_NET_SYSTEM_TRAY_COLORS,
// set by trays that are also StatusNotifierItem hosts, such as xfce4-panel's), else the desktop's
// dark or light preference from the settings portal, else the palette's text colour.

#include <QColor>
#include <QDBusConnection>
#include <QString>
#include <functional>
#include <optional>

class QObject;
struct xcb_connection_t;

class PanelForeground {
public:
    static QColor color();

    // The foreground of the tray that owns screen `screen`'s tray selection; none without a tray
    // or when it advertises no colours.
    static std::optional<QColor> trayForeground(xcb_connection_t* connection, int screen);
    // org.freedesktop.appearance color-scheme: 1 prefers dark (light ink), 2 prefers light (dark
    // ink), anything else says nothing.
    static std::optional<QColor> inkForColorScheme(uint scheme);
    // Asks the settings portal on `bus` without waiting; `done` runs from the event loop with the
    // scheme, or none where no portal answers.
    static void readPortalColorScheme(QDBusConnection bus, std::function<void(std::optional<uint>)> done);
    // Runs `changed` while `context` lives, when the portal's late answer changes the ink.
    static void onPortalAnswer(QObject* context, std::function<void()> changed);
};
