/*
 * Shows the battery's condition as two bars with captions, a line for the remaining years and a
 * table of six facts. updateData is the single refresh path: it refills the table, asks the
 * battery source for the figures, and sets texts and bar widths. It runs on each appearance and,
 * while the page is on screen, on every preferences or battery notification. The target widths are
 * also kept in two members, so that startAnimation can collapse the bars and completeAnimation can
 * grow them back without asking the battery again.
 */
#include "windows/BatteryHealthVC.h"

#include "app/BatteryService.h"
#include "app/PreferencesManager.h"
#include "foundation/AnimationGroup.h"
#include "foundation/Localization.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UsageReporter.h"
#include "windows/FactsTableView.h"
#include "windows/LayoutConstraint.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>
#include <array>
#include <cmath>

namespace {

const QColor paletteGreen(83, 215, 105);
const QColor paletteOrange(253, 148, 38);
const QColor paletteBlue(21, 126, 251);
const QColor paletteRed(252, 97, 103);
const QColor paletteLightGray(180, 180, 197);
constexpr int barHeight = 10;
const QString absent = QStringLiteral("---");

// The order is the row order and has to match the cases in valueOfRow, since both are indexed by
// the same row number.
constexpr std::array<const char*, BatteryHealthVC::rowCount> titleKeys = {
    "BatteryHealth.StateOfCharge",      "BatteryHealth.AverageTimePerCharge", "BatteryHealth.CurrentCharge",
    "BatteryHealth.FullChargeCapacity", "BatteryHealth.DesignCapacity",       "BatteryHealth.HealthStatus"};
// Must stay the index of the health status title above; this row's value is the one that may be
// coloured.
constexpr int healthRow = 5;

QString integerText(std::optional<qint64> value) {
    return value ? QString::number(*value) : absent;
}

// Returns nothing rather than the dashes, so an absent capacity does not end up as "--- mAh";
// viewForTableColumn puts in the dashes.
std::optional<QString> milliampHours(std::optional<qint64> value) {
    if (!value)
        return std::nullopt;
    return QString::number(*value) + QStringLiteral(" mAh");
}

} // namespace

BatteryHealthVC::BatteryHealthVC(BatterySource battery, PreferencesManager& pref, NotificationCenter& center,
                                 UsageReporter& usage, QWidget* parent)
    : ViewController(parent)
    , m_battery(std::move(battery))
    , m_pref(pref)
    , m_center(center)
    , m_usage(usage) {
    setObjectName(QStringLiteral("BatteryHealthVC"));
    setAutoFillBackground(true);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(32, 32, 32, 32);
    page->setSpacing(0);

    QFont captionFont = font();
    captionFont.setPixelSize(13);
    captionFont.setWeight(QFont::DemiBold);
    auto makeCaption = [&](const char* objectName) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(objectName));
        label->setFont(captionFont);
        return label;
    };

    auto* bars = new QHBoxLayout;
    bars->setSpacing(40);
    m_originalCapacity = makeCaption("originalCapacity");
    m_chargeCycles = makeCaption("chargeCycles");
    // makeBar returns the track for the layout and stores the bar inside it in the member passed
    // last. The two constraints below need those members, so they can only be created after this.
    const std::array<std::pair<QLabel*, QWidget*>, 2> columns = {
        std::pair{m_originalCapacity, makeBar("originalCapacityView", paletteGreen, m_originalCapacityView)},
        std::pair{m_chargeCycles, makeBar("chargeCyclesView", paletteBlue, m_chargeCyclesView)}};
    for (const auto& [caption, track] : columns) {
        auto* column = new QVBoxLayout;
        column->setSpacing(8);
        column->addWidget(caption);
        column->addWidget(track);
        bars->addLayout(column);
    }
    bars->addStretch(1);
    page->addLayout(bars);
    m_originalCapacityConstraint = new LayoutConstraint(m_originalCapacityView, this);
    m_chargeCyclesConstraint = new LayoutConstraint(m_chargeCyclesView, this);

    page->addSpacing(20);
    m_batteryReach = new QLabel(this);
    m_batteryReach->setObjectName(QStringLiteral("batteryReach"));
    QFont reachFont = font();
    reachFont.setPixelSize(15);
    reachFont.setWeight(QFont::DemiBold);
    m_batteryReach->setFont(reachFont);
    // Keeps its line when empty, so the table does not jump as the years come and go.
    m_batteryReach->setMinimumHeight(QFontMetrics(reachFont).height());
    page->addWidget(m_batteryReach);

    page->addSpacing(20);
    m_tableView = new FactsTableView(rowCount, this);
    page->addWidget(m_tableView);
    page->addStretch(1);
}

