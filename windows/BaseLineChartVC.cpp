/*
 * Keeps one line chart filling the page and runs each request for a period through the same steps.
 * Both public load calls end in load, which wraps the caller's completion, asks the subclass for a
 * job through chartJob and puts that job on the database queue. setChartData fixes the axis range
 * and formatter for the date mode before it hands over the data, so labels and values belong to
 * the same period.
 */
#include "windows/BaseLineChartVC.h"

#include "foundation/Clock.h"
#include "foundation/Localization.h"
#include "foundation/QueueManager.h"
#include "windows/AxisValueFormatter.h"
#include "windows/ChartStyle.h"
#include "windows/LineChartView.h"

#include <QVBoxLayout>

BaseLineChartVC::BaseLineChartVC(const QString& identifier, ChartPageEnvironment environment, QWidget* parent)
    : ViewController(parent)
    , m_environment(environment) {
    setObjectName(identifier);
    m_lineChartView = new LineChartView(this);
    m_lineChartView->setObjectName(QStringLiteral("lineChartView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_lineChartView);
}

void BaseLineChartVC::viewDidLoad() {
    setupChart();
}

void BaseLineChartVC::viewWillAppear() {
    m_lineChartView->animate(ChartStyle::animationDurationMs);
    m_environment.trackHistorySection(usageEventValue());
}

void BaseLineChartVC::setupChart() {
    ChartStyle::apply(*m_lineChartView, Localization::text("No data"));
    m_lineChartView->setLeftAxisEnabled(true);
    m_lineChartView->notifyDataSetChanged();
}

void BaseLineChartVC::setChartData(std::optional<LineChartData> data, HistoryDateMode mode,
                                   const std::optional<QDateTime>& start,
                                   const std::optional<QDateTime>& /*end*/) {
    const PreferencesManager& pref = m_environment.pref;
    const QTimeZone zone = m_environment.clock.timeZone();
    LineChartView& view = *m_lineChartView;
    switch (mode) {
    case HistoryDateMode::day:
        view.setXAxisLabelCount(8);
        view.setXAxisMinimum(0);
        view.setXAxisMaximum(23);
        break;
    case HistoryDateMode::week:
        // Returns before anything on the view is touched, so the old axis and the old data stay
        // together.
        if (!start)
            return;
        view.setXAxisLabelCount(7);
        // Week keys are day offsets from the start, 0 to 6, whereas month and year keys count from
        // 1.
        view.setXAxisMinimum(0);
        view.setXAxisMaximum(6);
        break;
    case HistoryDateMode::month: {
        if (!start)
            return;
        // The month is read in the clock's zone; an instant near midnight can fall in a different
        // month in another zone.
        const int days = start->toTimeZone(zone).date().daysInMonth();
        // Whole-number division asks for about one label every two days: 15 for 31 days, 14 for
        // 28.
        view.setXAxisLabelCount(days / 2);
        view.setXAxisMinimum(1);
        view.setXAxisMaximum(days);
        break;
    }
    case HistoryDateMode::year:
        view.setXAxisLabelCount(12);
        view.setXAxisMinimum(1);
        view.setXAxisMaximum(12);
        break;
    }
    // Day and year mode may arrive without a start; the invalid date put in its place is ignored
    // by forPeriod in those modes.
    view.setXAxisValueFormatter(AxisValueFormatter::forPeriod(mode, start.value_or(QDateTime()), pref, zone));
    view.setData(std::move(data));
    view.notifyDataSetChanged();
}

void BaseLineChartVC::loadChart(HistoryDateMode mode, const std::optional<QDateTime>& date,
                                Completion completion) {
    load(mode, date, std::nullopt, std::move(completion));
}

void BaseLineChartVC::loadChartInRange(const std::optional<QDateTime>& start,
                                       const std::optional<QDateTime>& end, Completion completion) {
    load(HistoryDateMode::week, start, end, std::move(completion));
}

void BaseLineChartVC::load(HistoryDateMode mode, std::optional<QDateTime> start, std::optional<QDateTime> end,
                           Completion completion) {
    // A page asked before it was first shown is styled first.
    loadViewIfNeeded();
    DataCompletion apply =
        showOnPage<BaseLineChartVC, LineChartData>(this, mode, start, end, std::move(completion));
    // chartJob itself runs here on the calling thread; only the function it returns runs on the
    // database queue.
    m_environment.queues.databaseAsync(chartJob(mode, start, end, std::move(apply)));
}
