/*
 * Starts the accessibility bus launcher on a private X server and session bus, and keeps the first
 * obstacle met as a text. The constructor checks its needs in order and returns at the first
 * failure; an empty text at the end is what counts as running. The launcher gets the same
 * environment() that tests hand to their programs, so both meet on the same buses and display.
 */
#include "support/AccessibilityStack.h"

#include <QDBusMessage>
#include <QFileInfo>

AccessibilityStack::AccessibilityStack() {
    if (!QFileInfo::exists(busLauncher)) {
        m_whyNot = QStringLiteral("at-spi2-core's bus launcher is not installed");
        return;
    }
    if (!m_x.isRunning()) {
        m_whyNot = QStringLiteral("no private X server (Xvfb)");
        return;
    }
    if (!m_session.isRunning() || !m_runtime.isValid()) {
        m_whyNot = QStringLiteral("no private session bus");
        return;
    }
    m_launcher.setProcessEnvironment(environment());
    m_launcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_launcher.start(QString::fromLatin1(busLauncher), {QStringLiteral("--launch-immediately")});
    if (!m_launcher.waitForStarted(5000)) {
        m_whyNot = QStringLiteral("the accessibility bus launcher did not start");
        return;
    }
    // A started process has not necessarily claimed its name yet, so this asks for the address
    // until a non-empty one comes back. An error reply just means another try.
    const bool announced = PrivateBus::waitFor(
        [this] {
            const QDBusMessage reply =
                m_session.call(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                               QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
            return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
                   !reply.arguments().at(0).toString().isEmpty();
        },
        10000);
    if (!announced)
        m_whyNot = QStringLiteral("the accessibility bus was not announced on the session bus");
}

// This body runs before the members are destroyed, so the launcher is stopped while its session
// bus and X server still exist.
AccessibilityStack::~AccessibilityStack() {
    if (m_launcher.state() != QProcess::NotRunning) {
        // The launcher ends the accessibility bus it started, and the registry goes with the bus.
        m_launcher.terminate();
        if (!m_launcher.waitForFinished(5000)) {
            m_launcher.kill();
            m_launcher.waitForFinished(2000);
        }
    }
}

QProcessEnvironment AccessibilityStack::environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_x.display()));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_session.address());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Without this, programs could still find the Wayland compositor of the surrounding desktop.
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}
