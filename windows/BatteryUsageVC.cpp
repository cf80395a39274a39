/*
 * Loads energy history rows off the main thread and turns them into a table of shares. A load
 * starts when the page appears, when a segment button is clicked or when the history posts its
 * update. loadList fetches and computes on the database queue, then deliver takes the list on the
 * main thread, adds icons and fills the table. The buttons, the choice of query and the
 * empty-table message all follow the interval kept in m_dateIntervalState.
 */
#include "windows/BatteryUsageVC.h"

#include "app/BatteryService.h"
#include "app/PreferencesManager.h"
#include "foundation/Localization.h"
#include "foundation/NotificationCenter.h"
#include "foundation/QueueManager.h"
#include "foundation/UsageReporter.h"
#include "history/EnergyHistoryReader.h"
#include "history/HistoryManager.h"
#include "history/UsageQueries.h"
#include "platform/Workspace.h"
#include "statusbar/ApplicationIcon.h"
#include "statusbar/SecondaryLabel.h"
#include "windows/EnergyTableCell.h"
#include "windows/MainThreadNotifications.h"
#include "windows/SegmentStyle.h"
#include "windows/ToggleButton.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

BatteryUsageVC::BatteryUsageVC(Services services, QWidget* parent)
    : ViewController(parent)
    , m_services(std::move(services)) {
    setObjectName(QStringLiteral("BatteryUsageVC"));
    setStyleSheet(segmentStyleSheet());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    segments->addStretch(1);
    const char* titles[] = {"Since Last Charge", "Last 2 Hours", "Last 24 Hours"};
    const char* names[] = {"sinceLastChargeButton", "last2HoursButton", "last24HoursButton"};
    const char* positions[] = {"first", "middle", "last"};
    // The tag is the button's index in m_buttons and the number intervalOfTag turns back into an
    // interval, so the titles, names and positions must keep one order. Tag 1, for example, is the
    // middle segment and gives last2Hours.
    for (int tag = 0; tag < 3; ++tag) {
        auto* button = new ToggleButton(Localization::text(titles[tag]), this);
        button->setObjectName(QString::fromLatin1(names[tag]));
        button->setProperty("tag", tag);
        button->setProperty("segment", QString::fromLatin1(positions[tag]));
        connect(button, &ToggleButton::clicked, this, [this, button] { changeEnergyType(button); });
        segments->addWidget(button);
        m_buttons[tag] = button;
    }
    segments->addStretch(1);
    layout->addLayout(segments);

    m_tableView = new QTableWidget(0, columnCount, this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setHorizontalHeaderLabels(
        {Localization::text("Application Name"), Localization::text("Usage")});
    QHeaderView* header = m_tableView->horizontalHeader();
    header->setSectionResizeMode(nameColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(percentColumn, QHeaderView::Fixed);
    header->resizeSection(percentColumn, 120);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setHighlightSections(false);
    // Titles start where the cells' icons do.
    header->setStyleSheet(QStringLiteral("QHeaderView::section { padding: 3px 8px; }"));
    // The header items exist only once setHorizontalHeaderLabels has made them, so this has to
    // come after it.
    m_tableView->horizontalHeaderItem(percentColumn)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_tableView->verticalHeader()->hide();
    m_tableView->verticalHeader()->setDefaultSectionSize(40);
    m_tableView->setShowGrid(false);
    m_tableView->setAlternatingRowColors(true);
    m_tableView->setSelectionMode(QAbstractItemView::NoSelection);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_tableView, 1);

    // Over the empty table, in its middle.
    m_noDataLabel =
        new SecondaryLabel(Localization::text("No battery usage data for this period"), m_tableView);
    m_noDataLabel->setObjectName(QStringLiteral("noDataLabel"));
    m_noDataLabel->setAlignment(Qt::AlignCenter);
    // The layout sits on the viewport, so the label stays centred over the rows' area, without the
    // header, when the table is resized.
    auto* overlay = new QVBoxLayout(m_tableView->viewport());
    overlay->addWidget(m_noDataLabel);
}

BatteryUsageVC::~BatteryUsageVC() {
    // The registered handler captures this object, so it must not outlive it.
    m_services.center.removeObserver(this);
}

// Tag 0 and any unknown number fall through to sinceLastCharge.
BatteryUsageVC::DateIntervalState BatteryUsageVC::intervalOfTag(int tag) {
    if (tag == 1)
        return DateIntervalState::last2Hours;
    if (tag == 2)
        return DateIntervalState::last24Hours;
    return DateIntervalState::sinceLastCharge;
}

QString BatteryUsageVC::percentText(double percent) {
    return QString::asprintf("%.3f", percent) + QLatin1Char('%');
}

int BatteryUsageVC::barWidth(double percent) {
    return static_cast<int>(std::round(percent)) * EnergyTableCell::pointsPerPercent;
}

// Powers 1 and 2 add up to 3 and give 33.333 and 66.667, listed with 66.667 first. It touches no
// member, which lets loadList call it on the database queue.
QList<BatteryUsageVC::ApplicationItem>
BatteryUsageVC::usageItems(const std::optional<std::vector<EnergyHistory>>& rows) {
    if (!rows || rows->empty())
        return {};
    double total = 0;
    for (const EnergyHistory& row : *rows)
        total += row.power;
    // Written as a negation so that a NaN total is refused along with zero and negative ones,
    // before it becomes a divisor.
    if (!(total > 0))
        return {};
    QList<ApplicationItem> items;
    for (const EnergyHistory& row : *rows) {
        // Multiplying by 1000, rounding and dividing back keeps three decimals. The limit below
        // tests this rounded share: 0.0006 % becomes 0.001 and stays, 0.0004 % becomes 0 and is
        // dropped.
        const double share = std::round(row.power / total * 100.0 * 1000.0) / 1000.0;
        if (share >= 0.001)
            items.append({row.processName, share, row.path, {}});
    }
    // Stable, so entries with equal shares keep the order they had in `rows`.
    std::stable_sort(items.begin(), items.end(), [](const ApplicationItem& a, const ApplicationItem& b) {
        return a.batteryUsagePercent > b.batteryUsagePercent;
    });
    return items;
}

void BatteryUsageVC::viewDidLoad() {
    for (ToggleButton* button : m_buttons) {
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, Qt::white);
        button->setPalette(palette);
    }
}

