#pragma once
// What X11 window managers need to keep an overlay out of the way: on every workspace
// (_NET_WM_DESKTOP 0xFFFFFFFF, _NET_WM_STATE_STICKY), above normal windows (_NET_WM_STATE_ABOVE),
// and left out of the taskbar and the pager (_NET_WM_STATE_SKIP_TASKBAR, _NET_WM_STATE_SKIP_PAGER).
// Does nothing away from X11.

#include <QByteArrayList>
#include <optional>

class QWindow;

class X11OverlayHints {
public:
    // Sets the properties on the window, created natively if need be; false away from X11.
    static bool apply(QWindow* window);
    // The window's _NET_WM_STATE atoms by name, and its _NET_WM_DESKTOP; empty and nullopt away
    // from X11 or when unset.
    static QByteArrayList netWmState(QWindow* window);
    static std::optional<quint32> netWmDesktop(QWindow* window);

    static constexpr quint32 allDesktops = 0xFFFFFFFF;
};
