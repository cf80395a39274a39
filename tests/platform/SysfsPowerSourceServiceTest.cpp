#include "platform/linux/SysfsPowerSourceService.h"

#include "support/BatteryHarness.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString fixtureRoot(const char* name) {
    return QStringLiteral(KORVALEN_FIXTURES "/sysfs/") + name;
}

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

// A battery folder of the test's own under a temporary sysfs root, for tests that change its files.
struct TempBattery {
    TempBattery() { QDir().mkpath(folder); }
    QString root() const { return dir.path(); }
    // Replaces the file's text.
    void write(const char* name, const QByteArray& text) const {
        QFile f(folder + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    QTemporaryDir dir;
    const QString folder = dir.path() + "/sys/class/power_supply/BAT0";
};

struct SysfsCase {
    const char* name;
    const char* fixture;
    QVariantMap description;
    QVariantMap registry;
};

void PrintTo(const SysfsCase& c, std::ostream* os) {
    *os << c.name;
}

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

INSTANTIATE_TEST_SUITE_P(Fixtures, SysfsDictionaries, ::testing::ValuesIn(sysfsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The reader's values straight from a sysfs tree.
struct SysfsReader {
    explicit SysfsReader(const char* fixture)
        : service(fixtureRoot(fixture)) {}
    BatteryHarness h;
    SysfsPowerSourceService service;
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
    EXPECT_DOUBLE_EQ(*r.battery.power(), 18.0);
    EXPECT_EQ(r.battery.timeRemaining(), "1:20");
    EXPECT_EQ(r.battery.capacityHealthPercent(), 80);
    EXPECT_EQ(r.battery.health(), "Good");
    EXPECT_EQ(r.battery.manufactureDate(), QDate(2017, 1, 17));
    EXPECT_EQ(r.battery.temperature(), 30.5);
    EXPECT_EQ(r.battery.isExternalChargeCapable(), true);
    r.h.setRaw(true);
    EXPECT_EQ(r.battery.batteryLevelPercent(), 50.0);
    EXPECT_EQ(r.battery.timeRemaining(), "1:20");
}

TEST(SysfsBatteryValues, EnergyLaptopDischarging) {
    SysfsReader r("energy-laptop-discharging");
    r.read();
    EXPECT_NEAR(*r.battery.power(), -10.0, 0.01);
    EXPECT_EQ(r.battery.timeRemaining(), "3:00");
    EXPECT_EQ(r.battery.temperature(), std::nullopt);
    EXPECT_EQ(r.battery.temperatureStatus(), BatteryService::TemperatureStatus::good);
    EXPECT_EQ(r.battery.lastChargeDate(), r.h.clock.now());
}

TEST(SysfsBatteryValues, GarbageVoltageAndDeadCells) {
    SysfsReader r("garbage-voltage");
    r.read();
    EXPECT_EQ(r.battery.voltage(), std::nullopt);
    EXPECT_EQ(r.battery.power(), std::nullopt);
    EXPECT_EQ(r.battery.health(), "Fair");
    EXPECT_EQ(r.battery.isFullyCharged(), true);
    EXPECT_EQ(r.battery.timeRemaining(), "--:--");
}

TEST(SysfsPowerSource, MachineWithoutBattery) {
    for (const QString& root : {fixtureRoot("desktop-mains-only"), fixtureRoot("no-such-tree")}) {
        SysfsPowerSourceService service(root);
        EXPECT_FALSE(service.hasBattery());
        EXPECT_FALSE(service.read());
    }
}

TEST(SysfsPowerSource, RemovedBatteryFailsTheRead) {
    TempBattery battery;
    battery.write("type", "Battery\n");
    battery.write("present", "0\n");
    SysfsPowerSourceService service(battery.root());
    EXPECT_TRUE(service.hasBattery());
    EXPECT_FALSE(service.read());
}

TEST(SysfsPowerSource, TimesNeedARateAboveOneHundredthOfAWatt) {
    TempBattery battery;
    battery.write("type", "Battery\n");
    battery.write("status", "Discharging\n");
    battery.write("energy_now", "20000000\n");
    battery.write("energy_full", "40000000\n");
    battery.write("power_now", "10000\n"); // exactly 0.01 W
    SysfsPowerSourceService service(battery.root());
    auto reading = service.read();
    ASSERT_TRUE(reading);
    EXPECT_FALSE(reading->description.contains("Time to Empty"));
    EXPECT_EQ(reading->description.value("Battery Provides Time Remaining"), false);
    EXPECT_FALSE(reading->registry.contains("Voltage"));
    EXPECT_FALSE(reading->registry.contains("CurrentCapacity"));

    battery.write("power_now", "10001\n");
    reading = service.read();
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->description.value("Time to Empty"), 20000000LL * 60 / 10001);
    EXPECT_EQ(reading->description.value("Battery Provides Time Remaining"), true);
}

TEST(SysfsPowerSource, PollStandsInForUdevOnACopiedTree) {
    TempBattery battery;
    const QString& bat = battery.folder;
    for (const QString& name :
         QDir(fixtureRoot("charge-laptop-charging") + "/sys/class/power_supply/BAT0").entryList(QDir::Files))
        QFile::copy(fixtureRoot("charge-laptop-charging") + "/sys/class/power_supply/BAT0/" + name,
                    bat + "/" + name);

    ManualClock clock;
    SysfsPowerSourceService service(battery.root(), &clock);
    QSignalSpy changes(&service, &PowerSourceService::powerSourcesChanged);
    service.startNotifications();
    EXPECT_EQ(service.activeChangeSource(), SysfsPowerSourceService::ChangeSource::Poll);

    clock.advance(SysfsPowerSourceService::pollInterval);
    EXPECT_EQ(changes.count(), 0);

    // Current and voltage move on every read; alone they are no change.
    QFile voltage(bat + "/voltage_now");
    ASSERT_TRUE(voltage.open(QIODevice::WriteOnly | QIODevice::Truncate));
    voltage.write("12100000\n");
    voltage.close();
    clock.advance(SysfsPowerSourceService::pollInterval);
    EXPECT_EQ(changes.count(), 0);

    QFile status(bat + "/status");
    ASSERT_TRUE(status.open(QIODevice::WriteOnly | QIODevice::Truncate));
    status.write("Full\n");
    status.close();
    clock.advance(SysfsPowerSourceService::pollInterval - 1);
    EXPECT_EQ(changes.count(), 0);
    clock.advance(1);
    EXPECT_EQ(changes.count(), 1);
    clock.advance(SysfsPowerSourceService::pollInterval);
    EXPECT_EQ(changes.count(), 1);
}

} // namespace
