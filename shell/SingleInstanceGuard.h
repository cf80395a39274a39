#pragma once
// One instance per user: the first launch listens on a local socket in the user's runtime folder;
// a later launch hands its reopen request to the running instance and then exits.

#include <QObject>
#include <QString>

class QLocalServer;

class SingleInstanceGuard : public QObject {
    Q_OBJECT
public:
    static constexpr const char* reopenMessage = "reopen\n";

    // `socketPath` empty means "<runtime folder>/com.korvalen.Korvalen.socket".
    explicit SingleInstanceGuard(QString socketPath = {}, QObject* parent = nullptr);
    ~SingleInstanceGuard() override;

    static QString defaultSocketPath();

    // True when this process is now the running instance. False when another instance took the
    // reopen request: this process should exit.
    bool claim();
    bool isPrimary() const { return m_server != nullptr; }
    QString socketPath() const { return m_path; }

signals:
    // A later launch asked the running instance to reopen.
    void reopenRequested();

private:
    bool handOffToRunningInstance();
    void acceptPendingConnections();

    QString m_path;
    QLocalServer* m_server = nullptr;
};
