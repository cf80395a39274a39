#pragma once
// The first cell of the battery-usage list: the application's icon and name over a bar whose
// width is the application's share (2 points per percent).

#include <QWidget>

class QFrame;
class QLabel;

class EnergyTableCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int pointsPerPercent = 2;

    explicit EnergyTableCell(QWidget* parent = nullptr);

    QLabel* imageView() const { return m_imageView; }
    QLabel* textField() const { return m_textField; }
    QFrame* stateOfBatteryView() const { return m_stateOfBatteryView; }
    // The bar's width.
    int stateOfBatteryUsageConstraint() const;
    void setStateOfBatteryUsageConstraint(int width);

private:
    QLabel* m_imageView = nullptr;
    QLabel* m_textField = nullptr;
    QFrame* m_stateOfBatteryView = nullptr;
};
