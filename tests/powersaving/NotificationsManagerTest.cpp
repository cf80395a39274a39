// Battery notifications: sequences of battery reads and what they post.

#include "powersaving/NotificationsManager.h"

#include "PowerSavingHarness.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Feeds a NotificationsManager scripted battery reads and compares the texts it posts. A test
// passes its settings and reads to run(), which writes the settings, starts observing, and plays
// the reads in order; the manager keeps its state between reads, so their order decides what is
// posted. Helpers build the battery states, and the result covers everything delivered, including
// notifications that a later one replaced.
class NotificationsTest : public ::testing::Test {
protected:
    NotificationsTest() {
        // With every alert off, a test sees only the texts of the alerts it turns on.
        for (const char* key :
             {"isShowBatteryCapacityLessThan", "isRemindMeForEachDrop", "isShowChangeLevelReach",
              "isShowBatteryFullyCharged", "isGetTimeRemainingUntilFull", "isGetTimeRemainingUntilEmpty",
              "isShowBatteryTemperatureMoreThan", "isShowBatteryTemperatureLessThan"})
            h.setSetting(key, false);
        // The expected texts contain these limits, so changing one here breaks strings such as
        // low.
        h.setSetting("batteryLessThanPercent", 20.0);
        h.setSetting("chargeLevelReach", 80.0);
        h.setSetting("remindForEachDrop", 10.0);
        h.setSetting("batteryTemperatureMoreThanValue", 41);
        h.setSetting("batteryTemperatureLessThanValue", 5);
    }

    // Settings, then start-up, then the battery reads in order; returns what was posted.
    QStringList run(const QVariantMap& settings, const QList<BatteryState>& reads) {
        for (auto it = settings.cbegin(); it != settings.cend(); ++it)
            h.setSetting(it.key(), it.value());
        manager.startObserving();
        // Added after the initial settings are written, so only later changes reach
        // preferencesDidChange() through it.
        h.center.addObserver(this, PreferencesManager::notificationsPrefDidUpdateNotification,
                             [this](const Notification&) { manager.preferencesDidChange(); });
        for (const BatteryState& state : reads)
            h.read(state);
        return texts();
    }
    QStringList texts() const {
        QStringList result;
        for (const auto& d : h.notifications.delivered()) {
            EXPECT_EQ(d.title, "Korvalen");
            result << d.text;
        }
        return result;
    }
    ~NotificationsTest() override { h.center.removeObserver(this); }

    // The default of 65 minutes appears as "1:05" in the expected texts, and the 40 of charging()
    // as "0:40".
    static BatteryState battery(double percent, std::optional<int> minutes = 65) {
        return BatteryState{.percent = percent, .external = false, .minutes = minutes};
    }
    static BatteryState charging(double percent, std::optional<int> minutes = 40) {
        return BatteryState{
            .percent = percent, .external = true, .charging = percent < 100, .minutes = minutes};
    }
    static BatteryState full() {
        return BatteryState{
            .percent = 100, .external = true, .charging = false, .charged = true, .minutes = 0};
    }
    // Also used for cold readings. The charge of 60 stays above the 20% limit, so the low-level
    // alert remains silent.
    static BatteryState hot(double degrees) { return BatteryState{.percent = 60, .temperature = degrees}; }

    PowerSavingHarness h;
    // The callback gives the manager the harness's own battery object, so it sees the current
    // state at each read. It must be declared after h, which it refers to.
    NotificationsManager manager{h.pref, [this] { return &h.battery; }, h.notifications, h.center};
};

const QString low = "Battery capacity less than 20%";
const QString untilEmpty = " \nTime left until empty: ";
const QString untilFull = " \nTime left until full: ";

// A level equal to the limit counts: 20 posts, with 75 minutes shown as 1:15, and 19 and 18 do not
// repeat it.
TEST_F(NotificationsTest, LowLevelCrossedOnce) {
    EXPECT_EQ(run({{"isShowBatteryCapacityLessThan", true}},
                  {battery(22), battery(21), battery(20, 75), battery(19), battery(18)}),
              QStringList{low + untilEmpty + "1:15"});
}

// At the moment of unplugging the charge is already below 20, so neither 15 nor 14 counts as a
// crossing.
TEST_F(NotificationsTest, LowLevelAlreadyPassedWhenUnpluggedIsNotAnnounced) {
    EXPECT_EQ(run({{"isShowBatteryCapacityLessThan", true}}, {charging(15), battery(15), battery(14)}),
              QStringList{});
}

// 80 posts and 81 does not. After unplugging, falling to 79 and plugging in again, the next 80
// posts a second time.
TEST_F(NotificationsTest, ChargeLevelReachedOnceAndReArmedByReplugging) {
    const QString reached = "Charge level reach 80%" + untilFull + "0:40";
    EXPECT_EQ(run({{"isShowChangeLevelReach", true}}, {charging(78), charging(79), charging(80), charging(81),
                                                       battery(81), battery(79), charging(79), charging(80)}),
              (QStringList{reached, reached}));
}

