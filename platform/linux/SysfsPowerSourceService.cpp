#include "platform/linux/SysfsPowerSourceService.h"

#include "foundation/BoundedFileReader.h"
#include "foundation/Clock.h"
#include "foundation/Logging.h"
#include "foundation/MainQueue.h"
#include "foundation/QueueManager.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <libudev.h>
#include <utility>
#include <vector>

namespace {

// Supplies whose `online` says whether external power is connected.
bool isAdapterType(const QString& type) {
    return type == QLatin1String("Mains") || type.startsWith("USB");
}

// The attributes of one supply folder, opened once per read; every read of the tree shares one
// buffer.
struct Attributes {
    const BoundedFileReader::Folder& folder;
    QByteArray& buffer;

    // The attribute's text; nothing when it is absent, unreadable, empty or damaged. `there`, when
    // given, says whether the file exists at all, whatever it holds.
    std::optional<QString> text(const char* name, bool* there = nullptr) const {
        // Never an open-ended wait: a link to a device is refused, a pipe read for a second at most.
        const BoundedFileReader::Status status =
            folder.read(name, buffer, 4096, 1000, BoundedFileReader::Overflow::Cut);
        if (there)
            *there = status != BoundedFileReader::Status::Missing;
        // An attribute is one line of text; a NUL inside it is a damaged file, not the end of a value.
        if (status != BoundedFileReader::Status::Ok || buffer.contains('\0'))
            return std::nullopt;
        return textOf(buffer);
    }

    static std::optional<QString> textOf(const QByteArray& data) {
        QString text = QString::fromUtf8(data).trimmed();
        if (text.isEmpty())
            return std::nullopt;
        return text;
    }

    std::optional<qint64> number(const char* name, bool* there = nullptr) const {
        const BoundedFileReader::Status status =
            folder.read(name, buffer, 4096, 1000, BoundedFileReader::Overflow::Cut);
        if (there)
            *there = status != BoundedFileReader::Status::Missing;
        if (status != BoundedFileReader::Status::Ok)
            return std::nullopt;
        // What the kernel writes, digits between ASCII blanks, is read as it is; anything else
        // takes the text's way, which decides the same for these.
        const QByteArrayView digits = QByteArrayView(buffer).trimmed();
        qint64 plain = 0;
        const auto [end, error] = std::from_chars(digits.begin(), digits.end(), plain);
        if (!digits.isEmpty() && error == std::errc() && end == digits.end())
            return plain;
        return parse(buffer);
    }

    static std::optional<qint64> parse(const QByteArray& data) {
        if (data.contains('\0'))
            return std::nullopt;
        const auto value = textOf(data);
        if (!value)
            return std::nullopt;
        bool ok = false;
        const qint64 n = value->toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        return n;
    }

    // A positive reading no larger than `maximum`; zero, less or more is no reading.
    std::optional<double> positive(const char* name, double maximum, bool* there = nullptr) const {
        const auto value = number(name, there);
        if (!value || *value <= 0 || double(*value) > maximum)
            return std::nullopt;
        return double(*value);
    }

