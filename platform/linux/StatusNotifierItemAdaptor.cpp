/*
 * Answers a tray host's D-Bus reads and calls by passing them to the StatusNotifierItem behind it,
 * keeping no copy of its state. Only the icons are reshaped on the way: iconPixmap converts them
 * on every read. The stream operators give Pixmap and ToolTip their wire form, and registerTypes
 * has to run before Qt can marshal either.
 */
#include "platform/linux/StatusNotifierItemAdaptor.h"

#include "platform/linux/StatusNotifierItem.h"

#include <QDBusMetaType>
#include <QtEndian>

StatusNotifierItemAdaptor::StatusNotifierItemAdaptor(StatusNotifierItem* item)
    : QDBusAbstractAdaptor(item)
    , m_item(item) {}

void StatusNotifierItemAdaptor::registerTypes() {
    qDBusRegisterMetaType<Pixmap>();
    // The list is a D-Bus type of its own, a(iiay), so registering its element is not enough.
    qDBusRegisterMetaType<PixmapList>();
    qDBusRegisterMetaType<ToolTip>();
}

QString StatusNotifierItemAdaptor::id() const {
    return m_item->itemId();
}

QString StatusNotifierItemAdaptor::title() const {
    return m_item->applicationTitle();
}

StatusNotifierItemAdaptor::PixmapList StatusNotifierItemAdaptor::iconPixmap() const {
    PixmapList pixmaps;
    for (const QImage& host : m_item->hostImages()) {
        // The loop below reads each pixel as one 0xAARRGGBB word, which this format guarantees.
        const QImage image = host.convertToFormat(QImage::Format_ARGB32);
        Pixmap pixmap{image.width(), image.height(), {}};
        pixmap.argb.resize(qsizetype(image.width()) * image.height() * 4);
        auto* out = reinterpret_cast<quint32*>(pixmap.argb.data());
        // Row by row, since a QImage row may be padded while the output is packed. Opaque red,
        // 0xFFFF0000, leaves as the bytes FF FF 00 00 whatever the machine's byte order.
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                *out++ = qToBigEndian(line[x]);
        }
        pixmaps << pixmap;
    }
    return pixmaps;
}

StatusNotifierItemAdaptor::ToolTip StatusNotifierItemAdaptor::toolTip() const {
    return {{}, {}, m_item->applicationTitle(), m_item->toolTipText()};
}

QString StatusNotifierItemAdaptor::label() const {
    return m_item->labelText();
}

void StatusNotifierItemAdaptor::Activate(int x, int y) {
    m_item->hostActivated(x, y);
}

void StatusNotifierItemAdaptor::SecondaryActivate(int x, int y) {
    m_item->hostSecondaryActivated(x, y);
}

void StatusNotifierItemAdaptor::ContextMenu(int x, int y) {
    m_item->hostContextMenu(x, y);
}

// Present though empty, so that a host's Scroll call is answered instead of failing as an unknown
// method.
void StatusNotifierItemAdaptor::Scroll(int, const QString&) {}

QDBusArgument& operator<<(QDBusArgument& arg, const StatusNotifierItemAdaptor::Pixmap& pixmap) {
    arg.beginStructure();
    arg << pixmap.width << pixmap.height << pixmap.argb;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, StatusNotifierItemAdaptor::Pixmap& pixmap) {
    arg.beginStructure();
    arg >> pixmap.width >> pixmap.height >> pixmap.argb;
    arg.endStructure();
    return arg;
}

// The field order is the wire signature, (sa(iiay)ss), so the reader below has to match it.
QDBusArgument& operator<<(QDBusArgument& arg, const StatusNotifierItemAdaptor::ToolTip& tip) {
    arg.beginStructure();
    arg << tip.iconName << tip.pixmaps << tip.title << tip.description;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, StatusNotifierItemAdaptor::ToolTip& tip) {
    arg.beginStructure();
    arg >> tip.iconName >> tip.pixmaps >> tip.title >> tip.description;
    arg.endStructure();
    return arg;
}
