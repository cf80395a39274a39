/*
 * Draws the frame of a history chart and rebuilds its series and axes from scratch on each redraw.
 * The axis setters only store values that rebuild reads, so they must run before animate or
 * notifyDataSetChanged to take effect, whereas the legend and no-data setters act at once. rebuild
 * asks the subclass whether it has data, then for its series and their spans, and derives ranges
 * and labels from these. A running QVariantAnimation serves as a stopwatch that tells a redraw how
 * much of the appearance animation is left.
 */
#include "windows/ChartView.h"

#include "windows/AxisValueFormatter.h"

#include <QCategoryAxis>
#include <QLabel>
#include <QLegend>
#include <QValueAxis>
#include <QVariantAnimation>
#include <cmath>

ChartView::ChartView(QWidget* parent)
    : QChartView(parent) {
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    setBackgroundBrush(Qt::NoBrush);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("background: transparent"));

    QChart* frame = chart();
    frame->setBackgroundBrush(cardColor());
    frame->setBackgroundPen(Qt::NoPen);
    frame->setBackgroundRoundness(10);
    // Room on the right for half of the last label, which sits on the plot's edge.
    frame->setMargins(QMargins(8, 10, 26, 6));
    frame->legend()->setAlignment(Qt::AlignTop);
    frame->legend()->setMarkerShape(QLegend::MarkerShapeCircle);
    frame->setAnimationOptions(QChart::NoAnimation);

    m_noDataLabel = new QLabel(this);
    m_noDataLabel->setObjectName(QStringLiteral("noDataLabel"));
    m_noDataLabel->setAlignment(Qt::AlignCenter);
    m_noDataLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_noDataLabel->setStyleSheet(QStringLiteral("background: transparent"));
    m_noDataLabel->hide();
}

void ChartView::setNoDataText(const QString& text) {
    m_noDataLabel->setText(text);
}

QString ChartView::noDataText() const {
    return m_noDataLabel->text();
}

void ChartView::setNoDataFont(const QFont& font) {
    m_noDataLabel->setFont(font);
}

void ChartView::setNoDataTextColor(const QColor& color) {
    QPalette palette = m_noDataLabel->palette();
    palette.setColor(QPalette::WindowText, color);
    m_noDataLabel->setPalette(palette);
}

bool ChartView::isShowingNoData() const {
    // isHidden reflects the label's own state, so the answer holds even while the window around
    // the view is not on screen.
    return !m_noDataLabel->isHidden();
}

void ChartView::setAxisStyle(const QFont& labelFont, const QColor& color) {
    m_axisFont = labelFont;
    m_axisColor = color;
}

void ChartView::setLegendStyle(const QFont& font, const QColor& color) {
    chart()->legend()->setFont(font);
    chart()->legend()->setLabelColor(color);
}

QStringList ChartView::xAxisLabels() const {
    return m_xAxis ? m_xAxis->categoriesLabels() : QStringList();
}

std::optional<std::pair<double, double>> ChartView::leftAxisRange() const {
    // The axis exists only after a rebuild that had data.
    if (!m_yAxis)
        return std::nullopt;
    return std::make_pair(m_yAxis->min(), m_yAxis->max());
}

void ChartView::animate(int ms) {
    m_animationMs = ms;
    ++m_animations;
    if (!m_animationClock) {
        // A running value, not a pause: Qt times a lone pause on a wall-clock timer.
        m_animationClock = new QVariantAnimation(this);
        m_animationClock->setStartValue(0.0);
        m_animationClock->setEndValue(1.0);
    }
    // start() has no effect on a running animation, so it is stopped first and the time begins
    // again at 0.
    m_animationClock->stop();
    m_animationClock->setDuration(ms);
    m_animationClock->start();
    rebuild(true);
}

bool ChartView::isAnimating() const {
    return remainingAnimationMs() > 0;
}

int ChartView::remainingAnimationMs() const {
    if (!m_animationClock || m_animationClock->state() != QAbstractAnimation::Running)
        return 0;
    return std::max(0, m_animationClock->duration() - m_animationClock->currentTime());
}

QString ChartView::formatValue(double value) const {
    if (m_xFormatter)
        return m_xFormatter->stringForValue(value);
    return QString::number(value, 'f', 0);
}

std::vector<double> ChartView::labelPositions(double min, double max, int count) {
    std::vector<double> positions;
    if (count <= 0 || !std::isfinite(min) || !std::isfinite(max) || max < min)
        return positions;
    // The step is rounded up to a whole number of at least 1. For 0 to 100 and a count of 6, 16.7
    // becomes 17 and the labels stand at 0, 17, 34, 51, 68 and 85.
    const double step = std::max(1.0, std::ceil((max - min) / count));
    // Starts at the first multiple of the step not below min. Both ends can get a label, so 0 to 6
    // with a count of 6 gives seven positions. The small tolerance keeps a last label that
    // rounding puts just past max.
    for (double v = std::ceil(min / step) * step; v <= max + 1e-9; v += step)
        positions.push_back(v);
    return positions;
}

double ChartView::niceStep(double raw) {
    // Written as a negated comparison so that NaN is caught too; the result is thus never zero for
    // callers that divide by it.
    if (!(raw > 0) || !std::isfinite(raw))
        return 1;
    // Splits raw into a power of ten and a fraction from 1 up to 10: 23.2 is 10 times 2.32, which
    // rounds up to 2.5 and gives 25.
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double fraction = raw / magnitude;
    const double nice = fraction <= 1     ? 1
                        : fraction <= 2   ? 2
                        : fraction <= 2.5 ? 2.5
                        : fraction <= 5   ? 5
                                          : 10;
    return nice * magnitude;
}

