/*
 * The observer holds the owner only through a QPointer, looked up at each notification, so one
 * posted after the owner's destruction does not call the handler.
 */
#include "windows/MainThreadNotifications.h"

#include "foundation/NotificationCenter.h"

#include <QMetaObject>
#include <QPointer>

void MainThreadNotifications::observe(NotificationCenter& center, QObject* owner, const QString& name,
                                      std::function<void()> handler) {
    center.addObserver(owner, name, [guard = QPointer<QObject>(owner), handler](const Notification&) {
        if (QObject* target = guard.data())
            QMetaObject::invokeMethod(target, handler, Qt::AutoConnection);
    });
}
