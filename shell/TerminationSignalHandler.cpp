#include "shell/TerminationSignalHandler.h"

#include "foundation/Logging.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int pipeFds[2] = {-1, -1};
// The session ending (SIGHUP) quits as orderly as a request to terminate.
constexpr int handledSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void onTerminationSignal(int signal) {
    // Only async-signal-safe work here: one byte naming the signal.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(pipeFds[1], &byte, 1);
    errno = saved;
}

} // namespace

TerminationSignalHandler::TerminationSignalHandler(std::function<void(int)> onSignal, QObject* parent)
    : QObject(parent)
    , m_onSignal(std::move(onSignal)) {
    if (pipeFds[0] < 0 && ::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        qCWarning(
            lcShell,
            "TerminationSignalHandler: no self-pipe; SIGINT, SIGTERM and SIGHUP keep their default action");
        return;
    }
    // A closed standard output or a peer gone from a socket is an error to handle where it
    // happens, not a reason to die before the first message is out.
    ::signal(SIGPIPE, SIG_IGN);
    m_notifier = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignalHandler::drain);

    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : handledSignals)
        sigaction(signal, &action, nullptr);
}

TerminationSignalHandler::~TerminationSignalHandler() {
    if (!m_notifier)
        return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signal : handledSignals)
        sigaction(signal, &action, nullptr);
}

void TerminationSignalHandler::drain() {
    unsigned char byte = 0;
    while (::read(pipeFds[0], &byte, 1) == 1) {
        if (m_onSignal)
            m_onSignal(byte);
    }
}
