// Crafted sysfs trees read by the real reader, and what the status item, its popup and the
// history logger get from them: impossible values stay absent, a machine without a battery says
// so, and two batteries are shown as one.

#include "app/BatteryService.h"
#include "app/PreferencesManager.h"
#include "foundation/MainQueue.h"
#include "foundation/ManualClock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "foundation/QueueManager.h"
#include "foundation/UsageReporter.h"
#include "foundation/UserDefaults.h"
#include "platform/linux/SysfsPowerSourceService.h"
#include "platform/sim/SimApplicationService.h"
#include "platform/sim/SimHostStatistics.h"
#include "platform/sim/SimStatusBarService.h"
#include "platform/sim/SimStatusItem.h"
#include "platform/sim/SimSystemSettingsService.h"
#include "statusbar/StatusBarManager.h"
#include "statusbar/StatusBarPreferences.h"
#include "statusbar/StatusBarVC.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

using Files = std::map<QString, QByteArray>;

// A sysfs root in a temporary folder; each supply is a folder of attribute files.
struct Tree {
    // Declared before the supplies path, which is built from it. The folder is deleted along with
    // the tree, so whatever reads it must be gone by then.
    QTemporaryDir dir;
    QString supplies = dir.path() + "/sys/class/power_supply";
    // Creates the class folder even if no supply is added, which is what the EmptyFolder case
    // reads.
    Tree() { QDir().mkpath(supplies); }
    // Writes just the files named and leaves the others of an existing supply alone, so a second
    // call can change the status and current of a battery while its charge stays.
    void add(const QString& name, const Files& files) {
        QDir().mkpath(supplies + "/" + name);
        for (const auto& [file, text] : files) {
            QFile f(supplies + "/" + name + "/" + file);
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write(text);
        }
    }
    void remove(const QString& name) { QDir(supplies + "/" + name).removeRecursively(); }
};

// A discharging battery at 12 V and 1 A, holding 2000 of 4000 mAh at 30.0 degrees: sysfs counts in
// millionths, and temperature in tenths. Unchanged, it shows -12.0W, 50% and 2:00 left. Entries in
// extra replace these files or add new ones.
Files battery(Files extra) {
    Files files{{"type", "Battery\n"},         {"present", "1\n"},           {"status", "Discharging\n"},
                {"voltage_now", "12000000\n"}, {"current_now", "1000000\n"}, {"charge_full", "4000000\n"},
                {"charge_now", "2000000\n"},   {"cycle_count", "100\n"},     {"temp", "300\n"}};
    for (auto& [name, text] : extra) {
        // A null value, written as {} in the cases, removes the file. The test is for null and not
        // for empty, so an empty text would still produce an empty file.
        if (text.isNull())
            files.erase(name);
        else
            files[name] = text;
    }
    return files;
}
const Files mains{{"type", "Mains\n"}, {"online", "0\n"}};

