/*
 * Runs the sysfs battery reader against fixture trees and temporary copies, so no real battery is
 * needed. The fixture tests compare the two dictionaries of a reading, then the values that
 * BatteryService derives from them. Others change a tree between reads to check which folders
 * count as supplies and when times are given. The polling tests move a manual clock and use a
 * named pipe as the status file, which holds a background read until the test serves it; they then
 * wait for the checks to settle before counting the reported changes.
 */
#include "platform/linux/SysfsPowerSourceService.h"

#include "support/BatteryHarness.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

QString fixtureRoot(const char* name) {
    return QStringLiteral(KORVALEN_FIXTURES "/sysfs/") + name;
}

// Compares in both directions and reports each key by itself, so a failure names the entry that is
// missing, different or not expected.
void expectSameMap(const QVariantMap& actual, const QVariantMap& expected, const char* which) {
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        EXPECT_TRUE(actual.contains(it.key())) << which << " lacks " << qPrintable(it.key());
        if (actual.contains(it.key())) {
            EXPECT_EQ(actual.value(it.key()), it.value()) << which << " " << qPrintable(it.key()) << ": "
                                                          << qPrintable(actual.value(it.key()).toString());
        }
    }
    for (auto it = actual.begin(); it != actual.end(); ++it)
        EXPECT_TRUE(expected.contains(it.key())) << which << " has unexpected " << qPrintable(it.key());
}

