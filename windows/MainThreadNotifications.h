#pragma once
// Observes a notification for a widget and runs its handler on the widget's (the main) thread,
// whichever thread posted it: at once when posted there, else queued. A queued call is dropped
// when the widget has gone by then.

#include <QObject>
#include <QString>
#include <functional>

class NotificationCenter;

class MainThreadNotifications {
public:
    static void observe(NotificationCenter& center, QObject* owner, const QString& name,
                        std::function<void()> handler);
};
