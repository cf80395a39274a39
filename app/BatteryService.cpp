/*
 * Turns raw power-source dictionaries into checked battery values and serves them to any thread.
 * update() counts a job and sends it to the background queue, where the read is parsed, completed
 * with the average time per charge from the database queue and committed under a barrier. The
 * commit then sends the timer change and the notification to the main queue. Getters copy out of
 * the one shared set of values, m_stores, through the same reader-writer queue. Reads may finish
 * out of order, so a sequence number decides which may commit. Destruction first waits for the
 * counted jobs.
 */
#include "app/BatteryService.h"

#include "app/PreferencesManager.h"
#include "foundation/Clock.h"
#include "foundation/Localization.h"
#include "foundation/NotificationCenter.h"
#include "foundation/QueueManager.h"
#include "foundation/SharedInstance.h"
#include "foundation/VariantNumber.h"
#include "platform/PowerSourceService.h"

#include <QObject>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A value counts only when it is exactly of the expected kind; anything else is absent.
std::optional<qint64> integerValue(const QVariantMap& dict, const char* key) {
    const auto it = dict.constFind(QLatin1String(key));
    return it == dict.constEnd() ? std::nullopt : VariantNumber::wholeNumber(*it);
}

std::optional<double> realValue(const QVariantMap& dict, const char* key) {
    const auto it = dict.constFind(QLatin1String(key));
    return it == dict.constEnd() ? std::nullopt : VariantNumber::real(*it);
}

std::optional<bool> boolValue(const QVariantMap& dict, const char* key) {
    const auto it = dict.constFind(QLatin1String(key));
    if (it == dict.constEnd())
        return std::nullopt;
    if (it->typeId() == QMetaType::Bool)
        return it->toBool();
    // A number stands for a truth value when it is exactly 0 or 1; a 2 is treated as absent, not
    // as true.
    if (const auto n = realValue(dict, key); n && (*n == 0.0 || *n == 1.0))
        return *n == 1.0;
    return std::nullopt;
}

std::optional<QString> textValue(const QVariantMap& dict, const char* key) {
    // The type is checked because toString() would also turn a number into text.
    const auto it = dict.constFind(QLatin1String(key));
    if (it == dict.constEnd() || it->typeId() != QMetaType::QString)
        return std::nullopt;
    return it->toString();
}

// Presence decides, not the value: a present 0 in `a` wins over `b`.
template <typename T>
std::optional<T> firstOf(std::optional<T> a, std::optional<T> b) {
    return a ? a : b;
}

// The registry packs a date as bits yyyyyyy mmmm ddddd, years counted from 1980.
std::optional<QDate> unpackDate(std::optional<qint64> packed) {
    if (!packed || *packed < 0 || *packed > 0xFFFF)
        return std::nullopt;
    // For example 21103 is 41 * 512 + 3 * 32 + 15, which gives 15 March 2021. A packed 0 has month
    // 0 and day 0, which is no valid date, so it ends as absent.
    const QDate date(int(*packed >> 9) + 1980, int((*packed >> 5) & 15), int(*packed & 31));
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// 65535, -1 and -2 are the platform's "still calculating"; any negative or non-finite number is
// no time either.
std::optional<qint64> minutesValue(std::optional<double> minutes) {
    // The upper bound also keeps the cast below within the range of qint64. Fractions are cut:
    // 90.7 becomes 90.
    if (!minutes || !std::isfinite(*minutes) || *minutes < 0 || *minutes == 65535.0 || *minutes > 1.0e9)
        return std::nullopt;
    return static_cast<qint64>(std::trunc(*minutes));
}

// 4600 of 5000 gives 92. A maximum of 0 is refused before the division, and 5100 of 5000 gives
// 102, which is cut to 100.
std::optional<double> percentOf(std::optional<double> current, std::optional<double> maximum) {
    if (!current || !maximum || *current < 0 || *maximum <= 0)
        return std::nullopt;
    const double percent = *current / *maximum * 100.0;
    if (!std::isfinite(percent))
        return std::nullopt;
    // An overfull battery is full, not above it.
    return std::min(percent, 100.0);
}

// What a laptop's battery can plausibly report; a value outside its range is a firmware fault
// or a damaged reading and is kept absent rather than shown or stored.
constexpr qint64 maximumCapacity = 100000; // mAh
constexpr qint64 maximumAmperage = 100000; // mA, either way
constexpr qint64 maximumVoltage = 100000;  // mV
constexpr qint64 maximumCycles = 1000000;
constexpr double minimumTemperature = -40.0; // °C
constexpr double maximumTemperature = 120.0;

// Both bounds are allowed values. Anything beyond them is dropped, not moved to the nearest bound,
// so a wrong reading cannot pass for an extreme one.
std::optional<qint64> within(std::optional<qint64> value, qint64 low, qint64 high) {
    if (!value || *value < low || *value > high)
        return std::nullopt;
    return value;
}

} // namespace

