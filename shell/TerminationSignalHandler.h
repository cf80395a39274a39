#pragma once
// Turns SIGINT, SIGTERM and SIGHUP into a call on the main thread (through a self-pipe watched by
// the event loop), so that a signal ends the application through its normal shutdown path; and
// ignores SIGPIPE, so that writing to a closed pipe fails instead of killing the process.

#include <QObject>
#include <functional>

class QSocketNotifier;

class TerminationSignalHandler : public QObject {
    Q_OBJECT
public:
    // Installs the handlers at once; a signal that arrives before the event loop runs is delivered
    // when it starts.
    explicit TerminationSignalHandler(std::function<void(int signal)> onSignal, QObject* parent = nullptr);
    ~TerminationSignalHandler() override;

private:
    void drain();

    std::function<void(int)> m_onSignal;
    QSocketNotifier* m_notifier = nullptr;
};
