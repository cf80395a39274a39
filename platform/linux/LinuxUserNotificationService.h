#pragma once
// Notifications through org.freedesktop.Notifications on the session bus, without waiting for
// the server: calls are asynchronous and answered when the reply comes. Remembers the ids it was
// given until the server reports them closed, so removing the delivered notifications closes
// exactly the ones this program posted.

#include "platform/UserNotificationService.h"

#include <QDBusConnection>
#include <QObject>
#include <QSet>
#include <optional>
#include <utility>
#include <vector>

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
    // `generation` is the count of removals when the notification was delivered.
    void post(const QString& title, const QString& text, bool markup, quint64 generation);
    void close(uint id);

    QDBusConnection m_bus;
    QSet<uint> m_shown;
    std::optional<bool> m_markup;
    // Notifications waiting for the server's capabilities, which decide how the body is written.
    struct Waiting {
        QString title;
        QString text;
        quint64 generation;
    };
    std::vector<Waiting> m_waiting;
    bool m_askingCapabilities = false;
    // Counts removeAllDelivered calls, so that a notification whose id arrives after one is closed.
    quint64 m_removals = 0;
};
