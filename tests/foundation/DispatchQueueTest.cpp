/*
 * Checks the ordering and exclusion rules of the queues with real threads. The jobs share plain
 * variables and atomics with the test body, and an empty sync or syncBarrier often serves as the
 * point after which those may be read. The ConcurrentQueue tests also fix where a job runs, on the
 * caller or a worker, and how many workers get started. The MainQueue tests need the test body to
 * turn the Qt event loop.
 */
#include "foundation/ConcurrentQueue.h"
#include "foundation/MainQueue.h"
#include "foundation/QueueManager.h"
#include "foundation/SerialQueue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(SerialQueue, AsyncAndSyncRunInSubmissionOrderOneAtATime) {
    SerialQueue queue("test.serial");
    std::vector<int> order;
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    // Job n counts itself in and out; a count above 1 on entry means two jobs overlapped. order
    // needs no lock because the queue runs one job at a time.
    auto job = [&](int n) {
        return [&, n] {
            if (++inside > 1)
                overlapped = true;
            std::this_thread::yield();
            order.push_back(n);
            --inside;
        };
    };
    for (int i = 0; i < 50; ++i) {
        // Jobs 0, 7, 14 up to 49 go through sync and the rest through async, so both kinds have to
        // share one order.
        if (i % 7 == 0)
            queue.sync(job(i));
        else
            queue.async(job(i));
    }
    queue.sync([] {});
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(order[i], i);
    EXPECT_FALSE(overlapped.load());
}

