/*
 * Checks how UserDefaults answers reads from stored and registered values, tells observers about
 * changes and keeps typed values across instances. A read tries the stored value first, then the
 * registered one, then an empty answer, and a stored value of the wrong type is passed over like a
 * missing one. Stores made without a path work in memory; the others use a temporary folder.
 */
#include "foundation/UserDefaults.h"

#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

// An invalid QVariant in registered or stored means that this step is left out, which lets one
// test body cover every combination.
struct ReadCase {
    const char* name;
    QVariant registered;
    QVariant stored;
    bool expectBool;
    qint64 expectInt;
    double expectDouble;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class UserDefaultsReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(UserDefaultsReads, StoredThenRegisteredThenEmpty) {
    const ReadCase& c = GetParam();
    UserDefaults defaults;
    if (c.registered.isValid())
        defaults.registerDefaults({{"key", c.registered}});
    if (c.stored.isValid())
        defaults.set("key", c.stored);
    EXPECT_EQ(defaults.boolForKey("key"), c.expectBool);
    EXPECT_EQ(defaults.integerForKey("key"), c.expectInt);
    EXPECT_DOUBLE_EQ(defaults.doubleForKey("key"), c.expectDouble);
}

// The number 20 reads as false, since the Boolean reader does not treat a nonzero number as true,
// while a stored true does read as 1. The text "thirty" is no number, so the answer is the
// registered 20, or 0 without one. 20.7 is cut to 20 for the integer reader only.
INSTANTIATE_TEST_SUITE_P(
    Table, UserDefaultsReads,
    ::testing::Values(
        ReadCase{"nothing", {}, {}, false, 0, 0.0},
        ReadCase{"registeredOnly", QVariant(qint64(20)), {}, false, 20, 20.0},
        ReadCase{"storedOverRegistered", QVariant(qint64(20)), QVariant(qint64(30)), false, 30, 30.0},
        ReadCase{"wrongTypedStoredFallsBack", QVariant(qint64(20)), QVariant("thirty"), false, 20, 20.0},
        ReadCase{"wrongTypedStoredNoDefault", {}, QVariant("thirty"), false, 0, 0.0},
        ReadCase{"boolStored", QVariant(false), QVariant(true), true, 1, 1.0},
        ReadCase{"doubleTruncatesToInteger", {}, QVariant(20.7), false, 20, 20.7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UserDefaults, TextReaderIsStrict) {
    UserDefaults defaults;
    defaults.registerDefaults({{"font", "Sans"}});
    EXPECT_EQ(defaults.stringForKey("font"), QString("Sans"));
    // The number is not turned into the text "12"; the reader goes on to the registered font.
    defaults.set("font", qint64(12));
    EXPECT_EQ(defaults.stringForKey("font"), QString("Sans"));
    EXPECT_EQ(defaults.stringForKey("missing"), std::nullopt);
}

TEST(UserDefaults, RemovalRevealsRegisteredValueAndNotifiesInvalid) {
    UserDefaults defaults;
    defaults.registerDefaults({{"level", 20.0}});
    defaults.set("level", 35.0);
    std::vector<QVariant> seen;
    defaults.addObserver("level", [&](const QString&, const QVariant& v) { seen.push_back(v); });
    defaults.remove("level");
    defaults.remove("level"); // nothing stored any more: no second call
    ASSERT_EQ(seen.size(), 1u);
    // Observers get an invalid value for a removal, not the registered 20 that reads now return;
    // they have to read again to learn it.
    EXPECT_FALSE(seen[0].isValid());
    EXPECT_DOUBLE_EQ(defaults.doubleForKey("level"), 20.0);
    EXPECT_FALSE(defaults.hasPersistentValue("level"));
}

TEST(UserDefaults, ObserversCalledOncePerChangeFromAnotherThread) {
    UserDefaults defaults;
    // The callback writes these on another thread while the test owns them, hence atomics.
    std::atomic<int> calls{0};
    std::atomic<bool> otherThread{false};
    const auto mainId = std::this_thread::get_id();
    const auto id = defaults.addObserver("k", [&](const QString& key, const QVariant&) {
        EXPECT_EQ(key, "k");
        otherThread = std::this_thread::get_id() != mainId;
        ++calls;
    });
    defaults.addObserver("other", [&](const QString&, const QVariant&) { ADD_FAILURE() << "wrong key"; });
    std::thread writer([&] {
        for (int i = 0; i < 100; ++i)
            defaults.set("k", qint64(i));
    });
    // After the join all hundred calls must be done, without an event loop on this thread. Each
    // number differs from the one before, and the first one counts as a change because nothing was
    // stored.
    writer.join();
    EXPECT_EQ(calls.load(), 100);
    EXPECT_TRUE(otherThread.load());
    defaults.removeObserver(id);
    defaults.set("k", qint64(1000));
    EXPECT_EQ(calls.load(), 100);
}

TEST(UserDefaults, PersistsAcrossInstancesWithTypes) {
    QTemporaryDir dir;
    // The folder sub is missing, so saving has to create it.
    const QString file = dir.filePath("sub/Korvalen.plist");
    {
        UserDefaults defaults(file);
        defaults.set("flag", true);
        defaults.set("count", qint64(-5));
        defaults.set("ratio", 0.25);
        defaults.set("name", "Monospace");
        // Saves explicitly, so the test does not depend on what the destructor does; the scope
        // then ends this instance before the next one reads the file.
        ASSERT_TRUE(defaults.synchronize());
    }
    UserDefaults again(file);
    EXPECT_TRUE(again.boolForKey("flag"));
    EXPECT_EQ(again.integerForKey("count"), -5);
    EXPECT_DOUBLE_EQ(again.doubleForKey("ratio"), 0.25);
    EXPECT_EQ(again.stringForKey("name"), QString("Monospace"));
}

TEST(UserDefaults, GarbageFileStartsEmptyWithoutThrowing) {
    QTemporaryDir dir;
    const QString file = dir.filePath("Korvalen.plist");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\x01\x02 not a property list <<<");
    // Flushes the bytes to disk before the store opens the same path.
    f.close();
    UserDefaults defaults(file);
    defaults.registerDefaults({{"x", qint64(3)}});
    // Registered values work as usual even though the file gave nothing.
    EXPECT_EQ(defaults.integerForKey("x"), 3);
}

} // namespace
