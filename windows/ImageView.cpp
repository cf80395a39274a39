/*
 * Paints the icon as a one-colour silhouette in the palette's WindowText colour, centred in the
 * widget, and offers the mouse events to m_mover before QWidget handles them.
 */
#include "windows/ImageView.h"

#include <QMouseEvent>
#include <QPainter>

ImageView::ImageView(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void ImageView::setImage(const QIcon& image) {
    m_image = image;
    update();
}

void ImageView::paintEvent(QPaintEvent*) {
    if (m_image.isNull())
        return;
    const qreal ratio = devicePixelRatioF();
    QPixmap symbol = m_image.pixmap(size(), ratio);
    {
        QPainter tint(&symbol);
        // SourceIn keeps the pixmap's alpha and replaces its colour, so only the symbol's shape is
        // filled.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(symbol.rect(), palette().color(QPalette::WindowText));
    }
    QPainter painter(this);
    // The pixmap's size counts device pixels: 44 at ratio 2 are 22 logical units, which leaves a
    // margin of 4 in a widget 30 wide.
    const QSizeF shown = QSizeF(symbol.size()) / symbol.devicePixelRatio();
    painter.drawPixmap(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), symbol);
}

void ImageView::mousePressEvent(QMouseEvent* event) {
    if (!m_mover.press(this, event))
        QWidget::mousePressEvent(event);
}

void ImageView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_mover.move(this, event))
        QWidget::mouseMoveEvent(event);
}

void ImageView::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_mover.release(event))
        QWidget::mouseReleaseEvent(event);
}
