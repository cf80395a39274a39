#include "windows/TableView.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QWindow>

namespace {

// Rows are widgets that draw their own selection: the table paints no item, highlight or focus frame.
class RowWidgetDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter*, const QStyleOptionViewItem&, const QModelIndex&) const override {}
};

} // namespace

TableView::TableView(QWidget* parent)
    : QTableWidget(parent) {
    setColumnCount(1);
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new RowWidgetDelegate(this));
}

void TableView::selectRowIndex(int row) {
    if (row < 0 || row >= rowCount())
        return;
    selectionModel()->select(model()->index(row, 0),
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    selectionModel()->setCurrentIndex(model()->index(row, 0), QItemSelectionModel::NoUpdate);
}

int TableView::selectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

QItemSelectionModel::SelectionFlags TableView::selectionCommand(const QModelIndex& index,
                                                                const QEvent* event) const {
    if (!event || !index.isValid())
        return QTableWidget::selectionCommand(index, event);
    // The menu always keeps one row: a second click on it does not clear it.
    if (selectionModel()->isRowSelected(index.row(), QModelIndex()))
        return QItemSelectionModel::NoUpdate;
    if (m_shouldSelectRow && !m_shouldSelectRow(index.row()))
        return QItemSelectionModel::NoUpdate;
    return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
}

void TableView::keepCursorOnSelection() {
    // The view moves its cursor even where selectionCommand refused the selection; left there,
    // the next arrow key would move from a row that is not showing.
    const int row = selectedRow();
    if (row >= 0 && currentIndex().row() != row)
        selectionModel()->setCurrentIndex(model()->index(row, 0), QItemSelectionModel::NoUpdate);
}

void TableView::mousePressEvent(QMouseEvent* event) {
    if (mouseDownCanMoveWindow() && event->button() == Qt::LeftButton &&
        !indexAt(event->position().toPoint()).isValid()) {
        if (QWindow* handle = window()->windowHandle(); handle && handle->startSystemMove())
            return;
    }
    QTableWidget::mousePressEvent(event);
    keepCursorOnSelection();
}

void TableView::mouseMoveEvent(QMouseEvent* event) {
    QTableWidget::mouseMoveEvent(event);
    keepCursorOnSelection();
}

void TableView::keyPressEvent(QKeyEvent* event) {
    QTableWidget::keyPressEvent(event);
    keepCursorOnSelection();
}