TEST(SerialQueue, SyncFromItsOwnQueueRunsInline) {
    SerialQueue queue("test.reentrant");
    std::vector<int> order;
    queue.sync([&] {
        order.push_back(1);
        // The queue is busy with the outer job, so waiting for a turn here would never end; the
        // inner job has to run in place, between 1 and 3.
        queue.sync([&] { order.push_back(2); });
        order.push_back(3);
    });
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(SerialQueue, ThrowingJobDoesNotKillTheWorker) {
    SerialQueue queue("test.throw");
    // The exception has to be stopped inside the queue; the following sync shows that the queue
    // still takes jobs.
    queue.async([] { throw std::runtime_error("boom"); });
    bool ran = false;
    queue.sync([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(SerialQueue, ShutdownDrainsPendingJobs) {
    int count = 0;
    {
        SerialQueue queue("test.drain");
        for (int i = 0; i < 100; ++i)
            queue.async([&] { ++count; });
        queue.shutdown();
        EXPECT_EQ(count, 100);
        queue.async([&] { ++count; }); // after shutdown: inline
        EXPECT_EQ(count, 101);
    }
}

TEST(ConcurrentQueue, BarrierExcludesReadersAndKeepsOrder) {
    ConcurrentQueue queue("test.rw", 4);
    std::atomic<int> readers{0};
    std::atomic<bool> barrierSawReader{false};
    std::atomic<bool> readerSawBarrier{false};
    std::atomic<bool> inBarrier{false};
    std::mutex m;
    std::vector<int> seenValue;
    int value = 0;
    for (int round = 0; round < 20; ++round) {
        for (int r = 0; r < 4; ++r) {
            // round is copied because the loop moves on while the job waits; value is read by
            // reference when it runs.
            queue.async([&, round] {
                ++readers;
                if (inBarrier)
                    readerSawBarrier = true;
                // Up to four readers run at once, so the vector needs its own lock; the barrier
                // keeps them apart from the write to value.
                std::lock_guard lock(m);
                // Every reader of a round sees that round's write and no later one.
                seenValue.push_back(value - round);
                --readers;
            });
        }
        queue.asyncBarrier([&] {
            inBarrier = true;
            if (readers.load() != 0)
                barrierSawReader = true;
            ++value;
            inBarrier = false;
        });
    }
    queue.syncBarrier([] {});
    EXPECT_FALSE(barrierSawReader.load());
    EXPECT_FALSE(readerSawBarrier.load());
    ASSERT_EQ(seenValue.size(), 80u);
    for (int v : seenValue)
        EXPECT_EQ(v, 0);
}

TEST(ConcurrentQueue, ReadersOverlap) {
    ConcurrentQueue queue("test.overlap", 4);
    std::atomic<int> arrived{0};
    // Two readers that each wait for the other can only finish if they run side by side.
    auto reader = [&] {
        ++arrived;
        QElapsedTimer t;
        t.start();
        while (arrived.load() < 2 && t.elapsed() < 5000)
            std::this_thread::yield();
    };
    queue.async(reader);
    queue.sync(reader);
    EXPECT_EQ(arrived.load(), 2);
}

TEST(ConcurrentQueue, PlainSyncRunsOnTheCallerAndWaitsForAnEarlierBarrier) {
    ConcurrentQueue queue("test.caller", 2);
    std::atomic<bool> release{false};
    int value = 0;
    // Holds the barrier open until the other thread releases it, so the sync below has to wait for
    // the write of 1.
    queue.asyncBarrier([&] {
        while (!release.load())
            std::this_thread::yield();
        value = 1;
    });
    std::thread::id ranOn;
    int seen = -1;
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        release = true;
    });
    queue.sync([&] {
        ranOn = std::this_thread::get_id();
        seen = value;
    });
    releaser.join();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(seen, 1) << "a reader after a barrier sees its write";
}

TEST(ConcurrentQueue, BarrierWaitsForAReaderOnTheCaller) {
    ConcurrentQueue queue("test.callerreader", 2);
    std::atomic<bool> readerInside{false};
    std::atomic<bool> barrierRan{false};
    std::atomic<bool> barrierSawReader{false};
    std::thread reader([&] {
        queue.sync([&] {
            readerInside = true;
            // Keeps the reader inside long enough for the barrier to arrive while it still runs.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            readerInside = false;
        });
    });
    // Asking for the barrier sooner could let it run before the reader and miss the case under
    // test.
    while (!readerInside.load())
        std::this_thread::yield();
    queue.syncBarrier([&] {
        barrierSawReader = readerInside.load();
        barrierRan = true;
    });
    reader.join();
    EXPECT_TRUE(barrierRan.load());
    EXPECT_FALSE(barrierSawReader.load());
}

TEST(ConcurrentQueue, UsedAsALockItKeepsNoThreads) {
    ConcurrentQueue queue("test.lockonly", 4);
    int value = 0;
    for (int i = 0; i < 10; ++i) {
        queue.syncBarrier([&] { ++value; });
        queue.sync([&] { EXPECT_EQ(value, i + 1); });
    }
    // Both sync forms ran on the calling thread, so no worker was ever needed.
    EXPECT_EQ(queue.threadCount(), 0);
}

TEST(ConcurrentQueue, OneJobAtATimeStartsOneWorker) {
    ConcurrentQueue queue("test.onejob", 4);
    for (int i = 0; i < 20; ++i) {
        std::atomic<bool> ran{false};
        queue.async([&] { ran = true; });
        // Waits for the job before the next round queues one, so that one worker is enough; it
        // also keeps ran alive until the job has set it.
        queue.syncBarrier([] {});
        EXPECT_TRUE(ran.load());
    }
    EXPECT_EQ(queue.threadCount(), 1);
}

// The pool starts no more workers than jobs run at once. Two jobs queued together start two, not
// a third for the second while the second worker is on its way. Then a job queued just as a
// running worker finishes its own (here the job queues it at its end): the idle worker woken
// for it usually finds the finishing worker has taken it. The pool stays at two workers, and
// every job runs.
TEST(ConcurrentQueue, StartsNoMoreWorkersThanJobsRunAtOnce) {
    ConcurrentQueue queue("test.followup", 4);
    std::atomic<bool> release{false};
    for (int i = 0; i < 2; ++i)
        queue.async([&] {
            while (!release.load())
                std::this_thread::yield();
        });
    // Neither job can end before this, so with both queued the pool has to have two workers.
    release = true;
    queue.syncBarrier([] {});
    ASSERT_EQ(queue.threadCount(), 2) << "two jobs at once";
    for (int i = 0; i < 200; ++i) {
        std::atomic<bool> followed{false};
        // The outer job queues the inner one as its last act, and followed must outlast both, so
        // the round waits for it.
        queue.async([&] { queue.async([&] { followed = true; }); });
        QElapsedTimer t;
        t.start();
        while (!followed.load() && t.elapsed() < 5000)
            std::this_thread::yield();
        ASSERT_TRUE(followed.load()) << "round " << i << ": a job was left queued";
        queue.syncBarrier([] {});
    }
    EXPECT_EQ(queue.threadCount(), 2);
}

TEST(ConcurrentQueue, SyncBarrierOnTheCallerKeepsOrderWithQueuedJobs) {
    ConcurrentQueue queue("test.callerbarrier", 4);
    std::atomic<bool> release{false};
    std::mutex m;
    std::vector<int> order;
    auto record = [&](int step) {
        std::lock_guard lock(m);
        order.push_back(step);
    };
    // Blocks one worker, which keeps the barrier waiting until release is set. The next job
    // records 2 and may run before or after this one.
    queue.async([&] {
        while (!release.load())
            std::this_thread::yield();
        record(1);
    });
    queue.async([&] { record(2); });
    std::atomic<bool> barrierWaiting{false};
    std::thread releaser([&] {
        while (!barrierWaiting.load())
            std::this_thread::yield();
        // The flag is set just before the barrier call; the pause gives the main thread time to
        // enter it.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Submitted while the caller's barrier waits: must run after it.
        queue.async([&] { record(4); });
        // Set after step 4 is queued; the other way round the barrier could run before that job
        // was submitted.
        release = true;
    });
    barrierWaiting = true;
    std::thread::id ranOn;
    queue.syncBarrier([&] {
        ranOn = std::this_thread::get_id();
        record(3);
    });
    releaser.join();
    queue.syncBarrier([] {});
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0] + order[1], 3) << "both earlier jobs run first, side by side";
    EXPECT_EQ(order[2], 3) << "the barrier runs after both earlier jobs";
    EXPECT_EQ(order[3], 4) << "a job submitted while the barrier waited runs after it";
}

