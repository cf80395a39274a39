// What each history chart page costs over a year of history, per period: the provider's query
// and chart building on the database queue, then setting the period into the Qt chart and
// drawing the page to an offscreen image; and the drawing alone.
#include "HistoryYear.h"
#include "history/CapacityDataProvider.h"
#include "history/HealthDataProvider.h"
#include "history/PowerDataProvider.h"
#include "history/UsageDataProvider.h"
#include "windows/CapacityHistoryVC.h"
#include "windows/HealthHistoryChartVC.h"
#include "windows/PowerHistoryChartVC.h"
#include "windows/UsageHistoryChartVC.h"

#include <QApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// One chart period to measure. Its name becomes part of the benchmark's name, and the other fields
// go unchanged to both makeChartData and setChartData. Only the week sets an end.
struct Period {
    const char* name;
    HistoryDateMode mode;
    QDateTime start;
    std::optional<QDateTime> end;
};

std::vector<Period> periods() {
    return {{"Day", HistoryDateMode::day, HistoryYear::at(2023, 12, 31, 12), std::nullopt},
            {"Week", HistoryDateMode::week, HistoryYear::at(2023, 12, 24), HistoryYear::at(2023, 12, 31)},
            {"Month", HistoryDateMode::month, HistoryYear::at(2023, 12, 15), std::nullopt},
            {"Year", HistoryDateMode::year, HistoryYear::at(2023, 6, 1), std::nullopt}};
}

// The first call generates the year if nothing has asked for it yet, so it is called from a
// running benchmark and not during registration.
ChartPageEnvironment environment() {
    HistoryYear& year = HistoryYear::shared();
    return {year.queues, year.prefs, year.usage, year.clock};
}

// Renders synchronously into an image of the page's size, so the whole paint falls inside the
// timed loop. Passing the pixels to DoNotOptimize keeps the result in use.
void draw(QWidget& page) {
    QImage image(page.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    page.render(&painter);
    benchmark::DoNotOptimize(image.constBits());
}

// Registers the full and the drawing-only benchmark of one page for every period.
template <typename Page, typename Provider>
void registerPage(const char* chart, std::function<std::shared_ptr<const Provider>()> makeProvider) {
    for (const Period& period : periods()) {
        // Captures by copy, because the list of periods and the makeProvider parameter are gone by
        // the time the benchmarks run.
        const auto run = [makeProvider, period](benchmark::State& state, bool query) {
            HistoryYear& year = HistoryYear::shared();
            // One provider for each combination of page and provider types, shared by all periods
            // and both variants. It is made on the first run, so registration alone does not
            // generate the year.
            static std::shared_ptr<const Provider> provider;
            if (!provider)
                provider = makeProvider();
            Page page(environment(), provider);
            page.resize(650, 440);
            page.loadViewIfNeeded();
            decltype(provider->makeChartData(period.mode, period.start, period.end)) data;
            // This untimed query gives the drawing-only variant its data. Provider queries go
            // through the database queue, and databaseSync waits, so data is complete when the
            // main thread reads it.
            year.queues.databaseSync(
                [&] { data = provider->makeChartData(period.mode, period.start, period.end); });
            for (auto _ : state) {
                // With query set, each iteration replaces the data first; without it, the same
                // data is set and drawn again. Setting the chart data is timed in both variants.
                if (query)
                    year.queues.databaseSync(
                        [&] { data = provider->makeChartData(period.mode, period.start, period.end); });
                page.setChartData(data, period.mode, period.start, period.end);
                draw(page);
            }
        };
        // Gives pairs such as BM_Power_Day and BM_Power_Day_DrawOnly.
        const std::string name = std::string("BM_") + chart + "_" + period.name;
        benchmark::RegisterBenchmark(name.c_str(), [run](benchmark::State& s) {
            run(s, true);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "_DrawOnly").c_str(), [run](benchmark::State& s) {
            run(s, false);
        })->Unit(benchmark::kMillisecond);
    }
}

template <typename Provider, typename... Extra>
std::function<std::shared_ptr<const Provider>()> provider(Extra... extra) {
    // Nothing is built until the returned function is called; the extra constructor arguments are
    // kept in it by copy until then.
    return [extra...] {
        HistoryYear& year = HistoryYear::shared();
        return std::make_shared<const Provider>(year.clock, year.defaults, year.queues, year.usage,
                                                year.connection(), extra...);
    };
}

} // namespace

int main(int argc, char** argv) {
    // Has to come before the QApplication, which picks its platform plugin while it is
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("qt.qpa.*=false"));
    // Has to exist before any page, as Qt widgets need it. It also removes the options it knows
    // from argv before the benchmark library reads the rest.
    QApplication app(argc, argv);
    registerPage<PowerHistoryChartVC, PowerDataProvider>("Power", provider<PowerDataProvider>());
    registerPage<UsageHistoryChartVC, UsageDataProvider>("Level", provider<UsageDataProvider>());
    // The design capacity is a fixed 5400, so this chart does not depend on the machine it runs
    // on.
    registerPage<CapacityHistoryVC, CapacityDataProvider>(
        "Capacity", provider<CapacityDataProvider>(CapacityDataProvider::DesignCapacity(
                        []() -> std::optional<qint64> { return 5400; })));
    registerPage<HealthHistoryChartVC, HealthDataProvider>("Cycles", provider<HealthDataProvider>());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