// A battery folder under a temporary sysfs root that a test may change: empty, or a copy of a
// fixture's.
struct BatteryTree {
    explicit BatteryTree(const char* fixture = nullptr) {
        QDir().mkpath(bat);
        if (!fixture)
            return;
        // The files are copied one by one, so a test can replace an attribute without touching the
        // fixture.
        const QString from = fixtureRoot(fixture) + "/sys/class/power_supply/BAT0";
        for (const QString& name : QDir(from).entryList(QDir::Files))
            QFile::copy(from + "/" + name, bat + "/" + name);
    }
    void write(const char* name, const QByteArray& text) {
        QFile f(bat + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file is closed when f goes out of scope, which flushes the text before the test goes
        // on to the next read.
        f.write(text);
    }
    // The order of these members matters: root is made from dir, and bat from root. They are set
    // before the constructor's body creates the folder, and dir removes the tree at the end.
    QTemporaryDir dir;
    QString root = dir.path();
    QString bat = root + "/sys/class/power_supply/BAT0";
};

struct SysfsCase {
    const char* name;
    const char* fixture;
    QVariantMap description;
    QVariantMap registry;
};

// GoogleTest finds this overload by its name and prints the case's name in place of the struct's
// raw bytes.
void PrintTo(const SysfsCase& c, std::ostream* os) {
    *os << c.name;
}

// A key left out of a map is a claim too: the reading must not contain it. In the first case 2000
// of 4000 mAh gives 50 percent, and the missing 2000 mAh at 1500 mA take 80 minutes. In the second
// 2632 of 4000 is 65.8 percent, rounded to 66.
const SysfsCase sysfsCases[] = {
    {"ChargeLaptopChargingOnMains",
     "charge-laptop-charging",
     {{"Name", "BAT0"},
      {"Type", "InternalBattery"},
      {"Power Source State", "AC Power"},
      {"Is Charging", true},
      {"Is Charged", false},
      {"Current Capacity", 50},
      {"Max Capacity", 100},
      {"Time to Full Charge", 80},
      {"Battery Provides Time Remaining", true}},
     {{"CurrentCapacity", 2000},
      {"MaxCapacity", 4000},
      {"DesignCapacity", 5000},
      {"Amperage", 1500},
      {"Voltage", 12000},
      {"Temperature", 3050},
      {"CycleCount", 212},
      {"ManufactureDate", 0x4A31},
      {"Manufacturer", "SMP"},
      {"DeviceName", "5B10W13930"},
      {"Serial", "1234"},
      {"PermanentFailureStatus", false},
      {"IsCharging", true},
      {"FullyCharged", false},
      {"AvgTimeToFull", 80}}},
    {"EnergyLaptopDischarging",
     "energy-laptop-discharging",
     {{"Name", "BAT1"},
      {"Type", "InternalBattery"},
      {"Power Source State", "Battery Power"},
      {"Is Charging", false},
      {"Is Charged", false},
      {"Current Capacity", 66},
      {"Max Capacity", 100},
      {"Time to Empty", 180},
      {"Battery Provides Time Remaining", true}},
     {{"CurrentCapacity", 2632},
      {"MaxCapacity", 4000},
      {"DesignCapacity", 5000},
      {"Amperage", -909},
      {"Voltage", 11000},
      {"CycleCount", 87},
      {"Manufacturer", "LGC"},
      {"DeviceName", "DELL 5XJ28"},
      {"Serial", "7A1F"},
      {"PermanentFailureStatus", false},
      {"IsCharging", false},
      {"FullyCharged", false}}},
    {"NoTemperatureAndNoMainsSupply",
     "no-temp-no-mains",
     {{"Name", "battery"},
      {"Type", "InternalBattery"},
      {"Power Source State", "Battery Power"},
      {"Is Charging", false},
      {"Is Charged", false},
      {"Current Capacity", 50},
      {"Max Capacity", 100},
      {"Time to Empty", 120},
      {"Battery Provides Time Remaining", true}},
     {{"CurrentCapacity", 1000},
      {"MaxCapacity", 2000},
      {"Amperage", -500},
      {"Voltage", 3800},
      {"CycleCount", 0},
      {"PermanentFailureStatus", false},
      {"IsCharging", false},
      {"FullyCharged", false}}},
    {"GarbageVoltageIsLeftOut",
     "garbage-voltage",
     {{"Name", "BAT0"},
      {"Type", "InternalBattery"},
      {"Power Source State", "AC Power"},
      {"Is Charging", false},
      {"Is Charged", true},
      {"Current Capacity", 100},
      {"Max Capacity", 100},
      {"Battery Provides Time Remaining", false}},
     {{"CurrentCapacity", 4000},
      {"MaxCapacity", 4000},
      {"DesignCapacity", 4400},
      {"Amperage", 0},
      {"Temperature", 2500},
      {"CycleCount", 3},
      {"PermanentFailureStatus", true},
      {"IsCharging", false},
      {"FullyCharged", true}}},
    {"DeviceScopePeripheralSkipped",
     "device-scope-peripheral",
     {{"Name", "qcom-battmgr-bat"},
      {"Type", "InternalBattery"},
      {"Power Source State", "AC Power"},
      {"Is Charging", false},
      {"Is Charged", false},
      {"Current Capacity", 80},
      {"Max Capacity", 100},
      {"Battery Provides Time Remaining", false}},
     {{"CurrentCapacity", 3600},
      {"MaxCapacity", 4500},
      {"DesignCapacity", 4600},
      {"Amperage", 0},
      {"Voltage", 8400},
      {"Temperature", 2910},
      {"CycleCount", 41},
      {"PermanentFailureStatus", false},
      {"IsCharging", false},
      {"FullyCharged", false}}},
};

class SysfsDictionaries : public ::testing::TestWithParam<SysfsCase> {};

TEST_P(SysfsDictionaries, MatchWhatTheReaderParses) {
    const SysfsCase& c = GetParam();
    SysfsPowerSourceService service(fixtureRoot(c.fixture));
    ASSERT_TRUE(service.hasBattery());
    const auto reading = service.read();
    ASSERT_TRUE(reading);
    expectSameMap(reading->description, c.description, "description");
    expectSameMap(reading->registry, c.registry, "registry");
}

// Names each instance after its case instead of its index. GoogleTest needs these names to be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Fixtures, SysfsDictionaries, ::testing::ValuesIn(sysfsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The reader's values straight from a sysfs tree.
struct SysfsReader {
    explicit SysfsReader(const char* fixture)
        : service(fixtureRoot(fixture)) {}
    BatteryHarness h;
    SysfsPowerSourceService service;
    // Built from the service and the harness, so it must be declared after both.
    BatteryService battery{service, h.preferences, h.center, h.clock, h.queues};
    void read() {
        battery.readPowerSources();
        h.drain();
    }
};

TEST(SysfsBatteryValues, ChargeLaptopCharging) {
    SysfsReader r("charge-laptop-charging");
    r.read();
    EXPECT_EQ(r.battery.batteryLevelPercent(), 50.0);
    // 1500 mA at 12000 mV are 18 W; the value is positive because the battery is charging.
    EXPECT_DOUBLE_EQ(*r.battery.power(), 18.0);
    EXPECT_EQ(r.battery.timeRemaining(), "1:20");
    // 4000 mAh of a designed 5000.
    EXPECT_EQ(r.battery.capacityHealthPercent(), 80);
    EXPECT_EQ(r.battery.health(), "Good");
    // From the registry's 0x4A31, which packs a date as years since 1980 times 512, plus the month
    // times 32, plus the day: 37 * 512 + 1 * 32 + 17 = 18993.
    EXPECT_EQ(r.battery.manufactureDate(), QDate(2017, 1, 17));
    // The registry holds hundredths of a degree, here 3050.
    EXPECT_EQ(r.battery.temperature(), 30.5);
    EXPECT_EQ(r.battery.isExternalChargeCapable(), true);
    r.h.setRaw(true);
    EXPECT_EQ(r.battery.batteryLevelPercent(), 50.0);
    EXPECT_EQ(r.battery.timeRemaining(), "1:20");
}

TEST(SysfsBatteryValues, EnergyLaptopDischarging) {
    SysfsReader r("energy-laptop-discharging");
    r.read();
    // The current was rounded to whole milliamperes: -909 mA at 11 V are -9.999 W, hence the
    // tolerance.
    EXPECT_NEAR(*r.battery.power(), -10.0, 0.01);
    EXPECT_EQ(r.battery.timeRemaining(), "3:00");
    EXPECT_EQ(r.battery.temperature(), std::nullopt);
    // A battery that reports no temperature counts as good, not as a failure.
    EXPECT_EQ(r.battery.temperatureStatus(), BatteryService::TemperatureStatus::good);
    EXPECT_EQ(r.battery.lastChargeDate(), r.h.clock.now());
}

TEST(SysfsBatteryValues, GarbageVoltageAndDeadCells) {
    SysfsReader r("garbage-voltage");
    r.read();
    EXPECT_EQ(r.battery.voltage(), std::nullopt);
    // Power is the product of current and voltage, so without a usable voltage there is none,
    // although the current is known.
    EXPECT_EQ(r.battery.power(), std::nullopt);
    // The capacity is about 91 percent of the design, more than the 80 that rate as Good above;
    // what differs here is the permanent failure flag.
    EXPECT_EQ(r.battery.health(), "Fair");
    EXPECT_EQ(r.battery.isFullyCharged(), true);
    EXPECT_EQ(r.battery.timeRemaining(), "--:--");
}

TEST(SysfsPowerSource, MachineWithoutBattery) {
    // A tree with a mains supply alone and a root that does not exist must give the same answer.
    for (const QString& root : {fixtureRoot("desktop-mains-only"), fixtureRoot("no-such-tree")}) {
        SysfsPowerSourceService service(root);
        EXPECT_FALSE(service.hasBattery());
        EXPECT_FALSE(service.read());
    }
}

TEST(SysfsPowerSource, RemovedBatteryFailsTheRead) {
    BatteryTree tree;
    tree.write("type", "Battery\n");
    tree.write("present", "0\n");
    SysfsPowerSourceService service(tree.root);
    // The type alone makes the folder a battery; that its cells are not present shows up in the
    // read.
    EXPECT_TRUE(service.hasBattery());
    EXPECT_FALSE(service.read());
}

// A pipe that nobody feeds where the status belongs holds the read for a bounded time, then the
// reading goes on without it; a device there is not read at all.
TEST(SysfsPowerSource, UnfedPipeAndDeviceInTheTreeDoNotHoldTheRead) {
    BatteryTree tree("charge-laptop-charging");
    QFile::remove(tree.bat + "/status");
    ASSERT_EQ(::mkfifo(QFile::encodeName(tree.bat + "/status").constData(), 0600), 0);
    QFile::remove(tree.bat + "/temp");
    // /dev/zero has no end, so a read up to the end of the file would never return.
    ASSERT_TRUE(QFile::link("/dev/zero", tree.bat + "/temp"));
    SysfsPowerSourceService service(tree.root);
    QElapsedTimer reading;
    reading.start();
    const auto result = service.read();
    EXPECT_LT(reading.elapsed(), 3000);
    ASSERT_TRUE(result);
    // The copied fixture was charging; with its status out of reach the reading falls back to
    // false instead of failing.
    EXPECT_EQ(result->description.value("Is Charging"), false);
    EXPECT_FALSE(result->registry.contains("Temperature"));
}

// The kernel lists each supply as a link to its device's folder. The first battery by name gives
// the reading's name; a hidden entry and anything that is not a folder are no supplies.
TEST(SysfsPowerSource, SuppliesAreFoldersOrLinksToThemInNameOrder) {
    BatteryTree tree;
    tree.write("type", "Battery\n");
    tree.write("status", "Discharging\n");
    const QString base = tree.root + "/sys/class/power_supply";
    const QString devices = tree.root + "/sys/devices";
    for (const char* name : {"BAT1", ".BAT", "AC"})
        ASSERT_TRUE(QDir().mkpath(devices + "/" + name));
    ASSERT_TRUE(QFile::link(devices + "/BAT1", base + "/BAT1"));
    ASSERT_TRUE(QFile::link(devices + "/.BAT", base + "/.BAT"));
    ASSERT_TRUE(QFile::link(devices + "/AC", base + "/AC"));
    for (const char* folder : {"BAT1", ".BAT"}) {
        QFile type(devices + "/" + folder + "/type");
        ASSERT_TRUE(type.open(QIODevice::WriteOnly));
        type.write("Battery\n");
    }
    QFile mains(devices + "/AC/type");
    ASSERT_TRUE(mains.open(QIODevice::WriteOnly));
    mains.write("Mains\n");
    // Closing flushes the buffered text; this file and the next stay in scope during the read and
    // would otherwise still look empty.
    mains.close();
    QFile online(devices + "/AC/online");
    ASSERT_TRUE(online.open(QIODevice::WriteOnly));
    online.write("1\n");
    online.close();
    // A file where a supply could be is none.
    QFile stray(base + "/0");
    // The name "0" sorts ahead of BAT0, as ".BAT" does, so either one would come first if it were
    // taken for a battery.
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.write("Battery\n");
    stray.close();

    SysfsPowerSourceService service(tree.root);
    const auto reading = service.read();
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->description.value("Name"), "BAT0");
    EXPECT_EQ(reading->description.value("Power Source State"), "AC Power");

