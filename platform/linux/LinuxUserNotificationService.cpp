#include "platform/linux/LinuxUserNotificationService.h"

#include "foundation/Logging.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDebug>
#include <QVariantMap>
#include <utility>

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

void LinuxUserNotificationService::deliver(const QString& title, const QString& text) {
    // Nothing here waits for the server: a server that does not answer must not hold up the
    // interface, so every call is asynchronous and its answer handled when it comes.
    if (m_markup) {
        post(title, text, *m_markup, m_removals);
        return;
    }
    m_waiting.push_back({title, text, m_removals});
    if (m_askingCapabilities)
        return;
    m_askingCapabilities = true;
    auto* watcher = new QDBusPendingCallWatcher(
        m_bus.asyncCall(QDBusMessage::createMethodCall(service, path, interface, "GetCapabilities"),
                        timeoutMs),
        this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        m_askingCapabilities = false;
        const QDBusMessage reply = call->reply();
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            m_markup = reply.arguments().first().toStringList().contains("body-markup");
        // Unknown yet: escaping is the safe side; the next notification asks again.
        const bool markup = m_markup.value_or(true);
        for (const Waiting& waiting : std::exchange(m_waiting, {}))
            post(waiting.title, waiting.text, markup, waiting.generation);
    });
}

void LinuxUserNotificationService::post(const QString& title, const QString& text, bool markup,
                                        quint64 generation) {
    const QString body = markup ? text.toHtmlEscaped() : text;
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, "Notify");
    // The desktop's default sound for a new message, where the server plays sounds.
    call << QString::fromLatin1(applicationName) << uint(0) << QString() << title << body << QStringList()
         << QVariantMap{{QStringLiteral("sound-name"), QStringLiteral("message-new-instant")}} << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, timeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, generation](QDBusPendingCallWatcher* pending) {
                pending->deleteLater();
                const QDBusMessage reply = pending->reply();
                if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
                    qCWarning(lcPlatform).noquote()
                        << "Posting a notification failed:" << reply.errorName() << reply.errorMessage();
                    return;
                }
                const uint id = reply.arguments().first().toUInt();
                // Taken back while it was being posted: it goes as soon as it has an id.
                if (generation != m_removals)
                    close(id);
                else
                    m_shown.insert(id);
            });
}

void LinuxUserNotificationService::close(uint id) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, "CloseNotification");
    call << id;
    m_bus.asyncCall(call, timeoutMs);
}

void LinuxUserNotificationService::removeAllDelivered() {
    ++m_removals;
    for (uint id : std::exchange(m_shown, {}))
        close(id);
}

void LinuxUserNotificationService::notificationClosed(uint id, uint) {
    m_shown.remove(id);
}
