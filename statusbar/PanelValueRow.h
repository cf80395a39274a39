#pragma once
// One titled value row of a drop-down window panel: a secondary-coloured title on the left and, on the right,
// the value label that the panel keeps and updates.

class QGridLayout;
class QLabel;
class QWidget;

class PanelValueRow {
public:
    // Adds the row to `grid` at `row` with both labels owned by `panel`; the value label is named
    // `objectName`. Returns the value label.
    static QLabel* add(QWidget* panel, QGridLayout* grid, int row, const char* titleKey,
                       const char* objectName);
};
