#pragma once
// The energy logging of the history store: while battery-usage logging is on, drives the
// sampler's timer and stores what each application used on battery. Main thread, except where
// a method says otherwise.

#include "app/ApplicationItem.h"
#include "history/HistoryLoggingContext.h"

#include <QDateTime>
#include <QList>
#include <QTimeZone>
#include <QtGlobal>

class EnergyService;

class EnergyLogger {
public:
    explicit EnergyLogger(const HistoryLoggingContext& context);
    ~EnergyLogger();
    Q_DISABLE_COPY(EnergyLogger)

    // The sampler that battery-usage logging drives; none means that logging writes nothing.
    void setEnergyService(EnergyService* sampler);
    // Applies the current value of the battery-usage-logging setting.
    void applyBatteryUsageLoggingSetting();
    bool isEnableBatteryUsageLogging() const { return m_isEnableBatteryUsageLogging; }
    // On "statisticsDataDidUpdate": queues the sampler's current list, but only when the battery
    // reader says that the machine runs on battery right now.
    void updateEnergyData();
    void logEnergyUsage();
    // Database queue: one EnergyHistory row per item that used power or processor time, in one
    // transaction.
    void writeEnergyRows(const QDateTime& time, const QTimeZone& zone, const QList<ApplicationItem>& items);

private:
    HistoryLoggingContext m_context;

    // Main thread only.
    EnergyService* m_sampler = nullptr;
    bool m_isEnableBatteryUsageLogging = false;
};
