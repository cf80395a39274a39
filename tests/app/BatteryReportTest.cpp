/*
 * Checks the plain-text battery report from three sides: rendering a state to text, reading the
 * machine type of an executable, and writing the text to disk. Rendering is tested with a
 * hand-built state against a stored golden file, and with no battery and no sampler against a
 * literal. The helpers keep the state free of clocks and live processes, so the text can be
 * compared byte for byte.
 */
#include "app/BatteryReport.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString fixture(const QString& name) {
    QFile file(QStringLiteral(KORVALEN_FIXTURES "/battery/") + name);
    // A file that cannot be opened gives an empty string, which the golden test rejects before
    // comparing, so a missing fixture is not mistaken for a wrong report.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

RunningApplicationPtr runningApp(qint64 pid, const QString& name, const QString& id, const QString& path) {
    RunningApplication::Info info;
    info.processIdentifier = pid;
    info.localizedName = name;
    info.bundleIdentifier = id;
    info.bundleURL = QUrl::fromLocalFile(path);
    return std::make_shared<RunningApplication>(info);
}

// A laptop on external power with two applications sampled; the same state every time.
BatteryReport::State syntheticState() {
    BatteryReport::State state;
    // Inserted out of order: the report sorts the keys.
    QVariantMap info;
    info.insert("Transport Type", "Internal");
    info.insert("Current Capacity", 80);
    info.insert("Is Charging", true);
    info.insert("Name", "BAT0");
    info.insert("Power Source State", "AC Power");
    info.insert("Time to Full Charge", 42);
    state.info = info;
    QVariantMap raw;
    raw.insert("Voltage", qint64(12450));
    raw.insert("CycleCount", 311);
    raw.insert("Temperature", 30.5);
    // The quotes inside the value, the nested map, the list and the empty map below each put a
    // different shape of value through the report's formatter.
    raw.insert("Manufacturer", "Example \"Cells\"");
    raw.insert("BatteryData", QVariantMap{{"DesignCapacity", 5000}, {"Serial", "A1-B2"}});
    raw.insert("CellVoltage", QVariantList{4150, 4152, 4148});
    raw.insert("Empty", QVariantMap());
    state.raw = raw;
    state.output = "Processes:\nPID   COMMAND   POWER\n1202  editor    3.5";
    state.runningApplications = {
        runningApp(1202, "Text Editor", "org.example.Editor.desktop", "/nonexistent/editor"),
        runningApp(1203, "Music", "", "/nonexistent/music")};
    state.isRun = false;
    ApplicationItem item;
    item.pid = "1202";
    item.name = "Text Editor";
    item.power = 3.5;
    item.cpu = 12.25;
    state.parsed = {item};
    return state;
}

TEST(BatteryReportTest, SyntheticStateGivesTheGoldenFile) {
    const QString golden = fixture("BatteryReport.txt");
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(BatteryReport::text(syntheticState()).toStdString(), golden.toStdString());
    // The same state, the same text.
    EXPECT_EQ(BatteryReport::text(syntheticState()), BatteryReport::text(syntheticState()));
}

TEST(BatteryReportTest, WithoutBatteryOrSamplerBothBlocksAreEmptyAndNothingTrails) {
    // Null for both sources still yields all six blocks in order, each with its begin and end
    // line, and no newline after the last.
    const QString text = BatteryReport::text(BatteryReport::capture(nullptr, nullptr));
    EXPECT_EQ(text.toStdString(), "[info begin]\n<Empty>\n[info end]\n[raw begin]\n<Empty>\n[raw end]"
                                  "\n[output begin]\n\n[output end]"
                                  "\n[runningApplications begin]\n(\n)\n[runningApplications end]"
                                  "\n[isRun begin]\nfalse\n[isRun end]"
                                  "\n[parsed begin]\n(\n)\n[parsed end]");
}

TEST(BatteryReportTest, RunningApplicationsNameTheirExecutablesMachine) {
    const QString self = QCoreApplication::applicationFilePath();
    const int machine = BatteryReport::executableArchitecture(QUrl::fromLocalFile(self));
#if defined(__x86_64__)
    // ELF headers number the target machine: 62 is x86-64 and 183 is AArch64. The test reads its
    // own binary, so the expected number follows the build target.
    EXPECT_EQ(machine, 62);
#elif defined(__aarch64__)
    EXPECT_EQ(machine, 183);
#else
    EXPECT_GT(machine, 0);
#endif
    // A path that cannot be read gives 0 rather than an error, and the description below prints
    // that 0 as it is.
    EXPECT_EQ(BatteryReport::executableArchitecture(QUrl::fromLocalFile("/nonexistent")), 0);
    EXPECT_EQ(BatteryReport::describe(*runningApp(7, "Tool", "", "/nonexistent")),
              "processIdentifier: 7, localizedName: Tool, bundleIdentifier: , executableArchitecture: 0");
}

TEST(BatteryReportTest, WriteReplacesTheFileWholeAsUtf8OrGivesTheReason) {
    QTemporaryDir dir;
    const QString path = dir.filePath("BatteryReport.txt");
    EXPECT_EQ(BatteryReport::write(path, "first"), std::nullopt);
    EXPECT_EQ(BatteryReport::write(path, QString::fromUtf8("Température 30 °C")), std::nullopt);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The literal is split before the C because a hex escape takes every hex digit that follows;
    // joined, the C would become part of the degree sign's last byte.
    EXPECT_EQ(file.readAll(), QByteArray("Temp\xc3\xa9rature 30 \xc2\xb0"
                                         "C"));
    // The parent folders do not exist and are not created, so the write returns a non-empty reason
    // instead of nullopt.
    const auto failure = BatteryReport::write(dir.filePath("missing/folder/BatteryReport.txt"), "x");
    ASSERT_TRUE(failure.has_value());
    EXPECT_FALSE(failure->isEmpty());
}

} // namespace