BatteryHealthVC::~BatteryHealthVC() {
    // The handlers capture this, so they must be gone before the page is, even if it is destroyed
    // while still on screen.
    m_center.removeObserver(this);
}

QWidget* BatteryHealthVC::makeBar(const char* objectName, const QColor& colour, QWidget*& bar) {
    auto* track = new QWidget(this);
    // The style sheet below selects the track by this name, so the two must change together. The
    // selector also keeps the rule from applying to the bar inside.
    track->setObjectName(QString::fromLatin1(objectName) + QStringLiteral("Track"));
    track->setFixedSize(barFullWidth, barHeight);
    track->setAttribute(Qt::WA_StyledBackground);
    // Translucent, so that the empty part reads as a track in a light and in a dark palette.
    track->setStyleSheet(QStringLiteral("#%1Track { background: rgba(%2, %3, %4, 110); border-radius: 5px; }")
                             .arg(QString::fromLatin1(objectName))
                             .arg(paletteLightGray.red())
                             .arg(paletteLightGray.green())
                             .arg(paletteLightGray.blue()));
    // A child of the track and in no layout: its position is fixed at the left edge and its width
    // is left to the LayoutConstraint.
    bar = new QWidget(track);
    bar->setObjectName(QString::fromLatin1(objectName));
    bar->setFixedHeight(barHeight);
    bar->move(0, 0);
    // Rounded ends; the track clips a bar that would run past it.
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 5px; }")
                           .arg(QString::fromLatin1(objectName), colour.name()));
    return track;
}

void BatteryHealthVC::viewWillAppear() {
    if (m_pref.isShareAnonymousUsageData())
        m_usage.trackEvent(QStringLiteral("Main Window"),
                           {{QStringLiteral("Section"), QStringLiteral("BatteryHealth")}});
    // Catches up with whatever changed while the page was off screen and not observing.
    updateData();
    // Observed only while on screen.
    const auto handler = [this](const Notification&) { updateData(); };
    m_center.addObserver(this, QString::fromLatin1(PreferencesManager::didUpdateNotification), handler);
    m_center.addObserver(this, QString::fromLatin1(BatteryService::didUpdateNotification), handler);
}

void BatteryHealthVC::viewWillDisappear() {
    m_center.removeObserver(this);
}

qint64 BatteryHealthVC::originalCapacityWidth(std::optional<qint64> healthPercent) {
    // Whole numbers: the share of 200 in real arithmetic comes out one short for 29, 57 and 58 %.
    return healthPercent ? *healthPercent * 2 : 0;
}

qint64 BatteryHealthVC::chargeCyclesWidth(std::optional<qint64> cycles,
                                          std::optional<qint64> designedCycles) {
    // A design count below 1 would mean dividing by zero or a meaningless share, so the bar is
    // left empty.
    if (!cycles || !designedCycles || *designedCycles < 1)
        return 0;
    // The bar shows the cycles still left, not those used: 250 of 1000 leaves 0.75, three quarters
    // of the full width. More cycles than designed make this negative, which the next line raises
    // to 0.
    const double unused = 1.0 - double(*cycles) / double(*designedCycles);
    return std::max<qint64>(0, static_cast<qint64>(std::trunc(unused * barFullWidth)));
}

