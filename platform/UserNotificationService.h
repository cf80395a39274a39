#pragma once
// The desktop's notification centre: posts a notification with the default sound, and takes
// back the ones this program posted that are still shown. Main thread only.

#include <QString>

class UserNotificationService {
public:
    virtual ~UserNotificationService() = default;

    // `text` is plain text; the backend escapes it where the desktop reads markup.
    virtual void deliver(const QString& title, const QString& text) = 0;
    virtual void removeAllDelivered() = 0;
};
