#include "platform/linux/TrayStatusItem.h"

#include "platform/linux/StatusItemPainter.h"

#include <QApplication>
#include <QCursor>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {
// Qt's own window for an icon on the X11 tray, and the mark of the item that sizes it.
const char* const qtTrayWindowName = "QSystemTrayIconSys";
const char* const ownerProperty = "korvalenTrayItem";
} // namespace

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
    // The title keeps its trailing space: it is the gap between the text and the icon.
    return StatusItemPainter::composeTitleAndIcon(
        m_title, m_font, StatusItemPainter::hostImage(shown, foreground), foreground);
}

QWidget* TrayStatusItem::trayWindow() {
    if (m_trayWindow)
        return m_trayWindow;
    // Qt makes the window after a tray appears (again) and names no owner; ours is the unclaimed
    // one that carries our tooltip.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String(qtTrayWindowName) &&
            !window->property(ownerProperty).isValid() && window->toolTip() == m_tray->toolTip()) {
            window->setProperty(ownerProperty, true);
            m_trayWindow = window;
            break;
        }
    }
    return m_trayWindow;
}

void TrayStatusItem::refresh() {
    const QImage composed = composedImage();
    m_tray->setIcon(composed.isNull() ? QIcon() : QIcon(QPixmap::fromImage(composed)));
    if (!m_tray->isVisible())
        m_tray->show();
    // Qt's tray window is a 22-point square that would shrink the title until it cannot be read;
    // trays that honour an icon's size then show it as wide as the composed image.
    if (QWidget* window = trayWindow()) {
        const int width = std::max(22, int(std::ceil(composed.deviceIndependentSize().width())));
        if (window->minimumWidth() != width) {
            window->setMinimumSize(width, 22);
            window->resize(width, window->height());
        }
    }
}
