#include "platform/sim/SimProcessStatisticsTool.h"

SimProcessStatisticsTool::SimProcessStatisticsTool() {
    m_output.data = defaultOutput();
}

ProcessStatisticsTool::Output SimProcessStatisticsTool::run() {
    std::unique_lock lock(m_mutex);
    ++m_runs;
    m_released.wait(lock, [&] { return !m_held; });
    return m_output;
}

void SimProcessStatisticsTool::setOutput(QByteArray data) {
    std::lock_guard lock(m_mutex);
    m_output = {std::move(data), {}};
}

void SimProcessStatisticsTool::setFailure(QString error) {
    std::lock_guard lock(m_mutex);
    m_output = {{}, std::move(error)};
}

void SimProcessStatisticsTool::hold() {
    std::lock_guard lock(m_mutex);
    m_held = true;
}

void SimProcessStatisticsTool::release() {
    {
        std::lock_guard lock(m_mutex);
        m_held = false;
    }
    m_released.notify_all();
}

int SimProcessStatisticsTool::runCount() const {
    std::lock_guard lock(m_mutex);
    return m_runs;
}

QByteArray SimProcessStatisticsTool::defaultOutput() {
    // pids match SimWorkspace's default applications; 1 and 90 are daemons.
    return QByteArrayLiteral("Processes: 6 total\n"
                             "PID      %CPU   POWER\n"
                             "1201     2.0    0.06\n"
                             "Processes: 6 total\n"
                             "PID      %CPU   POWER\n"
                             "1201     38.5   1.16\n"
                             "90       12.0   0.36\n"
                             "1202     6.2    0.19\n"
                             "1203     1.4    0.04\n"
                             "1        0.3    0.01\n"
                             "1200     0.0    0.00\n");
}