BatteryService::BatteryService(PowerSourceService& powerSources, PreferencesManager& preferences,
                               NotificationCenter& notifications, Clock& clock, QueueManager& queues)
    : m_powerSources(powerSources)
    , m_preferences(preferences)
    , m_notifications(notifications)
    , m_clock(clock)
    , m_queues(queues)
    , m_batteryServiceQueue(QString::fromLatin1(queueLabel), 2) {}

BatteryService::~BatteryService() {
    // Background jobs hold a bare `this` and use the members until endWork(), so none may be left
    // when these go. The lock is released before the remaining steps. Dropping m_loopSource ends
    // the signal connection, and the queue is shut down last, after its users are gone.
    std::unique_lock lock(m_workMutex);
    m_workDone.wait(lock, [&] { return m_pendingWork == 0; });
    lock.unlock();
    m_loopSource.reset();
    if (m_batteryDataUpdateTimer)
        m_batteryDataUpdateTimer->invalidate();
    m_batteryServiceQueue.shutdown();
}

namespace {
// constinit makes the compiler insist on constant initialization, so the slot is ready before any
// dynamic initializer runs.
constinit SharedInstance<BatteryService> installedBatteryService("BatteryService");
}

BatteryService* BatteryService::shared() {
    return installedBatteryService.get();
}

void BatteryService::setShared(BatteryService* instance) {
    installedBatteryService.install(instance);
}

std::unique_ptr<BatteryService> BatteryService::create(PowerSourceService& powerSources,
                                                       PreferencesManager& preferences,
                                                       NotificationCenter& notifications, Clock& clock,
                                                       QueueManager& queues) {
    if (!powerSources.hasBattery())
        return nullptr;
    return std::make_unique<BatteryService>(powerSources, preferences, notifications, clock, queues);
}

void BatteryService::beginWork() {
    std::lock_guard lock(m_workMutex);
    ++m_pendingWork;
}

void BatteryService::endWork() {
    // Notifying with the lock held keeps the destructor from leaving its wait, and destroying the
    // condition variable, while the call is still running.
    std::lock_guard lock(m_workMutex);
    --m_pendingWork;
    m_workDone.notify_all();
}

void BatteryService::startMonitoring() {
    if (m_isBatteryServiceDidStart)
        return;
    update();
    m_loopSource = std::make_unique<QObject>();
    // m_loopSource is the connection's context object: destroying it disconnects the lambda, which
    // captures `this`. Connecting before startNotifications() means that a change reported at once
    // already has a receiver.
    QObject::connect(&m_powerSources, &PowerSourceService::powerSourcesChanged, m_loopSource.get(),
                     [this] { update(); });
    m_powerSources.startNotifications();
    m_isBatteryServiceDidStart = true;
}

