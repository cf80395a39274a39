#include "HistoryTestKit.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <SQLiteCpp/SQLiteCpp.h>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

constexpr const char* childFolderVariable = "KORVALEN_HISTORY_KILL_CHILD_FOLDER";

// Runs only as the child of the kill test: logs readings in a loop, flipping the power source at
// every reading, and reports after each drained batch how many rows are committed.
TEST(HistoryKillChild, LogsInALoopUntilKilled) {
    const QString folder = qEnvironmentVariable(childFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the child of the kill test";
    HistoryTestKit kit;
    kit.setHistoryLogging(true);
    HistoryManager history(kit.queues, kit.clock, kit.defaults, kit.center, kit.usage, kit.prefs,
                           &kit.battery, folder);
    history.start();
    const auto count = [&](const char* sql) {
        SQLite::Statement statement(*history.connection(), sql);
        statement.executeStep();
        return static_cast<long long>(statement.getColumn(0).getInt64());
    };
    for (int i = 0;; ++i) {
        // Each interval spans 4000 seconds, so it is written as two or three clock-hour rows.
        kit.clock.advance(4000);
        kit.reading(50 + i % 40, i % 2 == 1, i % 2 == 1);
        long long statusRows = 0;
        long long powerRows = 0;
        kit.queues.databaseSync([&] {
            statusRows = count("SELECT count(*) FROM BatteryStatus");
            powerRows = count("SELECT count(*) FROM PowerHistory");
        });
        std::printf("committed %lld %lld\n", statusRows, powerRows);
        std::fflush(stdout);
    }
}

struct Committed {
    qint64 statusRows = -1;
    qint64 powerRows = -1;
};

// Starts the child, lets it commit `batches` more batches, then kills it mid-loop.
Committed runAndKill(const QString& folder, int batches) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(childFolderVariable, folder);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=HistoryKillChild.LogsInALoopUntilKilled"});
    EXPECT_TRUE(child.waitForStarted(10000));
    Committed last;
    int seen = 0;
    QByteArray pending;
    while (seen < batches && child.state() == QProcess::Running) {
        if (!child.waitForReadyRead(20000))
            break;
        pending += child.readAllStandardOutput();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QList<QByteArray> words = pending.left(end).split(' ');
            pending.remove(0, end + 1);
            if (words.size() == 3 && words[0] == "committed") {
                last = {words[1].toLongLong(), words[2].toLongLong()};
                ++seen;
            }
        }
    }
    EXPECT_EQ(child.state(), QProcess::Running) << child.readAllStandardError().toStdString();
    // Only while it runs: an ended child's pid reads 0, and kill(0) would reach every test of the run.
    if (const qint64 pid = child.processId(); pid > 0)
        ::kill(static_cast<pid_t>(pid), SIGKILL);
    child.waitForFinished(10000);
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    return last;
}

TEST(HistoryKill, KilledLoggerLeavesAnIntactDatabaseWithEveryCommittedRow) {
    QTemporaryDir dir;
    const QString database = QDir(dir.path()).filePath(QString(HistoryManager::folderName) + "/db");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const Committed committed = runAndKill(dir.path(), 40 + 37 * round);
        ASSERT_GT(committed.statusRows, 0);
        SQLite::Database db(database.toStdString(), SQLite::OPEN_READWRITE);
        EXPECT_EQ(db.execAndGet("PRAGMA integrity_check").getString(), "ok");
        EXPECT_GE(db.execAndGet("SELECT count(*) FROM BatteryStatus").getInt64(), committed.statusRows);
        EXPECT_GE(db.execAndGet("SELECT count(*) FROM PowerHistory").getInt64(), committed.powerRows);
        EXPECT_EQ(db.execAndGet("SELECT count(*) FROM PowerHistory WHERE secondCount < 0").getInt64(), 0);
    }
}

} // namespace
