#include "platform/linux/StatusNotifierItem.h"

#include "platform/linux/StatusItemPainter.h"
#include "platform/linux/StatusNotifierItemAdaptor.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusServiceWatcher>
#include <atomic>

namespace {
std::atomic<int> itemCount{0};
}

StatusNotifierItem::StatusNotifierItem(QString id, QDBusConnection connection, QObject* parent)
    : StatusItem(parent)
    , m_id(std::move(id))
    , m_connection(std::move(connection)) {
    StatusNotifierItemAdaptor::registerTypes();
    m_adaptor = new StatusNotifierItemAdaptor(this);
    m_serviceName = QStringLiteral("org.kde.StatusNotifierItem-%1-%2")
                        .arg(QCoreApplication::applicationPid())
                        .arg(++itemCount);
    m_connection.registerService(m_serviceName);
    m_connection.registerObject(objectPath, this, QDBusConnection::ExportAdaptors);

    m_watcher = new QDBusServiceWatcher(watcherService, m_connection,
                                        QDBusServiceWatcher::WatchForRegistration, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] { registerWithWatcher(); });
    registerWithWatcher();
}

StatusNotifierItem::~StatusNotifierItem() {
    // Hosts drop the item when its name goes away.
    m_connection.unregisterObject(objectPath);
    m_connection.unregisterService(m_serviceName);
    QDBusConnection::disconnectFromBus(m_connection.name());
}

void StatusNotifierItem::registerWithWatcher() {
    QDBusMessage call = QDBusMessage::createMethodCall(watcherService, "/StatusNotifierWatcher",
                                                       watcherService, "RegisterStatusNotifierItem");
    call << m_serviceName;
    m_connection.asyncCall(call);
}

QString StatusNotifierItem::applicationTitle() const {
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Korvalen") : name;
}

QImage StatusNotifierItem::hostImage() const {
    const Image& shown = m_highlighted && !m_alternate.isNull() ? m_alternate : m_image;
    return StatusItemPainter::hostImage(shown, StatusItemPainter::foregroundColor());
}

void StatusNotifierItem::setImage(const Image& image) {
    m_image = image;
    iconChanged();
}

void StatusNotifierItem::setAlternateImage(const Image& image) {
    m_alternate = image;
    if (m_highlighted)
        iconChanged();
}

void StatusNotifierItem::setTitle(const QString& title, const QFont&) {
    if (title == m_title)
        return;
    m_title = title;
    emit m_adaptor->NewToolTip();
    emit m_adaptor->XAyatanaNewLabel(m_title, m_title);
}

void StatusNotifierItem::setHighlighted(bool highlighted) {
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    if (!m_alternate.isNull())
        iconChanged();
}

void StatusNotifierItem::iconChanged() {
    emit m_adaptor->NewIcon();
}

void StatusNotifierItem::hostActivated(int x, int y) {
    // Hosts that know no position send 0, 0.
    emit activated(x == 0 && y == 0 ? QPoint() : QPoint(x, y));
}