// The reader, the status item with temperature and wattage shown, and the popup's battery panel.
struct Screen {
    // The steps build on one another: defaults before preferences, the reader before its
    // consumers, and the manager before the handlers that call it. The clock and queues whose
    // addresses go to the power source are declared ahead of it and so already exist.
    explicit Screen(const QString& root)
        : powerSources(root, &clock, &queues, SysfsPowerSourceService::ChangeSource::Poll) {
        const auto plist = PropertyList::readFile(KORVALEN_SOURCE_DIR "/resources/DefaultSettings.plist");
        defaults.registerDefaults(plist ? plist->toMap() : QVariantMap());
        prefs = std::make_unique<PreferencesManager>(defaults, center);
        prefs->setValue("isShareAnonymousUsageData", false);
        prefs->setValue("isShowTemperatureOnBattery", true);
        prefs->setValue("isShowWattageOnBattery", true);
        reader = BatteryService::create(powerSources, *prefs, center, clock, queues);
        // Looks the reader up at each call and reports no reading when there is none, so a machine
        // without a battery follows the same path.
        preferences = std::make_unique<StatusBarPreferences>(
            *prefs,
            [this]() -> std::optional<StatusBarPreferences::Reading> {
                if (!reader)
                    return std::nullopt;
                return reader->reading();
            },
            center);
        manager = std::make_unique<StatusBarManager>(bar, &application, &systemSettings, *prefs, *preferences,
                                                     center, clock, host, 1.0);
        // Set only now because both handlers call the manager, and before observing starts, so
        // that a change finds them in place.
        preferences->setHandlers([this] { manager->generateModificationFunctions(); },
                                 [this] { manager->updateStatusImage(); });
        manager->start();
        preferences->startObserving();
        panel = std::make_unique<StatusBarVC>(*prefs, [this]() -> std::optional<StatusBarVC::ReaderValues> {
            if (!reader)
                return std::nullopt;
            return StatusBarVC::readerValuesOf(*reader);
        });
        // The first read happens here, so a new screen already shows the tree as it was when the
        // screen was constructed.
        read();
    }
    // The manager was built with a reference to the preferences object, so it goes first. The
    // notification center and stored settings are declared earlier and outlive both.
    ~Screen() {
        manager.reset();
        preferences.reset();
    }
    // One refresh in order: read sysfs, deliver the queued work, announce the update, then fill
    // the popup. The popup takes its values from the same preferences object that feeds the status
    // item, so it must come last.
    void read() {
        if (reader)
            reader->readPowerSources();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // Posted here in each case, with or without a reader, so the no-battery display is
        // refreshed as well.
        center.post(BatteryService::didUpdateNotification);
        panel->updateBatteryInfo(preferences->currentState(), preferences->currentTimeRemaining(),
                                 preferences->currentPercent(), preferences->currentTemperature());
    }
    // Null when the bar holds no item; the test asserts on that before it reads the title.
    SimStatusItem* item() const { return bar.items().empty() ? nullptr : bar.items().front(); }
    QString popup(const char* name) const { return panel->findChild<QLabel*>(name)->text(); }
    // What the history logger writes for this reading: a status row needs all four values.
    std::optional<double> loggedPercent() const {
        if (!reader || !reader->currentCapacity() || !reader->maxCapacity() || !reader->cycleCount())
            return std::nullopt;
        return reader->batteryLevelPercent();
    }

    // A fixed moment in UTC, so the results depend on neither the machine's clock nor its time
    // zone.
    ManualClock clock{QDateTime(QDate(2024, 1, 15), QTime(10, 0), QTimeZone::utc()), QTimeZone::utc()};
    QueueManager queues{&clock};
    NotificationCenter center;
    UserDefaults defaults{""};
    std::unique_ptr<PreferencesManager> prefs;
    SysfsPowerSourceService powerSources;
    std::unique_ptr<BatteryService> reader;
    SimStatusBarService bar;
    SimApplicationService application;
    SimSystemSettingsService systemSettings;
    SimHostStatistics host;
    std::unique_ptr<StatusBarPreferences> preferences;
    std::unique_ptr<StatusBarManager> manager;
    std::unique_ptr<StatusBarVC> panel;
};

// One tree and what it must lead to. An empty whileRunning means a single read; an empty logged
// value means that no history row is written.
struct Case {
    const char* name;
    std::function<void(Tree&)> build;
    std::function<void(Tree&)> whileRunning; // a change between a first and a second read
    const char* title;
    const char* toolTip;
    const char* popupCharge;
    const char* popupCycles;
    std::optional<double> logged;
};

// GoogleTest finds this by argument type and prints the case name; otherwise it would dump the
// bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// With no battery the pieces stay in place with dashes and units, and the trailing space remains.
const char* const noBattery = "---℃ ---W ---% ";

