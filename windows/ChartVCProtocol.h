#pragma once
// What the history page asks of each of its chart pages: the chart of a period.

#include "history/HistoryDateMode.h"

#include <QDateTime>
#include <QPointer>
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

protected:
    // What a page hands its provider for a load: shows the data on `page` unless the page is gone
    // by then, and runs `completion` either way. Called on the main queue.
    template <typename Page, typename Data>
    static std::function<void(std::optional<Data>)>
    showOnPage(Page* page, HistoryDateMode mode, std::optional<QDateTime> start, std::optional<QDateTime> end,
               Completion completion) {
        return [self = QPointer<Page>(page), mode, start = std::move(start), end = std::move(end),
                completion = std::move(completion)](std::optional<Data> data) {
            if (self)
                self->setChartData(std::move(data), mode, start, end);
            if (completion)
                completion();
        };
    }
};
