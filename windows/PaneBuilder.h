#pragma once
// The common look of the preference panes: titled sections of controls, indented under their
// heading, with the spacing of a desktop settings dialog.

#include <QString>

class QCheckBox;
class QLabel;
class QLayout;
class QPushButton;
class QVBoxLayout;
class QWidget;

class PaneBuilder {
public:
    // The pane's outer layout, with the margins every pane shares.
    static QVBoxLayout* paneLayout(QWidget* pane);
    // A bold heading followed by an indented column; returns the column.
    static QVBoxLayout* section(QVBoxLayout* pane, const QString& title);
    static QCheckBox* checkBox(const char* objectName, const QString& text, QWidget* parent = nullptr);
    static QPushButton* button(const char* objectName, const QString& text, QWidget* parent = nullptr);
    // A secondary note under a control, in the palette's placeholder colour, wrapped.
    static QLabel* note(const QString& text, QWidget* parent = nullptr);
    // A row of widgets, left-aligned, with a stretch after them.
    static QLayout* row(std::initializer_list<QWidget*> widgets);
    // The widget indented one step under the control it depends on.
    static QLayout* indented(QWidget* widget);
    // The same width for each, the widest one's.
    static void sameWidth(std::initializer_list<QWidget*> widgets);

    static constexpr int minimumPaneWidth = 560;
};