void BatteryService::update() {
    // Counted here, on the calling thread, and not inside the job. Otherwise the destructor could
    // see a count of 0 while the job is still waiting in the queue.
    beginWork();
    m_queues.backgroundAsync([this] {
        readPowerSources();
        endWork();
    });
}

void BatteryService::setAverageTimeSource(AverageTimeSource source) {
    // The lock is needed because a read may be copying the source on another thread. A source set
    // after the day's answer was taken is first asked on a later day.
    std::lock_guard lock(m_sourceMutex);
    m_averageTimeSource = std::move(source);
}

void BatteryService::readPowerSources() {
    // Reads may overlap; the sequence taken here lets only the newest of them commit.
    const quint64 sequence = ++m_readSequence;
    // Without a reading the old values are cleared instead of kept, and observers are told. The
    // other path posts its notification from storeValues().
    const std::optional<PowerSourceService::Reading> reading = m_powerSources.read();
    if (!reading) {
        clearValues(sequence);
        postDidUpdate();
        return;
    }
    parseBatteryProperties(reading->registry, reading->description, sequence);
}

void BatteryService::parseBatteryProperties(const QVariantMap& registry, const QVariantMap& description,
                                            quint64 sequence) {
    BatteryValues v;
    v.manufactureDate = unpackDate(integerValue(registry, "ManufactureDate"));
    v.designedCycleCount = within(integerValue(registry, "DesignCycleCount9C"), 0, maximumCycles);
    v.designCapacity = within(integerValue(registry, "DesignCapacity"), 0, maximumCapacity);
    v.serialNumber = firstOf(textValue(registry, "Serial"), textValue(registry, "BatterySerialNumber"));
    v.deviceName = textValue(registry, "DeviceName");
    v.manufacturer = textValue(registry, "Manufacturer");

    // Whole calendar days in the user's zone; an unknown date counts as made today.
    const QDate today = m_clock.localNow().date();
    v.age = double(v.manufactureDate.value_or(today).daysTo(today)) / 365.0;

    v.amperage = within(integerValue(registry, "Amperage"), -maximumAmperage, maximumAmperage);
    // The choice comes before the range check: a present AppleRawCurrentCapacity of 200000 makes
    // the capacity absent, even if CurrentCapacity holds a usable number. maxCapacity below
    // follows the same rule.
    v.currentCapacity = within(
        firstOf(integerValue(registry, "AppleRawCurrentCapacity"), integerValue(registry, "CurrentCapacity")),
        0, maximumCapacity);

    if (const auto state = textValue(description, "Power Source State"))
        v.isExternalChargeCapable = (*state == QLatin1String("AC Power"));

    v.isChargingRaw = boolValue(registry, "IsCharging");
    v.isFullyChargedRaw = boolValue(registry, "FullyCharged");
    v.isCharging = boolValue(description, "Is Charging");
    v.isFullyCharged = boolValue(description, "Is Charged").value_or(false);

    const bool providesTime = boolValue(description, "Battery Provides Time Remaining").value_or(false);
    // External power selects time to full, battery power time to empty. On battery both forms
    // share the description's value. With an unknown power source neither time is set, since the
    // direction is not known.
    if (providesTime && v.isExternalChargeCapable) {
        if (*v.isExternalChargeCapable) {
            v.timeRemainingRaw = minutesValue(realValue(registry, "AvgTimeToFull"));
            v.timeRemaining = minutesValue(realValue(description, "Time to Full Charge"));
        } else {
            v.timeRemainingRaw = minutesValue(realValue(description, "Time to Empty"));
            v.timeRemaining = v.timeRemainingRaw;
        }
    }

    v.maxCapacity =
        within(firstOf(integerValue(registry, "AppleRawMaxCapacity"), integerValue(registry, "MaxCapacity")),
               0, maximumCapacity);
    // Integer division cuts the fraction, and the health limit below sees the result: 4000 of 5000
    // gives 80 and stays "Good", 3999 of 5000 gives 79 and becomes "Check Battery". Requiring at
    // least 1 rules out a division by zero.
    if (v.maxCapacity && v.designCapacity && *v.designCapacity >= 1)
        v.capacityHealthPercent = *v.maxCapacity * 100 / *v.designCapacity;
    v.health = QStringLiteral("Good");
    if (v.capacityHealthPercent && *v.capacityHealthPercent < 80)
        v.health = QStringLiteral("Check Battery");
    // Tested last so that a reported permanent failure overrides the verdict drawn from the
    // capacity.
    if (boolValue(registry, "PermanentFailureStatus").value_or(false))
        v.health = QStringLiteral("Fair");

    v.voltage = within(integerValue(registry, "Voltage"), 0, maximumVoltage);
    // Some firmware reports -1 for "not counted"; no battery has used a negative number of cycles.
    v.cycleCount = within(integerValue(registry, "CycleCount"), 0, maximumCycles);

    v.temperatureStatus = TemperatureStatus::good;
    if (const auto hundredths = realValue(registry, "Temperature");
        hundredths && *hundredths / 100.0 >= minimumTemperature &&
        *hundredths / 100.0 <= maximumTemperature) {
        // The raw number is in hundredths of a degree: 3050 gives 30.5. Both limits are exclusive,
        // so exactly 10 or 35 counts as poor. An absent temperature leaves the status at good.
        v.temperature = *hundredths / 100.0;
        v.temperatureStatus = (*v.temperature > 10.0 && *v.temperature < 35.0) ? TemperatureStatus::good
                                                                               : TemperatureStatus::poor;
    }

    if (v.currentCapacity && v.maxCapacity)
        v.batteryLevelPercentRaw = percentOf(double(*v.currentCapacity), double(*v.maxCapacity));
    if (const auto max = realValue(description, "Max Capacity"))
        v.batteryLevelPercent = percentOf(realValue(description, "Current Capacity"), max);

    // With 200 cycles in 2 years the rate is 100 a year, and a design of 1000 leaves 8 years. The
    // lower limits keep near-zero divisors out: an age of 0, which an unknown date also gives, and
    // a battery with no cycles leave the value absent. One day is about 0.0027 years and passes.
    if (v.designedCycleCount && v.cycleCount && v.age && *v.age > 0.0001) {
        const double rate = double(*v.cycleCount) / *v.age;
        if (rate > 0.0001)
            v.reachedInYears = double(*v.designedCycleCount - *v.cycleCount) / rate;
    }

    v.batteryDebugRawDict = registry;
    v.batteryDebugInfo = description;

    // This must come before the commit, which replaces m_stores as a whole; a value not carried
    // into `v` would be lost.
    refreshAverageTimePerCharge(v, today);
    storeValues(v, sequence);
}

