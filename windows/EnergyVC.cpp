/*
 * Shows live battery readings, draws the recent current as a stepped area chart and switches
 * between sub-pages below. The constructor builds the widgets and embeds the sub-pages,
 * viewDidLoad adds the chart's series and axes, and viewWillAppear starts the repeating timer
 * whose action refreshes labels and chart. Chart values survive hiding and showing the page, but a
 * change of current direction empties them. The preference observer and the timer both call back
 * into this object, so they are released on disappearing and again in the destructor. Section
 * changes are guarded by m_isAnimationRun until the slide reports its end.
 */
#include "windows/EnergyVC.h"

#include "app/BatteryService.h"
#include "app/PreferencesManager.h"
#include "foundation/Clock.h"
#include "foundation/Localization.h"
#include "foundation/UsageReporter.h"
#include "statusbar/SecondaryLabel.h"
#include "windows/ChartPageController.h"
#include "windows/SegmentStyle.h"
#include "windows/ToggleButton.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QPen>
#include <QPointer>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cmath>

namespace {

const QColor paletteGreen(83, 215, 105);
const QColor paletteOrange(253, 148, 38);
const QColor paletteGray(93, 92, 102);
const QString absent = QStringLiteral("---");

// Stacks the title over the value in one grid column. The value starts as the placeholder, and its
// label is returned so that updateReadings can rewrite it later.
QLabel* addReading(QGridLayout* grid, int column, const char* titleKey, const char* objectName,
                   QWidget* owner) {
    auto* title = new SecondaryLabel(Localization::text(titleKey), owner);
    auto* value = new QLabel(absent, owner);
    value->setObjectName(QString::fromLatin1(objectName));
    QFont font = value->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setWeight(QFont::DemiBold);
    value->setFont(font);
    grid->addWidget(title, 0, column);
    grid->addWidget(value, 1, column);
    return value;
}

} // namespace

EnergyVC::EnergyVC(BatterySource battery, PreferencesManager& pref, Clock& clock, UsageReporter& reporter,
                   Storyboard energyStoryboard, QWidget* parent)
    : ViewController(parent)
    , m_battery(std::move(battery))
    , m_pref(pref)
    , m_clock(clock)
    , m_reporter(reporter)
    , m_energyStoryboard(std::move(energyStoryboard)) {
    setObjectName(QStringLiteral("EnergyVC"));
    setAutoFillBackground(true);
    setStyleSheet(segmentStyleSheet());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 24, 28, 20);
    layout->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->setSpacing(24);
    auto* readings = new QGridLayout;
    readings->setHorizontalSpacing(28);
    readings->setVerticalSpacing(2);
    m_amperage = addReading(readings, 0, "Current", "amperage", this);
    m_power = addReading(readings, 1, "Power", "power", this);
    m_voltage = addReading(readings, 2, "Voltage", "voltage", this);
    header->addLayout(readings);
    header->addStretch(1);

    m_chart = new QChart;
    m_energyChartView = new QChartView(m_chart, this);
    m_energyChartView->setObjectName(QStringLiteral("energyChartView"));
    m_energyChartView->setRenderHint(QPainter::Antialiasing);
    m_energyChartView->setFixedSize(230, 78);
    m_energyChartView->setFrameShape(QFrame::NoFrame);
    m_energyChartView->setStyleSheet(QStringLiteral("background: transparent;"));
    header->addWidget(m_energyChartView, 0, Qt::AlignVCenter);
    layout->addLayout(header);

    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    segments->addStretch(1);
    m_energyButton = new ToggleButton(Localization::text("Energy"), this);
    m_energyButton->setObjectName(QStringLiteral("energyButton"));
    // The tag is the page's position in energyTypeIdList, read back by changeEnergyType; the two
    // must stay in step.
    m_energyButton->setProperty("tag", 0);
    m_energyButton->setProperty("segment", QStringLiteral("first"));
    m_batteryUsageButton = new ToggleButton(Localization::text("Battery Usage"), this);
    m_batteryUsageButton->setObjectName(QStringLiteral("batteryUsageButton"));
    m_batteryUsageButton->setProperty("tag", 1);
    m_batteryUsageButton->setProperty("segment", QStringLiteral("last"));
    for (ToggleButton* button : {m_energyButton, m_batteryUsageButton}) {
        button->setMinimumWidth(130);
        connect(button, &ToggleButton::clicked, this, [this, button] { changeEnergyType(button); });
        segments->addWidget(button);
    }
    m_energyButton->setOn(true);
    segments->addStretch(1);
    layout->addLayout(segments);

    m_pageController = new ChartPageController(this);
    layout->addWidget(m_pageController, 1);
    prepareForSegue(QStringLiteral("PageController"), m_pageController);
    m_pageController->loadViewIfNeeded();
}