// The step from 99 to full posts; the second full read is no change.
TEST_F(NotificationsTest, FullyChargedOnlyWhenItBecomesSoOnKnownExternalPower) {
    EXPECT_EQ(run({{"isShowBatteryFullyCharged", true}}, {charging(99), full(), full()}),
              QStringList{"The battery is fully charged"});
}

TEST_F(NotificationsTest, FullyChargedAtStartIsNotAnnounced) {
    EXPECT_EQ(run({{"isShowBatteryFullyCharged", true}}, {full(), full()}), QStringList{});
}

// 41.0 and 41.7 belong to one crossing and give one post. Falling to 40.5 ends it, so 41.2 posts
// again.
TEST_F(NotificationsTest, TemperatureMoreThanOncePerCrossing) {
    const QString hotText = "Battery temperature more than 41 ℃";
    EXPECT_EQ(run({{"isShowBatteryCapacityLessThan", true}, {"isShowBatteryTemperatureMoreThan", true}},
                  {hot(40.9), hot(41.0), hot(41.7), hot(40.5), hot(41.2)}),
              (QStringList{hotText, hotText}));
}

// 5.9 and 3.0 together give one post, and 6.0 re-arms the alert. The second post has to come from
// 5.0, so a reading equal to the limit counts.
TEST_F(NotificationsTest, TemperatureLessThanOncePerCrossing) {
    const QString coldText = "Battery temperature less than 5 ℃";
    EXPECT_EQ(run({{"isShowBatteryCapacityLessThan", true}, {"isShowBatteryTemperatureLessThan", true}},
                  {hot(6.2), hot(5.9), hot(3.0), hot(6.0), hot(5.0)}),
              (QStringList{coldText, coldText}));
}

// Both readings are beyond their limits, but temperature alerts alone do not start observation.
// That is why the other temperature tests also turn on the low-level alert.
TEST_F(NotificationsTest, OnlyTemperatureAlertsObserveNothing) {
    EXPECT_EQ(run({{"isShowBatteryTemperatureMoreThan", true}, {"isShowBatteryTemperatureLessThan", true}},
                  {hot(50), hot(1)}),
              QStringList{});
    EXPECT_FALSE(manager.isObserving());
}

TEST_F(NotificationsTest, AMissingTemperatureDisablesOnlyTheTemperatureAlerts) {
    BatteryState noTemperature = battery(20);
    noTemperature.temperature.reset();
    EXPECT_EQ(run({{"isShowBatteryCapacityLessThan", true}, {"isShowBatteryTemperatureMoreThan", true}},
                  {battery(21), noTemperature}),
              QStringList{low + untilEmpty + "1:05"});
}

// Each change of power source starts a new period, and its first read posts: 125 minutes gives
// 2:05, 50 gives 0:50 and 90 gives 1:30. The second read of a period is silent.
TEST_F(NotificationsTest, TimeLeftOncePerPeriod) {
    EXPECT_EQ(
        run({{"isGetTimeRemainingUntilEmpty", true},
             {"isGetTimeRemainingUntilFull", true},
             {"isShowBatteryCapacityLessThan", true}},
            {battery(60, 125), battery(59, 120), charging(59, 50), charging(60, 48), battery(60, 90)}),
        (QStringList{"Time left until 0%: 2:05", "Time left until 100%: 0:50", "Time left until 0%: 1:30"}));
}

// Zero is a known value, unlike a missing estimate: the separate time notification is withheld,
// but the low-level text still ends in 0:00.
TEST_F(NotificationsTest, ZeroTimeSuppressesOnlyTheTimeNotifications) {
    EXPECT_EQ(run({{"isGetTimeRemainingUntilEmpty", true}, {"isShowBatteryCapacityLessThan", true}},
                  {battery(21, 0), battery(20, 0)}),
              QStringList{low + untilEmpty + "0:00"});
}

// The read of 20 triggers two alerts, and the low-level one is posted before the drop reminder.
TEST_F(NotificationsTest, NoEstimateSuppressesTimeNotificationsAndSuffixes) {
    EXPECT_EQ(run({{"isGetTimeRemainingUntilEmpty", true},
                   {"isShowBatteryCapacityLessThan", true},
                   {"isRemindMeForEachDrop", true}},
                  {battery(21, std::nullopt), battery(20, std::nullopt)}),
              (QStringList{low, "20%"}));
}

