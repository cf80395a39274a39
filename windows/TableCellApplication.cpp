#include "windows/TableCellApplication.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

TableCellApplication::TableCellApplication(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("TableCellWithButton"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(6);
    m_indicatorBox = new QFrame(this);
    m_indicatorBox->setObjectName(QStringLiteral("indicatorBox"));
    m_indicatorBox->setFixedSize(10, 10);
    m_indicatorBox->setAutoFillBackground(true);
    m_textField = new QLabel(this);
    m_textField->setObjectName(QStringLiteral("textField"));
    row->addWidget(m_indicatorBox);
    row->addWidget(m_textField, 1);
}

void TableCellApplication::setLevelColour(const QColor& colour) {
    if (colour == m_levelColour)
        return;
    m_levelColour = colour;
    applyColours();
}

void TableCellApplication::setHighlighted(bool highlighted) {
    if (highlighted == m_isHighlighted)
        return;
    m_isHighlighted = highlighted;
    applyColours();
}

void TableCellApplication::applyColours() {
    const QColor text = m_isHighlighted ? QColor(Qt::white) : m_levelColour;
    QPalette box = m_indicatorBox->palette();
    box.setColor(QPalette::Window, m_levelColour);
    m_indicatorBox->setPalette(box);
    QPalette label = m_textField->palette();
    label.setColor(QPalette::WindowText, text);
    m_textField->setPalette(label);
    // The page's style sheet takes over the drawing of its widgets, palettes aside.
    const auto rgb = [](const QColor& c) {
        return QStringLiteral("rgb(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
    };
    m_indicatorBox->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 2px;").arg(rgb(m_levelColour)));
    m_textField->setStyleSheet(QStringLiteral("color: %1;").arg(rgb(text)));
}