EnergyVC::~EnergyVC() {
    // Both callbacks capture this, and the preferences and clock are references that this page
    // doesn't own, so leaving either registered could call into a destroyed page.
    m_pref.removeObservers(this);
    if (m_chartUpdateTimer)
        m_chartUpdateTimer->invalidate();
}

void EnergyVC::prepareForSegue(const QString& identifier, QWidget* destination) {
    if (identifier != QLatin1String("PageController"))
        return;
    auto* container = qobject_cast<ChartPageController*>(destination);
    if (!container)
        return;
    m_pageController = container;
    QList<QWidget*> pages;
    for (const QString& id : energyTypeIdList) {
        QWidget* page = m_energyStoryboard ? m_energyStoryboard(id) : nullptr;
        // All or nothing: a single null page deletes those made so far and leaves
        // setViewControllers uncalled. A skipped page would shift the positions that the tags and
        // blockPage(1) rely on.
        if (!page) {
            qDeleteAll(pages);
            return;
        }
        pages.append(page);
    }
    m_pageController->setViewControllers(pages);
}

void EnergyVC::viewDidLoad() {
    for (ToggleButton* button : {m_energyButton, m_batteryUsageButton}) {
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, Qt::white);
        button->setPalette(palette);
    }
    setAttribute(Qt::WA_AcceptTouchEvents, false);
    setupChart();
}

void EnergyVC::viewWillAppear() {
    if (m_pref.isShareAnonymousUsageData())
        m_reporter.trackEvent(QStringLiteral("Main Window"), {{QStringLiteral("Section"), "Energy"}});
    applyBlockRule();
    // Dropping earlier registrations first keeps a single observer even if the page appears twice
    // without disappearing in between.
    m_pref.removeObservers(this);
    m_pref.addKeyPathObserver(this,
                              QString::fromLatin1(PreferencesManager::KeyPath::isEnableBatteryUsageLogging),
                              [this] { applyBlockRule(); });
    // Two points each time the page appears; the stored ones carry on from the last visit.
    updateReadings();
    // With an empty history and a steady current, the first call stores the value twice and the
    // second adds a third, so a line is visible at once.
    addChartPoint();
    updateReadings();
    addChartPoint();
    if (m_chartUpdateTimer)
        m_chartUpdateTimer->invalidate();
    m_chartUpdateTimer = m_clock.scheduleTimer(chartUpdateInterval, true, [this](Timer&) { updateData(); });
}

void EnergyVC::viewWillDisappear() {
    m_pref.removeObservers(this);
    if (m_chartUpdateTimer) {
        m_chartUpdateTimer->invalidate();
        // hasChartUpdateTimer() tests the pointer, so it must be cleared as well as invalidated.
        m_chartUpdateTimer.reset();
    }
}

void EnergyVC::applyBlockRule() {
    if (!m_pageController)
        return;
    // Page 1 is BatteryUsageVC in energyTypeIdList. The observer runs this too, so a changed
    // preference takes effect while the page is open.
    if (m_pref.isEnableBatteryUsageLogging())
        m_pageController->unblockPages(1);
    else
        m_pageController->blockPage(1);
}

void EnergyVC::updateData() {
    updateReadings();
    addChartPoint();
}

QString EnergyVC::oneDecimal(double value) {
    if (!std::isfinite(value))
        return absent;
    const double rounded = std::round(value * 10.0) / 10.0;
    // Small negatives round to -0.0, which compares equal to 0 and is replaced by a plain zero, so
    // -0.04 shows no minus sign.
    return QLocale().toString(rounded == 0 ? 0.0 : rounded, 'f', 1);
}

QString EnergyVC::amperageText(std::optional<qint64> milliamps) {
    return (milliamps ? QString::number(*milliamps) : absent) + QStringLiteral(" mA");
}

QString EnergyVC::powerText(std::optional<double> watts) {
    return (watts ? oneDecimal(*watts) : absent) + QStringLiteral(" Watts");
}

QString EnergyVC::voltageText(std::optional<qint64> millivolts) {
    return (millivolts ? oneDecimal(double(*millivolts) / 1000.0) : absent) + QStringLiteral(" V");
}

void EnergyVC::updateReadings() {
    BatteryService* reader = battery();
    m_amperage->setText(amperageText(reader ? reader->amperage() : std::nullopt));
    m_power->setText(powerText(reader ? reader->power() : std::nullopt));
    m_voltage->setText(voltageText(reader ? reader->voltage() : std::nullopt));
}

// Each value after the first adds two points at its x, the old height and then the new one, which
// draws the vertical edge. Values 5 and 8 give (0,5), (1,5), (1,8); n values give 2n - 1 points,
// and an empty list gives none.
QList<QPointF> EnergyVC::stepPoints(const QList<double>& values) {
    QList<QPointF> points;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            points.append(QPointF(double(i), values.at(i - 1)));
        points.append(QPointF(double(i), values.at(i)));
    }
    return points;
}

QColor EnergyVC::seriesColour() const {
    return m_isReceive ? paletteGreen : paletteOrange;
}