// The list starts as 50, 40, 30, 20, 10. The 50.4 read is reported as 50% and uses up 50; 35 uses
// up 40 but reports the charge, not the level passed. 34 reaches no further level, which leaves
// 30, 20, 10.
TEST_F(NotificationsTest, EachDropOnePerUpdateAsInTheWorkedExample) {
    EXPECT_EQ(run({{"isRemindMeForEachDrop", true}}, {battery(57), battery(50.4), battery(35), battery(34)}),
              (QStringList{"50%" + untilEmpty + "1:05", "35%" + untilEmpty + "1:05"}));
    EXPECT_EQ(manager.remindForEachDropList(), (QList<double>{30, 20, 10}));
}

// An unknown percentage gives an empty list. Had that list been kept, the read of 50 would post
// nothing.
TEST_F(NotificationsTest, TheReminderListWaitsForTheFirstKnownPercentage) {
    BatteryState unknown = battery(57);
    unknown.percent.reset();
    EXPECT_EQ(run({{"isRemindMeForEachDrop", true}}, {unknown, battery(57), battery(50)}),
              QStringList{"50%" + untilEmpty + "1:05"});
}

// 30 posts one reminder, and 20 posts the low-level alert followed by its own reminder. Each post
// is paired with a removal, the first included, so only the last text remains shown.
TEST_F(NotificationsTest, EachPostReplacesThePreviousOne) {
    run({{"isShowBatteryCapacityLessThan", true}, {"isRemindMeForEachDrop", true}},
        {battery(31), battery(30), battery(20)});
    EXPECT_EQ(h.notifications.delivered().size(), 3);
    EXPECT_EQ(h.notifications.removals(), 3);
    // Stops the test here if nothing is shown, since first() needs a non-empty list.
    ASSERT_EQ(h.notifications.shown().size(), 1);
    EXPECT_EQ(h.notifications.shown().first().text, "20%" + untilEmpty + "1:05");
}

TEST_F(NotificationsTest, ASettingsChangeReArmsTheLevelsFromTheCurrentCharge) {
    run({{"isShowBatteryCapacityLessThan", true}}, {battery(30), battery(25)});
    h.setSetting("batteryLessThanPercent", 26.0); // already passed: not announced
    h.read(battery(24));
    // The charge is 24 at this point, so the new limit is still ahead and the read of 15 posts.
    h.setSetting("batteryLessThanPercent", 15.0);
    h.read(battery(15));
    EXPECT_EQ(texts(), QStringList{"Battery capacity less than 15%" + untilEmpty + "1:05"});
}

struct ListCase {
    const char* name;
    double step;
    std::optional<double> percent;
    bool external;
    QList<double> expected;
};

class RemindListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(RemindListTest, Builds) {
    const ListCase& c = GetParam();
    EXPECT_EQ(NotificationsManager::buildRemindList(c.step, c.percent, c.external), c.expected);
}

// The step sets a rounded number of steps in 100, and levels are counted down from 100. For 60,
// 100/60 is about 1.67 and rounds to 2 steps, leaving the single level 40; for 75, 1.33 rounds to
// 1 and leaves none. Levels above the current charge are dropped and an equal one is kept, so 57
// starts at 50 and 50 keeps 50. Zero, negative, infinite and NaN steps give an empty list.
INSTANTIATE_TEST_SUITE_P(
    Table, RemindListTest,
    ::testing::Values(ListCase{"TenAt57", 10, 57, false, {50, 40, 30, 20, 10}},
                      ListCase{"TenAt100", 10, 100, false, {90, 80, 70, 60, 50, 40, 30, 20, 10}},
                      ListCase{"TenAt50KeepsFifty", 10, 50, false, {50, 40, 30, 20, 10}},
                      ListCase{"TwentyFive", 25, 80, false, {75, 50, 25}},
                      ListCase{"SixtyRoundsToTwoSteps", 60, 90, false, {40}},
                      ListCase{"SeventyFiveRoundsToOneStep", 75, 90, false, {}},
                      ListCase{"Hundred", 100, 90, false, {}}, ListCase{"OnExternalPower", 10, 57, true, {}},
                      ListCase{"PercentUnknown", 10, std::nullopt, false, {}},
                      ListCase{"Zero", 0, 57, false, {}}, ListCase{"Negative", -10, 57, false, {}},
                      ListCase{"NotANumber", std::nan(""), 57, false, {}},
                      ListCase{"Infinite", INFINITY, 57, false, {}},
                      ListCase{"BelowEverything", 10, 5, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The list stops at 999 levels, spaced as if the step were 0.1, so a tiny setting cannot make it
// grow without limit. The comparisons allow for rounding because 0.1 has no exact binary form.
TEST(RemindList, ATinyStepIsBounded) {
    const QList<double> list = NotificationsManager::buildRemindList(1e-9, 100, false);
    EXPECT_EQ(list.size(), 999);
    EXPECT_DOUBLE_EQ(list.first(), 99.9);
    EXPECT_NEAR(list.last(), 0.1, 1e-9);
}

} // namespace
