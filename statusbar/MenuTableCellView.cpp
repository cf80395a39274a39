#include "statusbar/MenuTableCellView.h"

#include "foundation/AnimationGroup.h"
#include "statusbar/SecondaryLabel.h"

#include <QColor>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>

namespace {
constexpr int iconSize = 22;
const QColor paletteBlue(21, 126, 251);
} // namespace

MenuTableCellView::MenuTableCellView(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("MenuTableCellView"));
    setFixedHeight(rowHeight);

    m_layer = new QWidget(this);
    m_layer->setObjectName(QStringLiteral("layer"));

    m_selectionView = new QWidget(m_layer);
    m_selectionView->setObjectName(QStringLiteral("selectionView"));
    m_selectionView->setStyleSheet(
        QStringLiteral("#selectionView { background: %1; border-radius: 8px; }").arg(paletteBlue.name()));
    m_selectionView->hide();

    auto* row = new QHBoxLayout(m_layer);
    row->setContentsMargins(12, 0, 8, 0);
    row->setSpacing(10);
    m_menuIcon = new QLabel(m_layer);
    m_menuIcon->setObjectName(QStringLiteral("menuIcon"));
    m_menuIcon->setFixedSize(iconSize, iconSize);
    m_menuTitle = new QLabel(m_layer);
    m_menuTitle->setObjectName(QStringLiteral("menuTitle"));
    QFont font = m_menuTitle->font();
    font.setPointSizeF(font.pointSizeF() + 1);
    font.setWeight(QFont::DemiBold);
    m_menuTitle->setFont(font);
    row->addWidget(m_menuIcon);
    row->addWidget(m_menuTitle, 1);
    applyLook(false);
}

int MenuTableCellView::widthForTitle() const {
    const int title = m_menuTitle->fontMetrics().horizontalAdvance(m_menuTitle->text());
    // The layer's margins, icon and spacing, the leading shift of the selected look, and the gap
    // on the right (see resizeEvent).
    return static_cast<int>(leadingConstraintConstant) + 8 + 12 + iconSize + 10 + title + 8 + 4;
}

int MenuTableCellView::layerX(bool selected) const {
    return selected ? static_cast<int>(leadingConstraintConstant) : 0;
}

void MenuTableCellView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Wide enough for the title at either place of the layer.
    const int width = qMax(0, this->width() - static_cast<int>(leadingConstraintConstant) - 8);
    m_layer->resize(width, height() - 6);
    m_layer->move(m_layer->x(), 3);
    m_selectionView->setGeometry(m_layer->rect());
}

bool MenuTableCellView::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // Entering a table (or a window) puts the layer where the last set look has it.
    if (event->type() == QEvent::ParentChange)
        m_layer->move(layerX(isFirstMenuItem), m_layer->y());
    return handled;
}

void MenuTableCellView::refreshLook() {
    applyLook(!m_selectionView->isHidden());
}

void MenuTableCellView::applyLook(bool flag) {
    const QIcon& icon = flag ? selectedImage : image;
    m_menuIcon->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(iconSize, iconSize));
    m_selectionView->setVisible(flag);
    // The menu-title grey reads at under 4.5:1 on the sidebar, and not at all on a dark one. The
    // window's palette: the table's style sheet keeps its cells' palettes from following.
    const QColor colour = flag ? QColor(Qt::white) : SecondaryLabel::secondaryColor(window()->palette());
    QPalette palette = m_menuTitle->palette();
    palette.setColor(QPalette::WindowText, colour);
    m_menuTitle->setPalette(palette);
    // A style sheet further up (the table's) would otherwise win over the palette.
    m_menuTitle->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
}

void MenuTableCellView::setSelected(bool flag) {
    applyLook(flag);
    isFirstMenuItem = flag;
    m_layer->move(layerX(flag), m_layer->y());
}

void MenuTableCellView::animateSelection(bool flag, AnimationGroup& group) {
    applyLook(flag);
    group.animate(m_layer, "pos", QPoint(layerX(flag), m_layer->y()));
}
