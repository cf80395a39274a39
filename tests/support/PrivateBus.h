#pragma once
// A private D-Bus daemon for one test, with python3-dbusmock services on it. Backends under test
// connect to address(); the real system and session buses are never touched, and the daemon
// starts no service of the machine on demand.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>
#include <memory>
#include <vector>

class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool isRunning() const { return !m_address.isEmpty(); }
    const QString& address() const { return m_address; }
    // A fresh connection of its own to the private bus (for the code under test, or the test).
    QDBusConnection connect(const QString& name);

    // Starts `/usr/bin/python3 -m dbusmock --template <name>` on this bus and waits until it owns
    // `busName`. `parameters` is the template's JSON parameter text.
    bool startTemplate(const QString& templateName, const QString& busName, const QString& parameters = {});

    // A call on the test's own connection; the reply (or error) message.
    QDBusMessage call(const QString& service, const QString& path, const QString& interface,
                      const QString& method, const QVariantList& arguments = {});
    // The mock's org.freedesktop.DBus.Mock.EmitSignal on `path`.
    bool emitMockSignal(const QString& service, const QString& path, const QString& interface,
                        const QString& name, const QString& signature, const QVariantList& arguments);
    // The arguments of every recorded call of `method` on the mock object at `path`.
    QList<QVariantList> mockCalls(const QString& service, const QString& path, const QString& method);

    // Runs the event loop until `condition` holds or `timeoutMs` passed (external processes only).
    static bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000);

private:
    QTemporaryDir m_configDir;
    QProcess m_daemon;
    QString m_address;
    std::vector<std::unique_ptr<QProcess>> m_mocks;
    QStringList m_connections;
    QString m_testConnection;
};