    // The size of a signed reading (the sign of current and power differs between drivers).
    std::optional<double> magnitude(const char* name, double maximum) const {
        const auto value = number(name);
        if (!value || double(*value) < -maximum || double(*value) > maximum)
            return std::nullopt;
        return std::fabs(double(*value));
    }
};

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

std::optional<double> atMost(std::optional<double> value, double maximum) {
    if (!value || !std::isfinite(*value) || *value > maximum)
        return std::nullopt;
    return value;
}

// One supply of the tree: its folder, open for the read, its type and whether it powers a device
// rather than the system.
struct Supply {
    QString name;
    BoundedFileReader::Folder folder;
    std::optional<QString> type;
    bool device = false;
};

// The supplies under `base`, in name order, with their type and scope read once. Hidden entries are
// left out, and so is anything that is not a folder (or a link to one).
std::vector<Supply> supplies(const QString& base, QByteArray& buffer) {
    std::vector<Supply> list;
    const BoundedFileReader::Folder folder(base);
    QStringList names = folder.names();
    names.sort(Qt::CaseSensitive);
    for (QString& name : names) {
        if (name.startsWith(QLatin1Char('.')))
            continue;
        BoundedFileReader::Folder supply(folder, name);
        if (!supply.isOpen())
            continue;
        const Attributes attributes{supply, buffer};
        auto type = attributes.text("type");
        const bool device = type && attributes.text("scope") == QStringLiteral("Device");
        list.push_back({std::move(name), std::move(supply), std::move(type), device});
    }
    return list;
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
};

Cell readCell(const Attributes& bat) {
    Cell c;
    c.status = bat.text("status").value_or(QString());
    c.voltageNow = bat.positive("voltage_now", maximumVoltage);
    const auto designVoltage = bat.positive("voltage_min_design", maximumVoltage);
    const auto conversionVoltage = designVoltage ? designVoltage : c.voltageNow;
    // A battery that has either charge file counts in charge, even when the file gives no value.
    bool chargeNowThere = false;
    bool chargeFullThere = false;
    const auto chargeNow = bat.positive("charge_now", maximumCharge, &chargeNowThere);
    const auto chargeFull = bat.positive("charge_full", maximumCharge, &chargeFullThere);
    if (chargeNowThere || chargeFullThere) {
        c.chargeNow = chargeNow;
        c.chargeFull = chargeFull;
        c.chargeDesign = bat.positive("charge_full_design", maximumCharge);
    } else {
        c.energyNow = bat.positive("energy_now", maximumEnergy);
        c.energyFull = bat.positive("energy_full", maximumEnergy);
        const auto energyDesign = bat.positive("energy_full_design", maximumEnergy);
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
    c.current = bat.magnitude("current_now", maximumCurrent);
    c.power = bat.magnitude("power_now", maximumPower);
    if (!c.current && c.power && c.voltageNow)
        c.current = atMost(*c.power / *c.voltageNow * 1.0e6, maximumCurrent);
    if (!c.power && c.current && c.voltageNow)
        c.power = atMost(*c.current * *c.voltageNow / 1.0e6, maximumPower);
    c.capacity = bat.number("capacity");
    if (c.capacity && (*c.capacity < 0 || *c.capacity > 100))
        c.capacity.reset();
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
    QByteArray buffer;
    QStringList folders;
    for (const Supply& supply : supplies(base, buffer)) {
        if (supply.type == QStringLiteral("Battery") && !supply.device)
            folders.append(base + QLatin1Char('/') + supply.name);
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
    QByteArray buffer;
    const std::vector<Supply> supplyList = supplies(supplyFolder(root), buffer);
    std::vector<const Supply*> batteries;
    for (const Supply& supply : supplyList) {
        if (supply.type != QStringLiteral("Battery") || supply.device)
            continue;
        const auto present = Attributes{supply.folder, buffer}.number("present");
        if (!present || *present != 0)
            batteries.push_back(&supply);
    }
    if (batteries.empty())
        return std::nullopt;
    std::vector<Cell> cells;
    cells.reserve(batteries.size());
    for (const Supply* battery : batteries)
        cells.push_back(readCell(Attributes{battery->folder, buffer}));
    const Attributes bat{batteries.front()->folder, buffer};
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
    d.insert(QStringLiteral("Name"), batteries.front()->name);
    d.insert(QStringLiteral("Type"), QStringLiteral("InternalBattery"));

    // External power: any adapter online; without adapters, what the batteries' status implies.
    std::optional<bool> external;
    for (const Supply& supply : supplyList) {
        if (!supply.type || !isAdapterType(*supply.type) || supply.device)
            continue;
        if (const auto online = Attributes{supply.folder, buffer}.number("online"))
            external = external.value_or(false) || *online != 0;
    }
    if (!external) {
        if (discharging)
            external = false;
        else if (charging || full || any("Not charging"))
            external = true;
    }
    if (external)
        d.insert(QStringLiteral("Power Source State"),
                 *external ? QStringLiteral("AC Power") : QStringLiteral("Battery Power"));

    const std::optional<double> chargeNow = total(cells, &Cell::chargeNow);
    const std::optional<double> chargeFull = total(cells, &Cell::chargeFull);
    const std::optional<double> chargeDesign = total(cells, &Cell::chargeDesign);
    const std::optional<double> energyNow = total(cells, &Cell::energyNow);
    const std::optional<double> energyFull = total(cells, &Cell::energyFull);
    const auto mAh = [](double micro) { return qint64(std::llround(micro / 1000.0)); };
    if (chargeNow)
        g.insert(QStringLiteral("CurrentCapacity"), mAh(*chargeNow));
    if (chargeFull)
        g.insert(QStringLiteral("MaxCapacity"), mAh(*chargeFull));
    if (chargeDesign)
        g.insert(QStringLiteral("DesignCapacity"), mAh(*chargeDesign));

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
        g.insert(QStringLiteral("Amperage"),
                 qint64(std::llround(*current / 1000.0)) * (discharging ? -1 : 1));
    if (first.voltageNow)
        g.insert(QStringLiteral("Voltage"), qint64(std::llround(*first.voltageNow / 1000.0)));

    if (const auto temp = bat.number("temp");
        temp && *temp >= minimumTenthsCelsius && *temp <= maximumTenthsCelsius)
        g.insert(QStringLiteral("Temperature"), *temp * 10);
    // The kernel leaves the file out when the count is not available; the registry always has one.
    bool cyclesThere = false;
    if (const auto cycles = bat.number("cycle_count", &cyclesThere)) {
        if (*cycles >= 0 && *cycles <= maximumCycles)
            g.insert(QStringLiteral("CycleCount"), *cycles);
    } else if (!cyclesThere) {
        g.insert(QStringLiteral("CycleCount"), qint64(0));
    }

    const auto year = bat.number("manufacture_year");
    const auto month = bat.number("manufacture_month");
    const auto day = bat.number("manufacture_day");
    if (year && month && day && *year >= 1980 && *year < 1980 + 128 && *month >= 1 && *month <= 12 &&
        *day >= 1 && *day <= 31)
        g.insert(QStringLiteral("ManufactureDate"), ((*year - 1980) << 9) | (*month << 5) | *day);

    if (const auto v = bat.text("manufacturer"))
        g.insert(QStringLiteral("Manufacturer"), *v);
    if (const auto v = bat.text("model_name"))
        g.insert(QStringLiteral("DeviceName"), *v);
    if (const auto v = bat.text("serial_number"))
        g.insert(QStringLiteral("Serial"), *v);

    const auto health = bat.text("health");
    g.insert(QStringLiteral("PermanentFailureStatus"),
             health == QStringLiteral("Dead") || health == QStringLiteral("Unspecified failure"));

    g.insert(QStringLiteral("IsCharging"), charging);
    g.insert(QStringLiteral("FullyCharged"), full);
    d.insert(QStringLiteral("Is Charging"), charging);
    d.insert(QStringLiteral("Is Charged"), full);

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
        d.insert(QStringLiteral("Current Capacity"), qint64(std::llround(*percent)));
        d.insert(QStringLiteral("Max Capacity"), qint64(100));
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
            toEmpty = minutesOfSeconds(bat.positive("time_to_empty_now", maximumSeconds));
        if (!toEmpty)
            toEmpty = wholeMinutes(hoursAtRate(energyNow, chargeNow));
    } else if (charging) {
        if (single)
            toFull = minutesOfSeconds(bat.positive("time_to_full_now", maximumSeconds));
        if (!toFull)
            toFull =
                wholeMinutes(hoursAtRate(missing(energyFull, energyNow), missing(chargeFull, chargeNow)));
    }
    if (toEmpty)
        d.insert(QStringLiteral("Time to Empty"), *toEmpty);
    if (toFull) {
        d.insert(QStringLiteral("Time to Full Charge"), *toFull);
        g.insert(QStringLiteral("AvgTimeToFull"), *toFull);
    }
    d.insert(QStringLiteral("Battery Provides Time Remaining"), toEmpty.has_value() || toFull.has_value());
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
