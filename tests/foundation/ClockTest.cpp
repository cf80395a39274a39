/*
 * Moves a ManualClock forward by hand and checks what fires, when, and in what order; real time
 * plays no part. Timer actions run inside advance, and a timer lives only while its shared handle
 * is held. The last test puts a QueueManager on such a clock to show that delayed main-queue jobs
 * follow it.
 */
#include "foundation/ManualClock.h"
#include "foundation/QueueManager.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

TEST(ManualClock, FiresDueTimersInTimeOrderWithNowAtFireDate) {
    ManualClock clock;
    const QDateTime start = clock.now();
    std::vector<std::pair<std::string, qint64>> fired;
    auto repeating = clock.scheduleTimer(
        2.0, true,
        [&](Timer& t) {
            fired.push_back({t.userInfo().toString().toStdString(), start.secsTo(clock.now())});
        },
        QString("r"));
    auto once = clock.scheduleTimer(3.0, false, [&](Timer&) {
        fired.push_back({"o", start.secsTo(clock.now())});
    });
    // The repeating timer is due at 2, 4 and 6 and the single one at 3; the next repeat at 8 lies
    // past the end.
    clock.advance(7.0);
    EXPECT_EQ(fired, (std::vector<std::pair<std::string, qint64>>{{"r", 2}, {"o", 3}, {"r", 4}, {"r", 6}}));
    EXPECT_EQ(start.secsTo(clock.now()), 7);
    EXPECT_FALSE(once->isValid());
    EXPECT_TRUE(repeating->isValid());
}

TEST(ManualClock, InvalidatedOrDroppedTimersNeverFire) {
    ManualClock clock;
    int calls = 0;
    auto kept = clock.scheduleTimer(1.0, true, [&](Timer&) { ++calls; });
    {
        // The handle dies with this block; were the timer still to fire, it would add 100 to
        // calls.
        auto dropped = clock.scheduleTimer(1.0, true, [&](Timer&) { calls += 100; });
    }
    clock.advance(1.0);
    kept->invalidate();
    clock.advance(5.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST(ManualClock, TimerScheduledFromATimerActionRunsInTheSameAdvance) {
    ManualClock clock;
    // Declared outside the action, since a handle local to it would drop the new timer at once.
    std::shared_ptr<Timer> second;
    int secondCalls = 0;
    auto first = clock.scheduleTimer(1.0, false, [&](Timer&) {
        second = clock.scheduleTimer(1.0, false, [&](Timer&) { ++secondCalls; });
    });
    clock.advance(2.0);
    EXPECT_EQ(secondCalls, 1);
}

TEST(ManualClock, InjectedTimeZoneGivesLocalTime) {
    ManualClock clock(QDateTime(QDate(2024, 11, 3), QTime(5, 30), QTimeZone::utc()),
                      QTimeZone("America/New_York"));
    EXPECT_EQ(clock.localNow().time(), QTime(1, 30));
    clock.advance(3600);
    // Clocks fall back at 06:00 UTC: local 01:30 again, an hour later.
    EXPECT_EQ(clock.localNow().time(), QTime(1, 30));
}

TEST(QueueManager, MainAsyncAfterWaitsForTheClock) {
    ManualClock clock;
    QueueManager queues(&clock);
    int ran = 0;
    queues.mainAsyncAfter(1.0, [&] { ++ran; });
    // Turning the event loop alone must not run the job.
    QCoreApplication::processEvents();
    clock.advance(0.5);
    EXPECT_EQ(ran, 0);
    clock.advance(0.5);
    EXPECT_EQ(ran, 1);
    queues.shutdown();
}

} // namespace