    // Without its type BAT0 is no battery any more. The same service must notice this, so the
    // folders are looked at again at each read and the next battery by name takes over.
    ASSERT_TRUE(QFile::remove(tree.bat + "/type"));
    const auto second = service.read();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->description.value("Name"), "BAT1");
}

TEST(SysfsPowerSource, TimesNeedARateAboveOneHundredthOfAWatt) {
    BatteryTree tree;
    tree.write("type", "Battery\n");
    tree.write("status", "Discharging\n");
    tree.write("energy_now", "20000000\n");
    tree.write("energy_full", "40000000\n");
    // 10000 microwatts lie exactly on the limit, which does not count as above it.
    tree.write("power_now", "10000\n"); // exactly 0.01 W
    SysfsPowerSourceService service(tree.root);
    auto reading = service.read();
    ASSERT_TRUE(reading);
    EXPECT_FALSE(reading->description.contains("Time to Empty"));
    EXPECT_EQ(reading->description.value("Battery Provides Time Remaining"), false);
    EXPECT_FALSE(reading->registry.contains("Voltage"));
    // Energy is turned into charge by way of the voltage, so a tree without one has no charge to
    // report.
    EXPECT_FALSE(reading->registry.contains("CurrentCapacity"));

    tree.write("power_now", "10001\n");
    reading = service.read();
    ASSERT_TRUE(reading);
    // One microwatt above the limit is enough. The result is in whole minutes: 1200000000 / 10001
    // gives 119988, with the remainder dropped.
    EXPECT_EQ(reading->description.value("Time to Empty"), 20000000LL * 60 / 10001);
    EXPECT_EQ(reading->description.value("Battery Provides Time Remaining"), true);
}

