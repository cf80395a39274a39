/*
 * Shows the applications that the energy sampler lists and lets the user end one of them. While
 * the page is visible it keeps a repeating timer in the sampler; each update notification leads to
 * reloadData, which fetches the list and refills the rows. The selection is remembered as a
 * process id in m_selectedApplicationPid rather than as a row, because rows move between updates,
 * and that id decides what Force Quit may act on and whether its button is enabled.
 */
#include "windows/CPUUsageVC.h"

#include "app/EnergyService.h"
#include "app/PowerColorHelper.h"
#include "app/PreferencesManager.h"
#include "foundation/Clock.h"
#include "foundation/Localization.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UsageReporter.h"
#include "platform/Workspace.h"
#include "statusbar/ApplicationIcon.h"
#include "windows/CPUUsageTableView.h"
#include "windows/MainThreadNotifications.h"
#include "windows/TableCellApplication.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Returns the untranslated key, which reloadTable passes to Localization::text; the empty string
// covers a value outside the three levels.
const char* levelTitle(PowerColorHelper level) {
    switch (level) {
    case PowerColorHelper::green:
        return "Low";
    case PowerColorHelper::orange:
        return "Medium";
    case PowerColorHelper::red:
        return "High";
    }
    return "";
}

QTableWidgetItem* figureItem(double value) {
    auto* item = new QTableWidgetItem(CPUUsageVC::figureText(value));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

CPUUsageVC::CPUUsageVC(SamplerSource sampler, Workspace& workspace, Clock& clock, NotificationCenter& center,
                       PreferencesManager& pref, UsageReporter& reporter, QWidget* parent)
    : ViewController(parent)
    , m_sampler(std::move(sampler))
    , m_workspace(workspace)
    , m_clock(clock)
    , m_center(center)
    , m_pref(pref)
    , m_reporter(reporter) {
    setObjectName(QStringLiteral("CPUUsageVC"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    m_tableView = new CPUUsageTableView(this);
    m_tableView->setColumnCount(columnCount);
    m_tableView->setHorizontalHeaderLabels({Localization::text("Application Name"),
                                            Localization::text("Energy Impact"), Localization::text("% CPU"),
                                            Localization::text("Level")});
    QHeaderView* header = m_tableView->horizontalHeader();
    header->setSectionResizeMode(nameColumn, QHeaderView::Stretch);
    for (int column : {powerColumn, cpuColumn, levelColumn}) {
        header->setSectionResizeMode(column, QHeaderView::Fixed);
        header->resizeSection(column, 110);
    }
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setHighlightSections(false);
    // Titles start where the cells' icons do.
    header->setStyleSheet(QStringLiteral("QHeaderView::section { padding: 3px 8px; }"));
    m_tableView->horizontalHeaderItem(powerColumn)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_tableView->horizontalHeaderItem(cpuColumn)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_tableView->verticalHeader()->hide();
    m_tableView->verticalHeader()->setDefaultSectionSize(26);
    m_tableView->setShowGrid(false);
    m_tableView->setAlternatingRowColors(true);
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->setIconSize(QSize(18, 18));
    m_tableView->setWordWrap(false);
    layout->addWidget(m_tableView, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_forceQuitButton = new QPushButton(Localization::text("Force Quit"), this);
    m_forceQuitButton->setObjectName(QStringLiteral("forceQuitButton"));
    m_forceQuitButton->setMinimumWidth(110);
    buttons->addWidget(m_forceQuitButton);
    layout->addLayout(buttons);

    connect(m_forceQuitButton, &QPushButton::clicked, this, &CPUUsageVC::forceQuit);
    updateForceQuitButton();
    // Selecting from code is reported here as well as a click; reloadTable guards against that
    // with m_isReloading.
    connect(m_tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CPUUsageVC::tableViewSelectionDidChange);
}

// The timer is kept by the sampler, not by this page, so it could go on after the page is gone
// unless stopped here.
CPUUsageVC::~CPUUsageVC() {
    m_center.removeObserver(this);
    stopRefreshing();
}

QString CPUUsageVC::figureText(double value) {
    return QString::asprintf("%.1f", value);
}

// Uses the same helper that picks the level's title in reloadTable, so colour and word agree for
// any one power.
QColor CPUUsageVC::levelColour(double power) {
    switch (powerColorHelper(power)) {
    case PowerColorHelper::green:
        return QColor(83, 215, 105);
    case PowerColorHelper::orange:
        return QColor(253, 148, 38);
    case PowerColorHelper::red:
        return QColor(252, 97, 103);
    }
    return {};
}

void CPUUsageVC::viewDidLoad() {
    // A filled button whose title reads white over its accent colour.
    m_forceQuitButton->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; background: rgb(21, 126, 251); border: none; border-radius: "
        "5px; padding: 5px 14px; } QPushButton:pressed { background: rgb(16, 100, 205); } "
        "QPushButton:disabled { background: "
        "rgb(180, 180, 197); }"));
}

// Without a sampler the page neither observes nor schedules anything. An empty list from the
// sampler leaves the rows already shown in place until the first update arrives.
void CPUUsageVC::viewWillAppear() {
    if (m_pref.isShareAnonymousUsageData())
        m_reporter.trackEvent(QStringLiteral("Main Window"), {{QStringLiteral("Energy Section"), "Energy"}});
    EnergyService* energy = sampler();
    if (!energy)
        return;
    if (QList<ApplicationItem> list = energy->runningApplications(); !list.isEmpty()) {
        m_applicationList = std::move(list);
        reloadTable();
    }
    m_center.removeObserver(this, QString::fromLatin1(EnergyService::didUpdateNotification));
    // Registered before the update below is requested, so that its notification finds the handler
    // in place.
    MainThreadNotifications::observe(
        m_center, this, QString::fromLatin1(EnergyService::didUpdateNotification), [this] { reloadData(); });
    // The sampler's own refresh timer: its statistics timer belongs to the battery-usage logging.
    if (energy->timer)
        energy->timer->invalidate();
    std::shared_ptr<Timer> timer =
        m_clock.scheduleTimer(refreshInterval, true, energy->timerAction(), QVariant(false));
    // Asks for one update now instead of waiting for the timer. The pointer is moved into the
    // sampler last, since the move empties the local one that this call dereferences.
    energy->updateDataWithTimer(*timer);
    energy->timer = std::move(timer);
}

void CPUUsageVC::viewWillDisappear() {
    m_center.removeObserver(this, QString::fromLatin1(EnergyService::didUpdateNotification));
    stopRefreshing();
}

// Resetting the pointer after invalidating makes a second call do nothing, as when the destructor
// runs after viewWillDisappear.
void CPUUsageVC::stopRefreshing() {
    EnergyService* energy = sampler();
    if (energy && energy->timer) {
        energy->timer->invalidate();
        energy->timer.reset();
    }
}

// Unlike viewWillAppear it takes an empty list too, and a missing sampler empties the table.
void CPUUsageVC::reloadData() {
    EnergyService* energy = sampler();
    m_applicationList = energy ? energy->runningApplications() : QList<ApplicationItem>();
    reloadTable();
}

// Refills the rows and finds the remembered application again: if process 412 was selected in row
// 2 and now stands in row 0, row 0 is selected.
void CPUUsageVC::reloadTable() {
    // clearSelection and the later selection calls can emit selectionChanged; without this flag
    // tableViewSelectionDidChange would wipe m_selectedApplicationPid before the loop could look
    // for it.
    m_isReloading = true;
    m_tableView->clearSelection();
    m_tableView->setRowCount(static_cast<int>(m_applicationList.size()));
    int selectedRow = -1;
    for (int row = 0; row < m_applicationList.size(); ++row) {
        const ApplicationItem& entry = m_applicationList.at(row);
        auto* name = new QTableWidgetItem(ApplicationIcon::orGeneric(entry.icon()), entry.name);
        name->setToolTip(entry.name);
        m_tableView->setItem(row, nameColumn, name);
        m_tableView->setItem(row, powerColumn, figureItem(entry.power));
        m_tableView->setItem(row, cpuColumn, figureItem(entry.cpu));

        // Rows that stay keep their cell: a 5 s refresh re-colours it instead of building anew.
        auto* level = qobject_cast<TableCellApplication*>(m_tableView->cellWidget(row, levelColumn));
        if (!level) {
            level = new TableCellApplication;
            m_tableView->setCellWidget(row, levelColumn, level);
        }
        level->setLevelColour(levelColour(entry.power));
        level->textField()->setText(Localization::text(levelTitle(powerColorHelper(entry.power))));
        // A kept row may now show another application, so the cell's pointer is renewed each time;
        // selection and Force Quit read it from the cell.
        level->application = entry.application;
        if (entry.application && !m_selectedApplicationPid.isEmpty() &&
            QString::number(entry.application->processIdentifier()) == m_selectedApplicationPid)
            selectedRow = row;
    }
    // The remembered application keeps its selection wherever it moved; one that left the list
    // takes the selection with it.
    if (selectedRow >= 0) {
        m_tableView->selectRow(selectedRow);
    } else {
        // Removing rows may have moved the current row, and with it a selection, elsewhere.
        m_tableView->selectionModel()->clear();
        m_selectedApplicationPid.clear();
    }
    m_isReloading = false;
    // The flag kept the selection handler out, so the highlights and the button are brought up to
    // date by hand.
    updateHighlights();
    updateForceQuitButton();
}

// Cell widgets do not follow the table's own selection painting, so each level cell is told
// whether its row is selected; with no selection, -1 matches none.
void CPUUsageVC::updateHighlights() {
    const QModelIndexList rows = m_tableView->selectionModel()->selectedRows();
    const int selected = rows.isEmpty() ? -1 : rows.first().row();
    for (int row = 0; row < m_tableView->rowCount(); ++row) {
        if (auto* cell = qobject_cast<TableCellApplication*>(m_tableView->cellWidget(row, levelColumn)))
            cell->setHighlighted(row == selected);
    }
}

void CPUUsageVC::updateForceQuitButton() {
    // Says why it does nothing rather than doing nothing.
    const bool selected = !m_selectedApplicationPid.isEmpty();
    m_forceQuitButton->setEnabled(selected);
    m_forceQuitButton->setToolTip(selected ? QString()
                                           : Localization::text("Select an application to force quit it"));
}

void CPUUsageVC::tableViewSelectionDidChange() {
    if (m_isReloading)
        return;
    updateHighlights();
    const QModelIndexList rows = m_tableView->selectionModel()->selectedRows();
    const int row = rows.isEmpty() ? -1 : rows.first().row();
    // Cleared before the checks, so each early way out leaves no target. A selected row without an
    // application also ends with an empty id and a disabled button.
    m_selectedApplicationPid.clear();
    if (row < 0 || row >= m_tableView->rowCount())
        return updateForceQuitButton();
    auto* cell = qobject_cast<TableCellApplication*>(m_tableView->cellWidget(row, levelColumn));
    if (cell && cell->application)
        m_selectedApplicationPid = QString::number(cell->application->processIdentifier());
    updateForceQuitButton();
}

void CPUUsageVC::forceQuit() {
    const QModelIndexList rows = m_tableView->selectionModel()->selectedRows();
    if (rows.isEmpty() || m_selectedApplicationPid.isEmpty())
        return;
    auto* cell =
        qobject_cast<TableCellApplication*>(m_tableView->cellWidget(rows.first().row(), levelColumn));
    if (!cell || !cell->application)
        return;
    // Copied out of the cell, because reloadTable below may give that cell a different application
    // or remove it.
    const RunningApplicationPtr application = cell->application;
    const QString pid = QString::number(application->processIdentifier());
    // Only the application the user chose: a row that holds another one is never acted on.
    if (pid != m_selectedApplicationPid)
        return;
    // Removes the entry at once, so the row goes without waiting for an update; if the sampler
    // still lists the application, the next reloadData brings it back.
    for (qsizetype i = 0; i < m_applicationList.size(); ++i) {
        if (m_applicationList.at(i).pid == pid) {
            m_applicationList.removeAt(i);
            break;
        }
    }
    m_workspace.forceTerminate(application);
    // Cleared before the reload, so that no row is selected afterwards and the button is disabled.
    m_selectedApplicationPid.clear();
    reloadTable();
}
