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
    QPalette box = m_indicatorBox->palette();
    box.setColor(QPalette::Window, colour);
    m_indicatorBox->setPalette(box);
    QPalette text = m_textField->palette();
    text.setColor(QPalette::WindowText, colour);
    m_textField->setPalette(text);
    // The page's style sheet takes over the drawing of its widgets, palettes aside.
    const QString rgb =
        QStringLiteral("rgb(%1, %2, %3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
    m_indicatorBox->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(rgb));
    m_textField->setStyleSheet(QStringLiteral("color: %1;").arg(rgb));
}
