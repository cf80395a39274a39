/*
 * Copies the palette's active selection colours over the inactive ones, at construction and again
 * whenever the palette or style changes.
 */
#include "windows/CPUUsageTableView.h"

#include <QEvent>

CPUUsageTableView::CPUUsageTableView(QWidget* parent)
    : QTableWidget(parent) {
    setObjectName(QStringLiteral("tableView"));
    keepActiveSelectionColours();
}

void CPUUsageTableView::changeEvent(QEvent* event) {
    QTableWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        keepActiveSelectionColours();
}

void CPUUsageTableView::keepActiveSelectionColours() {
    QPalette p = palette();
    const QColor highlight = p.color(QPalette::Active, QPalette::Highlight);
    const QColor text = p.color(QPalette::Active, QPalette::HighlightedText);
    // setPalette raises another PaletteChange, which leads back here through changeEvent;
    // returning once the colours already match ends that loop.
    if (p.color(QPalette::Inactive, QPalette::Highlight) == highlight &&
        p.color(QPalette::Inactive, QPalette::HighlightedText) == text)
        return;
    p.setColor(QPalette::Inactive, QPalette::Highlight, highlight);
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, text);
    setPalette(p);
}
