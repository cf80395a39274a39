#pragma once
// One instance per user: the first launch listens on a local socket in the user's runtime folder;
// a later launch hands its reopen request to the running instance, which answers it, and then
// exits. An instance that takes the request but does not answer (stopped, or hung) is named.

#include <QObject>
#include <QString>
#include <optional>

class QLocalServer;

class SingleInstanceGuard : public QObject {
    Q_OBJECT
public:
    static constexpr const char* reopenMessage = "reopen\n";
    static constexpr const char* answerMessage = "ok\n";
    static constexpr int handOffTimeoutMs = 2000;

    enum class Claim {
        Primary,      // this process is now the running instance
        HandedOff,    // the running instance took the reopen request: this process should exit
        NotResponding // an instance holds the socket but did not answer in time
    };

    // `socketPath` empty means "<runtime folder>/com.korvalen.Korvalen.socket".
    explicit SingleInstanceGuard(QString socketPath = {}, QObject* parent = nullptr);
    ~SingleInstanceGuard() override;

    static QString defaultSocketPath();

    Claim claim();
    // The process behind the socket after a claim that was not Primary; 0 when unknown.
    qint64 runningPid() const { return m_runningPid; }
    bool isPrimary() const { return m_server != nullptr; }
    QString socketPath() const { return m_path; }

signals:
    // A later launch asked the running instance to reopen.
    void reopenRequested();

private:
    std::optional<Claim> handOffToRunningInstance();
    void acceptPendingConnections();

    QString m_path;
    QLocalServer* m_server = nullptr;
    qint64 m_runningPid = 0;
};
