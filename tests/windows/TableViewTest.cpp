/*
 * Checks that a table whose owner refuses a selection keeps its keyboard cursor on the selected
 * row. The helper builds five rows with row 2 selected and a gate that tests open by setting a
 * flag; keys and clicks are then sent as real events.
 */
#include "windows/TableView.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

struct RefusingTable {
    RefusingTable() {
        table.setRowCount(5);
        for (int row = 0; row < 5; ++row)
            table.setRowHeight(row, 40);
        table.resize(200, 300);
        // The gate reads the flag at each request, so a test can open it later without setting a
        // new callback.
        table.setShouldSelectRow([this](int) { return allowed; });
        table.show();
        // Selecting from code succeeds although the gate is closed; the tests start from this row.
        table.selectRowIndex(2);
    }
    int currentRow() const { return table.currentIndex().row(); }
    void click(int row) {
        const QRect rect = table.visualRect(table.model()->index(row, 0));
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, rect.center());
    }
    TableView table;
    bool allowed = false;
};

// A refused key or click leaves the cursor with the selection, so the next allowed key moves
// from the row that is showing.
TEST(TableViewTest, RefusedKeysAndClicksLeaveTheCursorOnTheSelectedRow) {
    RefusingTable t;
    QTest::keyClick(&t.table, Qt::Key_Up);
    QTest::keyClick(&t.table, Qt::Key_Up);
    EXPECT_EQ(t.table.selectedRow(), 2);
    EXPECT_EQ(t.currentRow(), 2);
    t.click(4);
    EXPECT_EQ(t.table.selectedRow(), 2);
    EXPECT_EQ(t.currentRow(), 2);

    t.allowed = true;
    // Down from row 2 gives 3. Had the two refused Up keys moved the cursor to row 0, this would
    // select row 1.
    QTest::keyClick(&t.table, Qt::Key_Down);
    EXPECT_EQ(t.table.selectedRow(), 3);
    EXPECT_EQ(t.currentRow(), 3);
    t.click(0);
    EXPECT_EQ(t.table.selectedRow(), 0);
}

} // namespace