bool BatteryService::isAverageTimeTakenOn(const QDate& day) const {
    std::lock_guard lock(m_averageTimeMutex);
    // The stored instant is converted with the clock's current zone, so after a zone change it is
    // compared by the new local day. Before the first answer the result is false.
    return m_dateOfAverageTimeUpdated &&
           m_dateOfAverageTimeUpdated->toTimeZone(m_clock.timeZone()).date() == day;
}

void BatteryService::refreshAverageTimePerCharge(BatteryValues& values, const QDate& today) {
    // The store is asked at most once a calendar day. On a day it has answered (or with no store
    // to ask), the read keeps the value it has and needs no turn on the database queue, whose
    // round trip to its thread would cost more than the rest of the read.
    bool hasSource = false;
    {
        std::lock_guard lock(m_sourceMutex);
        hasSource = bool(m_averageTimeSource);
    }
    if (!hasSource || isAverageTimeTakenOn(today)) {
        values.averageTimePerCharge = read(&BatteryValues::averageTimePerCharge);
        return;
    }
    m_queues.databaseSync([&] {
        const QDateTime now = m_clock.now();
        values.averageTimePerCharge = read(&BatteryValues::averageTimePerCharge);
        // Asked again inside the database queue, because an overlapping read may have got the
        // day's answer while this one waited. The value loaded above then stands.
        if (isAverageTimeTakenOn(m_clock.localNow().date()))
            return;
        AverageTimeSource source;
        {
            std::lock_guard lock(m_sourceMutex);
            // The source is copied so that it runs with the mutex released; a slow query does not
            // hold up setAverageTimeSource().
            source = m_averageTimeSource;
        }
        if (!source)
            return;
        const AverageTimeReply reply = source();
        // A store that could not answer is asked again by the next read.
        if (!reply.answered)
            return;
        {
            std::lock_guard lock(m_averageTimeMutex);
            // Dated even when the answer holds no text, so a store without rows is not asked again
            // that day. `now` was taken before the query, so one that runs past midnight counts
            // for the day it began.
            m_dateOfAverageTimeUpdated = now;
        }
        values.averageTimePerCharge = reply.text;
    });
}

