#pragma once
// A status item on an X11 tray that has no StatusNotifierItem watcher: the tray shows only an
// icon, so the title is drawn into it beside the battery.

#include "platform/StatusItem.h"

#include <QPointer>

class QSystemTrayIcon;
class QWidget;

class TrayStatusItem : public StatusItem {
    Q_OBJECT
public:
    explicit TrayStatusItem(QObject* parent = nullptr);
    ~TrayStatusItem() override;

    void setImage(const Image& image) override;
    void setAlternateImage(const Image& image) override;
    void setTitle(const QString& title, const QFont& font) override;
    void setHighlighted(bool highlighted) override;
    void setToolTip(const QString& text) override;

    // The composed picture handed to the tray, `height` pixels high.
    QImage composedImage(int height = 22) const;

private:
    void refresh();
    // Qt's window that shows the icon on the tray; null while there is none.
    QWidget* trayWindow();

    QSystemTrayIcon* m_tray;
    QPointer<QWidget> m_trayWindow;
    Image m_image;
    Image m_alternate;
    QString m_title;
    QString m_toolTip;
    QFont m_font;
    bool m_highlighted = false;
};
