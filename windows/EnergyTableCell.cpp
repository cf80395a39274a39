/*
 * Lays out an icon beside a column holding a name and a thin bar, and lets the owner set the bar's
 * length. The labels start empty and are filled through the accessors; the bar's width lives in
 * the frame widget itself, with no copy kept here.
 */
#include "windows/EnergyTableCell.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

EnergyTableCell::EnergyTableCell(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("EnergyTableCell"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 3, 10, 3);
    row->setSpacing(8);
    m_imageView = new QLabel(this);
    m_imageView->setObjectName(QStringLiteral("imageView"));
    m_imageView->setFixedSize(24, 24);
    row->addWidget(m_imageView, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    column->setContentsMargins(0, 0, 0, 0);
    m_textField = new QLabel(this);
    m_textField->setObjectName(QStringLiteral("textField"));
    column->addWidget(m_textField);
    m_stateOfBatteryView = new QFrame(this);
    m_stateOfBatteryView->setObjectName(QStringLiteral("stateOfBatteryView"));
    m_stateOfBatteryView->setFixedHeight(6);
    // Rounded ends, clipped to the bar.
    m_stateOfBatteryView->setStyleSheet(
        QStringLiteral("#stateOfBatteryView { background: rgb(83, 215, 105); border-radius: 3px; }"));
    column->addWidget(m_stateOfBatteryView, 0, Qt::AlignLeft);
    row->addLayout(column, 1);
}

int EnergyTableCell::stateOfBatteryUsageConstraint() const {
    // setFixedWidth sets minimum and maximum alike, so the minimum reads back the last width set.
    return m_stateOfBatteryView->minimumWidth();
}

void EnergyTableCell::setStateOfBatteryUsageConstraint(int width) {
    m_stateOfBatteryView->setFixedWidth(width);
    // The width is in points, not percent: 25 percent at pointsPerPercent comes in as 50. Zero
    // hides the bar.
    m_stateOfBatteryView->setVisible(width > 0);
}
