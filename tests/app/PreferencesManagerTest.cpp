#include "app/PreferencesManager.h"

#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "support/LogCapture.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <thread>

namespace {

using Log = std::vector<QString>;

struct Recorder {
    explicit Recorder(PreferencesManager& pref, NotificationCenter& center)
        : m_center(center) {
        for (const char* name :
             {PreferencesManager::didUpdateNotification, PreferencesManager::menuBarPrefDidUpdateNotification,
              PreferencesManager::notificationsPrefDidUpdateNotification}) {
            center.addObserver(this, name, [this, &pref](const Notification& n) {
                EXPECT_EQ(n.sender, &pref);
                log.push_back(n.name);
            });
        }
        for (const QString& key : PreferencesManager::allKeys())
            pref.addKeyPathObserver(this, "pref." + key, [this, key] { log.push_back("pref." + key); });
    }
    ~Recorder() { m_center.removeObserver(this); }
    NotificationCenter& m_center;
    Log log;
};

void changeOnAnotherThread(const std::function<void()>& change) {
    std::thread worker(change);
    worker.join();
    QCoreApplication::processEvents();
}

struct Fixture {
    Fixture() {
        defaults.registerDefaults({{"menuBarFontSize", 12.0},
                                   {"chargeLevelReach", 80.0},
                                   {"isShowDockIcon", true},
                                   {"quitAfterMinutes", 10},
                                   {"isShowPercentageCharging", true}});
        defaults.set("isShowPercentageCharging", false);
        pref.startObservingDefaults();
    }
    UserDefaults defaults{""};
    NotificationCenter center;
    PreferencesManager pref{defaults, center};
};

struct ChangeCase {
    const char* name;
    QString key;
    QVariant value; // invalid: remove the key
    QVariant expected;
    Log posted;
    bool printsError = false;
};

class PreferencesChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(PreferencesChangeTest, PostsInOrderOnTheMainThread) {
    const ChangeCase& c = GetParam();
    Fixture f;
    Recorder recorder(f.pref, f.center);
    LogCapture log("korvalen.settings");
    changeOnAnotherThread([&] {
        if (c.value.isValid())
            f.defaults.set(c.key, c.value);
        else
            f.defaults.remove(c.key);
    });
    const std::string out = log.text();
    EXPECT_EQ(recorder.log, c.posted);
    EXPECT_EQ(f.pref.value(c.key), c.expected);
    EXPECT_EQ(out, c.printsError ? "error\n" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PreferencesChangeTest,
    ::testing::Values(
        ChangeCase{"menuBarFontSize",
                   "menuBarFontSize",
                   14.0,
                   14.0f,
                   {"pref.menuBarFontSize", "PreferencesManagerDidUpdate", "menuBarPrefDidUpdate"}},
        ChangeCase{"chargeLevelReach",
                   "chargeLevelReach",
                   90.0,
                   90.0,
                   {"pref.chargeLevelReach", "PreferencesManagerDidUpdate",
                    "notificationsPrefDidUpdateNotification"}},
        ChangeCase{"isShowDockIcon",
                   "isShowDockIcon",
                   false,
                   false,
                   {"pref.isShowDockIcon", "PreferencesManagerDidUpdate"}},
        ChangeCase{"quitAfterMinutes",
                   "quitAfterMinutes",
                   5,
                   qint64(5),
                   {"pref.quitAfterMinutes", "PreferencesManagerDidUpdate"}},
        ChangeCase{"removedKeyKeepsItsValue",
                   "isShowPercentageCharging",
                   QVariant(),
                   false,
                   {"menuBarPrefDidUpdate"},
                   true},
        // The settings file is outside input: a value of the wrong type reads as the registered default.
        ChangeCase{"wrongTypeKeepsRegisteredDefault",
                   "quitAfterMinutes",
                   QString("soon"),
                   qint64(10),
                   {"pref.quitAfterMinutes", "PreferencesManagerDidUpdate"}},
        ChangeCase{"wrongTypeWithoutDefaultReadsEmpty",
                   "batteryLessThanPercent",
                   QString("low"),
                   0.0,
                   {"pref.batteryLessThanPercent", "PreferencesManagerDidUpdate",
                    "notificationsPrefDidUpdateNotification"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PreferencesManagerTest, QuickChangesOfOneKeyArriveInOrder) {
    Fixture f;
    std::vector<double> seen;
    f.pref.addKeyPathObserver(&seen, "pref.chargeLevelReach",
                              [&] { seen.push_back(f.pref.chargeLevelReach()); });
    changeOnAnotherThread([&] {
        for (double v : {81.0, 82.0, 83.0})
            f.defaults.set("chargeLevelReach", v);
    });
    EXPECT_EQ(seen, (std::vector<double>{81.0, 82.0, 83.0}));
}

TEST(PreferencesManagerTest, CreationReadsTypedValuesAndWrongTypesFallBack) {
    UserDefaults defaults{""};
    NotificationCenter center;
    defaults.registerDefaults(
        {{"menuBarFontSize", 12.0}, {"isShowWidget", true}, {"firstDayOfWeekIndex", 1}});
    defaults.set("isShowWidget", QString("maybe"));
    defaults.set("firstDayOfWeekIndex", QVariantList{1, 2});
    defaults.set("menuBarFontName", 42);
    PreferencesManager pref(defaults, center);
    EXPECT_FLOAT_EQ(pref.menuBarFontSize(), 12.0f);
    EXPECT_TRUE(pref.isShowWidget());
    EXPECT_EQ(pref.firstDayOfWeekIndex(), 1);
    EXPECT_EQ(pref.menuBarFontName(), std::nullopt);
    EXPECT_FALSE(pref.isShowDockIcon());
    EXPECT_EQ(pref.quitAfterMinutes(), 0);
}

TEST(PreferencesManagerTest, ListsJoinToTheEightyOneSettings) {
    EXPECT_EQ(PreferencesManager::observedKeys().size(), 81);
    QStringList sortedObserved = PreferencesManager::observedKeys();
    QStringList sortedDeclared = PreferencesManager::allKeys();
    sortedObserved.sort();
    sortedDeclared.sort();
    EXPECT_EQ(sortedObserved, sortedDeclared);
    EXPECT_EQ(sortedDeclared.removeDuplicates(), 0);
}

TEST(PreferencesManagerTest, WritingAPropertyLeavesUserDefaultsAlone) {
    Fixture f;
    int calls = 0;
    f.pref.addKeyPathObserver(&calls, "pref.isShowDockIcon", [&] { ++calls; });
    EXPECT_TRUE(f.pref.setValue("isShowDockIcon", false));
    EXPECT_FALSE(f.pref.isShowDockIcon());
    EXPECT_TRUE(f.defaults.boolForKey("isShowDockIcon"));
    EXPECT_EQ(calls, 1);
    f.pref.removeObservers(&calls);
    f.pref.setValue("isShowDockIcon", true);
    EXPECT_EQ(calls, 1);
}

TEST(PreferencesManagerTest, ChangesQueuedBeforeDestructionAreDropped) {
    UserDefaults defaults{""};
    NotificationCenter center;
    int posted = 0;
    center.addObserver(&posted, PreferencesManager::didUpdateNotification,
                       [&](const Notification&) { ++posted; });
    {
        PreferencesManager pref(defaults, center);
        pref.startObservingDefaults();
        std::thread([&] { defaults.set("isShowWidget", true); }).join();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(posted, 0);
    defaults.set("isShowWidget", false);
    QCoreApplication::processEvents();
    EXPECT_EQ(posted, 0);
}

} // namespace
