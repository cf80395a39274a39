#pragma once
// A notification centre in memory: keeps every delivery, and which of them are still shown.

#include "platform/UserNotificationService.h"

#include <QList>

class SimUserNotificationService : public UserNotificationService {
public:
    struct Delivery {
        QString title;
        QString text;
    };

    void deliver(const QString& title, const QString& text) override;
    void removeAllDelivered() override;

    const QList<Delivery>& delivered() const { return m_delivered; }
    const QList<Delivery>& shown() const { return m_shown; }
    int removals() const { return m_removals; }
    void clear();

private:
    QList<Delivery> m_delivered;
    QList<Delivery> m_shown;
    int m_removals = 0;
};
