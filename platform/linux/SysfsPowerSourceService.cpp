#include "platform/linux/SysfsPowerSourceService.h"

#include "foundation/BoundedFileReader.h"
#include "foundation/Clock.h"
#include "foundation/Logging.h"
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
    // An attribute is one line of text; a NUL inside it is a damaged file, not the end of a value.
    if (!file.ok() || file.data.contains('\0'))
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

// What a laptop's battery can plausibly report, in the kernel's micro-units; anything outside is
// a firmware fault or a damaged file and counts as no reading.
constexpr double maximumCharge = 1.0e8;              // µAh: 100 Ah
constexpr double maximumEnergy = 1.0e9;              // µWh: 1 kWh
constexpr double maximumVoltage = 1.0e8;             // µV: 100 V
constexpr double maximumCurrent = 1.0e8;             // µA: 100 A
constexpr double maximumPower = 1.0e9;               // µW: 1 kW
constexpr double maximumSeconds = 100000.0 * 3600.0; // keeps minutes well inside an integer
constexpr qint64 maximumCycles = 1000000;
constexpr qint64 minimumTenthsCelsius = -400;
constexpr qint64 maximumTenthsCelsius = 1200;

// A positive reading no larger than `maximum`; zero, less or more is no reading.
std::optional<double> positive(const QString& folder, const char* name, double maximum) {
    const auto value = number(folder, name);
    if (!value || *value <= 0 || double(*value) > maximum)
        return std::nullopt;
    return double(*value);
}

// The size of a signed reading (the sign of current and power differs between drivers).
std::optional<double> magnitude(const QString& folder, const char* name, double maximum) {
    const auto value = number(folder, name);
    if (!value || double(*value) < -maximum || double(*value) > maximum)
        return std::nullopt;
    return std::fabs(double(*value));
}

std::optional<double> atMost(std::optional<double> value, double maximum) {
    if (!value || !std::isfinite(*value) || *value > maximum)
        return std::nullopt;
    return value;
}

