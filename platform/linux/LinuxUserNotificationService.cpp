#include "platform/linux/LinuxUserNotificationService.h"

#include "foundation/Logging.h"

#include <QDBusMessage>
#include <QDebug>
#include <QVariantMap>

namespace {
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");
constexpr int timeoutMs = 3000;
} // namespace

LinuxUserNotificationService::LinuxUserNotificationService(QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus)) {
    // Giving the service name makes Qt drop this signal from anyone but the name's owner.
    m_bus.connect(service, path, interface, "NotificationClosed", this, SLOT(notificationClosed(uint, uint)));
}

bool LinuxUserNotificationService::serverReadsMarkup() {
    if (!m_markup) {
        const QDBusMessage reply =
            m_bus.call(QDBusMessage::createMethodCall(service, path, interface, "GetCapabilities"),
                       QDBus::Block, timeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return true; // unknown yet: escaping is the safe side, ask again next time
        m_markup = reply.arguments().first().toStringList().contains("body-markup");
    }
    return *m_markup;
}

void LinuxUserNotificationService::deliver(const QString& title, const QString& text) {
    const QString body = serverReadsMarkup() ? text.toHtmlEscaped() : text;
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, "Notify");
    // The desktop's default sound for a new message, where the server plays sounds.
    call << QString::fromLatin1(applicationName) << uint(0) << QString() << title << body << QStringList()
         << QVariantMap{{QStringLiteral("sound-name"), QStringLiteral("message-new-instant")}} << int(-1);
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qCWarning(lcPlatform).noquote()
            << "Posting a notification failed:" << reply.errorName() << reply.errorMessage();
        return;
    }
    m_shown.insert(reply.arguments().first().toUInt());
}

void LinuxUserNotificationService::removeAllDelivered() {
    const QSet<uint> shown = std::exchange(m_shown, {});
    for (uint id : shown) {
        QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, "CloseNotification");
        call << id;
        m_bus.call(call, QDBus::Block, timeoutMs);
    }
}

void LinuxUserNotificationService::notificationClosed(uint id, uint) {
    m_shown.remove(id);
}