void BatteryUsageVC::viewWillAppear() {
    if (m_services.pref.isShareAnonymousUsageData())
        m_services.reporter.trackEvent(QStringLiteral("Main Window"),
                                       {{QStringLiteral("Energy Section"), "BatteryUsage"}});
    const QString name = QString::fromLatin1(HistoryManager::batteryUsageLoggingDataDidUpdateNotification);
    // Dropping an earlier registration first keeps a repeated appearance from running refresh
    // twice per update.
    m_services.center.removeObserver(this, name);
    MainThreadNotifications::observe(m_services.center, this, name, [this] { refresh(); });
    for (ToggleButton* button : m_buttons)
        button->setOn(intervalOfTag(button->property("tag").toInt()) == m_dateIntervalState);
    loadList(m_dateIntervalState);
}

void BatteryUsageVC::viewWillDisappear() {
    m_services.center.removeObserver(
        this, QString::fromLatin1(HistoryManager::batteryUsageLoggingDataDidUpdateNotification));
}

void BatteryUsageVC::refresh() {
    loadList(m_dateIntervalState);
}

// Setting all three buttons makes them exclusive: clicking the one already on leaves it on and
// just loads again. The interval must be stored before loadList, since deliver reads it.
void BatteryUsageVC::changeEnergyType(ToggleButton* sender) {
    for (ToggleButton* button : m_buttons)
        button->setOn(button == sender);
    m_dateIntervalState = intervalOfTag(sender ? sender->property("tag").toInt() : 0);
    loadList(m_dateIntervalState);
}

