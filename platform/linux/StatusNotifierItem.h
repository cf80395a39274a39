#pragma once
// A status item published as our own StatusNotifierItem on the session bus, with the icon at
// several sizes, each drawn at its size. Hosts that draw the label get the title there; for the
// others (xfce4-panel, KDE Plasma) the title is drawn into the icon. Registers with the watcher,
// and again whenever a watcher appears. Takes the connection over and closes it when it goes.

#include "platform/StatusItem.h"

#include <QDBusConnection>
#include <QFont>
#include <QList>

class QDBusServiceWatcher;
class StatusNotifierItemAdaptor;

class StatusNotifierItem : public StatusItem {
    Q_OBJECT
public:
    StatusNotifierItem(QString id, QDBusConnection connection, bool hostDrawsLabel = hostsDrawLabels(),
                       QObject* parent = nullptr);
    ~StatusNotifierItem() override;

    void setImage(const Image& image) override;
    void setAlternateImage(const Image& image) override;
    void setTitle(const QString& title, const QFont& font) override;
    void setHighlighted(bool highlighted) override;
    void setToolTip(const QString& text) override;

    // Only the AppIndicator hosts of GNOME and Unity draw the label beside the icon.
    static bool hostsDrawLabels();

    QString serviceName() const { return m_serviceName; }
    QString itemId() const { return m_id; }
    QString applicationTitle() const;
    QString titleText() const { return m_title; }
    // The label as hosts read it: empty where the title is in the icon.
    QString labelText() const { return m_hostDrawsLabel ? m_title : QString(); }
    QString toolTipText() const { return m_toolTip.isEmpty() ? m_title : m_toolTip; }
    // The icon as the host receives it, at each of StatusItemPainter's heights.
    QList<QImage> hostImages() const;
    void hostActivated(int x, int y);
    void hostSecondaryActivated(int x, int y);
    void hostContextMenu(int x, int y);

    static constexpr const char* watcherService = "org.kde.StatusNotifierWatcher";
    static constexpr const char* objectPath = "/StatusNotifierItem";

private:
    void registerWithWatcher();
    void iconChanged();

    QString m_id;
    QDBusConnection m_connection;
    QString m_serviceName;
    StatusNotifierItemAdaptor* m_adaptor;
    QDBusServiceWatcher* m_watcher;
    Image m_image;
    Image m_alternate;
    QString m_title;
    QFont m_font;
    QString m_toolTip;
    bool m_hostDrawsLabel;
    bool m_highlighted = false;
};
