/*
 * Passes work to the application object's thread through Qt's event queue.
 */
#include "foundation/MainQueue.h"

#include <QCoreApplication>
#include <QThread>

MainQueue& MainQueue::shared() {
    static MainQueue queue;
    return queue;
}

bool MainQueue::isMainThread() {
    auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void MainQueue::async(DispatchWork work) {
    auto* app = QCoreApplication::instance();
    // With no application there is no event loop to post to, and the work is dropped.
    if (!app)
        return;
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

void MainQueue::sync(DispatchWork work) {
    // A blocking queued call from the main thread to itself would deadlock, so the work runs
    // inline there.
    if (isMainThread() || !QCoreApplication::instance()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::BlockingQueuedConnection);
}
