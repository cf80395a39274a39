#include "platform/linux/AtspiDockObserver.h"

#include <QDBusMessage>

namespace {
// The events a dock's tile list sends when tiles come, go or move. GTK sends children and bounds
// changes; Qt's bridge announces a new or hidden tile as a change of its showing state only.
const char* const watchedEvents[] = {"ChildrenChanged", "BoundsChanged", "StateChanged"};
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

void AtspiDockObserver::eventReceived(const QDBusMessage& message) {
    if (message.member() == QLatin1String("StateChanged")) {
        // Focus, press and hover changes of a tile say nothing of where the tiles are.
        const QString state =
            message.arguments().isEmpty() ? QString() : message.arguments().at(0).toString();
        if (state != QLatin1String("showing") && state != QLatin1String("visible") &&
            state != QLatin1String("defunct"))
            return;
    }
    if (m_changed)
        m_changed();
}