std::pair<double, double> ChartView::niceRange(double low, double high) {
    if (!(high > low)) {
        // Flat data would give an empty range. A constant 80 is spread by 4 to 76 and 84 before
        // the margin is added, and small values are spread by at least 1.
        const double spread = std::max(1.0, std::fabs(low) * 0.05);
        low -= spread;
        high += spread;
    }
    // Room above and below, so that neither the data nor a reference line sits on an edge.
    const double margin = (high - low) * 0.08;
    // Noted before the margin is subtracted, which can itself push low under 0.
    const bool nonNegative = low >= 0;
    low -= margin;
    high += margin;
    // For 0 to 100 the margin of 8 gives -8 to 108 and a step of 25. Rounding outwards gives -25
    // to 125, and the lower end is then raised to 0.
    const double step = niceStep((high - low) / 5.0);
    double niceLow = std::floor(low / step) * step;
    const double niceHigh = std::ceil(high / step) * step;
    if (nonNegative && niceLow < 0)
        niceLow = 0;
    return {niceLow, niceHigh};
}

void ChartView::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    // The label is in no layout, so it has to follow the view's size here.
    m_noDataLabel->setGeometry(rect());
}

void ChartView::rebuild(bool animated) {
    QChart* frame = chart();
    // Switched off first so that the teardown is not animated; it stays off unless animation time
    // is found below.
    frame->setAnimationOptions(QChart::NoAnimation);
    frame->removeAllSeries();
    for (QAbstractAxis* axis : frame->axes())
        frame->removeAxis(axis);
    // removeAxis hands ownership back to the caller, so the axes are deleted here. Clearing the
    // pointers keeps the accessors valid when the method returns early for lack of data.
    delete m_xAxis;
    delete m_yAxis;
    m_xAxis = nullptr;
    m_yAxis = nullptr;

    const bool data = hasData();
    m_noDataLabel->setVisible(!data);
    frame->legend()->setVisible(data);
    if (!data)
        return;

    // A plain redraw gets just the time left: data arriving 200 ms into a 700 ms animation grows
    // in over 500 ms, and with none running it appears at once.
    const int animationMs = animated ? m_animationMs : remainingAnimationMs();
    if (animationMs > 0) {
        frame->setAnimationDuration(animationMs);
        frame->setAnimationOptions(QChart::SeriesAnimations);
    }

    m_xAxis = new QCategoryAxis;
    m_yAxis = new QValueAxis;
    for (QAbstractAxis* axis : {static_cast<QAbstractAxis*>(m_xAxis), static_cast<QAbstractAxis*>(m_yAxis)}) {
        axis->setLabelsFont(m_axisFont);
        axis->setLabelsColor(m_axisColor);
        axis->setLinePen(QPen(m_axisColor, 1));
        QColor grid = m_axisColor;
        grid.setAlpha(40);
        axis->setGridLinePen(QPen(grid, 1));
        axis->setMinorGridLineVisible(false);
    }
    m_yAxis->setGridLineVisible(true);
    // The chart must own both axes before addSeries, because a series can attach only to an axis
    // already in its chart.
    frame->addAxis(m_xAxis, Qt::AlignBottom);
    frame->addAxis(m_yAxis, Qt::AlignLeft);

    const Spans spans = addSeries(frame, m_xAxis, m_yAxis);

    // A minimum or maximum set by the owner wins over the data's span. Labels are placed in this
    // unpadded range, so none falls in the side room.
    const double xMin = m_xMinimum.value_or(spans.xMin);
    const double xMax = m_xMaximum.value_or(spans.xMax);
    m_xAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // The axis puts an empty label at its start value, and hides a label that would overlap it:
    // the start lies far outside the range, so that the first real label always shows.
    m_xAxis->setStartValue(xMin - spans.xPad - 1000.0 * (xMax - xMin + 1.0));
    for (double position : labelPositions(xMin, xMax, m_xLabelCount)) {
        const QString label = xLabel(position);
        // The axis keys its labels by text; an empty or repeated one would replace another.
        if (!label.isEmpty() && !m_xAxis->categoriesLabels().contains(label))
            m_xAxis->append(label, position);
    }
    // The tiny minimum width keeps the range from being empty when xMax equals xMin and there is
    // no padding.
    m_xAxis->setRange(xMin - spans.xPad, std::max(xMax, xMin + 1e-6) + spans.xPad);
    m_xAxis->setGridLineVisible(false);

    const auto range = m_leftRange.value_or(niceRange(spans.yMin, spans.yMax));
    m_yAxis->setRange(range.first, range.second);
    m_yAxis->setLabelFormat(QStringLiteral("%.0f"));
    m_yAxis->setTickType(QValueAxis::TicksDynamic);
    // Ticks count up from the lower end of the range, with a step computed anew from the final
    // range: 0 to 125 gives 25, hence ticks at 0, 25 and so on to 125.
    m_yAxis->setTickAnchor(range.first);
    m_yAxis->setTickInterval(niceStep((range.second - range.first) / 5.0));
    if (!m_leftAxisEnabled) {
        // Switched off, the axis still holds its (unseen) labels' room: the chart hides an x
        // label that reaches past the plot's left edge when nothing stands there.
        m_yAxis->setLabelsColor(Qt::transparent);
        m_yAxis->setLineVisible(false);
        m_yAxis->setGridLineVisible(false);
    }
}