void BatteryService::storeValues(const BatteryValues& values, quint64 sequence) {
    m_batteryServiceQueue.syncBarrier([&] {
        // If read 6 has committed, a slower read 5 is dropped here, so older values cannot replace
        // newer ones. The comparison is made inside the barrier, where no other commit can change
        // the number.
        if (sequence < m_committedSequence)
            return;
        m_committedSequence = sequence;
        // Leaving external power, or the first sighting of battery power, dates the last charge.
        std::optional<QDateTime> lastChargeDate = m_stores.lastChargeDate;
        // An unknown earlier state counts as external power. Going from battery to battery keeps
        // the old date, and so does a read that cannot tell the power source.
        if (values.isExternalChargeCapable.has_value() && !*values.isExternalChargeCapable &&
            m_stores.isExternalChargeCapable.value_or(true))
            lastChargeDate = m_clock.now();
        // `values` comes from a fresh parse and holds no charge date, so the date is put back
        // after the assignment.
        m_stores = values;
        m_stores.lastChargeDate = lastChargeDate;
        // Queued inside the barrier, so the main thread sees the timer changes in commit order.
        const std::weak_ptr<int> alive = m_alive;
        // Copied because the job may run after `values` is gone.
        const std::optional<bool> external = values.isExternalChargeCapable;
        m_queues.mainAsync([this, alive, external] {
            // The test protects a job that runs after destruction. It relies on the reader being
            // destroyed on the main thread, where nothing can end it between the test and the
            // call.
            if (alive.lock())
                startUpdateTimer(external);
        });
    });
    // The return statements above leave the barrier job, not this method, so a dropped read is
    // announced too. Posting after the commit lets observers find these values or newer ones.
    postDidUpdate();
}

// The sequence is recorded for a failed read as well, so a slower, older success cannot bring its
// values back. The timer is left alone, so one that is running goes on to try again.
void BatteryService::clearValues(quint64 sequence) {
    m_batteryServiceQueue.syncBarrier([&] {
        if (sequence < m_committedSequence)
            return;
        m_committedSequence = sequence;
        m_stores = BatteryValues{};
    });
}

void BatteryService::startUpdateTimer(std::optional<bool> externalPower) {
    if (externalPower.value_or(false)) {
        // A running timer is kept. Its own reads lead back here, and replacing it on each commit
        // would start the interval anew, so frequent changes could put off the next timed read
        // again and again. An unknown power source is treated like battery power and stops the
        // timer.
        if (m_batteryDataUpdateTimer && m_batteryDataUpdateTimer->isValid())
            return;
        m_batteryDataUpdateTimer = m_clock.scheduleTimer(updateInterval, true, [this](Timer&) { update(); });
    } else if (m_batteryDataUpdateTimer) {
        m_batteryDataUpdateTimer->invalidate();
        m_batteryDataUpdateTimer.reset();
    }
}

