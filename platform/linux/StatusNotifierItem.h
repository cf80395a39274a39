#pragma once
// A status item published as our own StatusNotifierItem on the session bus. The icon is the
// image; the title goes into the label (for hosts that draw one) and always into the tooltip.
// Registers with the watcher, and again whenever a watcher appears. Takes the connection over
// and closes it when it goes.

#include "platform/StatusItem.h"

#include <QDBusConnection>

class QDBusServiceWatcher;
class StatusNotifierItemAdaptor;

class StatusNotifierItem : public StatusItem {
    Q_OBJECT
public:
    StatusNotifierItem(QString id, QDBusConnection connection, QObject* parent = nullptr);
    ~StatusNotifierItem() override;

    void setImage(const Image& image) override;
    void setAlternateImage(const Image& image) override;
    void setTitle(const QString& title, const QFont& font) override;
    void setHighlighted(bool highlighted) override;

    QString serviceName() const { return m_serviceName; }
    QString itemId() const { return m_id; }
    QString applicationTitle() const;
    QString titleText() const { return m_title; }
    // The icon as the host receives it.
    QImage hostImage() const;
    void hostActivated(int x, int y);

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
    bool m_highlighted = false;
};
