/*
 * Configures a table widget as a plain list without row selection and creates its cell labels on
 * demand. The constructor fixes the geometry once for the given number of rows, and makeView then
 * returns the label already in a cell or creates one, so a reload can set the text again without
 * building widgets.
 */
#include "windows/FactsTableView.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>

FactsTableView::FactsTableView(int rows, QWidget* parent)
    : QTableWidget(rows, 2, parent) {
    setObjectName(QStringLiteral("tableView"));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    setColumnWidth(0, titleColumnWidth);
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlternatingRowColors(true);
    setFrameShape(QFrame::NoFrame);
    // Relies on the fixed row height and hidden header above: 4 rows of 32 give 128. With the
    // scroll bars off, taller content would be cut off.
    setFixedHeight(rows * rowHeight);
}

QFont FactsTableView::cellFont() {
    QFont font = QApplication::font();
    font.setPixelSize(13);
    return font;
}

QLabel* FactsTableView::makeView(int row, int column) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return nullptr;
    if (auto* existing = qobject_cast<QLabel*>(cellWidget(row, column)))
        return existing;
    // Made without a parent, since setCellWidget below hands it to the table, which then owns it.
    auto* cell = new QLabel;
    cell->setObjectName(QStringLiteral("TableCellView"));
    cell->setFont(cellFont());
    // Inside the table the label would take the view's text role; the pages colour WindowText.
    cell->setForegroundRole(QPalette::WindowText);
    cell->setContentsMargins(12, 0, 12, 0);
    cell->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    cell->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setCellWidget(row, column, cell);
    return cell;
}
