#include "shell/SingleInstanceGuard.h"

#include "foundation/Logging.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <sys/socket.h>

namespace {
constexpr int claimLockTimeoutMs = 3 * SingleInstanceGuard::handOffTimeoutMs;

qint64 peerPid(const QLocalSocket& socket) {
    ucred peer{};
    socklen_t length = sizeof peer;
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0)
        return 0;
    return peer.pid;
}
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

// Empty when nobody listens; otherwise what became of the request.
std::optional<SingleInstanceGuard::Claim> SingleInstanceGuard::handOffToRunningInstance() {
    QLocalSocket socket;
    socket.connectToServer(m_path);
    if (!socket.waitForConnected(handOffTimeoutMs))
        return std::nullopt;
    m_runningPid = peerPid(socket);
    // A stopped process still has its socket accept and buffer the request: only its answer
    // shows that it is alive.
    QDeadlineTimer deadline(handOffTimeoutMs);
    socket.write(reopenMessage);
    const qsizetype answerLength = qsizetype(qstrlen(answerMessage));
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(int(deadline.remainingTime()))) {
    }
    while (socket.bytesAvailable() < answerLength && socket.state() == QLocalSocket::ConnectedState &&
           !deadline.hasExpired())
        socket.waitForReadyRead(int(deadline.remainingTime()));
    const bool answered = socket.bytesAvailable() >= answerLength;
    // Closed without an answer: an instance that only reads the request took it all the same.
    const bool closed = socket.state() != QLocalSocket::ConnectedState;
    socket.abort();
    return answered || closed ? Claim::HandedOff : Claim::NotResponding;
}

SingleInstanceGuard::Claim SingleInstanceGuard::claim() {
    if (m_server)
        return Claim::Primary;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // Launches claim one at a time (two at once: a double click on the launcher), so none can
    // take the socket between another's failed hand-off and its listen. A lock left by a crashed
    // launch is taken over; if the lock cannot be had in time, the claim goes on without it.
    QLockFile claiming(m_path + QStringLiteral(".lock"));
    if (!claiming.tryLock(claimLockTimeoutMs))
        qCWarning(lcShell, "SingleInstanceGuard: %s stays locked; claiming without it",
                  qPrintable(claiming.fileName()));
    // Two attempts: a socket that does not answer twice is stale (a crashed instance).
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (const auto handed = handOffToRunningInstance())
            return *handed;
        if (attempt > 0)
            QLocalServer::removeServer(m_path);
        // No access options: with them the server is bound elsewhere and renamed over the path,
        // which replaces a running instance's socket instead of failing. The runtime folder is the
        // user's alone.
        auto* server = new QLocalServer(this);
        if (server->listen(m_path)) {
            m_server = server;
            connect(m_server, &QLocalServer::newConnection, this,
                    &SingleInstanceGuard::acceptPendingConnections);
            m_runningPid = 0;
            return Claim::Primary;
        }
        delete server;
    }
    qCWarning(lcShell, "SingleInstanceGuard: cannot listen on %s; running without the single-instance guard",
              qPrintable(m_path));
    return Claim::Primary;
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
            if (received == reopenMessage) {
                socket->write(answerMessage);
                emit reopenRequested();
            }
            socket->disconnectFromServer();
        });
    }
}
