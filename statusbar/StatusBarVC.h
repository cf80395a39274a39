#pragma once
// The drop-down window's battery panel: time remaining, charge with its bar, temperature in both
// scales, cycle count, condition, health with its bar and the average time per charge.

#include "statusbar/StatusBarPreferences.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class BatteryService;
class PreferencesManager;
class QLabel;

class StatusBarVC : public QWidget {
    Q_OBJECT
public:
    using BatteryState = StatusBarPreferences::BatteryState;

    // What the panel reads from the battery reader at each update.
    struct ReaderValues {
        QString averageTimePerCharge;
        std::optional<qint64> cycleCount;
        std::optional<QString> condition;
        std::optional<qint64> healthPercent;
    };
    // nullopt when there is no battery reader.
    using ReaderSource = std::function<std::optional<ReaderValues>()>;

    static constexpr double widthOfProcessBar = 242.0;

    // Without a source the panel reads BatteryService::shared() at each update.
    explicit StatusBarVC(PreferencesManager& pref, ReaderSource source = {}, QWidget* parent = nullptr);

    void updateBatteryInfo(BatteryState state, const QString& timeRemaining, double percent,
                           std::optional<double> temperature);

    // Width of a bar for a percentage: rounded, halves away from zero, and kept inside its track.
    static int barWidth(double percent);
    // Two decimals cut towards zero with raw readings on, else a whole number, halves up; then "%".
    static QString percentText(double percent, bool isReadOutRawBatteryData);
    // "25.0℃ / 77.0℉"; "---" without a reading.
    static QString temperatureText(std::optional<double> celsius);
    static const char* titleKey(BatteryState state);
    static ReaderValues readerValuesOf(const BatteryService& battery);

    int stateOfChargeConstraint() const;
    int stateOfHealthConstraint() const;

private:
    QWidget* addBar(class QGridLayout* grid, int row, const char* objectName, const QColor& color);

    PreferencesManager& m_pref;
    ReaderSource m_source;

    QLabel* m_timeRemainingTitle = nullptr;
    QLabel* m_timeRemainingTextField = nullptr;
    QLabel* m_stateOfChargePercent = nullptr;
    QLabel* m_temperatureTextField = nullptr;
    QLabel* m_cycleCountTextField = nullptr;
    QLabel* m_conditionTextField = nullptr;
    QLabel* m_stateOfHealthPercent = nullptr;
    QLabel* m_averageTimePerCharge = nullptr;
    QWidget* m_stateOfChargeView = nullptr;
    QWidget* m_stateOfHealthView = nullptr;
};
