#pragma once
// The main window's energy page: the battery's current, power and voltage right now, a small
// stepped chart of the current that gains a point every 2 s while the page shows, and below them
// the processor-usage and battery-usage sections, the latter replaced by the disabled-feature
// page while battery-usage logging is off.

#include "windows/ViewController.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class BatteryService;
class ChartPageController;
class Clock;
class PreferencesManager;
class QAreaSeries;
class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QValueAxis;
class Timer;
class ToggleButton;
class UsageReporter;

class EnergyVC : public ViewController {
    Q_OBJECT
public:
    using BatterySource = std::function<BatteryService*()>;
    // The "Energy" storyboard: a new sub-page for an identifier, or null.
    using Storyboard = std::function<QWidget*(const QString& identifier)>;

    static constexpr double chartUpdateInterval = 2.0;
    static constexpr int maximumChartValues = 10;

    EnergyVC(BatterySource battery, PreferencesManager& pref, Clock& clock, UsageReporter& reporter,
             Storyboard energyStoryboard, QWidget* parent = nullptr);
    ~EnergyVC() override;

    const QStringList energyTypeIdList = {QStringLiteral("CPUUsageVC"), QStringLiteral("BatteryUsageVC"),
                                          QStringLiteral("DisabledScreenVC")};

    QChartView* energyChartView() const { return m_energyChartView; }
    QLabel* amperage() const { return m_amperage; }
    QLabel* power() const { return m_power; }
    QLabel* voltage() const { return m_voltage; }
    ToggleButton* energyButton() const { return m_energyButton; }
    ToggleButton* batteryUsageButton() const { return m_batteryUsageButton; }
    ChartPageController* pageController() const { return m_pageController; }
    bool isAnimationRun() const { return m_isAnimationRun; }
    bool isReceive() const { return m_isReceive; }
    const QList<double>& chartValues() const { return m_chartValues; }
    bool hasChartUpdateTimer() const { return m_chartUpdateTimer != nullptr; }
    // The drawn line and its colour.
    QLineSeries* chartSeries() const { return m_line; }
    QColor seriesColour() const;

    // Embeds the sub-pages for the "PageController" segue; other identifiers are ignored.
    void prepareForSegue(const QString& identifier, QWidget* destination);
    // The timer's action: new readings and one more chart point.
    void updateData();
    // Switches to the sub-page of the sender's tag (0 processor usage, 1 battery usage).
    void changeEnergyType(ToggleButton* sender);

    // A number with exactly one fraction digit, halves away from zero.
    static QString oneDecimal(double value);
    static QString amperageText(std::optional<qint64> milliamps);
    static QString powerText(std::optional<double> watts);
    static QString voltageText(std::optional<qint64> millivolts);
    // The corners of the stepped line through the values at x = 0, 1, 2, …
    static QList<QPointF> stepPoints(const QList<double>& values);

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;

private:
    void applyBlockRule();
    void setupChart();
    void updateReadings();
    void addChartPoint();
    void setButtonsEnabled(bool enabled);
    BatteryService* battery() const { return m_battery ? m_battery() : nullptr; }

    BatterySource m_battery;
    PreferencesManager& m_pref;
    Clock& m_clock;
    UsageReporter& m_reporter;
    Storyboard m_energyStoryboard;

    QChartView* m_energyChartView = nullptr;
    QChart* m_chart = nullptr;
    QLineSeries* m_line = nullptr;
    QLineSeries* m_baseline = nullptr;
    QAreaSeries* m_area = nullptr;
    QValueAxis* m_axisX = nullptr;
    QValueAxis* m_axisY = nullptr;
    QLabel* m_amperage = nullptr;
    QLabel* m_power = nullptr;
    QLabel* m_voltage = nullptr;
    ToggleButton* m_energyButton = nullptr;
    ToggleButton* m_batteryUsageButton = nullptr;
    ChartPageController* m_pageController = nullptr;

    std::shared_ptr<Timer> m_chartUpdateTimer;
    bool m_isReceive = false;
    QList<double> m_chartValues;
    bool m_isAnimationRun = false;
};
