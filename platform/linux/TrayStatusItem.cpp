#include "platform/linux/TrayStatusItem.h"

#include "platform/linux/StatusItemPainter.h"

#include <QCursor>
#include <QPixmap>
#include <QSystemTrayIcon>

TrayStatusItem::TrayStatusItem(QObject* parent)
    : StatusItem(parent)
    , m_tray(new QSystemTrayIcon(this)) {
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::Context)
            return;
        const QRect geometry = m_tray->geometry();
        emit activated(geometry.isValid() ? geometry.bottomLeft() : QPoint());
    });
}

TrayStatusItem::~TrayStatusItem() {
    m_tray->hide();
}

void TrayStatusItem::setImage(const Image& image) {
    m_image = image;
    refresh();
}

void TrayStatusItem::setAlternateImage(const Image& image) {
    m_alternate = image;
    if (m_highlighted)
        refresh();
}

void TrayStatusItem::setTitle(const QString& title, const QFont& font) {
    m_title = title;
    m_font = font;
    m_tray->setToolTip(title);
    refresh();
}

void TrayStatusItem::setHighlighted(bool highlighted) {
    m_highlighted = highlighted;
    refresh();
}

QImage TrayStatusItem::composedImage() const {
    const Image& shown = m_highlighted && !m_alternate.isNull() ? m_alternate : m_image;
    const QColor foreground = StatusItemPainter::foregroundColor();
    return StatusItemPainter::composeTitleAndIcon(
        m_title.trimmed(), m_font, StatusItemPainter::hostImage(shown, foreground), foreground);
}

void TrayStatusItem::refresh() {
    const QImage composed = composedImage();
    m_tray->setIcon(composed.isNull() ? QIcon() : QIcon(QPixmap::fromImage(composed)));
    if (!m_tray->isVisible())
        m_tray->show();
}