QStringList supplies(const QString& folder) {
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

bool isSystemBattery(const QString& folder) {
    return attribute(folder, "type") == QStringLiteral("Battery") &&
           attribute(folder, "scope") != QStringLiteral("Device");
}

std::optional<qint64> wholeMinutes(std::optional<double> hours) {
    if (!hours || !std::isfinite(*hours) || *hours < 0 || *hours * 3600.0 > maximumSeconds)
        return std::nullopt;
    return static_cast<qint64>(std::trunc(*hours * 60.0));
}

std::optional<qint64> minutesOfSeconds(std::optional<double> seconds) {
    if (!seconds || *seconds > maximumSeconds)
        return std::nullopt;
    return static_cast<qint64>(*seconds / 60.0);
}

// The platform's power-source services give no time below this rate.
constexpr double minimumRateWatts = 0.01;

// One battery's readings in micro-units; energy (µWh) also as charge (µAh) at the design voltage.
struct Cell {
    QString status;
    std::optional<double> chargeNow, chargeFull, chargeDesign;
    std::optional<double> energyNow, energyFull;
    std::optional<double> current, power, voltageNow;
    std::optional<qint64> capacity;
    std::optional<double> secondsToEmpty, secondsToFull;
};

Cell readCell(const QString& bat) {
    Cell c;
    c.status = attribute(bat, "status").value_or(QString());
    c.voltageNow = positive(bat, "voltage_now", maximumVoltage);
    const auto designVoltage = positive(bat, "voltage_min_design", maximumVoltage);
    const auto conversionVoltage = designVoltage ? designVoltage : c.voltageNow;
    if (QFile::exists(bat + "/charge_now") || QFile::exists(bat + "/charge_full")) {
        c.chargeNow = positive(bat, "charge_now", maximumCharge);
        c.chargeFull = positive(bat, "charge_full", maximumCharge);
        c.chargeDesign = positive(bat, "charge_full_design", maximumCharge);
    } else {
        c.energyNow = positive(bat, "energy_now", maximumEnergy);
        c.energyFull = positive(bat, "energy_full", maximumEnergy);
        const auto energyDesign = positive(bat, "energy_full_design", maximumEnergy);
        if (conversionVoltage) {
            const auto toCharge = [&](std::optional<double> e) -> std::optional<double> {
                if (!e)
                    return std::nullopt;
                return atMost(*e / *conversionVoltage * 1.0e6, maximumCharge);
            };
            c.chargeNow = toCharge(c.energyNow);
            c.chargeFull = toCharge(c.energyFull);
            c.chargeDesign = toCharge(energyDesign);
        }
    }
    // The rate: current (µA) and power (µW), each derived from the other where the voltage allows.
    c.current = magnitude(bat, "current_now", maximumCurrent);
    c.power = magnitude(bat, "power_now", maximumPower);
    if (!c.current && c.power && c.voltageNow)
        c.current = atMost(*c.power / *c.voltageNow * 1.0e6, maximumCurrent);
    if (!c.power && c.current && c.voltageNow)
        c.power = atMost(*c.current * *c.voltageNow / 1.0e6, maximumPower);
    c.capacity = number(bat, "capacity");
    if (c.capacity && (*c.capacity < 0 || *c.capacity > 100))
        c.capacity.reset();
    c.secondsToEmpty = positive(bat, "time_to_empty_now", maximumSeconds);
    c.secondsToFull = positive(bat, "time_to_full_now", maximumSeconds);
    return c;
}

// The sum of one reading over every battery, or nothing when any of them lacks it.
std::optional<double> total(const std::vector<Cell>& cells, std::optional<double> Cell::*field) {
    double sum = 0;
    for (const Cell& c : cells) {
        if (!(c.*field))
            return std::nullopt;
        sum += *(c.*field);
    }
    return sum;
}

std::optional<double> percentOf(std::optional<double> now, std::optional<double> full) {
    if (!now || !full || *full <= 0)
        return std::nullopt;
    // An overfull battery (worn gauges report it) is full, not above it.
    return std::clamp(*now / *full * 100.0, 0.0, 100.0);
}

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

QStringList SysfsPowerSourceService::batteryFolders(const QString& root) {
    const QString base = supplyFolder(root);
    QStringList folders;
    for (const QString& name : supplies(base)) {
        const QString folder = base + QLatin1Char('/') + name;
        if (isSystemBattery(folder))
            folders.append(folder);
    }
    return folders;
}

bool SysfsPowerSourceService::hasBattery() const {
    const QStringList folders = batteryFolders(m_root);
    // Said once, so that a root pointing at the wrong folder is plain to see.
    std::call_once(*m_logged, [&] {
        qCInfo(lcPlatform).noquote() << "Power supplies read from" << supplyFolder(m_root) << "- batteries:"
                                     << (folders.isEmpty() ? QStringLiteral("none") : folders.join(", "));
    });
    return !folders.isEmpty();
}

std::optional<PowerSourceService::Reading> SysfsPowerSourceService::read() {
    return readTree(m_root);
}

std::optional<PowerSourceService::Reading> SysfsPowerSourceService::readTree(const QString& root) {
    // Every present system battery, shown as one, the way the desktop's power daemon shows them;
    // the facts of one battery (serial, maker, cycles, health, temperature) are the first one's.
    // One listing of the supplies, each one's type and scope read once, for both the batteries
    // and the adapters.
    struct Supply {
        QString folder;
        std::optional<QString> type;
        bool device;
    };
    std::vector<Supply> supplyList;
    const QString base = supplyFolder(root);
    for (const QString& name : supplies(base)) {
        const QString folder = base + QLatin1Char('/') + name;
        auto type = attribute(folder, "type");
        const bool device = type && attribute(folder, "scope") == QStringLiteral("Device");
        supplyList.push_back({folder, std::move(type), device});
    }
    QStringList folders;
    for (const Supply& supply : supplyList) {
        if (supply.type != QStringLiteral("Battery") || supply.device)
            continue;
        const auto present = number(supply.folder, "present");
        if (!present || *present != 0)
            folders.append(supply.folder);
    }
    if (folders.isEmpty())
        return std::nullopt;
    std::vector<Cell> cells;
    cells.reserve(size_t(folders.size()));
    for (const QString& folder : folders)
        cells.push_back(readCell(folder));
    const QString& bat = folders.first();
    const Cell& first = cells.front();

    const auto any = [&](const char* status) {
        return std::any_of(cells.begin(), cells.end(), [&](const Cell& c) { return c.status == status; });
    };
    const bool charging = any("Charging");
    const bool discharging = !charging && any("Discharging");
    const bool full =
        std::all_of(cells.begin(), cells.end(), [](const Cell& c) { return c.status == "Full"; });

    Reading r;
    QVariantMap& d = r.description;
    QVariantMap& g = r.registry;
    d.insert("Name", QFileInfo(bat).fileName());
    d.insert("Type", "InternalBattery");

    // External power: any adapter online; without adapters, what the batteries' status implies.
    std::optional<bool> external;
    for (const Supply& supply : supplyList) {
        if (!supply.type || !isAdapterType(*supply.type) || supply.device)
            continue;
        if (const auto online = number(supply.folder, "online"))
            external = external.value_or(false) || *online != 0;
    }
    if (!external) {
        if (discharging)
            external = false;
        else if (charging || full || any("Not charging"))
            external = true;
    }
    if (external)
        d.insert("Power Source State", *external ? "AC Power" : "Battery Power");

    const std::optional<double> chargeNow = total(cells, &Cell::chargeNow);
    const std::optional<double> chargeFull = total(cells, &Cell::chargeFull);
    const std::optional<double> chargeDesign = total(cells, &Cell::chargeDesign);
    const std::optional<double> energyNow = total(cells, &Cell::energyNow);
    const std::optional<double> energyFull = total(cells, &Cell::energyFull);
    const auto mAh = [](double micro) { return qint64(std::llround(micro / 1000.0)); };
    if (chargeNow)
        g.insert("CurrentCapacity", mAh(*chargeNow));
    if (chargeFull)
        g.insert("MaxCapacity", mAh(*chargeFull));
    if (chargeDesign)
        g.insert("DesignCapacity", mAh(*chargeDesign));

    // The rate of the whole machine; an idle battery beside a working one adds nothing.
    const auto rate = [&](std::optional<double> Cell::*field) -> std::optional<double> {
        std::optional<double> sum;
        for (const Cell& c : cells) {
            if (c.*field)
                sum = sum.value_or(0.0) + *(c.*field);
            else if (c.status == QLatin1String("Charging") || c.status == QLatin1String("Discharging"))
                return std::nullopt;
        }
        return sum;
    };
    const std::optional<double> current = rate(&Cell::current);
    const std::optional<double> power = rate(&Cell::power);
    if (current)
        g.insert("Amperage", qint64(std::llround(*current / 1000.0)) * (discharging ? -1 : 1));
    if (first.voltageNow)
        g.insert("Voltage", qint64(std::llround(*first.voltageNow / 1000.0)));

    if (const auto temp = number(bat, "temp");
        temp && *temp >= minimumTenthsCelsius && *temp <= maximumTenthsCelsius)
        g.insert("Temperature", *temp * 10);
    // The kernel leaves the file out when the count is not available; the registry always has one.
    if (const auto cycles = number(bat, "cycle_count")) {
        if (*cycles >= 0 && *cycles <= maximumCycles)
            g.insert("CycleCount", *cycles);
    } else if (!QFile::exists(bat + "/cycle_count")) {
        g.insert("CycleCount", qint64(0));
    }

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

    // One battery: the kernel's own percentage first. Several: the percentage of the sums.
    std::optional<double> percent;
    if (cells.size() == 1 && first.capacity)
        percent = double(*first.capacity);
    if (!percent)
        percent = percentOf(chargeNow, chargeFull);
    if (!percent)
        percent = percentOf(energyNow, energyFull);
    if (!percent &&
        std::all_of(cells.begin(), cells.end(), [](const Cell& c) { return c.capacity.has_value(); })) {
        double sum = 0;
        for (const Cell& c : cells)
            sum += double(*c.capacity);
        percent = sum / double(cells.size());
    }
    if (percent) {
        d.insert("Current Capacity", qint64(std::llround(*percent)));
        d.insert("Max Capacity", qint64(100));
    }

    // Times in minutes: one battery's own kernel estimate (seconds) where it has one, else what
    // is stored ÷ the rate.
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
    const auto missing = [](std::optional<double> f, std::optional<double> n) -> std::optional<double> {
        if (!f || !n)
            return std::nullopt;
        return std::max(0.0, *f - *n);
    };
    const bool single = cells.size() == 1;
    std::optional<qint64> toEmpty, toFull;
    if (discharging) {
        if (single)
            toEmpty = minutesOfSeconds(first.secondsToEmpty);
        if (!toEmpty)
            toEmpty = wholeMinutes(hoursAtRate(energyNow, chargeNow));
    } else if (charging) {
        if (single)
            toFull = minutesOfSeconds(first.secondsToFull);
        if (!toFull)
            toFull =
                wholeMinutes(hoursAtRate(missing(energyFull, energyNow), missing(chargeFull, chargeNow)));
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
