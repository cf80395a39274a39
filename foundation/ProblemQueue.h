#pragma once
// Problems a store tells the user about, handed to a handler that the shell sets once the
// interface is up. Problems told before then wait and reach the handler when it is set.

#include <QString>
#include <QStringList>
#include <functional>
#include <mutex>

class ProblemQueue {
public:
    using Handler = std::function<void(const QString& message)>;

    // Hands the problems waiting so far to `handler` at once, on the calling thread.
    void setHandler(Handler handler);
    // Calls the handler on the calling thread, or keeps the message until one is set.
    void tell(const QString& message);

private:
    std::mutex m_mutex;
    Handler m_handler;
    QStringList m_pending;
};
