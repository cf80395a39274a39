#pragma once
// The level cell of the processor-usage table: a box filled with the colour of the application's
// power figure, a word in the same colour, and the application of the row.

#include "platform/RunningApplication.h"

#include <QColor>
#include <QWidget>

class QFrame;
class QLabel;

class TableCellApplication : public QWidget {
    Q_OBJECT
public:
    explicit TableCellApplication(QWidget* parent = nullptr);

    QFrame* indicatorBox() const { return m_indicatorBox; }
    QLabel* textField() const { return m_textField; }

    RunningApplicationPtr application;

    // Box fill and text colour.
    void setLevelColour(const QColor& colour);
    // On a selected row the word turns white, readable over the selection colour.
    void setHighlighted(bool highlighted);

private:
    QFrame* m_indicatorBox = nullptr;
    QLabel* m_textField = nullptr;
    void applyColours();

    QColor m_levelColour;
    bool m_isHighlighted = false;
};
