#pragma once
// The frame the history chart views share: a chart on a dark card with a text in place of the
// chart while there is no data, a horizontal axis whose labels come from a value formatter at a
// chosen label count, a left axis and a legend. Subclasses put their series in.

#include <QChartView>
#include <QColor>
#include <QFont>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class AxisValueFormatter;
class QCategoryAxis;
class QLabel;
class QVariantAnimation;
class QValueAxis;

class ChartView : public QChartView {
    Q_OBJECT
public:
    using ValueFormatter = std::shared_ptr<const AxisValueFormatter>;

    // The card the charts are drawn on: dark in every palette, so the light axis colours stay
    // readable beside a light or a dark desktop.
    static QColor cardColor() { return QColor(38, 38, 44); }

    explicit ChartView(QWidget* parent = nullptr);

    void setNoDataText(const QString& text);
    QString noDataText() const;
    void setNoDataFont(const QFont& font);
    void setNoDataTextColor(const QColor& color);
    // The no-data text shows instead of the chart.
    bool isShowingNoData() const;

    // Label text, axis line and grid colour of both axes, and their label font.
    void setAxisStyle(const QFont& labelFont, const QColor& color);
    void setLegendStyle(const QFont& font, const QColor& color);

    void setXAxisLabelCount(int count) { m_xLabelCount = count; }
    int xAxisLabelCount() const { return m_xLabelCount; }
    void setXAxisMinimum(std::optional<double> minimum) { m_xMinimum = minimum; }
    void setXAxisMaximum(std::optional<double> maximum) { m_xMaximum = maximum; }
    std::optional<double> xAxisMinimum() const { return m_xMinimum; }
    std::optional<double> xAxisMaximum() const { return m_xMaximum; }
    // Null: plain numbers.
    void setXAxisValueFormatter(ValueFormatter formatter) { m_xFormatter = std::move(formatter); }
    const ValueFormatter& xAxisValueFormatter() const { return m_xFormatter; }
    // The labels drawn under the chart, left to right.
    QStringList xAxisLabels() const;

    void setLeftAxisEnabled(bool enabled) { m_leftAxisEnabled = enabled; }
    // A fixed range of the left axis; without one it follows the data.
    void setLeftAxisRange(std::optional<std::pair<double, double>> range) { m_leftRange = range; }
    std::optional<std::pair<double, double>> leftAxisRange() const;

    // Redraws from the data; data that arrives while an appearance animation runs grows in over
    // what is left of it.
    void notifyDataSetChanged() { rebuild(false); }
    // Grows the series in over `ms` milliseconds.
    void animate(int ms);
    bool isAnimating() const;
    int animationDurationMs() const { return m_animationMs; }
    int animationCount() const { return m_animations; }

    // The positions of `count` labels over [min, max]: whole-number steps, as even as the count
    // allows, on multiples of the step.
    static std::vector<double> labelPositions(double min, double max, int count);
    // A range of "nice" numbers around [low, high] with a margin on either side, never below 0
    // for data that is not.
    static std::pair<double, double> niceRange(double low, double high);
    // 1, 2, 2.5 or 5 times a power of ten, at least `raw`.
    static double niceStep(double raw);

protected:
    virtual bool hasData() const = 0;
    // Adds the series to the chart and attaches them to the axes; gives the data's x span (for
    // the axis when no minimum or maximum is set) and y span.
    struct Spans {
        double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
        // Room on either side of the x span, so that the outer bars are drawn whole.
        double xPad = 0;
    };
    virtual Spans addSeries(QChart* chart, QCategoryAxis* xAxis, QValueAxis* yAxis) = 0;
    // The text of the x label at axis position `position`; the bar chart maps bar positions to
    // bucket keys.
    virtual QString xLabel(double position) const { return formatValue(position); }
    // The formatter's text for `value`, or the plain number without one.
    QString formatValue(double value) const;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild(bool animated);
    // Remaining milliseconds of the appearance animation, 0 when none runs.
    int remainingAnimationMs() const;

    QLabel* m_noDataLabel = nullptr;
    QFont m_axisFont;
    QColor m_axisColor;
    int m_xLabelCount = 6;
    std::optional<double> m_xMinimum;
    std::optional<double> m_xMaximum;
    ValueFormatter m_xFormatter;
    bool m_leftAxisEnabled = true;
    std::optional<std::pair<double, double>> m_leftRange;
    QCategoryAxis* m_xAxis = nullptr;
    QValueAxis* m_yAxis = nullptr;
    int m_animationMs = 0;
    int m_animations = 0;
    // Keeps the appearance animation's time on Qt's animation clock.
    QVariantAnimation* m_animationClock = nullptr;
};
