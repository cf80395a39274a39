/*
 * Fills a header line and a facts table from a battery reader that is looked up afresh whenever
 * values are needed. An appearance sets the serial number and then runs reloadTable, which visits
 * the cells through viewForTableColumn; that fetches the label from the table view and asks
 * valueOfRow for the text. A missing reader and a missing value both end as the same dash
 * placeholder, so the page keeps its layout on a machine without a battery. No battery pointer is
 * stored between calls.
 */
#include "windows/DetailsVC.h"

#include "app/BatteryService.h"
#include "app/PreferencesManager.h"
#include "foundation/Localization.h"
#include "foundation/UsageReporter.h"
#include "windows/FactsTableView.h"

#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>
#include <array>

namespace {

const QString absent = QStringLiteral("---");
// Indexed by table row, so the order must match the cases in valueOfRow; a swap here would put a
// title beside the wrong value.
constexpr std::array<const char*, DetailsVC::rowCount> titleKeys = {"Manufacturer", "ManufactureDate", "Age",
                                                                    "DeviceName"};

} // namespace

DetailsVC::DetailsVC(BatterySource battery, PreferencesManager& pref, UsageReporter& usage, QWidget* parent)
    : ViewController(parent)
    , m_battery(std::move(battery))
    , m_pref(pref)
    , m_usage(usage) {
    setObjectName(QStringLiteral("DetailsVC"));
    setAutoFillBackground(true);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(32, 32, 32, 32);
    page->setSpacing(0);

    m_serialNumberTitle = new QLabel(this);
    m_serialNumberTitle->setObjectName(QStringLiteral("serialNumberTitle"));
    QFont titleFont = font();
    titleFont.setPixelSize(13);
    m_serialNumberTitle->setFont(titleFont);
    m_serialNumberTitle->setForegroundRole(QPalette::PlaceholderText);
    page->addWidget(m_serialNumberTitle);

    page->addSpacing(4);
    m_serialNumber = new QLabel(this);
    m_serialNumber->setObjectName(QStringLiteral("serialNumber"));
    QFont serialFont = font();
    serialFont.setPixelSize(20);
    serialFont.setWeight(QFont::DemiBold);
    m_serialNumber->setFont(serialFont);
    m_serialNumber->setTextInteractionFlags(Qt::TextSelectableByMouse);
    page->addWidget(m_serialNumber);

    page->addSpacing(24);
    m_tableView = new FactsTableView(rowCount, this);
    page->addWidget(m_tableView);
    page->addStretch(1);
}

void DetailsVC::viewWillAppear() {
    // The sharing preference is read at each appearance, so switching it off stops the reports
    // from the next visit on.
    if (m_pref.isShareAnonymousUsageData())
        m_usage.trackEvent(QStringLiteral("Main Window"),
                           {{QStringLiteral("Section"), QStringLiteral("Details")}});
    m_serialNumberTitle->setText(Localization::text("SerialNumber"));
    const BatteryService* battery = m_battery ? m_battery() : nullptr;
    m_serialNumber->setText(battery ? battery->serialNumber().value_or(absent) : absent);
    reloadTable();
}

QString DetailsVC::manufactureDateText(const QDate& date) {
    return QLocale().toString(date, QStringLiteral("MMM d, yyyy"));
}

QString DetailsVC::ageText(double years) {
    // asprintf ignores the locale, so the decimal mark is a point in every language: 2.34 gives
    // "2.3 ".
    return QString::asprintf("%.1f ", years);
}

std::optional<QString> DetailsVC::valueOfRow(int row) const {
    const BatteryService* battery = m_battery ? m_battery() : nullptr;
    if (!battery)
        return std::nullopt;
    switch (row) {
    case 0:
        return battery->manufacturer();
    case 1:
        // An absent date and one that fails isValid() both end as nullopt, so neither reaches the
        // formatter.
        if (const auto date = battery->manufactureDate(); date && date->isValid())
            return manufactureDateText(*date);
        return std::nullopt;
    case 2:
        if (const auto age = battery->age())
            return ageText(*age);
        return std::nullopt;
    case 3:
        return battery->deviceName();
    default:
        return std::nullopt;
    }
}

QLabel* DetailsVC::viewForTableColumn(int column, int row) {
    QLabel* cell = m_tableView->makeView(row, column);
    // makeView has already turned a negative row into null, so together with the upper bound this
    // keeps titleKeys[row] inside its four entries.
    if (!cell || row >= rowCount)
        return cell;
    if (column == 0)
        cell->setText(Localization::text(titleKeys[row]) + QLatin1Char(':'));
    else
        cell->setText(valueOfRow(row).value_or(absent));
    return cell;
}

void DetailsVC::reloadTable() {
    for (int row = 0; row < numberOfRowsInTableView(); ++row)
        for (int column = 0; column < m_tableView->columnCount(); ++column)
            viewForTableColumn(column, row);
}
