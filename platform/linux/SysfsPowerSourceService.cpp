#include "platform/linux/SysfsPowerSourceService.h"

#include "foundation/BoundedFileReader.h"
#include "foundation/Clock.h"
#include "foundation/MainQueue.h"
#include "foundation/QueueManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <algorithm>
#include <cmath>
#include <libudev.h>
#include <utility>

namespace {

// Supplies whose `online` says whether external power is connected.
bool isAdapterType(const QString& type) {
    return type == QLatin1String("Mains") || type.startsWith("USB");
}

std::optional<QString> attribute(const QString& folder, const char* name) {
    // Never an open-ended wait: a device in the tree is skipped, a pipe read for a second at most.
    const QString path = folder + QLatin1Char('/') + QLatin1String(name);
    const BoundedFileReader::Result file =
        BoundedFileReader::readWaiting(path, 4096, 1000, BoundedFileReader::Overflow::Cut);
    if (!file.ok())
        return std::nullopt;
    const QString text = QString::fromUtf8(file.data).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

std::optional<qint64> number(const QString& folder, const char* name) {
    const auto text = attribute(folder, name);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qint64 value = text->toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// A positive reading, as the kernel gives it in micro-units; zero or less is no reading.
std::optional<double> positive(const QString& folder, const char* name) {
    const auto value = number(folder, name);
    if (!value || *value <= 0)
        return std::nullopt;
    return double(*value);
}

QStringList supplies(const QString& folder) {
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

bool isSystemBattery(const QString& folder) {
    return attribute(folder, "type") == QStringLiteral("Battery") &&
           attribute(folder, "scope") != QStringLiteral("Device");
}

qint64 wholeMinutes(double hours) {
    return static_cast<qint64>(std::trunc(hours * 60.0));
}

// The platform's power-source services give no time below this rate.
constexpr double minimumRateWatts = 0.01;

} // namespace

SysfsPowerSourceService::SysfsPowerSourceService(QString root, Clock* clock, QueueManager* queues,
                                                 ChangeSource changeSource, QObject* parent)
    : PowerSourceService(parent)
    , m_root(root.isEmpty() ? QStringLiteral("/") : std::move(root))
    , m_clock(clock)
    , m_queues(queues)
    , m_requested(changeSource)
    , m_self(std::make_shared<SysfsPowerSourceService*>(this)) {}

SysfsPowerSourceService::~SysfsPowerSourceService() {
    // A check in flight keeps reading on its own copies and then finds nobody to report to; the
    // destructor does not wait for the files.
    *m_self = nullptr;
    m_notifier.reset();
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    if (m_udev)
        udev_unref(m_udev);
}

QString SysfsPowerSourceService::supplyFolder(const QString& root) {
    return QDir::cleanPath(root + QStringLiteral("/sys/class/power_supply"));
}

QString SysfsPowerSourceService::batteryFolder(const QString& root) {
    const QString base = supplyFolder(root);
    for (const QString& name : supplies(base)) {
        const QString folder = base + QLatin1Char('/') + name;
        if (isSystemBattery(folder))
            return folder;
    }
    return {};
}

bool SysfsPowerSourceService::hasBattery() const {
    return !batteryFolder(m_root).isEmpty();
}

std::optional<PowerSourceService::Reading> SysfsPowerSourceService::read() {
    return readTree(m_root);
}

std::optional<PowerSourceService::Reading> SysfsPowerSourceService::readTree(const QString& root) {
    const QString bat = batteryFolder(root);
    if (bat.isEmpty())
        return std::nullopt;
    const auto present = number(bat, "present");
    if (present && *present == 0)
        return std::nullopt;

    const QString status = attribute(bat, "status").value_or(QString());
    const bool charging = status == QLatin1String("Charging");
    const bool discharging = status == QLatin1String("Discharging");
    const bool full = status == QLatin1String("Full");

    Reading r;
    QVariantMap& d = r.description;
    QVariantMap& g = r.registry;
    d.insert("Name", QFileInfo(bat).fileName());
    d.insert("Type", "InternalBattery");

    // External power: any adapter online; without adapters, what the battery's status implies.
    std::optional<bool> external;
    for (const QString& name : supplies(supplyFolder(root))) {
        const QString folder = supplyFolder(root) + QLatin1Char('/') + name;
        const auto type = attribute(folder, "type");
        if (!type || !isAdapterType(*type) || attribute(folder, "scope") == QStringLiteral("Device"))
            continue;
        if (const auto online = number(folder, "online"))
            external = external.value_or(false) || *online != 0;
    }
    if (!external) {
        if (discharging)
            external = false;
        else if (charging || full || status == QLatin1String("Not charging"))
            external = true;
    }
    if (external)
        d.insert("Power Source State", *external ? "AC Power" : "Battery Power");

    // Micro-units throughout; energy (µWh) becomes charge (µAh) at the design voltage.
    const auto voltageNow = positive(bat, "voltage_now");
    const auto designVoltage = positive(bat, "voltage_min_design");
    const auto conversionVoltage = designVoltage ? designVoltage : voltageNow;
    std::optional<double> chargeNow, chargeFull, chargeDesign, energyNow, energyFull;
    if (QFile::exists(bat + "/charge_now") || QFile::exists(bat + "/charge_full")) {
        chargeNow = positive(bat, "charge_now");
        chargeFull = positive(bat, "charge_full");
        chargeDesign = positive(bat, "charge_full_design");
    } else {
        energyNow = positive(bat, "energy_now");
        energyFull = positive(bat, "energy_full");
        const auto energyDesign = positive(bat, "energy_full_design");
        if (conversionVoltage) {
            const auto toCharge = [&](std::optional<double> e) -> std::optional<double> {
                if (!e)
                    return std::nullopt;
                return *e / *conversionVoltage * 1.0e6;
            };
            chargeNow = toCharge(energyNow);
            chargeFull = toCharge(energyFull);
            chargeDesign = toCharge(energyDesign);
        }
    }
    const auto mAh = [](double micro) { return qint64(std::llround(micro / 1000.0)); };
    if (chargeNow)
        g.insert("CurrentCapacity", mAh(*chargeNow));
    if (chargeFull)
        g.insert("MaxCapacity", mAh(*chargeFull));
    if (chargeDesign)
        g.insert("DesignCapacity", mAh(*chargeDesign));

    // The rate: current (µA) and power (µW), each derived from the other where the voltage allows.
    const auto magnitude = [](std::optional<qint64> v) -> std::optional<double> {
        if (!v)
            return std::nullopt;
        return std::fabs(double(*v));
    };
    std::optional<double> current = magnitude(number(bat, "current_now"));
    std::optional<double> power = magnitude(number(bat, "power_now"));
    if (!current && power && voltageNow)
        current = *power / *voltageNow * 1.0e6;
    if (!power && current && voltageNow)
        power = *current * *voltageNow / 1.0e6;
    if (current)
        g.insert("Amperage", qint64(std::llround(*current / 1000.0)) * (discharging ? -1 : 1));
    if (voltageNow)
        g.insert("Voltage", qint64(std::llround(*voltageNow / 1000.0)));

    if (const auto temp = number(bat, "temp"))
        g.insert("Temperature", *temp * 10);
    // The kernel leaves the file out when the count is not available; the registry always has one.
    if (const auto cycles = number(bat, "cycle_count"))
        g.insert("CycleCount", *cycles);
    else if (!QFile::exists(bat + "/cycle_count"))
        g.insert("CycleCount", qint64(0));

    const auto year = number(bat, "manufacture_year");
    const auto month = number(bat, "manufacture_month");
    const auto day = number(bat, "manufacture_day");
    if (year && month && day && *year >= 1980 && *year < 1980 + 128 && *month >= 1 && *month <= 12 &&
        *day >= 1 && *day <= 31)
        g.insert("ManufactureDate", ((*year - 1980) << 9) | (*month << 5) | *day);

    if (const auto v = attribute(bat, "manufacturer"))
        g.insert("Manufacturer", *v);
    if (const auto v = attribute(bat, "model_name"))
        g.insert("DeviceName", *v);
    if (const auto v = attribute(bat, "serial_number"))
        g.insert("Serial", *v);

    const auto health = attribute(bat, "health");
    g.insert("PermanentFailureStatus",
             health == QStringLiteral("Dead") || health == QStringLiteral("Unspecified failure"));

    g.insert("IsCharging", charging);
    g.insert("FullyCharged", full);
    d.insert("Is Charging", charging);
    d.insert("Is Charged", full);

    std::optional<qint64> percent = number(bat, "capacity");
    if (percent && (*percent < 0 || *percent > 100))
        percent.reset();
    if (!percent && chargeNow && chargeFull)
        percent = qint64(std::llround(*chargeNow / *chargeFull * 100.0));
    if (!percent && energyNow && energyFull)
        percent = qint64(std::llround(*energyNow / *energyFull * 100.0));
    if (percent) {
        d.insert("Current Capacity", *percent);
        d.insert("Max Capacity", qint64(100));
    }

    // Times in minutes: the kernel's own estimate (seconds) where it has one, else stored ÷ rate.
    const bool flowing = power && *power / 1.0e6 > minimumRateWatts;
    const auto hoursAtRate = [&](std::optional<double> energy,
                                 std::optional<double> charge) -> std::optional<double> {
        if (!flowing)
            return std::nullopt;
        if (energy)
            return *energy / *power;
        if (charge && current && *current > 0)
            return *charge / *current;
        return std::nullopt;
    };
    std::optional<qint64> toEmpty, toFull;
    if (discharging) {
        if (const auto seconds = positive(bat, "time_to_empty_now"))
            toEmpty = qint64(*seconds / 60.0);
        else if (const auto hours = hoursAtRate(energyNow, chargeNow))
            toEmpty = wholeMinutes(*hours);
    } else if (charging) {
        const auto missing = [](std::optional<double> f, std::optional<double> n) -> std::optional<double> {
            if (!f || !n)
                return std::nullopt;
            return std::max(0.0, *f - *n);
        };
        if (const auto seconds = positive(bat, "time_to_full_now"))
            toFull = qint64(*seconds / 60.0);
        else if (const auto hours =
                     hoursAtRate(missing(energyFull, energyNow), missing(chargeFull, chargeNow)))
            toFull = wholeMinutes(*hours);
    }
    if (toEmpty)
        d.insert("Time to Empty", *toEmpty);
    if (toFull) {
        d.insert("Time to Full Charge", *toFull);
        g.insert("AvgTimeToFull", *toFull);
    }
    d.insert("Battery Provides Time Remaining", toEmpty.has_value() || toFull.has_value());
    return r;
}

void SysfsPowerSourceService::startNotifications() {
    if (m_active != ChangeSource::Automatic)
        return;
    // udev reports the live tree only; a copied tree is polled.
    const bool live = QDir::cleanPath(m_root) == QStringLiteral("/");
    if (m_requested != ChangeSource::Poll && (m_requested == ChangeSource::Udev || live) && startUdev())
        m_active = ChangeSource::Udev;
    else
        m_active = ChangeSource::Poll;
    // Most batteries raise no uevent when only their charge moves, so the poll runs beside udev
    // too; otherwise the percentage would go stale on battery, where nothing else reads it.
    startPoll();
}

bool SysfsPowerSourceService::startUdev() {
    m_udev = udev_new();
    if (!m_udev)
        return false;
    if (m_requested == ChangeSource::Automatic) {
        udev_queue* queue = udev_queue_new(m_udev);
        const bool running = queue && udev_queue_get_udev_is_active(queue);
        if (queue)
            udev_queue_unref(queue);
        if (!running)
            return false;
    }
    m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    if (!m_monitor ||
        udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "power_supply", nullptr) < 0 ||
        udev_monitor_enable_receiving(m_monitor) < 0) {
        if (m_monitor)
            udev_monitor_unref(m_monitor);
        m_monitor = nullptr;
        return false;
    }
    m_notifier = std::make_unique<QSocketNotifier>(udev_monitor_get_fd(m_monitor), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] {
        bool changed = false;
        while (udev_device* device = udev_monitor_receive_device(m_monitor)) {
            udev_device_unref(device);
            changed = true;
        }
        if (!changed)
            return;
        // The state is read before the change is reported, so the reader's own read comes after
        // it and the poll cannot miss what follows.
        requestCheck(Check::Report);
    });
    return true;
}

void SysfsPowerSourceService::startPoll() {
    requestCheck(Check::Baseline);
    Clock& clock = m_clock ? *m_clock : Clock::shared();
    m_pollTimer = clock.scheduleTimer(pollInterval, true, [this](Timer&) { requestCheck(Check::Compare); });
}

void SysfsPowerSourceService::requestCheck(Check check) {
    if (!m_checking) {
        runCheck(check);
        return;
    }
    // One read after the running one answers every request made meanwhile; a report outranks a
    // comparison.
    m_nextCheck = std::max(m_nextCheck.value_or(check), check);
}

void SysfsPowerSourceService::runCheck(Check check) {
    m_checking = true;
    QueueManager& queues = m_queues ? *m_queues : QueueManager::shared();
    // The job holds copies only, so it may outlive the service.
    queues.backgroundAsync([root = m_root, previous = m_lastPolled, check, self = m_self] {
        // The description holds what a change is about (charge, power state, times); the
        // registry's current and voltage move on every read and would make each poll a change.
        std::optional<QVariantMap> state;
        if (auto reading = readTree(root))
            state = std::move(reading->description);
        const bool changed = state != previous;
        MainQueue::shared().async([self, check, state = std::move(state), changed]() mutable {
            if (SysfsPowerSourceService* service = *self)
                service->finishCheck(check, std::move(state), changed);
        });
    });
}

void SysfsPowerSourceService::finishCheck(Check check, std::optional<QVariantMap> state, bool changed) {
    m_lastPolled = std::move(state);
    m_checking = false;
    if (const auto next = std::exchange(m_nextCheck, std::nullopt))
        runCheck(*next);
    if (check == Check::Report || (check == Check::Compare && changed))
        emit powerSourcesChanged();
}
