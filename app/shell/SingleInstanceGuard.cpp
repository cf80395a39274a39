#include "app/shell/SingleInstanceGuard.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {
constexpr int handOffTimeoutMs = 2000;
} // namespace

SingleInstanceGuard::SingleInstanceGuard(QString socketPath, QObject* parent)
    : QObject(parent)
    , m_path(socketPath.isEmpty() ? defaultSocketPath() : std::move(socketPath)) {}

SingleInstanceGuard::~SingleInstanceGuard() {
    if (m_server)
        m_server->close();
}

QString SingleInstanceGuard::defaultSocketPath() {
    // The runtime folder belongs to the user alone (mode 0700), which keeps the instance per user.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
           "/com.korvalen.Korvalen.socket";
}

bool SingleInstanceGuard::handOffToRunningInstance() {
    QLocalSocket socket;
    socket.connectToServer(m_path);
    if (!socket.waitForConnected(handOffTimeoutMs))
        return false;
    socket.write(reopenMessage);
    const bool sent = socket.waitForBytesWritten(handOffTimeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(handOffTimeoutMs);
    return sent;
}

bool SingleInstanceGuard::claim() {
    if (m_server)
        return true;
    // Two attempts: a launch that starts between our failed connect and our listen wins the race,
    // and we hand over to it instead.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (handOffToRunningInstance())
            return false;
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        auto* server = new QLocalServer(this);
        server->setSocketOptions(QLocalServer::UserAccessOption);
        if (server->listen(m_path)) {
            m_server = server;
            connect(m_server, &QLocalServer::newConnection, this,
                    &SingleInstanceGuard::acceptPendingConnections);
            return true;
        }
        delete server;
        // Nobody answered, so a socket left there is stale (a crashed instance).
        if (attempt == 0)
            QLocalServer::removeServer(m_path);
    }
    qWarning("SingleInstanceGuard: cannot listen on %s; running without the single-instance guard",
             qPrintable(m_path));
    return true;
}

void SingleInstanceGuard::acceptPendingConnections() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            const qsizetype expected = qsizetype(qstrlen(reopenMessage));
            if (socket->bytesAvailable() < expected)
                return;
            // Only the one known request is acted on; anything else closes the connection.
            const QByteArray received = socket->read(expected);
            if (received == reopenMessage)
                emit reopenRequested();
            socket->disconnectFromServer();
        });
    }
}