void BatteryService::postDidUpdate() {
    const std::weak_ptr<int> alive = m_alive;
    m_queues.mainAsync([this, alive] {
        if (alive.lock())
            m_notifications.post(QString::fromLatin1(didUpdateNotification), this);
    });
}

bool BatteryService::readOutRaw() const {
    return m_preferences.isReadOutRawBatteryData();
}

// The address may be taken outside the queue because m_stores stays in place; the value itself is
// copied inside the job. Two calls can fall on either side of a commit, so values that belong
// together need one shared job, as in reading().
template <typename T>
T BatteryService::read(T BatteryValues::*member) const {
    T result{};
    // Two pointers fit the job's inline storage, so a getter allocates nothing.
    const T* store = &(m_stores.*member);
    m_batteryServiceQueue.sync([&result, store] { result = *store; });
    return result;
}

std::optional<QVariantMap> BatteryService::batteryDebugInfo() const {
    return read(&BatteryValues::batteryDebugInfo);
}
BatteryService::DebugSnapshot BatteryService::debugSnapshot() const {
    DebugSnapshot snapshot;
    m_batteryServiceQueue.sync([&] {
        snapshot.info = m_stores.batteryDebugInfo;
        snapshot.raw = m_stores.batteryDebugRawDict;
    });
    return snapshot;
}
std::optional<QVariantMap> BatteryService::batteryDebugRawDict() const {
    return read(&BatteryValues::batteryDebugRawDict);
}
std::optional<double> BatteryService::temperature() const {
    return read(&BatteryValues::temperature);
}
BatteryService::TemperatureStatus BatteryService::temperatureStatus() const {
    return read(&BatteryValues::temperatureStatus);
}
std::optional<qint64> BatteryService::maxCapacity() const {
    return read(&BatteryValues::maxCapacity);
}
std::optional<qint64> BatteryService::designCapacity() const {
    return read(&BatteryValues::designCapacity);
}
std::optional<qint64> BatteryService::currentCapacity() const {
    return read(&BatteryValues::currentCapacity);
}
std::optional<qint64> BatteryService::cycleCount() const {
    return read(&BatteryValues::cycleCount);
}
std::optional<qint64> BatteryService::designedCycleCount() const {
    return read(&BatteryValues::designedCycleCount);
}
std::optional<qint64> BatteryService::capacityHealthPercent() const {
    return read(&BatteryValues::capacityHealthPercent);
}
std::optional<QString> BatteryService::serialNumber() const {
    return read(&BatteryValues::serialNumber);
}
std::optional<QString> BatteryService::deviceName() const {
    return read(&BatteryValues::deviceName);
}
std::optional<QString> BatteryService::manufacturer() const {
    return read(&BatteryValues::manufacturer);
}
std::optional<QDate> BatteryService::manufactureDate() const {
    return read(&BatteryValues::manufactureDate);
}
std::optional<double> BatteryService::age() const {
    return read(&BatteryValues::age);
}
std::optional<qint64> BatteryService::amperage() const {
    return read(&BatteryValues::amperage);
}
std::optional<qint64> BatteryService::voltage() const {
    return read(&BatteryValues::voltage);
}
std::optional<QString> BatteryService::health() const {
    return read(&BatteryValues::health);
}
std::optional<double> BatteryService::reachedInYears() const {
    return read(&BatteryValues::reachedInYears);
}
std::optional<QDateTime> BatteryService::lastChargeDate() const {
    return read(&BatteryValues::lastChargeDate);
}
std::optional<bool> BatteryService::isExternalChargeCapable() const {
    return read(&BatteryValues::isExternalChargeCapable);
}

// Milliamperes times millivolts are microwatts, hence the division: -1500 mA at 12000 mV gives -18
// W. The sign is that of the current.
std::optional<double> BatteryService::powerOf(const BatteryValues& values) {
    if (!values.amperage || !values.voltage)
        return std::nullopt;
    return double(*values.amperage) * double(*values.voltage) / 1000000.0;
}