// Without queries an empty list is delivered at once, so the table is cleared and the message
// shown instead of old rows staying up.
void BatteryUsageVC::loadList(DateIntervalState interval) {
    const UsageQueries* queries = m_services.queries ? m_services.queries() : nullptr;
    if (!queries)
        return deliver({});
    QueueManager& queues = m_services.queues;
    // The closure carries what it needs by value or pointer and leaves `self` untouched on the
    // database queue, because the page may be destroyed while the fetch runs.
    queues.databaseAsync([&queues, connection = m_services.connection, queries,
                          reporter = &m_services.reporter, interval, alive = std::weak_ptr<int>(m_alive),
                          self = this] {
        const HistoryQuery query =
            interval == DateIntervalState::sinceLastCharge ? queries->historyQuerySince()
            : interval == DateIntervalState::last2Hours    ? queries->historyQueryLast2Hours()
                                                           : queries->historyQueryLast24Hours();
        SQLite::Database* db = connection ? connection() : nullptr;
        QList<ApplicationItem> list =
            usageItems(EnergyHistoryReader::fetchEnergyHistory(db, query, *reporter));
        queues.mainAsync([alive, self, list = std::move(list)]() mutable {
            // m_alive dies with the page, so a failed lock means `self` dangles and the list is
            // dropped. The page lives on the main thread, where this check runs too, so it cannot
            // go between the lock and the call.
            if (alive.lock())
                self->deliver(std::move(list));
        });
    });
}

QIcon BatteryUsageVC::iconForPath(const std::optional<QString>& path) const {
    // The history keeps the program's path; a running application started from it has the icon.
    if (path && m_services.workspace) {
        for (const RunningApplicationPtr& application : m_services.workspace->runningApplications()) {
            if (application->bundleURL().isLocalFile() && application->bundleURL().toLocalFile() == *path)
                return ApplicationIcon::orGeneric(application->icon());
        }
    }
    return ApplicationIcon::generic();
}

// Main thread only, as it touches widgets. An unknown charger state or a missing reader counts as
// not connected. Icons are looked up after the list may have been cleared, so none are sought in
// vain.
void BatteryUsageVC::deliver(QList<ApplicationItem> list) {
    m_applicationList = std::move(list);
    BatteryService* battery = m_services.battery ? m_services.battery() : nullptr;
    // There is no "since the last charge" while the charger is connected.
    const bool onCharger = battery && battery->isExternalChargeCapable().value_or(false) &&
                           m_dateIntervalState == DateIntervalState::sinceLastCharge;
    if (onCharger)
        m_applicationList.clear();
    m_noDataLabel->setText(onCharger ? Localization::text("The charger is connected: nothing has run on the "
                                                          "battery since it was last charged.")
                                     : Localization::text("No battery usage data for this period"));
    for (ApplicationItem& item : m_applicationList)
        item.icon = iconForPath(item.path);
    m_noDataLabel->setHidden(!m_applicationList.isEmpty());
    reloadTable();
}

// The table owns the cells and items it is given and deletes those they replace; setRowCount drops
// the surplus rows of a longer earlier list.
void BatteryUsageVC::reloadTable() {
    m_tableView->setRowCount(static_cast<int>(m_applicationList.size()));
    for (int row = 0; row < m_applicationList.size(); ++row) {
        const ApplicationItem& item = m_applicationList.at(row);
        auto* cell = new EnergyTableCell;
        cell->imageView()->setPixmap(ApplicationIcon::pixmap(item.icon, 24, this));
        cell->textField()->setText(item.localizedName);
        cell->setStateOfBatteryUsageConstraint(barWidth(item.batteryUsagePercent));
        m_tableView->setCellWidget(row, nameColumn, cell);
        auto* percent = new QTableWidgetItem(percentText(item.batteryUsagePercent));
        percent->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_tableView->setItem(row, percentColumn, percent);
    }
}
