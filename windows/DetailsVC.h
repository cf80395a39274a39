#pragma once
// The main window's details page: the battery's serial number as a header line and a table of
// who made it, when, how old it is and the device name, read afresh each time the page appears.

#include "windows/ViewController.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

class BatteryService;
class FactsTableView;
class PreferencesManager;
class QLabel;
class UsageReporter;

class DetailsVC : public ViewController {
    Q_OBJECT
public:
    // The battery reader at the time of asking; null when the machine has none.
    using BatterySource = std::function<BatteryService*()>;

    static constexpr int rowCount = 4;

    DetailsVC(BatterySource battery, PreferencesManager& pref, UsageReporter& usage,
              QWidget* parent = nullptr);

    int numberOfRowsInTableView() const { return rowCount; }
    // The cell of `row` in `column`, made on first use and filled with the row's title (first
    // column) or value; rows outside the table come back as they are.
    QLabel* viewForTableColumn(int column, int row);

    // The medium date style of the user's language: "Mar 14, 2022" in English.
    static QString manufactureDateText(const QDate& date);
    // One decimal and a blank: "2.3 ".
    static QString ageText(double years);

protected:
    void viewWillAppear() override;

private:
    void reloadTable();
    std::optional<QString> valueOfRow(int row) const;

    BatterySource m_battery;
    PreferencesManager& m_pref;
    UsageReporter& m_usage;

    QLabel* m_serialNumberTitle = nullptr;
    QLabel* m_serialNumber = nullptr;
    FactsTableView* m_tableView = nullptr;
};
