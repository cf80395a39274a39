#pragma once
// A two-column table of facts, a title and a value per row, for the pages that list what the
// battery reader knows. Each cell is a label with the identifier "TableCellView", made on first
// use and kept for later reloads; the table is as tall as its rows and never scrolls.

#include <QFont>
#include <QTableWidget>

class QLabel;

class FactsTableView : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int rowHeight = 32;
    static constexpr int titleColumnWidth = 240;

    explicit FactsTableView(int rows, QWidget* parent = nullptr);

    // The cell at `row` and `column`; null outside the table.
    QLabel* makeView(int row, int column);
    // The system font at size 13, the cells' text.
    static QFont cellFont();
};
