/*
 * Keeps the battery values and power state that the menu bar draws from. Each update notification,
 * and each change of the raw-data setting, pulls a reading from m_source through formatReadings,
 * which hands it to apply or applyNoBattery. Both return early when they find nothing to report;
 * otherwise they store the state, call m_stateChanged if it moved, store the remaining values and
 * call m_readingsChanged. Handlers belong in place before startObserving, whose first read can
 * already call them.
 */
#include "statusbar/StatusBarPreferences.h"

#include "app/BatteryService.h"
#include "app/PreferencesManager.h"
#include "foundation/Logging.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SharedInstance.h"
#include "statusbar/StatusBarManager.h"
#include "statusbar/StatusBarSettings.h"

#include <QStringList>
#include <cmath>
#include <limits>

namespace {
// constinit makes the compiler reject an initialiser that would have to run at startup, so the
// holder is ready before any dynamic initialisation.
constinit SharedInstance<StatusBarPreferences> installedStatusBarPreferences("StatusBarPreferences");
}

StatusBarPreferences& StatusBarPreferences::shared() {
    return installedStatusBarPreferences.required();
}

void StatusBarPreferences::setShared(StatusBarPreferences* instance) {
    installedStatusBarPreferences.installOrReset(instance);
}

StatusBarPreferences::Reading StatusBarPreferences::readingOf(const BatteryService& battery) {
    return battery.reading();
}

// Nothing is read here; the raw-data setting is only recorded as the baseline that later changes
// are compared with. Until the first read the accessors give the defaults from the header.
StatusBarPreferences::StatusBarPreferences(PreferencesManager& pref, ReadingSource source,
                                           NotificationCenter& center)
    : m_pref(pref)
    , m_source(std::move(source))
    , m_center(center)
    , m_isReadOutRawBatteryData(pref.isReadOutRawBatteryData()) {}

StatusBarPreferences::~StatusBarPreferences() {
    // The registered callbacks capture this, so they must be gone before the object is.
    stopObserving();
}

void StatusBarPreferences::setHandlers(std::function<void()> stateChanged,
                                       std::function<void()> readingsChanged) {
    m_stateChanged = std::move(stateChanged);
    m_readingsChanged = std::move(readingsChanged);
}

void StatusBarPreferences::startObserving() {
    // A second call would otherwise register both observers twice.
    if (m_observing)
        return;
    m_observing = true;
    formatReadings();
    m_center.addObserver(this, BatteryService::didUpdateNotification,
                         [this](const Notification&) { update(); });
    m_pref.addKeyPathObserver(this, PreferencesManager::KeyPath::isReadOutRawBatteryData, [this] {
        const bool raw = m_pref.isReadOutRawBatteryData();
        // A notification that leaves the setting as it was causes no new read.
        if (raw != m_isReadOutRawBatteryData) {
            m_isReadOutRawBatteryData = raw;
            formatReadings();
        }
    });
}

void StatusBarPreferences::stopObserving() {
    if (!m_observing)
        return;
    m_observing = false;
    m_center.removeObserver(this);
    m_pref.removeObservers(this);
}

void StatusBarPreferences::formatReadings() {
    // An empty source leaves the current values alone, unlike a source that returns nullopt, which
    // counts as no battery.
    if (!m_source)
        return;
    const std::optional<Reading> reading = m_source();
    // No reader, a failed read or a battery without a charge: the item says there is none rather
    // than keeping an old charge or making one up.
    if (!reading || !reading->percent)
        applyNoBattery();
    else
        apply(*reading);
}

bool StatusBarPreferences::applyNoBattery() {
    // m_hasBattery starts out true, so the first missing reading gets through and notifies;
    // repeats stop here.
    if (!m_hasBattery)
        return false;
    m_hasBattery = false;
    const BatteryState previous = m_currentState;
    m_currentState = BatteryState::onBattery;
    if (previous != m_currentState && m_stateChanged)
        m_stateChanged();
    // NaN compares unequal to everything, itself included, so no later percentage can match it as
    // unchanged.
    m_currentPercent = std::numeric_limits<double>::quiet_NaN();
    m_isCurrentCharging = false;
    m_isCurrentExternalChargeCapable = false;
    m_isCurrentFullyCharged = false;
    m_currentAmperage.reset();
    m_currentVoltage.reset();
    m_currentPower.reset();
    m_currentTemperature.reset();
    m_currentTimeRemaining = QStringLiteral("--:--");
    m_currentRate.reset();
    if (m_readingsChanged)
        m_readingsChanged();
    return true;
}

