#pragma once
// Turns SIGINT and SIGTERM into a call on the main thread (through a self-pipe watched by the
// event loop), so that a signal ends the application through its normal shutdown path.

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
