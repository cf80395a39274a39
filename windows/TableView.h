#pragma once
// A one-column table of row widgets whose empty background drags the window, and which asks
// before a user's click or key moves the selection.

#include <QTableWidget>
#include <functional>

class TableView : public QTableWidget {
    Q_OBJECT
public:
    explicit TableView(QWidget* parent = nullptr);

    // Consulted for selections made by the user; selections made in code are not asked about.
    void setShouldSelectRow(std::function<bool(int row)> shouldSelectRow) {
        m_shouldSelectRow = std::move(shouldSelectRow);
    }
    // Replaces the selection with `row` without asking.
    void selectRowIndex(int row);
    // The selected row, or -1.
    int selectedRow() const;

    bool mouseDownCanMoveWindow() const { return true; }

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void keepCursorOnSelection();

    std::function<bool(int)> m_shouldSelectRow;
};
