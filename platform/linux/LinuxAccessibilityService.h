#pragma once
// The accessibility permission on a Linux desktop. There is no grant per program: what reading
// and acting on other programs' windows needs is the session's accessibility bus, running and
// switched on. The program counts as trusted when the launcher on the session bus (org.a11y.Bus)
// gives the accessibility bus's address, that bus answers, and org.a11y.Status says "IsEnabled".

#include "platform/AccessibilityService.h"

#include <QDBusConnection>

class LinuxAccessibilityService : public AccessibilityService {
public:
    // Each question to the session bus waits at most this long; the answer is asked afresh at
    // every call, since the user may switch accessibility on at any time.
    static constexpr int callTimeoutMs = 1000;

    explicit LinuxAccessibilityService(QDBusConnection session = QDBusConnection::sessionBus());

    // `prompt` asks nothing: the desktop has no dialog for it, and the program's own permission
    // alert explains where to switch accessibility on.
    bool isProcessTrusted(bool prompt) override;

private:
    bool isEnabled() const;
    bool isBusReachable() const;

    QDBusConnection m_session;
};
