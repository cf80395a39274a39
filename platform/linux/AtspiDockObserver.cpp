#include "platform/linux/AtspiDockObserver.h"

#include <QDBusMessage>

namespace {
// The events a dock's tile list sends when tiles come, go or move.
const char* const watchedEvents[] = {"ChildrenChanged", "BoundsChanged"};
} // namespace

AtspiDockObserver::AtspiDockObserver(QDBusConnection bus, QString service, std::function<void()> changed)
    : m_bus(std::move(bus))
    , m_service(std::move(service))
    , m_changed(std::move(changed)) {
    m_connected = true;
    for (const char* event : watchedEvents) {
        // Any object path: the tiles send their own bounds changes.
        m_connected &= m_bus.connect(m_service, QString(), QString::fromLatin1(eventInterface),
                                     QString::fromLatin1(event), this, SLOT(eventReceived(QDBusMessage)));
    }
}

AtspiDockObserver::~AtspiDockObserver() {
    for (const char* event : watchedEvents)
        m_bus.disconnect(m_service, QString(), QString::fromLatin1(eventInterface),
                         QString::fromLatin1(event), this, SLOT(eventReceived(QDBusMessage)));
}

void AtspiDockObserver::eventReceived(const QDBusMessage&) {
    if (m_changed)
        m_changed();
}
