#include "foundation/SharedInstance.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

QStringList messages;

void record(QtMsgType, const QMessageLogContext&, const QString& text) {
    messages << text;
}

// Failures logged instead of ending the program, as in a release build.
struct QuietFailures {
    QuietFailures()
        : previous(qInstallMessageHandler(record)) {
        messages.clear();
        SharedInstanceFailure::setLoud(false);
    }
    ~QuietFailures() {
        SharedInstanceFailure::setLoud(true);
        qInstallMessageHandler(previous);
    }
    QtMessageHandler previous;
};

const QString failure = QStringLiteral("Thing::shared() was called before the application installed one");

TEST(SharedInstance, HandsOutOnlyWhatWasInstalled) {
    QuietFailures quiet;
    SharedInstance<int> shared("Thing");
    EXPECT_EQ(shared.get(), nullptr);
    EXPECT_EQ(messages, QStringList{failure});

    int thing = 1;
    shared.install(&thing);
    EXPECT_EQ(shared.get(), &thing);
    EXPECT_TRUE(shared.hasInstance());
    // "None" is an answer, not a failure.
    shared.install(nullptr);
    EXPECT_EQ(shared.get(), nullptr);
    EXPECT_FALSE(shared.hasInstance());
    EXPECT_EQ(messages.size(), 1);

    shared.installOrReset(nullptr);
    EXPECT_EQ(shared.get(), nullptr);
    EXPECT_EQ(messages.size(), 2);
}

TEST(SharedInstanceDeathTest, FailsLoudlyWithTheOwnersName) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SharedInstance<int> shared("Thing");
    EXPECT_DEATH(shared.get(), "Thing::shared\\(\\) was called before the application installed one");
    // A caller that cannot go on without one ends the program even where failures are quiet.
    EXPECT_DEATH(
        {
            SharedInstanceFailure::setLoud(false);
            shared.required();
        },
        "Thing::shared\\(\\) was called before");
}

} // namespace
