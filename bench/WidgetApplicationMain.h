#pragma once
// The entry of a benchmark program that builds widgets: a Qt widget application, on the
// offscreen platform unless one is asked for.

#include <QApplication>
#include <benchmark/benchmark.h>

inline int runBenchmarksInWidgetApplication(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
