/*
 * Makes ready-styled widgets and layouts for the panes and keeps no state. A pane starts with
 * paneLayout, which installs the outer layout, and section then appends to it; the single widgets
 * and rows are left for the caller to place.
 */
#include "windows/PaneBuilder.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QVBoxLayout* PaneBuilder::paneLayout(QWidget* pane) {
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(24, 18, 24, 22);
    layout->setSpacing(6);
    // One width for every pane keeps the tabs in place while the window follows the panes' heights.
    pane->setMinimumWidth(minimumPaneWidth);
    return layout;
}

QVBoxLayout* PaneBuilder::section(QVBoxLayout* pane, const QString& title) {
    // The first section sits directly under the top margin; only later ones get the gap.
    if (pane->count() > 0)
        pane->addSpacing(12);
    auto* heading = new QLabel(title);
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
    pane->addWidget(heading);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(16, 2, 0, 0);
    column->setSpacing(6);
    pane->addLayout(column);
    return column;
}

QCheckBox* PaneBuilder::checkBox(const char* objectName, const QString& text, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(objectName));
    return box;
}

QPushButton* PaneBuilder::button(const char* objectName, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(objectName));
    return button;
}

QLabel* PaneBuilder::note(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    QFont font = label->font();
    // A 10-point font becomes 9.2 points; the F variants keep the fraction.
    font.setPointSizeF(font.pointSizeF() * 0.92);
    label->setFont(font);
    return label;
}

QLayout* PaneBuilder::row(std::initializer_list<QWidget*> widgets) {
    // Made without a parent, so the caller must add it to a layout that will own it.
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    layout->addStretch(1);
    return layout;
}

QLayout* PaneBuilder::indented(QWidget* widget) {
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(24, 0, 0, 0);
    // No stretch follows, so a wrapped note gets the rest of the width.
    layout->addWidget(widget);
    return layout;
}

void PaneBuilder::sameWidth(std::initializer_list<QWidget*> widgets) {
    int width = 0;
    // Hints of 80, 120 and 95 give all three a minimum of 120. They are read once, so a later text
    // change is not followed.
    for (QWidget* widget : widgets)
        width = std::max(width, widget->sizeHint().width());
    for (QWidget* widget : widgets)
        widget->setMinimumWidth(width);
}