QString BatteryHealthVC::originalCapacityCaption(std::optional<qint64> healthPercent) {
    return integerText(healthPercent) + QStringLiteral("% ") +
           Localization::text("BatteryHealth.OriginalCapacity");
}

QString BatteryHealthVC::chargeCyclesCaption(std::optional<qint64> cycles,
                                             std::optional<qint64> designedCycles) {
    // Each count is replaced on its own when absent, so a known cycle count without a design count
    // reads like "250 / ---".
    return integerText(cycles) + QStringLiteral(" / ") + integerText(designedCycles) + QLatin1Char(' ') +
           Localization::text("BatteryHealth.ChargeCycles");
}

QString BatteryHealthVC::batteryReachText(std::optional<double> years) {
    if (!years || !std::isfinite(*years))
        return {};
    // Only whole years are named, cut and not rounded: 3.9 reads as 3, and anything under one year
    // as 0.
    return Localization::text("BatteryHealth.BatteryReach") + QLatin1Char(' ') +
           QString::number(static_cast<qint64>(std::trunc(*years))) + QLatin1Char(' ') +
           Localization::text("BatteryHealth.Years");
}

// An absent percentage gives the bare dashes, while one that is present but not finite gives the
// dashes followed by the percent sign.
QString BatteryHealthVC::stateOfChargeText(std::optional<double> percent, bool isReadOutRawBatteryData) {
    if (!percent)
        return absent;
    QString number = absent;
    if (std::isfinite(*percent)) {
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        if (isReadOutRawBatteryData) {
            // Cut down at two decimals; the nudge keeps 0.29 from becoming 0.28 through its binary form.
            const double scaled = *percent * 100.0;
            // 0.29 * 100 comes out as 28.999999999999996, which floor would cut to 28; the nudge
            // lifts it just past 29. The nudge grows with the value, because the rounding error
            // does too, and stays far too small to alter a genuine third decimal such as 0.289.
            const double nudged = scaled + 1e-9 * std::max(1.0, std::fabs(scaled));
            number = locale.toString(std::floor(nudged) / 100.0, 'f', 2);
        } else {
            // Rounds halves up, so 79.5 shows as 80 and 79.4 as 79.
            number = locale.toString(std::floor(*percent + 0.5), 'f', 0);
        }
    }
    return number + QStringLiteral(" %");
}

std::optional<QColor> BatteryHealthVC::healthColor(const std::optional<QString>& code) {
    // An absent code equals none of these strings, so it falls through to no colour, as does an
    // unknown code. The comparison is with the battery's own codes and not with the translated
    // text shown in the table.
    if (code == QStringLiteral("Good"))
        return paletteGreen;
    if (code == QStringLiteral("Check Battery"))
        return paletteOrange;
    if (code == QStringLiteral("Fair"))
        return paletteRed;
    return std::nullopt;
}

QColor BatteryHealthVC::healthTextColor(const QColor& colour, const QColor& background) {
    // The palette's light tones read well on a dark table; on a light one they fall below a 2:1
    // contrast, so the same hue is drawn darker there.
    return background.lightnessF() > 0.5 ? colour.darker(150) : colour;
}

std::optional<QString> BatteryHealthVC::valueOfRow(int row, const BatteryService* battery) const {
    // Without a battery every row is empty, and the table shows dashes throughout.
    if (!battery)
        return std::nullopt;
    switch (row) {
    case 0: {
        const auto percent = battery->batteryLevelPercent();
        return percent ? std::optional(stateOfChargeText(percent, m_pref.isReadOutRawBatteryData()))
                       : std::nullopt;
    }
    case 1:
        return battery->averageTimePerCharge();
    case 2:
        return milliampHours(battery->currentCapacity());
    case 3:
        return milliampHours(battery->maxCapacity());
    case 4:
        return milliampHours(battery->designCapacity());
    case healthRow:
        // The table shows the text derived from the health code, while the colour is chosen from
        // the code itself.
        return BatteryService::healthText(battery->health());
    default:
        return std::nullopt;
    }
}

