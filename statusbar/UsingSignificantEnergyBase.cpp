#include "statusbar/UsingSignificantEnergyBase.h"

#include "app/EnergyService.h"
#include "platform/Workspace.h"
#include "statusbar/ApplicationIcon.h"
#include "statusbar/UsingSignificantTableCell.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

UsingSignificantEnergyBase::UsingSignificantEnergyBase(EnergyService& sampler, Workspace& workspace,
                                                       std::function<void()> closeStatusMenu, QWidget* parent)
    : QWidget(parent)
    , m_sampler(sampler)
    , m_workspace(workspace)
    , m_closeStatusMenu(std::move(closeStatusMenu)) {
    m_tableView = new QTableWidget(0, 1, this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->horizontalHeader()->hide();
    m_tableView->horizontalHeader()->setStretchLastSection(true);
    m_tableView->verticalHeader()->hide();
    m_tableView->verticalHeader()->setMinimumSectionSize(UsingSignificantTableCell::rowHeight);
    m_tableView->verticalHeader()->setDefaultSectionSize(UsingSignificantTableCell::rowHeight);
    m_tableView->setShowGrid(false);
    m_tableView->setFrameShape(QFrame::NoFrame);
    m_tableView->setSelectionMode(QAbstractItemView::NoSelection);
    m_tableView->setFocusPolicy(Qt::NoFocus);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The panel's background shows through. A palette, not a style sheet: a style sheet here
    // would take over the drawing of the cells' indicator boxes.
    QPalette palette = m_tableView->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    m_tableView->setPalette(palette);
    m_tableView->viewport()->setAutoFillBackground(false);
}

int UsingSignificantEnergyBase::level(double power, double powerSum) {
    if (!(powerSum > 0.001))
        return 0;
    const double share = std::trunc(power / powerSum * 100.0);
    return static_cast<int>(std::clamp(share, 0.0, 100.0));
}

QList<ApplicationItem> UsingSignificantEnergyBase::energyApps() {
    return m_sampler.applications(3);
}

void UsingSignificantEnergyBase::reloadEnergyApps() {
    m_usingSignificantEnergyApps = energyApps();
    m_powerSum = 0;
    for (const ApplicationItem& item : m_usingSignificantEnergyApps)
        m_powerSum += item.power;
    reloadTable();
}

void UsingSignificantEnergyBase::reloadTable() {
    m_tableView->setRowCount(numberOfRows());
    for (int row = 0; row < numberOfRows(); ++row)
        m_tableView->setCellWidget(row, 0, viewForRow(row));
}

QWidget* UsingSignificantEnergyBase::viewForRow(int row) {
    const ApplicationItem& entry = m_usingSignificantEnergyApps.at(row);
    auto* cell = new UsingSignificantTableCell;
    cell->configure(level(entry.power, m_powerSum), entry);
    cell->textField()->setText(entry.name);
    cell->imageView()->setPixmap(ApplicationIcon::pixmap(entry.icon(), 16, this));
    cell->setDelegate(this);
    return cell;
}

void UsingSignificantEnergyBase::quitApplication(const std::optional<ApplicationItem>& item) {
    if (!item)
        return;
    const qsizetype index = m_usingSignificantEnergyApps.indexOf(*item);
    if (index < 0)
        return;
    const ApplicationItem entry = m_usingSignificantEnergyApps.takeAt(index);
    m_excludedApps.append(entry);
    m_timestamp = m_sampler.timestamp();
    // Replaced cells are deleted later by the table, so the pressed one outlives its click.
    reloadTable();
    if (entry.application)
        m_workspace.terminate(entry.application);
    if (m_closeStatusMenu)
        m_closeStatusMenu();
}
