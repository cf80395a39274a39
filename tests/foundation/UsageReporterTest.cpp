/*
 * Checks that usage events are recorded only while a permission callback says yes, and that text
 * lookup falls back to the key when no translation is found. The reporter is asked for its
 * recorded events afterwards, while the Localization calls are checked by their return value.
 */
#include "foundation/UsageReporter.h"

#include "foundation/Localization.h"

#include <gtest/gtest.h>

namespace {

TEST(UsageReporter, RecordsOnlyWhileAllowed) {
    UsageReporter reporter;
    bool allowed = false;
    reporter.start("secret", {UsageReporter::Service::CrashReports, UsageReporter::Service::UsageEvents});
    // The callback reads the local variable by reference and is asked anew at each call, so of
    // three calls only the middle one is kept. Events refused earlier are not recorded later.
    reporter.setAllowed([&] { return allowed; });
    reporter.trackEvent("Show Window", {{"Window", "Menu"}});
    allowed = true;
    reporter.trackError("10", "bad frame");
    allowed = false;
    reporter.trackEvent("Show Window");
    const auto events = reporter.recordedEvents();
    ASSERT_EQ(events.size(), 1u);
    // An error is stored as an ordinary event, with its two arguments as properties.
    EXPECT_EQ(events[0].name, "Error");
    EXPECT_EQ(events[0].properties.value("Error").toString(), "10");
    EXPECT_EQ(events[0].properties.value("Message").toString(), "bad frame");
    EXPECT_TRUE(reporter.hasAppSecret());
}

TEST(UsageReporter, NoPredicateMeansNothingIsRecorded) {
    UsageReporter reporter;
    reporter.trackEvent("Main Window");
    EXPECT_TRUE(reporter.recordedEvents().empty());
}

TEST(Localization, MissingTranslationShowsTheKey) {
    EXPECT_EQ(Localization::text("Battery Health"), "Battery Health");
    EXPECT_EQ(Localization::format("%1 of %2", {"3", "4"}), "3 of 4");
}

} // namespace

namespace {
TEST(Localization, IdentifierKeysReadFromTheEnglishTable) {
    EXPECT_EQ(Localization::text("Notification.TimeLeftUntilEmpty"), "Time left until empty");
    EXPECT_EQ(Localization::text("History.OnBattery"), "On Battery");
    EXPECT_EQ(Localization::text("Notification.NoSuchKey"), "Notification.NoSuchKey");
}
} // namespace