void EnergyVC::setupChart() {
    m_chart->legend()->hide();
    m_chart->setBackgroundVisible(false);
    m_chart->setMargins(QMargins(0, 0, 0, 0));
    m_chart->layout()->setContentsMargins(0, 0, 0, 0);
    m_chart->setBackgroundRoundness(0);

    m_line = new QLineSeries(m_chart);
    m_line->setObjectName(QStringLiteral("energyLine"));
    m_baseline = new QLineSeries(m_chart);
    // Only the area is added to the chart; the two lines serve as its upper and lower edges.
    m_area = new QAreaSeries(m_line, m_baseline);
    m_chart->addSeries(m_area);

    m_axisX = new QValueAxis(m_chart);
    m_axisY = new QValueAxis(m_chart);
    for (QValueAxis* axis : {m_axisX, m_axisY}) {
        axis->setLabelsVisible(false);
        axis->setGridLineVisible(false);
        axis->setMinorGridLineVisible(false);
        axis->setLinePen(QPen(paletteGray, 1.0));
        axis->setTickCount(2);
    }
    m_axisY->setMin(0);
    m_chart->addAxis(m_axisX, Qt::AlignBottom);
    m_chart->addAxis(m_axisY, Qt::AlignLeft);
    // A series can attach only to an axis its chart already holds, so this follows addSeries and
    // addAxis.
    m_area->attachAxis(m_axisX);
    m_area->attachAxis(m_axisY);
}

void EnergyVC::addChartPoint() {
    BatteryService* reader = battery();
    const std::optional<qint64> current = reader ? reader->amperage() : std::nullopt;
    // Without a reading the chart stays as it was; the gap isn't recorded as zero.
    if (!current)
        return;
    // Zero counts as receiving, so a current falling from 300 to 0 keeps the chart, while one
    // falling to -1 clears it.
    const bool receiving = *current >= 0;
    if (receiving != m_isReceive) {
        // A change between charging and discharging starts a fresh chart.
        m_chartValues.clear();
        m_isReceive = receiving;
    }
    const double value = std::abs(double(*current));
    m_chartValues.append(value);
    // A single value makes one point and no line, so it is stored twice; 500 gives a flat stretch
    // from x = 0 to 1.
    if (m_chartValues.size() == 1)
        m_chartValues.append(value);
    while (m_chartValues.size() > maximumChartValues)
        m_chartValues.removeFirst();
    // setupChart creates the series, so until it has run, values are collected without being
    // drawn.
    if (!m_area)
        return;

    // The series is updated in place, so a refresh neither flickers nor rebuilds the chart.
    const QList<QPointF> points = stepPoints(m_chartValues);
    m_line->replace(points);
    QList<QPointF> base;
    base.reserve(points.size());
    for (const QPointF& point : points)
        base.append(QPointF(point.x(), 0));
    m_baseline->replace(base);
    const QColor colour = seriesColour();
    QColor fill = colour;
    fill.setAlpha(85);
    m_area->setPen(QPen(colour, 2.0));
    m_area->setBrush(fill);
    double top = 0;
    for (double v : m_chartValues)
        top = std::max(top, v);
    m_axisX->setRange(0, double(std::max<qsizetype>(1, m_chartValues.size() - 1)));
    // The peak gets 15 percent of headroom, 1000 giving 1150; all-zero values fall back to 1 so
    // that the axis keeps a nonzero span.
    m_axisY->setRange(0, top > 0 ? top * 1.15 : 1.0);
}

void EnergyVC::setButtonsEnabled(bool enabled) {
    m_energyButton->setEnableMouseDown(enabled);
    m_batteryUsageButton->setEnableMouseDown(enabled);
}

void EnergyVC::changeEnergyType(ToggleButton* sender) {
    // A click during a slide is dropped before the button states change.
    if (m_isAnimationRun)
        return;
    m_isAnimationRun = true;
    for (ToggleButton* button : {m_energyButton, m_batteryUsageButton})
        button->setOn(button == sender);
    setButtonsEnabled(false);
    // The slide may end after this page is gone; the QPointer is then null and the callback does
    // nothing. Each path below has to run finish or pass it on, or both buttons stay dead.
    auto finish = [self = QPointer<EnergyVC>(this)] {
        if (!self)
            return;
        self->m_isAnimationRun = false;
        self->setButtonsEnabled(true);
    };
    // Without a container there is nothing to slide, but the buttons must work again.
    if (!m_pageController || !sender)
        return finish();
    qint64 target = sender->property("tag").toLongLong();
    if (m_pageController->isBlockContent())
        return finish();
    // A blocked page is swapped for the last one, and energyTypeIdList ends with DisabledScreenVC:
    // with logging off, tag 1 leads there.
    if (m_pageController->blockedContents().contains(target))
        target = m_pageController->lastIndex();
    m_pageController->showPage(target, finish);
}
