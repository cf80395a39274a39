#include "statusbar/StatusBarVC.h"

#include "app/BatteryService.h"
#include "app/PreferencesManager.h"
#include "foundation/Localization.h"
#include "statusbar/PanelValueRow.h"

#include <QColor>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <cmath>

namespace {

const QColor paletteGreen(83, 215, 105);
const QColor paletteBlue(21, 126, 251);
const QColor paletteLightGray(180, 180, 197);
constexpr int barHeight = 6;

QString number(double value, int decimals) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

} // namespace

StatusBarVC::StatusBarVC(PreferencesManager& pref, ReaderSource source, QWidget* parent)
    : QWidget(parent)
    , m_pref(pref)
    , m_source(std::move(source)) {
    setObjectName(QStringLiteral("StatusBarVC"));
    if (!m_source) {
        m_source = []() -> std::optional<ReaderValues> {
            if (BatteryService* reader = BatteryService::shared())
                return readerValuesOf(*reader);
            return std::nullopt;
        };
    }

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 10, 16, 10);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(4);
    // Titles take the room; values keep only what they need.
    grid->setColumnStretch(0, 1);

    m_timeRemainingTitle = new QLabel(this);
    m_timeRemainingTitle->setObjectName(QStringLiteral("timeRemainingTitle"));
    QFont titleFont = m_timeRemainingTitle->font();
    titleFont.setWeight(QFont::DemiBold);
    m_timeRemainingTitle->setFont(titleFont);
    m_timeRemainingTextField = new QLabel(this);
    m_timeRemainingTextField->setObjectName(QStringLiteral("timeRemainingTextField"));
    m_timeRemainingTextField->setFont(titleFont);
    m_timeRemainingTextField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_timeRemainingTitle, 0, 0);
    grid->addWidget(m_timeRemainingTextField, 0, 1);

    m_stateOfChargePercent = PanelValueRow::add(this, grid, 1, "Charge", "stateOfChargePercent");
    m_stateOfChargeView = addBar(grid, 2, "stateOfChargeView", paletteGreen);
    m_temperatureTextField = PanelValueRow::add(this, grid, 3, "Temperature", "temperatureTextField");
    m_cycleCountTextField = PanelValueRow::add(this, grid, 4, "Cycle Count", "cycleCountTextField");
    m_conditionTextField = PanelValueRow::add(this, grid, 5, "Condition", "conditionTextField");
    m_stateOfHealthPercent = PanelValueRow::add(this, grid, 6, "Health", "stateOfHealthPercent");
    m_stateOfHealthView = addBar(grid, 7, "stateOfHealthView", paletteBlue);
    m_averageTimePerCharge =
        PanelValueRow::add(this, grid, 8, "Average Time Per Charge", "averageTimePerCharge");
}

QWidget* StatusBarVC::addBar(QGridLayout* grid, int row, const char* objectName, const QColor& color) {
    auto* track = new QWidget(this);
    track->setObjectName(QString::fromLatin1(objectName) + QStringLiteral("Track"));
    track->setFixedSize(static_cast<int>(widthOfProcessBar), barHeight);
    track->setAttribute(Qt::WA_StyledBackground);
    track->setStyleSheet(QStringLiteral("background: %1; border-radius: 3px;").arg(paletteLightGray.name()));
    auto* bar = new QWidget(track);
    bar->setObjectName(QString::fromLatin1(objectName));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("background: %1; border-radius: 3px;").arg(color.name()));
    bar->setGeometry(0, 0, 0, barHeight);
    grid->addWidget(track, row, 0, 1, 2, Qt::AlignLeft);
    return bar;
}

int StatusBarVC::barWidth(double percent) {
    if (!std::isfinite(percent))
        return 0;
    const double width = std::round(widthOfProcessBar / 100.0 * percent);
    // A health above 100 % would otherwise run past the end of its track.
    return static_cast<int>(std::clamp(width, 0.0, widthOfProcessBar));
}

QString StatusBarVC::percentText(double percent, bool isReadOutRawBatteryData) {
    if (!std::isfinite(percent))
        return QStringLiteral("---");
    if (isReadOutRawBatteryData) {
        // Cut towards zero at two decimals; the nudge keeps 0.29 from becoming 0.28 through its
        // binary form.
        const double scaled = percent * 100.0;
        const double nudged = scaled + std::copysign(1e-9 * std::max(1.0, std::fabs(scaled)), scaled);
        return number(std::trunc(nudged) / 100.0, 2) + QLatin1Char('%');
    }
    return number(std::round(percent), 0) + QLatin1Char('%');
}

QString StatusBarVC::temperatureText(std::optional<double> celsius) {
    if (!celsius || !std::isfinite(*celsius))
        return QStringLiteral("---");
    return QString::asprintf("%.1f℃ / %.1f℉", *celsius, *celsius * 1.8 + 32);
}

const char* StatusBarVC::titleKey(BatteryState state) {
    switch (state) {
    case BatteryState::fullyCharged:
        return "Battery Is Charged";
    case BatteryState::charging:
        return "Time Until Full";
    case BatteryState::onBattery:
        break;
    }
    return "Time Until Empty";
}

StatusBarVC::ReaderValues StatusBarVC::readerValuesOf(const BatteryService& battery) {
    return {battery.averageTimePerCharge(), battery.cycleCount(), battery.localizedHealth(),
            battery.capacityHealthPercent()};
}

int StatusBarVC::stateOfChargeConstraint() const {
    return m_stateOfChargeView->width();
}

int StatusBarVC::stateOfHealthConstraint() const {
    return m_stateOfHealthView->width();
}

void StatusBarVC::updateBatteryInfo(BatteryState state, const QString& timeRemaining, double percent,
                                    std::optional<double> temperature) {
    // The status item passes a charge that is not a number when there is no battery to read.
    const bool noBattery = !std::isfinite(percent);
    m_timeRemainingTitle->setText(noBattery ? Localization::text("No battery")
                                            : Localization::text(titleKey(state)));
    m_timeRemainingTextField->setHidden(noBattery || state == BatteryState::fullyCharged);
    m_timeRemainingTextField->setText(timeRemaining);
    m_stateOfChargePercent->setText(percentText(percent, m_pref.isReadOutRawBatteryData()));
    m_stateOfChargeView->setFixedWidth(barWidth(percent));
    m_temperatureTextField->setText(temperatureText(temperature));

    const std::optional<ReaderValues> reader = m_source();
    if (noBattery || !reader) {
        const QString none = QStringLiteral("---");
        m_averageTimePerCharge->setText(QStringLiteral("--:--"));
        m_cycleCountTextField->setText(none);
        m_conditionTextField->setText(none);
        m_stateOfHealthPercent->setText(none);
        m_stateOfHealthView->setFixedWidth(0);
        return;
    }
    m_averageTimePerCharge->setText(reader->averageTimePerCharge);
    m_cycleCountTextField->setText(QString::number(reader->cycleCount.value_or(0)));
    m_conditionTextField->setText(reader->condition.value_or(QStringLiteral("---")));
    const qint64 health = reader->healthPercent.value_or(0);
    m_stateOfHealthPercent->setText(QString::number(health) + QLatin1Char('%'));
    m_stateOfHealthView->setFixedWidth(barWidth(static_cast<double>(health)));
}
