/*
 * Runs a D-Bus daemon with a configuration of its own and starts mock services as child processes
 * on it. The constructor reads the daemon's address from its output; that address is what
 * connect() and the mocks' environment use, and while it is empty the bus counts as not running.
 * Calls to the mocks share one test connection, opened on first need. The destructor closes the
 * connections first, then ends the mocks, then the daemon they depend on.
 */
#include "support/PrivateBus.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <QUuid>

namespace {
// The session bus's policy without its service folders: with those, a call to a name that no mock
// owns would start the machine's own program for it (a notification daemon on the user's screen).
const char* busConfig = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
} // namespace

PrivateBus::PrivateBus() {
    if (!m_configDir.isValid())
        return;
    const QString configPath = m_configDir.filePath("bus.conf");
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly) || config.write(busConfig) < 0)
        return;
    config.close();
    m_daemon.setProgram("dbus-daemon");
    // Staying in the foreground keeps the daemon the direct child that terminate() reaches, and
    // descriptor 1 sends the address to the output read below.
    m_daemon.setArguments({"--config-file=" + configPath, "--nofork", "--nopidfile", "--print-address=1"});
    m_daemon.start();
    if (!m_daemon.waitForStarted(5000))
        return;
    QDeadlineTimer deadline(5000);
    QByteArray out;
    // The address may arrive in pieces, so reading goes on until a newline, the deadline, or a
    // failed wait such as the daemon exiting.
    while (!out.contains('\n') && !deadline.hasExpired() &&
           m_daemon.waitForReadyRead(int(deadline.remainingTime())))
        out += m_daemon.readAllStandardOutput();
    m_address = QString::fromUtf8(out).trimmed();
}

PrivateBus::~PrivateBus() {
    for (const QString& name : m_connections)
        QDBusConnection::disconnectFromBus(name);
    for (auto& mock : m_mocks) {
        mock->terminate();
        if (!mock->waitForFinished(3000))
            mock->kill();
        // kill() does not wait, so this gives the process time to end; if it has already finished,
        // it returns at once.
        mock->waitForFinished(1000);
    }
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(3000))
        m_daemon.kill();
    m_daemon.waitForFinished(1000);
}

QDBusConnection PrivateBus::connect(const QString& name) {
    // Qt hands back the existing connection when a name is reused, so the random suffix gives two
    // connect("test") calls separate connections.
    const QString unique = name + "-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_connections << unique;
    return QDBusConnection::connectToBus(m_address, unique);
}

bool PrivateBus::startTemplate(const QString& templateName, const QString& busName,
                               const QString& parameters) {
    if (!isRunning())
        return false;
    auto mock = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both variables point here, so a template lands on this bus whether it asks for the system or
    // the session bus.
    env.insert("DBUS_SYSTEM_BUS_ADDRESS", m_address);
    env.insert("DBUS_SESSION_BUS_ADDRESS", m_address);
    mock->setProcessEnvironment(env);
    mock->setStandardOutputFile(QProcess::nullDevice());
    QStringList args{"-m", "dbusmock", "--template", templateName};
    if (!parameters.isEmpty())
        args << "--parameters" << parameters;
    mock->start("/usr/bin/python3", args);
    if (!mock->waitForStarted(5000))
        return false;
    if (m_testConnection.isEmpty())
        m_testConnection = connect("test").name();
    QDBusConnection bus(m_testConnection);
    // A running Python process has not yet claimed its name, so readiness is judged by the bus
    // listing `busName`.
    const bool owned = waitFor([&] { return bus.interface()->isServiceRegistered(busName).value(); }, 15000);
    // The process is kept even when the name never appeared, so that the destructor ends it.
    m_mocks.push_back(std::move(mock));
    return owned;
}

QDBusMessage PrivateBus::call(const QString& service, const QString& path, const QString& interface,
                              const QString& method, const QVariantList& arguments) {
    if (m_testConnection.isEmpty())
        m_testConnection = connect("test").name();
    QDBusConnection bus(m_testConnection);
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    // Blocks without running the event loop; after 5 seconds without an answer the result is an
    // error message.
    return bus.call(message, QDBus::Block, 5000);
}

bool PrivateBus::emitMockSignal(const QString& service, const QString& path, const QString& interface,
                                const QString& name, const QString& signature,
                                const QVariantList& arguments) {
    QVariantList wrapped;
    // Each argument is wrapped as a D-Bus variant, so values of different types can share one
    // list.
    for (const QVariant& argument : arguments)
        wrapped << QVariant::fromValue(QDBusVariant(argument));
    const QDBusMessage reply =
        call(service, path, "org.freedesktop.DBus.Mock", "EmitSignal", {interface, name, signature, wrapped});
    return reply.type() == QDBusMessage::ReplyMessage;
}

QList<QVariantList> PrivateBus::mockCalls(const QString& service, const QString& path,
                                          const QString& method) {
    QList<QVariantList> result;
    const QDBusMessage reply = call(service, path, "org.freedesktop.DBus.Mock", "GetMethodCalls", {method});
    // A failed call gives an empty list, the same result as a method that was never called.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return result;
    // a(tav): the time of each call and its arguments
    const QDBusArgument calls = reply.arguments().first().value<QDBusArgument>();
    calls.beginArray();
    while (!calls.atEnd()) {
        qulonglong time = 0;
        QVariantList args;
        calls.beginStructure();
        // The time is not returned, but it has to be read to move on to the arguments behind it.
        calls >> time;
        calls.beginArray();
        while (!calls.atEnd()) {
            QDBusVariant value;
            calls >> value;
            QVariant plain = value.variant();
            // An empty variant holds the place, so later arguments keep their index: text, array,
            // number becomes text, empty, number.
            if (plain.canConvert<QDBusArgument>())
                plain = QVariant(); // nested containers are not needed by the tests
            args << plain;
        }
        calls.endArray();
        calls.endStructure();
        result << args;
    }
    calls.endArray();
    return result;
}

bool PrivateBus::waitFor(const std::function<bool()>& condition, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        // The condition is tested before the deadline, so it is checked at least once and once
        // more after the last sleep.
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents() returns as soon as nothing is pending; the sleep keeps the loop from
        // spinning.
        QThread::msleep(10);
    }
    return true;
}
