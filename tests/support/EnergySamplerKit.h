#pragma once
// A real energy sampler over a scripted workspace and process-statistics tool, with its own
// clock, queues and notification centre. A test lists the applications of a sample and takes it.

#include "app/EnergyService.h"
#include "foundation/ManualClock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/QueueManager.h"
#include "foundation/UsageReporter.h"
#include "platform/sim/SimProcessStatisticsTool.h"
#include "platform/sim/SimWorkspace.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

struct EnergySamplerKit {
    struct Row {
        qint64 pid;
        const char* name;
        double cpu;
        double power;
        RunningApplication::ActivationPolicy policy = RunningApplication::ActivationPolicy::Regular;
        const char* icon = "";
    };

    EnergySamplerKit() { sampler.setAppName(QStringLiteral("Korvalen")); }

    // Launches the rows' applications that are not running yet and makes them the tool's next
    // sample, in the given order (the tool's order: highest power first).
    void script(const std::vector<Row>& rows) {
        QByteArray out =
            "Processes: 1 total\nPID %CPU POWER\n1 0.0 0.0\nProcesses: 9 total\nPID %CPU POWER\n";
        const auto running = workspace.runningApplications();
        for (const Row& row : rows) {
            const bool launched =
                std::any_of(running.begin(), running.end(), [&](const RunningApplicationPtr& a) {
                    return a->processIdentifier() == row.pid;
                });
            if (!launched) {
                RunningApplication::Info info;
                info.processIdentifier = row.pid;
                info.localizedName = QString::fromUtf8(row.name);
                info.bundleURL = QUrl::fromLocalFile("/usr/bin/" + QString::fromUtf8(row.name).toLower());
                info.iconName = QString::fromUtf8(row.icon);
                info.activationPolicy = row.policy;
                workspace.launch(info);
            }
            out += QByteArray::number(row.pid) + ' ' + QByteArray::number(row.cpu) + ' ' +
                   QByteArray::number(row.power) + '\n';
        }
        tool.setOutput(out);
    }

    // One sample as a timer with `statistics` as its user information starts it; returns once its
    // notification has been delivered. The clock moves on a second, so each sample has its own
    // timestamp.
    void sample(const std::vector<Row>& rows, bool statistics = false) {
        script(rows);
        clock.advance(1);
        auto timer = clock.scheduleTimer(
            1, false, [](Timer&) {}, statistics);
        sampler.updateDataWithTimer(*timer);
        drain();
    }
    void drain() {
        if (!QTest::qWaitFor([&] { return !sampler.isRun(); }, 5000))
            ADD_FAILURE() << "the sample did not finish";
        queues.backgroundGlobalQueue().syncBarrier([] {});
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    ManualClock clock;
    QueueManager queues{&clock};
    NotificationCenter center;
    UsageReporter reporter;
    SimWorkspace workspace{false};
    SimProcessStatisticsTool tool;
    EnergyService sampler{workspace, tool, center, clock, queues, reporter};
};
