#pragma once
// The power and status logging of the history store: a battery-status row with every reading,
// and the power intervals of the stopwatch, split at clock hours, with the average seconds per
// percent of each interval on battery. Main thread, except where a method says otherwise.

#include "history/HistoryLoggingContext.h"
#include "history/PowerHistory.h"
#include "history/PowerStopwatch.h"
#include "history/PowerStopwatchValue.h"
#include "history/StateOptions.h"

#include <QDateTime>
#include <QTimeZone>
#include <QtGlobal>
#include <optional>
#include <vector>

class PowerLogger {
public:
    explicit PowerLogger(const HistoryLoggingContext& context);
    ~PowerLogger();
    Q_DISABLE_COPY(PowerLogger)

    // Applies the current value of the history-logging setting.
    void applyHistoryLoggingSetting();
    bool isEnableHistoryLogging() const { return m_isEnableHistoryLogging; }

    void powerSourceDidChange();
    void updatePowerState();
    void flushStopwatch();
    void flushStopwatchSync();
    void logBatteryStatus(const QDateTime& time, StateOptions state);
    // Database queue: writes one interval ending at `end`.
    void writePowerInterval(const PowerStopwatchValue& value, const QDateTime& end);
    // Database queue: the last figure stored in AverageTimePerCharge by this process.
    qint64 averageSecPercentLastUpdate() const { return m_averageSecPercentLastUpdate; }

    PowerStopwatch& powerStopwatch() { return m_powerStopwatch; }
    bool isCurrentCharging() const { return m_isCurrentCharging; }
    bool isCurrentFully() const { return m_isCurrentFully; }
    bool isCurrentExternalChargeCapable() const { return m_isCurrentExternalChargeCapable; }

    // The rows of an interval cut at the clock hours of `zone`. Boundaries come from the instant
    // and its offset, so a daylight-saving change never gives a negative or overlapping piece,
    // and the pieces add up to the whole seconds from the start to `end`.
    static std::vector<PowerHistory> powerHistoryRows(const PowerStopwatchValue& value, const QDateTime& end,
                                                      const QTimeZone& zone);

private:
    struct PowerState {
        bool isCharging = false;
        bool isFullyCharged = false;
        bool isExternalChargeCapable = false;
        StateOptions options() const {
            return StateOptions::fromBattery(isCharging, isFullyCharged, isExternalChargeCapable);
        }
    };

    std::optional<PowerState> currentPowerState() const;
    std::optional<double> currentPercent() const;
    void restartStopwatch(const PowerState& state);
    void queuePowerInterval(bool wait);
    void updateHistoryData();

    HistoryLoggingContext m_context;

    // Database queue only.
    qint64 m_averageSecPercentLastUpdate = 0;

    // Main thread only.
    PowerStopwatch m_powerStopwatch;
    bool m_isCurrentCharging = true;
    bool m_isCurrentFully = true;
    bool m_isCurrentExternalChargeCapable = false;
    bool m_isEnableHistoryLogging = false;
};
