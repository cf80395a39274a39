// Cost of handing work to the database queue: an async hop and a sync round trip; and of a
// plain sync read on a concurrent queue, which runs on the caller.
#include "foundation/ConcurrentQueue.h"
#include "foundation/QueueManager.h"

#include <atomic>
#include <benchmark/benchmark.h>

static void BM_DatabaseAsyncHop(benchmark::State& state) {
    QueueManager queues;
    std::atomic<long> done{0};
    long submitted = 0;
    for (auto _ : state) {
        queues.databaseAsync([&] { done.fetch_add(1, std::memory_order_relaxed); });
        ++submitted;
    }
    queues.databaseSync([] {});
    benchmark::DoNotOptimize(done.load());
    state.SetItemsProcessed(submitted);
    queues.shutdown();
}
BENCHMARK(BM_DatabaseAsyncHop);

static void BM_DatabaseSyncRoundTrip(benchmark::State& state) {
    QueueManager queues;
    int value = 0;
    for (auto _ : state)
        queues.databaseSync([&] { ++value; });
    benchmark::DoNotOptimize(value);
    queues.shutdown();
}
BENCHMARK(BM_DatabaseSyncRoundTrip);

static void BM_ConcurrentSyncRead(benchmark::State& state) {
    ConcurrentQueue queue("bench.concurrent", 2);
    int value = 0;
    for (auto _ : state)
        queue.sync([&] { benchmark::DoNotOptimize(value); });
}
BENCHMARK(BM_ConcurrentSyncRead);

BENCHMARK_MAIN();