QLabel* BatteryHealthVC::viewForTableColumn(int column, int row) {
    QLabel* cell = m_tableView->makeView(row, column);
    // The row check protects titleKeys, which has exactly rowCount entries; a cell beyond them is
    // returned without text.
    if (!cell || row >= rowCount)
        return cell;
    // Starts from the table's own palette on every call, so a health colour set earlier disappears
    // once the code no longer has one.
    QPalette colours = m_tableView->palette();
    if (column == 0) {
        cell->setText(Localization::text(titleKeys[row]) + QLatin1Char(':'));
    } else {
        // The source is asked on each use and the pointer is not kept. Both an empty source and a
        // null battery are handled as no battery.
        const BatteryService* battery = m_battery ? m_battery() : nullptr;
        if (row == healthRow && battery) {
            if (const auto colour = healthColor(battery->health()))
                colours.setColor(QPalette::WindowText,
                                 healthTextColor(*colour, colours.color(QPalette::Base)));
        }
        // Applies to every value cell, so each kind of missing value ends as the same dashes.
        cell->setText(valueOfRow(row, battery).value_or(absent));
    }
    cell->setPalette(colours);
    return cell;
}

void BatteryHealthVC::reloadTable() {
    // Refills every cell in place, titles included.
    for (int row = 0; row < numberOfRowsInTableView(); ++row)
        for (int column = 0; column < m_tableView->columnCount(); ++column)
            viewForTableColumn(column, row);
}

void BatteryHealthVC::updateData() {
    reloadTable();
    const BatteryService* battery = m_battery ? m_battery() : nullptr;
    // These stay empty without a battery, and the helpers below turn that into dashes, an empty
    // years line and bars of width 0.
    std::optional<qint64> percent, cycles, designed;
    std::optional<double> years;
    if (battery) {
        percent = battery->capacityHealthPercent();
        cycles = battery->cycleCount();
        designed = battery->designedCycleCount();
        years = battery->reachedInYears();
    }
    m_originalCapacityConstant = originalCapacityWidth(percent);
    m_batteryReach->setText(batteryReachText(years));
    m_originalCapacity->setText(originalCapacityCaption(percent));
    m_chargeCycles->setText(chargeCyclesCaption(cycles, designed));
    m_chargeCyclesConstant = chargeCyclesWidth(cycles, designed);
    // Sets the width at once, without animation; the animated growth happens only through
    // completeAnimation.
    m_chargeCyclesConstraint->setConstant(static_cast<int>(m_chargeCyclesConstant));
    m_originalCapacityConstraint->setConstant(static_cast<int>(m_originalCapacityConstant));
}

void BatteryHealthVC::startAnimation() {
    ViewController::startAnimation();
    // Only the constraints go to 0. The stored target widths are left alone, because
    // completeAnimation reads them.
    m_chargeCyclesConstraint->setConstant(0);
    m_originalCapacityConstraint->setConstant(0);
}

void BatteryHealthVC::completeAnimation() {
    ViewController::completeAnimation();
    // Grows both bars from their present width to the targets stored by the latest updateData, so
    // that has to have run before.
    AnimationGroup::run(barAnimationDurationMs, AnimationGroup::Timing::Default,
                        [this](AnimationGroup& group) {
                            group.setDuration(barAnimationDurationMs);
                            group.animate(m_chargeCyclesConstraint, "constant",
                                          static_cast<int>(m_chargeCyclesConstant));
                            group.animate(m_originalCapacityConstraint, "constant",
                                          static_cast<int>(m_originalCapacityConstant));
                        },
                        {});
}
