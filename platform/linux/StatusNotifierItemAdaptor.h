/*
 * Declares what a tray host can read, call and listen for on one item. Qt builds the D-Bus
 * interface from the meta-object, so the names and signatures of the properties, slots and signals
 * are the wire contract. Some getters ask the item and the others return constants. No property
 * has a NOTIFY signal, so the New signals are what tells a host to read again.
 */
#pragma once
// The org.kde.StatusNotifierItem interface of one item, with the AppIndicator label extension
// (the text some hosts draw beside the icon).

#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QList>
#include <QMetaType>

class StatusNotifierItem;

class StatusNotifierItemAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconThemePath READ emptyText)
    Q_PROPERTY(QString IconName READ emptyText)
    Q_PROPERTY(PixmapList IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ emptyText)
    Q_PROPERTY(PixmapList OverlayIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionIconName READ emptyText)
    Q_PROPERTY(PixmapList AttentionIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionMovieName READ emptyText)
    Q_PROPERTY(ToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)
    Q_PROPERTY(QString XAyatanaLabel READ label)
    Q_PROPERTY(QString XAyatanaLabelGuide READ label)

public:
    // The bytes are packed without row padding, four to a pixel: a 22 by 22 image takes 1936.
    struct Pixmap {
        int width = 0;
        int height = 0;
        QByteArray argb; // ARGB32, network byte order
    };
    using PixmapList = QList<Pixmap>;
    struct ToolTip {
        QString iconName;
        PixmapList pixmaps;
        QString title;
        QString description;
    };

    explicit StatusNotifierItemAdaptor(StatusNotifierItem* item);
    static void registerTypes();

    QString category() const { return QStringLiteral("Hardware"); }
    QString id() const;
    QString title() const;
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    // Shared by the icon name and path properties; with no name to look up, a host is left with
    // IconPixmap.
    QString emptyText() const { return {}; }
    PixmapList iconPixmap() const;
    PixmapList noPixmaps() const { return {}; }
    ToolTip toolTip() const;
    bool itemIsMenu() const { return false; }
    // D-Bus has no empty object path, so even a placeholder must be well formed.
    QDBusObjectPath menu() const { return QDBusObjectPath("/NO_DBUSMENU"); }
    // Also serves as the label guide, so the width hint is the current text itself.
    QString label() const;

public slots:
    void Activate(int x, int y);
    void SecondaryActivate(int x, int y);
    void ContextMenu(int x, int y);
    void Scroll(int delta, const QString& orientation);

signals:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewToolTip();
    // Unlike the signals above, this one and the label signal carry the new value with them.
    void NewStatus(const QString& status);
    void XAyatanaNewLabel(const QString& label, const QString& guide);

private:
    // Not owned: the item is this adaptor's QObject parent and deletes it.
    StatusNotifierItem* m_item;
};

Q_DECLARE_METATYPE(StatusNotifierItemAdaptor::Pixmap)
Q_DECLARE_METATYPE(StatusNotifierItemAdaptor::ToolTip)

QDBusArgument& operator<<(QDBusArgument& arg, const StatusNotifierItemAdaptor::Pixmap& pixmap);
// Needed although the interface takes no Pixmap as input, because qDBusRegisterMetaType uses both
// directions.
const QDBusArgument& operator>>(const QDBusArgument& arg, StatusNotifierItemAdaptor::Pixmap& pixmap);
QDBusArgument& operator<<(QDBusArgument& arg, const StatusNotifierItemAdaptor::ToolTip& tip);
const QDBusArgument& operator>>(const QDBusArgument& arg, StatusNotifierItemAdaptor::ToolTip& tip);