std::optional<double> BatteryService::power() const {
    std::optional<double> watts;
    // Computed inside the job so that current and voltage come from the same commit.
    m_batteryServiceQueue.sync([&] { watts = powerOf(m_stores); });
    return watts;
}

std::optional<QString> BatteryService::localizedHealth() const {
    return healthText(health());
}

std::optional<double> BatteryService::batteryLevelPercent() const {
    // Both forms are stored by a successful read, so a change of the preference takes effect at
    // the next call without a new read.
    return readOutRaw() ? read(&BatteryValues::batteryLevelPercentRaw)
                        : read(&BatteryValues::batteryLevelPercent);
}

std::optional<bool> BatteryService::isCharging() const {
    return readOutRaw() ? read(&BatteryValues::isChargingRaw) : read(&BatteryValues::isCharging);
}

std::optional<bool> BatteryService::isFullyCharged() const {
    return readOutRaw() ? read(&BatteryValues::isFullyChargedRaw) : read(&BatteryValues::isFullyCharged);
}

// A full battery on external power shows no time even if one was read. The values are passed in so
// that this can run within a job already on the queue, next to other values of the same read.
QString BatteryService::timeRemainingOf(const BatteryValues& values, bool raw) const {
    const std::optional<bool> fully = raw ? values.isFullyChargedRaw : values.isFullyCharged;
    if (fully.value_or(false) && values.isExternalChargeCapable.value_or(false))
        return timeRemainingStringUndefined;
    return timeRemainingText(raw ? values.timeRemainingRaw : values.timeRemaining);
}

QString BatteryService::timeRemaining() const {
    const bool raw = readOutRaw();
    QString text;
    m_batteryServiceQueue.sync([&] { text = timeRemainingOf(m_stores, raw); });
    return text;
}

BatteryReading BatteryService::reading() const {
    // Taken once, before the job, so that raw and described values are not mixed if the preference
    // changes meanwhile.
    const bool raw = readOutRaw();
    BatteryReading r;
    m_batteryServiceQueue.sync([&] {
        const BatteryValues& v = m_stores;
        r.isCharging = raw ? v.isChargingRaw : v.isCharging;
        r.percent = raw ? v.batteryLevelPercentRaw : v.batteryLevelPercent;
        r.isExternalChargeCapable = v.isExternalChargeCapable;
        r.isFullyCharged = raw ? v.isFullyChargedRaw : v.isFullyCharged;
        r.amperage = v.amperage;
        r.voltage = v.voltage;
        r.power = powerOf(v);
        r.temperature = v.temperature;
        r.timeRemaining = timeRemainingOf(v, raw);
    });
    return r;
}

QString BatteryService::averageTimePerCharge() const {
    return read(&BatteryValues::averageTimePerCharge).value_or(timeRemainingStringUndefined);
}

// The stored code "Fair" stands for a permanent failure and is shown as such. An unknown code is
// returned unchanged, and an absent one stays absent.
std::optional<QString> BatteryService::healthText(const std::optional<QString>& code) {
    if (!code)
        return std::nullopt;
    if (*code == QLatin1String("Good"))
        return Localization::text("Good");
    if (*code == QLatin1String("Check Battery"))
        return Localization::text("Check Battery");
    if (*code == QLatin1String("Fair"))
        return Localization::text("Battery Failure");
    return code;
}

QString BatteryService::timeRemainingText(std::optional<qint64> minutes) {
    if (!minutes || *minutes < 0)
        return QStringLiteral("--:--");
    // 125 minutes give 2 hours and 5 left over, shown as 2:05. Hours are not padded and may pass
    // 24.
    const qint64 hours = *minutes / 60;
    const qint64 rest = *minutes - hours * 60;
    return QString::number(hours) + QLatin1Char(':') +
           QStringLiteral("%1").arg(rest, 2, 10, QLatin1Char('0'));
}
