/*
 * Keeps a status item's state and announces changes to it over D-Bus. The constructor claims a bus
 * name, exports the object and then tells the watcher; the destructor undoes the export. Setters
 * store the new value and emit a change signal through the adaptor when what hosts see may differ.
 * Pixels are painted only when hostImages is called, from the state at that moment. Clicks come
 * the other way, through the host methods, and leave as Qt signals.
 */
#include "platform/linux/StatusNotifierItem.h"

#include "platform/linux/PanelForeground.h"
#include "platform/linux/StatusItemPainter.h"
#include "platform/linux/StatusNotifierItemAdaptor.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusServiceWatcher>
#include <atomic>

namespace {
// Numbers the items of this process, starting at 1, so that two items with the same pid still get
// different bus names.
std::atomic<int> itemCount{0};
}

StatusNotifierItem::StatusNotifierItem(QString id, QDBusConnection connection, bool hostDrawsLabel,
                                       QObject* parent)
    : StatusItem(parent)
    , m_id(std::move(id))
    , m_connection(std::move(connection))
    , m_hostDrawsLabel(hostDrawsLabel) {
    StatusNotifierItemAdaptor::registerTypes();
    // Has to exist before registerObject, because ExportAdaptors exposes the adaptors attached to
    // this object.
    m_adaptor = new StatusNotifierItemAdaptor(this);
    m_serviceName = QStringLiteral("org.kde.StatusNotifierItem-%1-%2")
                        .arg(QCoreApplication::applicationPid())
                        .arg(++itemCount);
    m_connection.registerService(m_serviceName);
    // The path is the same for every item, so two items cannot share one connection. Name and
    // object are in place before the watcher is told, so a host that looks at once finds them.
    m_connection.registerObject(objectPath, this, QDBusConnection::ExportAdaptors);

    m_watcher = new QDBusServiceWatcher(watcherService, m_connection,
                                        QDBusServiceWatcher::WatchForRegistration, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] { registerWithWatcher(); });
    // The service watcher reports only later registrations; this call reaches a watcher that is
    // already running.
    registerWithWatcher();
    // The ink may come from the settings portal, which answers later than the first icon.
    PanelForeground::onPortalAnswer(this, [this] { iconChanged(); });
}

StatusNotifierItem::~StatusNotifierItem() {
    // Hosts drop the item when its name goes away.
    m_connection.unregisterObject(objectPath);
    m_connection.unregisterService(m_serviceName);
    // This drops the connection's name from Qt's table; the connection itself closes when its last
    // copy goes, and m_connection is destroyed only after this body.
    QDBusConnection::disconnectFromBus(m_connection.name());
}

void StatusNotifierItem::registerWithWatcher() {
    QDBusMessage call = QDBusMessage::createMethodCall(watcherService, "/StatusNotifierWatcher",
                                                       watcherService, "RegisterStatusNotifierItem");
    call << m_serviceName;
    // Does not wait for the reply. If no watcher is there the call fails unheard, and the
    // serviceRegistered connection repeats it once one appears.
    m_connection.asyncCall(call);
}

QString StatusNotifierItem::applicationTitle() const {
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Korvalen") : name;
}

bool StatusNotifierItem::hostsDrawLabels() {
    // The variable is a colon-separated list: "ubuntu:GNOME" matches by its second entry. Entries
    // are compared whole, and an unset variable gives false.
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'));
    for (const QString& desktop : desktops) {
        if (desktop.compare(QLatin1String("GNOME"), Qt::CaseInsensitive) == 0 ||
            desktop.compare(QLatin1String("Unity"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QList<QImage> StatusNotifierItem::hostImages() const {
    // The alternate image counts only while highlighted, and the normal one stands in when there
    // is none.
    const Image& shown = m_highlighted && !m_alternate.isNull() ? m_alternate : m_image;
    const QString title = m_hostDrawsLabel ? QString() : m_title;
    if (shown.isNull() && title.trimmed().isEmpty())
        return {};
    // Read anew on each call, so a colour that arrived after the last icon is used; one value
    // serves all sizes.
    const QColor foreground = StatusItemPainter::foregroundColor();
    QList<QImage> images;
    for (int height : StatusItemPainter::iconHeights()) {
        const QImage image = StatusItemPainter::iconAtHeight(shown, title, m_font, foreground, height,
                                                             StatusItemPainter::Layout::square);
        if (!image.isNull())
            images << image;
    }
    return images;
}

void StatusNotifierItem::setImage(const Image& image) {
    m_image = image;
    iconChanged();
}

void StatusNotifierItem::setAlternateImage(const Image& image) {
    m_alternate = image;
    // Without the highlight hostImages ignores this image, so hosts have nothing to fetch again.
    if (m_highlighted)
        iconChanged();
}

void StatusNotifierItem::setTitle(const QString& title, const QFont& font) {
    if (title == m_title && font == m_font)
        return;
    m_title = title;
    m_font = font;
    // toolTipText falls back to the title, so without a text of its own the tooltip changes too.
    if (m_toolTip.isEmpty())
        emit m_adaptor->NewToolTip();
    if (m_hostDrawsLabel)
        emit m_adaptor->XAyatanaNewLabel(m_title, m_title);
    else
        iconChanged();
}

void StatusNotifierItem::setToolTip(const QString& text) {
    if (text == m_toolTip)
        return;
    m_toolTip = text;
    emit m_adaptor->NewToolTip();
}

void StatusNotifierItem::setHighlighted(bool highlighted) {
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    // With no alternate image the highlight leaves the pixels as they were, and no signal is sent.
    if (!m_alternate.isNull())
        iconChanged();
}

void StatusNotifierItem::iconChanged() {
    emit m_adaptor->NewIcon();
}

namespace {
// Hosts that know no position send 0, 0.
QPoint hostPosition(int x, int y) {
    // A default QPoint is itself (0, 0), so receivers can recognise an unknown position with
    // isNull(); (0, 25) passes through as a real one.
    return x == 0 && y == 0 ? QPoint() : QPoint(x, y);
}
} // namespace

void StatusNotifierItem::hostActivated(int x, int y) {
    emit activated(hostPosition(x, y));
}

void StatusNotifierItem::hostSecondaryActivated(int x, int y) {
    emit secondaryActivated(hostPosition(x, y));
}

void StatusNotifierItem::hostContextMenu(int x, int y) {
    emit contextMenuRequested(hostPosition(x, y));
}
