#pragma once
// The main window's battery health page: how much of its original capacity the battery keeps and
// how many of its designed charge cycles it has used, each as a caption over a bar, the years left
// until the designed count is reached, and a table of the battery's present facts.

#include "windows/ViewController.h"

#include <QColor>
#include <QString>
#include <functional>
#include <optional>

class BatteryService;
class FactsTableView;
class LayoutConstraint;
class NotificationCenter;
class PreferencesManager;
class QLabel;
class UsageReporter;

class BatteryHealthVC : public ViewController {
    Q_OBJECT
public:
    // The battery reader at the time of asking; null when the machine has none.
    using BatterySource = std::function<BatteryService*()>;

    static constexpr int barAnimationDurationMs = 400;
    static constexpr int barFullWidth = 200;
    static constexpr int rowCount = 6;

    BatteryHealthVC(BatterySource battery, PreferencesManager& pref, NotificationCenter& center,
                    UsageReporter& usage, QWidget* parent = nullptr);
    ~BatteryHealthVC() override;

    // Reloads the table and the captions and sets both bars to their widths at once.
    void updateData();
    // The bars collapse while the page slides in and grow to their widths once it is in place.
    void startAnimation() override;
    void completeAnimation() override;

    int numberOfRowsInTableView() const { return rowCount; }
    // The cell of `row` in `column`, made on first use and filled with the row's title (first
    // column) or value; rows outside the table come back as they are.
    QLabel* viewForTableColumn(int column, int row);

    qint64 chargeCyclesConstant() const { return m_chargeCyclesConstant; }
    qint64 originalCapacityConstant() const { return m_originalCapacityConstant; }
    LayoutConstraint* chargeCyclesConstraint() const { return m_chargeCyclesConstraint; }
    LayoutConstraint* originalCapacityConstraint() const { return m_originalCapacityConstraint; }

    // Whole percent times two.
    static qint64 originalCapacityWidth(std::optional<qint64> healthPercent);
    // The unused share of the designed cycles times 200, never below 0; 0 without a designed count.
    static qint64 chargeCyclesWidth(std::optional<qint64> cycles, std::optional<qint64> designedCycles);
    static QString originalCapacityCaption(std::optional<qint64> healthPercent);
    static QString chargeCyclesCaption(std::optional<qint64> cycles, std::optional<qint64> designedCycles);
    // "Battery Reach N Years" with the years cut to a whole number; empty without them.
    static QString batteryReachText(std::optional<double> years);
    // Two decimals cut down with raw readings on, else a whole number rounded half up; then " %".
    static QString stateOfChargeText(std::optional<double> percent, bool isReadOutRawBatteryData);
    // The colour of a health code; none (the default colour) for a code it does not know.
    static std::optional<QColor> healthColor(const std::optional<QString>& code);
    // What a health colour is drawn in over `background`: itself on a dark table, darker on a
    // light one, where the light tones would be hard to read.
    static QColor healthTextColor(const QColor& colour, const QColor& background);

protected:
    void viewWillAppear() override;
    void viewWillDisappear() override;

private:
    QWidget* makeBar(const char* objectName, const QColor& colour, QWidget*& bar);
    void reloadTable();
    std::optional<QString> valueOfRow(int row, const BatteryService* battery) const;

    BatterySource m_battery;
    PreferencesManager& m_pref;
    NotificationCenter& m_center;
    UsageReporter& m_usage;

    LayoutConstraint* m_chargeCyclesConstraint = nullptr;
    LayoutConstraint* m_originalCapacityConstraint = nullptr;
    FactsTableView* m_tableView = nullptr;
    QLabel* m_originalCapacity = nullptr;
    QLabel* m_chargeCycles = nullptr;
    QLabel* m_batteryReach = nullptr;
    QWidget* m_originalCapacityView = nullptr;
    QWidget* m_chargeCyclesView = nullptr;
    qint64 m_chargeCyclesConstant = 0;
    qint64 m_originalCapacityConstant = 0;
};