const Case cases[] = {
    {"OverfullCharge",
     [](Tree& t) {
         // 8000 of 4000 mAh would be 200%, and the percentage is held at 100. The time still uses
         // the charge as read: 8000 mAh at 1000 mA is 8:00.
         t.add("BAT0", battery({{"charge_now", "8000000\n"}}));
     },
     {},
     "30.0℃ -12.0W 100% ",
     "100%, 8:00 left",
     "100%",
     "100",
     100.0},
    {"OverfullEnergy",
     [](Tree& t) {
         // With the charge files removed, the energy files must serve: 65.1 Wh at 12 W is 5.425
         // hours, or 5:25 with the half minute dropped.
         t.add("BAT0", battery({{"charge_now", {}},
                                {"charge_full", {}},
                                {"energy_now", "65100000\n"},
                                {"energy_full", "30000000\n"}}));
     },
     {},
     "30.0℃ -12.0W 100% ",
     "100%, 5:25 left",
     "100%",
     "100",
     100.0},
    {"ChargeAtTheTopOfTheRange",
     [](Tree& t) {
         // The largest signed 64-bit number is rejected as a charge. The percentage then comes
         // from the capacity file, while the time and the history row, which need the charge, are
         // absent.
         t.add("BAT0", battery({{"charge_now", "9223372036854775807\n"}, {"capacity", "50\n"}}));
     },
     {},
     "30.0℃ -12.0W 50% ",
     "50%, --:-- left",
     "50%",
     "100",
     std::nullopt},
    {"CurrentAtTheBottomOfTheRange",
     [](Tree& t) {
         // The lowest signed 64-bit number has no positive counterpart, so taking its magnitude
         // would overflow. Current, power and time are dropped; the percentage rests on charge
         // alone and stays.
         t.add("BAT0", battery({{"current_now", "-9223372036854775808\n"}}));
     },
     {},
     "30.0℃ ---W 50% ",
     "50%, --:-- left",
     "50%",
     "100",
     50.0},
    {"HugeTemperature",
     [](Tree& t) {
         // Only the temperature is dropped; one impossible value must not take the others with it.
         t.add("BAT0", battery({{"temp", "9223372036854775807\n"}}));
     },
     {},
     "---℃ -12.0W 50% ",
     "50%, 2:00 left",
     "50%",
     "100",
     50.0},
    {"NegativeCycleCount",
     [](Tree& t) {
         // The popup shows 0 for a count the reader does not have, but the history row is left out
         // although the percentage is known.
         t.add("BAT0", battery({{"cycle_count", "-7\n"}}));
     },
     {},
     "30.0℃ -12.0W 50% ",
     "50%, 2:00 left",
     "50%",
     "0",
     std::nullopt},
    {"NulBytesInsideValues",
     [](Tree& t) {
         // The explicit lengths keep the bytes after the NUL, where a plain literal would end. The
         // damaged capacity must not be read as 5%: the 40% comes from 1600 of 4000 mAh.
         t.add("BAT0", battery({{"capacity", QByteArray("5\0\n", 3)},
                                {"status", QByteArray("Charg\0ing\n", 9)},
                                {"charge_now", "1600000\n"}}));
         t.add("AC", mains);
     },
     // The unreadable status says neither charging nor discharging: no sign, no time.
     {},
     "30.0℃ 12.0W 40% ",
     "40%, --:-- left",
     "40%",
     "100",
     40.0},
    {"ZeroFullCharge",
     [](Tree& t) {
         // No percentage can be formed over a full charge of zero, so the battery counts as
         // missing.
         t.add("BAT0", battery({{"charge_full", "0\n"}}));
     },
     {},
     noBattery,
     "No battery",
     "---",
     "---",
     std::nullopt},
    {"OnlyMains",
     [](Tree& t) { t.add("AC", mains); },
     {},
     noBattery,
     "No battery",
     "---",
     "---",
     std::nullopt},
    {"EmptyFolder", [](Tree&) {}, {}, noBattery, "No battery", "---", "---", std::nullopt},
    {"BatteryRemovedWhileRunning", [](Tree& t) { t.add("BAT0", battery({})); },
     [](Tree& t) { t.remove("BAT0"); }, noBattery, "No battery", "---", "---", std::nullopt},
    {"TwoBatteries",
     [](Tree& t) {
         // The charges are summed: 4200 of 8000 mAh is 52.5%, shown as 53%, and 4200 mAh at 1000
         // mA lasts 4.2 hours, or 4:12. The cycle count is BAT0's 100, neither 900 nor a sum.
         t.add("BAT0", battery({{"charge_now", "200000\n"}, {"capacity", "5\n"}}));
         t.add("BAT1", battery({{"charge_now", "4000000\n"},
                                {"capacity", "100\n"},
                                {"status", "Unknown\n"},
                                {"current_now", "0\n"},
                                {"cycle_count", "900\n"}}));
     },
     {},
     "30.0℃ -12.0W 53% ",
     "53%, 4:12 left",
     "53%",
     "100",
     53.0},
};