StatusBarPreferences::BatteryState StatusBarPreferences::stateFor(bool isExternalChargeCapable,
                                                                  bool isFullyCharged) {
    // External power is tested first: a battery flagged as full but running without it is still
    // onBattery.
    if (!isExternalChargeCapable)
        return BatteryState::onBattery;
    return isFullyCharged ? BatteryState::fullyCharged : BatteryState::charging;
}

// The charge still to go is divided by the hours left. At 80 percent with "2:30", charging gives
// 20 / 2.5 = 8 and discharging 80 / 2.5 = 32; the result is positive in both directions.
std::optional<qint64> StatusBarPreferences::rateFor(const QString& timeRemaining, double percent,
                                                    BatteryState state) {
    if (timeRemaining == "--:--")
        return std::nullopt;
    const QStringList parts = timeRemaining.split(':');
    bool hoursOk = false;
    bool minutesOk = false;
    const double hoursPart = parts.size() >= 2 ? parts[0].toDouble(&hoursOk) : 0;
    const double minutesPart = parts.size() >= 2 ? parts[1].toDouble(&minutesOk) : 0;
    // Text without a colon, the empty string included, leaves both flags false and ends here too.
    if (!hoursOk || !minutesOk) {
        qCWarning(lcStatusBar, "error");
        return std::nullopt;
    }
    if (!std::isfinite(percent))
        return std::nullopt;
    const double hours = hoursPart + minutesPart / 60.0;
    // "0:00" yields a rate of 0 instead of a division by zero.
    if (hours == 0)
        return 0;
    double toGo = percent;
    if (state == BatteryState::fullyCharged)
        toGo = 0;
    else if (state == BatteryState::charging)
        toGo = 100 - percent;
    const double rate = std::round(toGo / hours);
    // Out of range of the integer the rate is kept in: there is no rate to show.
    if (!std::isfinite(rate) || std::abs(rate) > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint64(rate);
}

// A reading that lacks one of the flags or the percentage is dropped whole: the earlier values
// stay and no handler runs.
bool StatusBarPreferences::apply(const Reading& reading) {
    // The state needs the flags and the percentage; other readings only when shown.
    if (!reading.isCharging || !reading.percent || !reading.isExternalChargeCapable ||
        !reading.isFullyCharged)
        return false;
    const std::optional<double> voltage =
        reading.voltage ? std::optional<double>(double(*reading.voltage) / 1000.0) : std::nullopt;

    // These are the settings of the state before this reading. That is enough, because a new state
    // needs a change in one of the two flags stateFor uses, and both are compared below whatever
    // the settings say.
    const StatusBarSettings::State shown = StatusBarSettings::from(m_pref).forState(m_currentState);
    // A difference in a reading that is switched off does not count, so its stored value may lag
    // until something else triggers an update.
    const bool unchanged = *reading.percent == m_currentPercent &&
                           *reading.isCharging == m_isCurrentCharging &&
                           *reading.isExternalChargeCapable == m_isCurrentExternalChargeCapable &&
                           *reading.isFullyCharged == m_isCurrentFullyCharged &&
                           (reading.amperage == m_currentAmperage || !shown.isShowAmperage) &&
                           (voltage == m_currentVoltage || !shown.isShowVoltage) &&
                           (reading.power == m_currentPower || !shown.isShowWattage) &&
                           (reading.temperature == m_currentTemperature || !shown.isShowTemperature) &&
                           (!shown.isShowTimeRemaining || reading.timeRemaining == m_currentTimeRemaining);
    if (unchanged && m_hasBattery)
        return false;
    m_hasBattery = true;

    const BatteryState state = stateFor(*reading.isExternalChargeCapable, *reading.isFullyCharged);
    const BatteryState previous = m_currentState;
    // Stored before the handler runs, so that a rebuild started there sees the new state. The
    // other values are still the old ones at that point; readingsChanged follows once they are all
    // in place.
    m_currentState = state;
    if (state != previous && m_stateChanged)
        m_stateChanged();

    m_currentPercent = *reading.percent;
    m_isCurrentCharging = *reading.isCharging;
    m_isCurrentExternalChargeCapable = *reading.isExternalChargeCapable;
    m_isCurrentFullyCharged = *reading.isFullyCharged;
    m_currentAmperage = reading.amperage;
    m_currentVoltage = voltage;
    m_currentPower = reading.power;
    m_currentTemperature = reading.temperature;
    m_currentTimeRemaining = reading.timeRemaining;
    // Computed last, from the time, percentage and state stored just above.
    m_currentRate = rateFor(m_currentTimeRemaining, m_currentPercent, m_currentState);

    if (m_readingsChanged)
        m_readingsChanged();
    return true;
}
