/*
 * Each delivery goes into two lists, and removing the delivered ones empties only the shown list,
 * so the full log stays readable.
 */
#include "platform/sim/SimUserNotificationService.h"

void SimUserNotificationService::deliver(const QString& title, const QString& text) {
    m_delivered.append({title, text});
    m_shown.append({title, text});
}

void SimUserNotificationService::removeAllDelivered() {
    ++m_removals;
    m_shown.clear();
}

void SimUserNotificationService::clear() {
    m_delivered.clear();
    m_shown.clear();
    m_removals = 0;
}
