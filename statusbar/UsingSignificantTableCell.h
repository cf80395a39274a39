#pragma once
// One application in a list of applications using significant energy: icon, name, a three-box
// share indicator and, for ordinary windowed applications, a quit button.

#include "app/ApplicationItem.h"

#include <QWidget>
#include <optional>

class QFrame;
class QLabel;
class QToolButton;
class UsingSignificantTableCellDelegate;

class UsingSignificantTableCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowHeight = 20;

    explicit UsingSignificantTableCell(QWidget* parent = nullptr);

    QLabel* imageView() const { return m_imageView; }
    QLabel* textField() const { return m_textField; }
    QFrame* indicatorBox1() const { return m_indicatorBox1; }
    QFrame* indicatorBox2() const { return m_indicatorBox2; }
    QFrame* indicatorBox3() const { return m_indicatorBox3; }
    QToolButton* quitApp() const { return m_quitApp; }

    const std::optional<ApplicationItem>& application() const { return m_application; }
    // Held weakly: the list that sets it outlives its cells.
    void setDelegate(UsingSignificantTableCellDelegate* delegate) { m_delegate = delegate; }
    UsingSignificantTableCellDelegate* delegate() const { return m_delegate; }

    // `level` is the entry's share of the listed power in whole percent.
    void configure(int level, const std::optional<ApplicationItem>& entry);
    // How many boxes a level lights: 1 below 16, 2 up to 30, 3 above.
    static int boxesShown(int level);
    void quitSelectedApp();

private:
    QLabel* m_imageView = nullptr;
    QLabel* m_textField = nullptr;
    QFrame* m_indicatorBox1 = nullptr;
    QFrame* m_indicatorBox2 = nullptr;
    QFrame* m_indicatorBox3 = nullptr;
    QToolButton* m_quitApp = nullptr;
    std::optional<ApplicationItem> m_application;
    UsingSignificantTableCellDelegate* m_delegate = nullptr;
};