// An attribute that holds its reader in open() until the test hands it a value: a named pipe.
// Should a read ever block the main thread, a watchdog lets it go after a bound, so the test
// fails instead of hanging.
class HeldAttribute {
public:
    explicit HeldAttribute(const QString& path)
        : m_path(QFile::encodeName(path)) {
        // mkfifo() fails where a file exists, so the copied attribute has to go first.
        QFile::remove(path);
        m_made = ::mkfifo(m_path.constData(), 0600) == 0;
        m_watchdog = std::thread([this] {
            std::unique_lock lock(m_mutex);
            while (!m_cv.wait_for(lock, std::chrono::seconds(10), [&] { return m_done; })) {
                // Opening the pipe for reading and writing does not block on Linux, even with
                // nobody at the other end. It lets a reader out of its open(), and closing it
                // again gives that reader the end of the file. The loop repeats this every 10
                // seconds, as a later read may hang as well.
                m_fired = true;
                ::close(::open(m_path.constData(), O_RDWR | O_NONBLOCK));
            }
        });
    }
    ~HeldAttribute() {
        if (m_writer >= 0)
            ::close(m_writer);
        {
            // The flag is set under the lock, so the watchdog cannot miss the wake-up between
            // testing it and going to sleep. The join is needed because destroying a thread that
            // is still joinable ends the program.
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_cv.notify_all();
        m_watchdog.join();
    }
    bool made() const { return m_made; }
    bool watchdogFired() const { return m_fired; }

    // Runs the event loop until a reader waits on the file.
    bool waitForReader() {
        return m_writer >= 0 || QTest::qWaitFor(
                                    [&] {
                                        // A non-blocking open for writing fails until a reader has
                                        // come to the pipe, so success shows that one is there.
                                        // The descriptor is kept for serve(), and the reader gets
                                        // no end of file while it is open.
                                        m_writer = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
                                        return m_writer >= 0;
                                    },
                                    5000);
    }
    // Hands the waiting reader `text` and returns once it has let go of the file. The event loop
    // stands still meanwhile, so no new read can begin and be handed the same text.
    bool serve(const QByteArray& text) {
        if (!waitForReader())
            return false;
        const bool written = ::write(m_writer, text.constData(), text.size()) == text.size();
        ::close(m_writer);
        // Marks the descriptor as closed, so that the destructor does not close it again and the
        // next serve() waits for a new reader.
        m_writer = -1;
        QDeadlineTimer deadline(5000);
        for (;;) {
            // Opening works as long as the old reader still has the pipe, and fails with ENXIO
            // once nobody reads. Any other error, or five seconds without that answer, makes the
            // call fail.
            const int probe = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
            if (probe < 0)
                return written && errno == ENXIO;
            ::close(probe);
            if (deadline.hasExpired())
                return false;
            std::this_thread::yield();
        }
    }

private:
    QByteArray m_path;
    bool m_made = false;
    int m_writer = -1;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_done = false;
    // Atomic because the watchdog sets it while the test reads it without taking the lock.
    std::atomic<bool> m_fired{false};
    std::thread m_watchdog;
};

// Runs the event loop until every check the service was asked for has finished.
bool settle(const SysfsPowerSourceService& service) {
    return QTest::qWaitFor([&] { return !service.isChecking(); }, 5000);
}

constexpr double pollInterval = SysfsPowerSourceService::pollInterval;

TEST(SysfsPowerSource, PollStandsInForUdevOnACopiedTree) {
    BatteryTree tree("charge-laptop-charging");
    ManualClock clock;
    QueueManager queues(&clock);
    SysfsPowerSourceService service(tree.root, &clock, &queues);
    QSignalSpy changes(&service, &PowerSourceService::powerSourcesChanged);
    service.startNotifications();
    EXPECT_EQ(service.activeChangeSource(), SysfsPowerSourceService::ChangeSource::Poll);
    // The first check gives the state that later polls are compared with and is no change itself.
    // It has to finish before the files are altered, or it would already see the new values.
    ASSERT_TRUE(settle(service));

    clock.advance(pollInterval);
    ASSERT_TRUE(settle(service));
    EXPECT_EQ(changes.count(), 0);

    // Current and voltage move on every read; alone they are no change.
    tree.write("voltage_now", "12100000\n");
    clock.advance(pollInterval);
    ASSERT_TRUE(settle(service));
    EXPECT_EQ(changes.count(), 0);

    tree.write("status", "Full\n");
    // One unit short of the interval nothing is read, so the new status stays unnoticed; the last
    // unit sets off the poll.
    clock.advance(pollInterval - 1);
    ASSERT_TRUE(settle(service));
    EXPECT_EQ(changes.count(), 0);
    clock.advance(1);
    ASSERT_TRUE(settle(service));
    EXPECT_EQ(changes.count(), 1);
    clock.advance(pollInterval);
    ASSERT_TRUE(settle(service));
    // The state that was reported is now the one to compare with, so the same status is not
    // reported again.
    EXPECT_EQ(changes.count(), 1);
}

TEST(SysfsPowerSource, PollReadsOffTheMainThreadAndReportsOnIt) {
    BatteryTree tree("charge-laptop-charging");
    HeldAttribute status(tree.bat + "/status");
    ASSERT_TRUE(status.made());
    ManualClock clock;
    QueueManager queues(&clock);
    SysfsPowerSourceService service(tree.root, &clock, &queues);
    // One entry for each report, so the comparison below checks the number of reports as well as
    // their thread.
    std::vector<bool> reportsOnMainThread;
    QObject::connect(&service, &PowerSourceService::powerSourcesChanged,
                     [&] { reportsOnMainThread.push_back(MainQueue::isMainThread()); });

    // Each read waits on the pipe until this thread, free meanwhile, serves it.
    service.startNotifications();
    // A read on this thread would block it before it got here; only the watchdog could then let it
    // go, and the check at the end would tell.
    ASSERT_TRUE(status.serve("Charging\n"));
    clock.advance(pollInterval);
    ASSERT_TRUE(status.serve("Full\n"));
    ASSERT_TRUE(settle(service));
    EXPECT_EQ(reportsOnMainThread, std::vector<bool>{true});
    EXPECT_FALSE(status.watchdogFired());
}

TEST(SysfsPowerSource, PollsDuringAReadShareOneReadAfterIt) {
    BatteryTree tree("charge-laptop-charging");
    HeldAttribute status(tree.bat + "/status");
    ASSERT_TRUE(status.made());
    ManualClock clock;
    QueueManager queues(&clock);
    SysfsPowerSourceService service(tree.root, &clock, &queues);
    QSignalSpy changes(&service, &PowerSourceService::powerSourcesChanged);

    service.startNotifications();
    // The first read is still held by the pipe, so both polls fall due while it runs.
    clock.advance(pollInterval);
    clock.advance(pollInterval);
    // A read beside the first would find the pipe too, and a third one would keep waiting on it.
    ASSERT_TRUE(status.serve("Charging\n"));
    ASSERT_TRUE(status.serve("Full\n"));
    // Three checks were asked for and two reads served. Should a third be waiting on the pipe,
    // isChecking() would stay true and settle() would give up after five seconds.
    ASSERT_TRUE(settle(service));
    EXPECT_EQ(changes.count(), 1);

    // The next poll compares against the newest state.
    clock.advance(pollInterval);
    ASSERT_TRUE(status.serve("Full\n"));
    ASSERT_TRUE(settle(service));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_FALSE(status.watchdogFired());
}

TEST(SysfsPowerSource, DestroyedWhileAPollReads) {
    BatteryTree tree("charge-laptop-charging");
    HeldAttribute status(tree.bat + "/status");
    ASSERT_TRUE(status.made());
    ManualClock clock;
    // Held by pointers so that the test can end the service first and the queues later, with the
    // read still under way in between.
    auto queues = std::make_unique<QueueManager>(&clock);
    auto service = std::make_unique<SysfsPowerSourceService>(tree.root, &clock, queues.get());
    service->startNotifications();
    ASSERT_TRUE(status.serve("Charging\n"));
    ASSERT_TRUE(settle(*service));

    // This poll finds a change, but its service is gone by the time it has read.
    clock.advance(pollInterval);
    // Makes sure that the read has begun; otherwise the service might be gone before there was
    // anything to outlive it.
    ASSERT_TRUE(status.waitForReader());
    service.reset();
    // The text is handed over after the reset, so the service's destructor has to return without
    // waiting for the read.
    ASSERT_TRUE(status.serve("Full\n"));
    queues.reset(); // the read has finished and queued its report
    // Delivers what the read has posted to this thread, now that the service it was meant for no
    // longer exists.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(status.watchdogFired());
}

} // namespace
