/*
 * Shows power history as bars that are built on the database queue. Both public loaders end in
 * load, which styles the page if needed and queues the job; the provider makes the bars there and
 * hands them to the callback from showOnPage. setChartData fits the axis labels to the period
 * before it gives the bars to the view.
 */
#include "windows/PowerHistoryChartVC.h"

#include "foundation/Clock.h"
#include "foundation/Localization.h"
#include "foundation/QueueManager.h"
#include "history/PowerDataProvider.h"
#include "windows/AxisValueFormatter.h"
#include "windows/BarChartView.h"
#include "windows/ChartStyle.h"

#include <QVBoxLayout>

PowerHistoryChartVC::PowerHistoryChartVC(ChartPageEnvironment environment,
                                         std::shared_ptr<const PowerDataProvider> provider, QWidget* parent)
    : ViewController(parent)
    , m_environment(environment)
    , m_provider(std::move(provider)) {
    setObjectName(QStringLiteral("PowerHistoryChartVC"));
    m_barChartView = new BarChartView(this);
    m_barChartView->setObjectName(QStringLiteral("barChartView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_barChartView);
}

void PowerHistoryChartVC::viewDidLoad() {
    ChartStyle::apply(*m_barChartView, Localization::text("No data"));
    // The bars are percentages of their slot.
    m_barChartView->setLeftAxisEnabled(false);
    // A fixed range keeps periods comparable: a bar of 50 reaches half the height whatever the
    // other bars are.
    m_barChartView->setLeftAxisRange(std::make_pair(0.0, 100.0));
    m_barChartView->setXAxisLabelCount(15);
    m_barChartView->notifyDataSetChanged();
}

void PowerHistoryChartVC::viewWillAppear() {
    m_environment.trackHistorySection(QStringLiteral("PowerHistory"));
    m_barChartView->animate(ChartStyle::animationDurationMs);
}

void PowerHistoryChartVC::setChartData(std::optional<BarChartData> data, HistoryDateMode mode,
                                       const std::optional<QDateTime>& start,
                                       const std::optional<QDateTime>& /*end*/) {
    const PreferencesManager& pref = m_environment.pref;
    const QTimeZone zone = m_environment.clock.timeZone();
    BarChartView& view = *m_barChartView;
    switch (mode) {
    case HistoryDateMode::day:
        view.setXAxisLabelCount(8);
        break;
    case HistoryDateMode::week:
        // A week or month cannot be labelled without its start, so the chart keeps what it showed
        // before.
        if (!start)
            return;
        view.setXAxisLabelCount(7);
        break;
    case HistoryDateMode::month:
        if (!start)
            return;
        // About one label for every two days: 31 days give 16, 30 give 15 and 28 give 14. The
        // start is first moved to the clock's zone, because late on 31 January in UTC can already
        // be February there.
        view.setXAxisLabelCount((start->toTimeZone(zone).date().daysInMonth() + 1) / 2);
        break;
    case HistoryDateMode::year:
        view.setXAxisLabelCount(12);
        break;
    }
    // Day and year may come without a start; the formatter then gets an invalid QDateTime.
    view.setXAxisValueFormatter(AxisValueFormatter::forPeriod(mode, start.value_or(QDateTime()), pref, zone));
    view.setData(std::move(data));
    view.notifyDataSetChanged();
}

void PowerHistoryChartVC::loadChart(HistoryDateMode mode, const std::optional<QDateTime>& date,
                                    Completion completion) {
    load(mode, date, std::nullopt, std::move(completion));
}

void PowerHistoryChartVC::loadChartInRange(const std::optional<QDateTime>& start,
                                           const std::optional<QDateTime>& end, Completion completion) {
    // A range borrows the week's labels, so without a start setChartData leaves the chart as it
    // was.
    load(HistoryDateMode::week, start, end, std::move(completion));
}

void PowerHistoryChartVC::load(HistoryDateMode mode, std::optional<QDateTime> start,
                               std::optional<QDateTime> end, Completion completion) {
    // A page asked before it was first shown is styled first.
    loadViewIfNeeded();
    PowerDataProvider::Completion apply =
        showOnPage<PowerHistoryChartVC, BarChartData>(this, mode, start, end, std::move(completion));
    // The job holds the provider, never the page: the page is touched only on the main queue.
    m_environment.queues.databaseAsync([provider = m_provider, mode, start, end, apply = std::move(apply)] {
        provider->makePowerChartData(mode, start, end, apply);
    });
}