class SysfsReadingsShown : public ::testing::TestWithParam<Case> {};

TEST_P(SysfsReadingsShown, ByTheItemThePopupAndTheHistory) {
    const Case& c = GetParam();
    Tree tree;
    c.build(tree);
    // Built after the tree, because its constructor reads at once, and declared after it, so it is
    // destroyed before the folder disappears.
    Screen screen(tree.dir.path());
    if (c.whileRunning) {
        // Makes sure the battery was seen first; otherwise the no-battery result would also pass
        // if it had never been found.
        ASSERT_TRUE(screen.preferences->hasBattery());
        c.whileRunning(tree);
        screen.read();
    }
    ASSERT_NE(screen.item(), nullptr) << "the item stays, so the program can be reached";
    EXPECT_EQ(screen.item()->title(), QString::fromUtf8(c.title));
    EXPECT_EQ(screen.item()->toolTip(), QString::fromUtf8(c.toolTip));
    EXPECT_EQ(screen.popup("stateOfChargePercent"), c.popupCharge);
    EXPECT_EQ(screen.popup("cycleCountTextField"), c.popupCycles);
    EXPECT_EQ(screen.loggedPercent(), c.logged);
}

INSTANTIATE_TEST_SUITE_P(Trees, SysfsReadingsShown, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The percentage of the sums, with the raw setting on too, and the times from the summed charge
// and rate.
TEST(SysfsTwoBatteries, AreShownAsOne) {
    Tree tree;
    tree.add("BAT0", battery({{"charge_now", "200000\n"}, {"serial_number", "first\n"}}));
    // The 45.0 degrees and the second serial number must not show: both values are expected from
    // BAT0.
    tree.add("BAT1", battery({{"charge_now", "4000000\n"},
                              {"status", "Unknown\n"},
                              {"current_now", "0\n"},
                              {"serial_number", "second\n"},
                              {"temp", "450\n"}}));
    // A battery with Device scope powers a peripheral and not the machine, so its 1% must leave
    // the sums untouched.
    tree.add(
        "hidpp_battery_0",
        {{"type", "Battery\n"}, {"scope", "Device\n"}, {"capacity", "1\n"}, {"status", "Discharging\n"}});
    Screen screen(tree.dir.path());
    BatteryService& reader = *screen.reader;
    EXPECT_EQ(reader.currentCapacity(), 4200);
    EXPECT_EQ(reader.maxCapacity(), 8000);
    // The file holds a positive current; the minus sign comes from the discharging state.
    EXPECT_EQ(reader.amperage(), -1000);
    EXPECT_EQ(reader.timeRemaining(), "4:12");
    EXPECT_EQ(reader.serialNumber(), "first");
    EXPECT_EQ(reader.temperature(), 30.0);
    EXPECT_EQ(reader.batteryLevelPercent(), 53.0);
    // The setting acts without a new read: the same sums give 53.0 rounded and 52.5 raw.
    screen.prefs->setValue("isReadOutRawBatteryData", true);
    EXPECT_DOUBLE_EQ(*reader.batteryLevelPercent(), 52.5);

    // Charging while any of them charges; the time to full from the summed room and rate.
    tree.add("BAT1", {{"status", "Charging\n"}, {"current_now", "2000000\n"}});
    // The charges written earlier stay. The room left is 8000 - 4200 = 3800 mAh, which at 2000 mA
    // takes 1.9 hours, hence the 1:54 below.
    tree.add("BAT0", {{"status", "Unknown\n"}, {"current_now", "0\n"}});
    tree.add("AC", {{"type", "Mains\n"}, {"online", "1\n"}});
    screen.read();
    EXPECT_EQ(reader.isCharging(), true);
    EXPECT_EQ(reader.amperage(), 2000);
    EXPECT_EQ(reader.timeRemaining(), "1:54");
}

} // namespace
