#pragma once
// The entry of a benchmark program whose code needs a Qt core application (event loop, timers)
// but no screen.

#include <QCoreApplication>
#include <benchmark/benchmark.h>

inline int runBenchmarksInCoreApplication(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
