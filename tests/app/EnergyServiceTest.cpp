#include "app/EnergyService.h"

#include "app/KorvalenError.h"
#include "foundation/ManualClock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/QueueManager.h"
#include "foundation/UsageReporter.h"
#include "platform/linux/LinuxProcessStatisticsTool.h"
#include "platform/sim/SimProcessStatisticsTool.h"
#include "platform/sim/SimWorkspace.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <ostream>

namespace {

QByteArray fixture(const char* name) {
    QFile file(QStringLiteral(KORVALEN_FIXTURES "/energy/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Runs the event loop until `done` holds: samples finish on the background queue and their
// notifications arrive through the main queue.
template <typename Predicate>
bool waitFor(Predicate done, int ms = 10000) {
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

struct Sampler {
    explicit Sampler(ProcessStatisticsTool* tool = nullptr)
        : service(workspace, tool ? *tool : simTool, center, clock, queues, reporter) {
        reporter.setAllowed([] { return true; });
        service.setAppName(QStringLiteral("Korvalen"));
        for (const char* name :
             {EnergyService::didUpdateNotification, EnergyService::statisticsDataDidUpdateNotification})
            center.addObserver(this, QString::fromLatin1(name), [this](const Notification& n) {
                posted.append(n.name);
                senders.append(n.sender);
            });
    }
    ~Sampler() { center.removeObserver(this); }

    // A timer of `interval` seconds whose action is the sampler's.
    std::shared_ptr<Timer> schedule(QVariant userInfo, double interval = 5) {
        return clock.scheduleTimer(interval, true, service.timerAction(), std::move(userInfo));
    }
    // One sample started by a timer firing, waited for until the sampler is idle again.
    void sampleOnce(bool statistics = false) {
        auto timer = schedule(statistics);
        clock.advance(5);
        timer->invalidate();
        ASSERT_TRUE(waitFor([&] { return !service.isRun(); }));
        // The barrier waits for the rest of the sample job, which queues its notification.
        queues.backgroundGlobalQueue().syncBarrier([] {});
        QCoreApplication::processEvents();
    }
    QStringList errors() const {
        QStringList out;
        for (const auto& event : reporter.recordedEvents())
            out.append(event.properties.value("Error").toString() + u' ' +
                       event.properties.value("Message").toString());
        return out;
    }

    ManualClock clock;
    QueueManager queues{&clock};
    NotificationCenter center;
    UsageReporter reporter;
    SimWorkspace workspace;
    SimProcessStatisticsTool simTool;
    EnergyService service;
    QStringList posted;
    QList<const void*> senders;
};

// ---- parsing ----

struct ParseCase {
    const char* name;
    const char* file;
    QList<EnergyServiceItem> rows;
    bool fails;
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class ParseOutput : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseOutput, ReadsTheLastBlockOnly) {
    const ParseCase& c = GetParam();
    const QString text = EnergyService::decodeOutput(fixture(c.file));
    if (!c.fails) {
        EXPECT_EQ(EnergyService::parseOutput(text), c.rows);
        return;
    }
    try {
        EnergyService::parseOutput(text);
        FAIL() << "parsed";
    } catch (const KorvalenError& error) {
        EXPECT_EQ(error.errorCase(), KorvalenError::Case::failParseOutputString);
        EXPECT_EQ(error.output(), text);
        EXPECT_EQ(error.message(), "Fail parse top output string");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ParseOutput,
    ::testing::Values(ParseCase{"TwoBlocks",
                                "two-blocks.txt",
                                {{"1202", "38.5", "1.16"}, {"90", "12.0", "0.36"}, {"1201", "6.2", "0.19"}},
                                false},
                      ParseCase{"NoProcesses", "no-processes.txt", {}, true},
                      ParseCase{"NoPower", "no-power.txt", {}, true},
                      ParseCase{"TwoColumns", "two-columns.txt", {}, true},
                      ParseCase{"FourColumns", "four-columns.txt", {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParseOutput, InvalidUtf8IsADecodeFailure) {
    try {
        EnergyService::decodeOutput(fixture("invalid-utf8.txt"));
        FAIL() << "decoded";
    } catch (const KorvalenError& error) {
        EXPECT_EQ(error.errorCase(), KorvalenError::Case::failDecodeData);
        EXPECT_EQ(error.message(), "Fail encode data with utf8 encoding");
    }
}

// ---- sampling ----

TEST(EnergyService, JoinDropsDaemonsAndItselfAndKeepsTheToolsOrder) {
    Sampler s;
    s.sampleOnce(false);
    const auto items = s.service.runningApplications();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].pid, "1201");
    EXPECT_EQ(items[0].name, "Web Browser");
    EXPECT_DOUBLE_EQ(items[0].power, 1.16);
    EXPECT_DOUBLE_EQ(items[0].cpu, 38.5);
    EXPECT_EQ(items[0].application->bundleIdentifier(), "org.example.Browser.desktop");
    EXPECT_EQ(items[1].name, "Text Editor");
    EXPECT_EQ(items[2].name, "Music");
    EXPECT_EQ(s.posted, QStringList{"EnergyServiceDidUpdate"});
    EXPECT_EQ(s.senders, QList<const void*>{&s.service});
    EXPECT_EQ(s.service.timestamp(), qint64(s.clock.nowSeconds()));
    EXPECT_EQ(s.service.lastCmdString(), QString::fromUtf8(SimProcessStatisticsTool::defaultOutput()));
    EXPECT_EQ(s.service.lastRunningApplications(), s.workspace.runningApplications());
    EXPECT_TRUE(s.errors().isEmpty());
}

TEST(EnergyService, StatisticsTimerPostsStatisticsDataDidUpdate) {
    Sampler s;
    s.sampleOnce(true);
    EXPECT_EQ(s.posted, QStringList{"statisticsDataDidUpdate"});
}

TEST(EnergyService, AnEndedApplicationIsNoLongerListed) {
    Sampler s;
    s.workspace.end(1202);
    s.sampleOnce();
    QStringList names;
    for (const auto& item : s.service.runningApplications())
        names.append(item.name);
    EXPECT_EQ(names, (QStringList{"Web Browser", "Music"}));
}

struct FailureCase {
    const char* name;
    QByteArray output;
    const char* toolError;
    const char* reported;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class SampleFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(SampleFailure, KeepsTheListPostsNothingAndReports) {
    const FailureCase& c = GetParam();
    Sampler s;
    s.sampleOnce();
    const auto before = s.service.runningApplications();
    const qint64 timestamp = s.service.timestamp();
    s.posted.clear();
    s.clock.advance(60);
    if (c.toolError)
        s.simTool.setFailure(QString::fromLatin1(c.toolError));
    else
        s.simTool.setOutput(c.output);
    s.sampleOnce();
    EXPECT_EQ(s.service.runningApplications(), before);
    EXPECT_EQ(s.service.timestamp(), timestamp);
    EXPECT_TRUE(s.posted.isEmpty());
    EXPECT_EQ(s.errors(), QStringList{QString::fromLatin1(c.reported)});
    // Not wedged: the next sample runs.
    s.simTool.setOutput(SimProcessStatisticsTool::defaultOutput());
    s.sampleOnce();
    EXPECT_EQ(s.simTool.runCount(), 3);
    EXPECT_EQ(s.posted, QStringList{"EnergyServiceDidUpdate"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SampleFailure,
    ::testing::Values(FailureCase{"InvalidUtf8", QByteArray("Processes: 1\nPID %CPU POWER\n1201 1.0 \xff\n"),
                                  nullptr, "11 Fail encode data with utf8 encoding"},
                      FailureCase{"BadLine", QByteArray("Processes: 1\nPID %CPU POWER\n1201 1.0\n"), nullptr,
                                  "11 Fail parse top output string"},
                      FailureCase{"NoPowerHeader", QByteArray("Processes: 1\nPID %CPU\n"), nullptr,
                                  "11 Fail parse top output string"},
                      FailureCase{"ToolFailed",
                                  {},
                                  "korvalen-procstat exited with status 1",
                                  "12 korvalen-procstat exited with status 1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EnergyService, OverlappingTimerFiresStartOneSample) {
    Sampler s;
    s.simTool.hold();
    auto timer = s.schedule(false);
    s.clock.advance(5);
    ASSERT_TRUE(waitFor([&] { return s.simTool.runCount() == 1; }));
    EXPECT_TRUE(s.service.isRun());
    s.clock.advance(10); // two more fires while the first sample runs
    auto other = s.schedule(true);
    s.clock.advance(5);
    s.simTool.release();
    ASSERT_TRUE(waitFor([&] { return !s.posted.isEmpty(); }));
    EXPECT_EQ(s.simTool.runCount(), 1);
    EXPECT_EQ(s.posted, QStringList{"EnergyServiceDidUpdate"});
    other->invalidate();
    s.clock.advance(5);
    ASSERT_TRUE(waitFor([&] { return s.posted.size() == 2; }));
    EXPECT_EQ(s.simTool.runCount(), 2);
}

// A tool that checks, while it runs, that its sample still counts as running.
class WatchingTool : public ProcessStatisticsTool {
public:
    Output run() override {
        runs.fetch_add(1);
        // Long enough for the previous sample's job to finish on another thread.
        const QDeadlineTimer busy(std::chrono::microseconds(300));
        while (!busy.hasExpired()) {
            if (!service.load()->isRun())
                sawIdle = true;
        }
        return {SimProcessStatisticsTool::defaultOutput(), {}};
    }
    std::atomic<EnergyService*> service{nullptr};
    std::atomic<int> runs{0};
    std::atomic<bool> sawIdle{false};
};

TEST(EnergyService, AFinishingSampleNeverMarksTheNextOneAsFinished) {
    WatchingTool tool;
    Sampler s(&tool);
    tool.service = &s.service;
    auto timer = s.schedule(false, 1);
    // Fires as fast as the main thread can, so some land just as a sample finishes.
    for (int i = 0; i < 200000 && tool.runs.load() < 400 && !tool.sawIdle; ++i) {
        s.clock.advance(1);
        if (i % 64 == 0)
            QCoreApplication::processEvents();
    }
    timer->invalidate();
    ASSERT_TRUE(waitFor([&] { return !s.service.isRun(); }));
    s.queues.backgroundGlobalQueue().syncBarrier([] {});
    EXPECT_FALSE(tool.sawIdle);
}

TEST(EnergyService, NoSampleWithoutABooleanUserInfoOrTheApplicationsName) {
    Sampler s;
    for (const QVariant& info : {QVariant(), QVariant(1), QVariant(QStringLiteral("true"))}) {
        auto timer = s.schedule(info);
        s.clock.advance(5);
    }
    s.service.setAppName(std::nullopt);
    auto timer = s.schedule(true);
    s.clock.advance(5);
    QCoreApplication::processEvents();
    EXPECT_EQ(s.simTool.runCount(), 0);
    EXPECT_FALSE(s.service.isRun());
}

TEST(EnergyService, ApplicationsGivesTheFirstItemsUpToTheLimit) {
    Sampler s;
    s.sampleOnce();
    const struct {
        int limit;
        qsizetype count;
    } cases[] = {{-1, 3}, {-7, 3}, {0, 0}, {2, 2}, {3, 3}, {10, 3}};
    for (const auto& c : cases) {
        const auto items = s.service.applications(c.limit);
        EXPECT_EQ(items.size(), c.count) << c.limit;
        EXPECT_EQ(items, s.service.runningApplications().mid(0, c.count)) << c.limit;
    }
}

TEST(ApplicationItem, DescriptionTakesNamesLiterally) {
    const ApplicationItem item{QStringLiteral("42"), QStringLiteral("50%1 off"), 1.5, 12.25, nullptr};
    EXPECT_EQ(item.description(), "pid: 42, name: 50%1 off, power: 1.5, cpu: 12.25");
    EXPECT_TRUE(item.icon().isNull());
}

TEST(PowerColorHelper, ThresholdsAreHalfAndThree) {
    EXPECT_EQ(powerColorHelper(0.49), PowerColorHelper::green);
    EXPECT_EQ(powerColorHelper(0.5), PowerColorHelper::orange);
    EXPECT_EQ(powerColorHelper(2.99), PowerColorHelper::orange);
    EXPECT_EQ(powerColorHelper(3.0), PowerColorHelper::red);
}

// ---- a real child process ----

TEST(EnergyServiceChildProcess, LargeOutputIsReadWhileTheToolRuns) {
    QTemporaryDir dir;
    QFile file(dir.filePath("out.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray text = "Processes: 1\nPID      %CPU   POWER\n";
    text += "1203     9.0    0.27\n";
    // Daemons that the join drops, to well past any pipe's capacity.
    for (int pid = 5000; text.size() < 200 * 1024; ++pid)
        text += QByteArray::number(pid) + "     0.1    0.00\n";
    text += "1201     1.0    0.03\n";
    file.write(text);
    file.close();

    LinuxProcessStatisticsTool tool(QStringLiteral("/bin/cat"), {file.fileName()}, 10000);
    Sampler s(&tool);
    s.sampleOnce();
    const auto items = s.service.runningApplications();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].name, "Music");
    EXPECT_EQ(items[1].name, "Web Browser");
    EXPECT_EQ(s.service.lastCmdString().size(), text.size());
    EXPECT_TRUE(s.errors().isEmpty());
}

TEST(EnergyServiceChildProcess, AHangingToolIsStoppedAndTheNextSampleRuns) {
    LinuxProcessStatisticsTool tool(QStringLiteral("/bin/sleep"), {QStringLiteral("30")}, 300);
    Sampler s(&tool);
    s.sampleOnce();
    EXPECT_FALSE(s.service.isRun());
    EXPECT_TRUE(s.posted.isEmpty());
    ASSERT_EQ(s.errors().size(), 1);
    EXPECT_TRUE(s.errors()[0].startsWith("12 ")) << s.errors()[0].toStdString();
    s.sampleOnce();
    EXPECT_EQ(s.errors().size(), 2);
}

TEST(EnergyServiceChildProcess, TheToolPrintsWhatTheParserReads) {
    LinuxProcessStatisticsTool tool(QStringLiteral(KORVALEN_BINARY_DIR "/korvalen-procstat"));
    const auto output = tool.run();
    ASSERT_TRUE(output.ok()) << output.error.toStdString();
    const auto rows = EnergyService::parseOutput(EnergyService::decodeOutput(output.data));
    ASSERT_FALSE(rows.isEmpty());
    bool sorted = true;
    for (qsizetype i = 1; i < rows.size(); ++i)
        sorted = sorted && rows[i - 1].power.toDouble() >= rows[i].power.toDouble();
    EXPECT_TRUE(sorted);
}

} // namespace

namespace {

TEST(EnergyServiceDeathTest, NoSharedSamplerBeforeInstallation) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(EnergyService::shared(),
                 "EnergyService::shared\\(\\) was called before the application installed one");
}

} // namespace
