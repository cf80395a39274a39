#pragma once
// What the history page asks of each of its chart pages: the chart of a period.

#include "history/HistoryDateMode.h"

#include <QDateTime>
#include <functional>
#include <optional>

class ChartVCProtocol {
public:
    using Completion = std::function<void()>;

    virtual ~ChartVCProtocol() = default;

    // Shows the chart of the `mode` period that contains `date`; `completion` runs once, on the
    // main thread, when the chart shows the new data.
    virtual void loadChart(HistoryDateMode mode, const std::optional<QDateTime>& date,
                           Completion completion) = 0;
    // Shows the chart of a range, drawn in week mode.
    virtual void loadChartInRange(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end,
                                  Completion completion) = 0;
};
