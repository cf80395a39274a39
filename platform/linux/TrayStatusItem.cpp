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
// Qt's tray icon window is this tall.
constexpr int trayHeight = 22;
} // namespace

TrayStatusItem::TrayStatusItem(QObject* parent)
    : StatusItem(parent)
    , m_tray(new QSystemTrayIcon(this)) {
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        const QRect geometry = m_tray->geometry();
        const QPoint position = geometry.isValid() ? geometry.bottomLeft() : QPoint();
        if (reason == QSystemTrayIcon::Trigger)
            emit activated(position);
        else if (reason == QSystemTrayIcon::MiddleClick)
            emit secondaryActivated(position);
        else if (reason == QSystemTrayIcon::Context)
            emit contextMenuRequested(QCursor::pos());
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
    if (m_toolTip.isEmpty())
        m_tray->setToolTip(title);
    refresh();
}

void TrayStatusItem::setToolTip(const QString& text) {
    m_toolTip = text;
    if (!m_trayWindow)
        trayWindow();
    m_tray->setToolTip(text.isEmpty() ? m_title : text);
}

void TrayStatusItem::setHighlighted(bool highlighted) {
    m_highlighted = highlighted;
    refresh();
}

QImage TrayStatusItem::composedImage(int height) const {
    const Image& shown = m_highlighted && !m_alternate.isNull() ? m_alternate : m_image;
    return StatusItemPainter::iconAtHeight(shown, m_title, m_font, StatusItemPainter::foregroundColor(),
                                           height);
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
    QIcon icon;
    for (int height : StatusItemPainter::iconHeights()) {
        const QImage composed = composedImage(height);
        if (!composed.isNull())
            icon.addPixmap(QPixmap::fromImage(composed));
    }
    const QImage composed = composedImage(trayHeight);
    m_tray->setIcon(icon);
    if (!m_tray->isVisible())
        m_tray->show();
    // Qt's tray window is a 22-point square that would shrink the title until it cannot be read;
    // trays that honour an icon's size then show it as wide as the composed image.
    if (QWidget* window = trayWindow()) {
        const int width = std::max(trayHeight, composed.width());
        if (window->minimumWidth() != width) {
            window->setMinimumSize(width, trayHeight);
            window->resize(width, window->height());
        }
    }
}
