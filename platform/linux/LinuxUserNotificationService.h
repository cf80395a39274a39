#pragma once
// Notifications through org.freedesktop.Notifications on the session bus. Remembers the ids it
// was given until the server reports them closed, so removing the delivered notifications closes
// exactly the ones this program posted.

#include "platform/UserNotificationService.h"

#include <QDBusConnection>
#include <QObject>
#include <QSet>
#include <optional>

class LinuxUserNotificationService : public QObject, public UserNotificationService {
    Q_OBJECT
public:
    static constexpr const char* applicationName = "Korvalen";

    explicit LinuxUserNotificationService(QDBusConnection bus = QDBusConnection::sessionBus(),
                                          QObject* parent = nullptr);

    void deliver(const QString& title, const QString& text) override;
    void removeAllDelivered() override;

    QSet<uint> shownIds() const { return m_shown; }

private slots:
    void notificationClosed(uint id, uint reason);

private:
    bool serverReadsMarkup();

    QDBusConnection m_bus;
    QSet<uint> m_shown;
    std::optional<bool> m_markup;
};
