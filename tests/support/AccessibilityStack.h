#pragma once
// The desktop's accessibility stack for one test: a private X server, a private session bus and
// at-spi2-core's bus launcher on it, whose accessibility bus starts the registry on demand.
// Programs run with environment() show their accessible trees there.

#include "support/PrivateBus.h"
#include "support/PrivateXServer.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

class AccessibilityStack {
public:
    static constexpr const char* busLauncher = "/usr/libexec/at-spi-bus-launcher";

    AccessibilityStack();
    ~AccessibilityStack();
    AccessibilityStack(const AccessibilityStack&) = delete;
    AccessibilityStack& operator=(const AccessibilityStack&) = delete;

    bool isRunning() const { return m_whyNot.isEmpty(); }
    // What is missing when it is not running.
    const QString& whyNot() const { return m_whyNot; }

    PrivateBus& sessionBus() { return m_session; }
    const QByteArray& display() const { return m_x.display(); }
    // The private X server, to see what the programs on it have done.
    const PrivateXServer& xServer() const { return m_x; }
    // The display, the session bus and a runtime folder of the stack's own, over the test's own
    // environment; Qt programs have their accessibility bridge on.
    QProcessEnvironment environment() const;

private:
    PrivateXServer m_x;
    PrivateBus m_session;
    QTemporaryDir m_runtime;
    QProcess m_launcher;
    QString m_whyNot;
};
