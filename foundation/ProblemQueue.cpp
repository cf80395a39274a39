/*
 * Messages told before a handler is set are stored under the mutex; setting one swaps them out and
 * delivers them after unlocking, so a handler may itself call tell.
 */
#include "foundation/ProblemQueue.h"

void ProblemQueue::setHandler(Handler handler) {
    QStringList pending;
    {
        std::lock_guard lock(m_mutex);
        m_handler = handler;
        if (handler)
            pending.swap(m_pending);
    }
    for (const QString& message : pending)
        handler(message);
}

void ProblemQueue::tell(const QString& message) {
    Handler handler;
    {
        std::lock_guard lock(m_mutex);
        if (!m_handler) {
            m_pending.append(message);
            return;
        }
        handler = m_handler;
    }
    handler(message);
}
