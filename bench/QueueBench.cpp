// Cost of handing work to the database queue: an async hop and a sync round trip.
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

BENCHMARK_MAIN();