TEST(MainQueue, JobsRunInTheEventLoopInOrder) {
    std::vector<int> order;
    std::thread other([&] {
        MainQueue::shared().async([&] { order.push_back(1); });
        MainQueue::shared().async([&] { order.push_back(2); });
    });
    other.join();
    EXPECT_TRUE(order.empty()) << "nothing runs before the event loop turns";
    QCoreApplication::processEvents();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(MainQueue, SyncFromAnotherThreadWaitsForTheMainThread) {
    std::atomic<bool> ranOnMain{false};
    std::atomic<bool> done{false};
    std::thread other([&] {
        MainQueue::shared().sync([&] { ranOnMain = MainQueue::isMainThread(); });
        done = true;
    });
    QElapsedTimer t;
    t.start();
    // The other thread is blocked until the main thread runs its job, so the loop has to turn
    // events here; a plain join would wait forever.
    while (!done && t.elapsed() < 5000)
        QCoreApplication::processEvents();
    other.join();
    EXPECT_TRUE(ranOnMain.load());
}

TEST(QueueManager, DatabaseSyncWaitsForEarlierAsyncJobs) {
    QueueManager queues;
    EXPECT_EQ(queues.databaseDispatchQueue().label(), "com.korvalen.databaseQueue");
    std::vector<int> order;
    for (int i = 0; i < 10; ++i)
        queues.databaseAsync([&, i] { order.push_back(i); });
    // Queued behind ten async jobs on the same queue, so 99 must come last of 11 entries.
    queues.databaseSync([&] { order.push_back(99); });
    ASSERT_EQ(order.size(), 11u);
    EXPECT_EQ(order.back(), 99);
    queues.shutdown();
}

} // namespace
