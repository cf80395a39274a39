#pragma once
// The energy page's battery-usage section: the applications that drew power in the chosen
// interval (since the last charge, the last 2 h, the last 24 h), each with its share of the
// interval's energy, largest first. The list is built on the database queue from the energy
// history and handed to the main thread.

#include "history/EnergyHistory.h"
#include "windows/ViewController.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace SQLite {
class Database;
}

class BatteryService;
class NotificationCenter;
class PreferencesManager;
class QLabel;
class QTableWidget;
class QueueManager;
class ToggleButton;
class UsageQueries;
class UsageReporter;
class Workspace;

class BatteryUsageVC : public ViewController {
    Q_OBJECT
public:
    enum class DateIntervalState { sinceLastCharge = 0, last2Hours = 1, last24Hours = 2 };
    enum Column { nameColumn = 0, percentColumn, columnCount };

    struct ApplicationItem {
        QString localizedName;
        double batteryUsagePercent = 0;
        std::optional<QString> path;
        QIcon icon;
        bool operator==(const ApplicationItem& other) const {
            return localizedName == other.localizedName && batteryUsagePercent == other.batteryUsagePercent &&
                   path == other.path;
        }
    };

    struct Services {
        QueueManager& queues;
        // The history store's connection; asked on the database queue, null without a store.
        std::function<SQLite::Database*()> connection;
        // Asked at each load: the main window may open before they exist.
        std::function<const UsageQueries*()> queries;
        // Null while there is no battery reader.
        std::function<BatteryService*()> battery;
        // Where the applications' icons come from; may be null.
        Workspace* workspace;
        PreferencesManager& pref;
        NotificationCenter& center;
        UsageReporter& reporter;
    };

    explicit BatteryUsageVC(Services services, QWidget* parent = nullptr);
    ~BatteryUsageVC() override;

    QTableWidget* tableView() const { return m_tableView; }
    QLabel* noDataLabel() const { return m_noDataLabel; }
    ToggleButton* sinceLastChargeButton() const { return m_buttons[0]; }
    ToggleButton* last2HoursButton() const { return m_buttons[1]; }
    ToggleButton* last24HoursButton() const { return m_buttons[2]; }
    const QList<ApplicationItem>& applicationList() const { return m_applicationList; }
    DateIntervalState dateIntervalState() const { return m_dateIntervalState; }

    // "batteryUsageLoggingDataDidUpdate": loads the list for the chosen interval again.
    void refresh();
    void changeEnergyType(ToggleButton* sender);

    // The shares of the rows' total power, three decimals, largest first; those below 0.001 %
    // are left out, as is everything when the total is not above 0.
    static QList<ApplicationItem> usageItems(const std::optional<std::vector<EnergyHistory>>& rows);
    static DateIntervalState intervalOfTag(int tag);
    static QString percentText(double percent);
    static int barWidth(double percent);

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;

private:
    void loadList(DateIntervalState interval);
    void deliver(QList<ApplicationItem> list);
    void reloadTable();
    QIcon iconForPath(const std::optional<QString>& path) const;

    Services m_services;
    QTableWidget* m_tableView = nullptr;
    QLabel* m_noDataLabel = nullptr;
    std::array<ToggleButton*, 3> m_buttons{};
    QList<ApplicationItem> m_applicationList;
    DateIntervalState m_dateIntervalState = DateIntervalState::last24Hours;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
