#pragma once
// The list of applications that use significant energy right now: icon, name, a three-box share
// level and, for ordinary windowed applications, a quit button. The drop-down window and the
// desktop widget each show one; this base shows the sampler's first three.

#include "app/ApplicationItem.h"
#include "statusbar/UsingSignificantTableCellDelegate.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class EnergyService;
class QTableWidget;
class Workspace;

class UsingSignificantEnergyBase : public QWidget, public UsingSignificantTableCellDelegate {
    Q_OBJECT
public:
    // `closeStatusMenu` closes the status item's drop-down window, when one is open.
    UsingSignificantEnergyBase(EnergyService& sampler, Workspace& workspace,
                               std::function<void()> closeStatusMenu = {}, QWidget* parent = nullptr);

    QTableWidget* tableView() const { return m_tableView; }
    const QList<ApplicationItem>& usingSignificantEnergyApps() const { return m_usingSignificantEnergyApps; }
    double powerSum() const { return m_powerSum; }
    qint64 timestamp() const { return m_timestamp; }
    const QList<ApplicationItem>& excludedApps() const { return m_excludedApps; }

    // The sampler's statistics notification handler.
    void updateEnergyUsingData() { reloadEnergyApps(); }
    virtual void reloadEnergyApps();

    int numberOfRows() const { return static_cast<int>(m_usingSignificantEnergyApps.size()); }
    // Whole percent of the listed power, truncated; 0 when the listed power is 0.001 or less.
    static int level(double power, double powerSum);

    // Removes the entry until the sampler's next sample and asks its application to quit.
    void quitApplication(const std::optional<ApplicationItem>& item) override;

protected:
    virtual QList<ApplicationItem> energyApps();
    EnergyService& sampler() const { return m_sampler; }
    QList<ApplicationItem>& excludedAppsStore() { return m_excludedApps; }
    void reloadTable();

private:
    QWidget* viewForRow(int row);

    EnergyService& m_sampler;
    Workspace& m_workspace;
    std::function<void()> m_closeStatusMenu;
    QTableWidget* m_tableView = nullptr;
    QList<ApplicationItem> m_usingSignificantEnergyApps;
    double m_powerSum = 0;
    qint64 m_timestamp = 0;
    QList<ApplicationItem> m_excludedApps;
};
