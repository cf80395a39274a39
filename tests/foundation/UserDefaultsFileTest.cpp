/*
 * Puts a UserDefaults store in front of damaged, blocked, full, read-only and externally edited
 * files, and checks what ends up in memory, on disk and in the messages to the user. Changes go
 * into memory with set and reach the file with synchronize, which merges them over what the file
 * holds by then. The tests read the file back separately through PropertyList, so memory and disk
 * are compared independently. Tests needing a small or read-only disk skip themselves where it
 * cannot be mounted.
 */
#include "foundation/PropertyList.h"
#include "foundation/UserDefaults.h"
#include "support/ScratchMount.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The ASSERT macros leave only this helper; the calling test records the failure and goes on.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A missing or unreadable file gives an empty map, so the comparisons in the tests fail instead of
// crashing.
QVariantMap onDisk(const QString& path) {
    return PropertyList::readFile(path).value_or(QVariant()).toMap();
}

QStringList keptAside(const QString& folder) {
    // Without the System filter Qt would leave out pipes, devices and dangling links, some of
    // which are moved aside here.
    return QDir(folder).entryList({"Korvalen.plist.unreadable-*"}, QDir::AllEntries | QDir::System);
}

// One thing to plant at the settings path before the store is opened.
struct HostileCase {
    const char* name;
    std::function<void(const QString& path)> make;
};

void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

QByteArray nested(int levels) {
    return "<plist>" + QByteArray("<array>").repeated(levels) + QByteArray("</array>").repeated(levels) +
           "</plist>";
}

class HostileSettingsFile : public ::testing::TestWithParam<HostileCase> {};

// Whatever is in the way is moved aside unread, the user is told where it went, and a new file
// is written in its place.
TEST_P(HostileSettingsFile, IsKeptAsideAndTheStoreStartsAfresh) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Korvalen.plist");
    GetParam().make(path);
    // lstat looks at a link itself and not at its target, so the inode noted here is that of the
    // entry to be moved.
    struct stat before {};
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &before), 0);

    UserDefaults defaults(path);
    QStringList told;
    // The bad file was found in the constructor, before there was a handler, so the message has to
    // be held until one is set.
    defaults.setProblemHandler([&](const QString& message) { told.append(message); });

    const QStringList aside = keptAside(dir.path());
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(defaults.keptAsidePath(), dir.filePath(aside[0]));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(defaults.keptAsidePath())) << told[0].toStdString();
    struct stat after {};
    ASSERT_EQ(::lstat(QFile::encodeName(defaults.keptAsidePath()).constData(), &after), 0);
    // The same inode shows a rename, not a copy. Copying would read the content, which never ends
    // for /dev/zero.
    EXPECT_EQ(after.st_ino, before.st_ino);

    defaults.set("isShowWidget", true);
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_EQ(onDisk(path).value("isShowWidget"), QVariant(true));
    // Saving the fresh file must not repeat the message about the old one.
    EXPECT_EQ(told.size(), 1);
}

// Opening a pipe that has no writer for reading normally blocks, and /dev/zero has no end, so the
// kind of file has to be known before its content is read.
INSTANTIATE_TEST_SUITE_P(
    Table, HostileSettingsFile,
    ::testing::Values(
        HostileCase{
            "truncated",
            [](const QString& p) {
                writeBytes(p, PropertyList::toXml(QVariantMap{{"a", qint64(1)}, {"b", true}}).left(60));
            }},
        HostileCase{"arrayRoot",
                    [](const QString& p) {
                        // A valid property list, but its root is a list where the store needs a
                        // map of keys.
                        writeBytes(p, PropertyList::toXml(QVariantList{1, 2}));
                    }},
        HostileCase{"fortyThousandLevels", [](const QString& p) { writeBytes(p, nested(40000)); }},
        HostileCase{"fifo",
                    [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); }},
        HostileCase{"linkToDevZero", [](const QString& p) { ASSERT_TRUE(QFile::link("/dev/zero", p)); }},
        HostileCase{"hundredMegabytes",
                    [](const QString& p) {
                        writeBytes(p, "<plist><dict>");
                        // Lengthens the file to 104857600 bytes without writing them; the added
                        // part reads as zeros.
                        ASSERT_EQ(::truncate(QFile::encodeName(p).constData(), 100 << 20), 0);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UserDefaultsFile, KeptAsideFileKeepsItsBytes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Korvalen.plist");
    const QByteArray garbage = "<plist><dict><key>isShowWidget</key><true/>";
    writeBytes(path, garbage);
    UserDefaults defaults(path);
    QFile aside(defaults.keptAsidePath());
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), garbage);
    // The name stays free until the next save; opening the store does not create a file.
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(UserDefaultsFile, FullDiskKeepsTheOldSettingsAndTellsOnce) {
    ScratchMount disk(64 * 1024);
    if (!disk.isMounted())
        GTEST_SKIP() << disk.reason().toStdString();
    const QString path = disk.filePath("Korvalen.plist");
    UserDefaults defaults(path);
    QStringList told;
    defaults.setProblemHandler([&](const QString& message) { told.append(message); });
    defaults.set("batteryLessThanPercent", 15.0);
    // Puts 15 on disk while there is room, as the old settings that the failed saves must leave
    // intact.
    ASSERT_TRUE(defaults.synchronize());

    disk.fill();
    defaults.set("batteryLessThanPercent", 25.0);
    // With 40960 characters the new file needs far more room than the first, so a few spare bytes
    // would not let the save succeed.
    defaults.set("notes", QString(40 * 1024, 'x'));
    EXPECT_FALSE(defaults.synchronize());
    // The same failure again must not produce a second message.
    EXPECT_FALSE(defaults.synchronize());
    EXPECT_TRUE(defaults.lastSaveFailed());
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains("No space left")) << told[0].toStdString();
    EXPECT_EQ(onDisk(path).value("batteryLessThanPercent"), QVariant(15.0));

    // Room again: the changes kept in memory reach the file.
    ASSERT_TRUE(QFile::remove(disk.filePath(".filler")));
    // Nothing is set between the failure and this call, so the failed save must have kept its
    // changes as still to be written.
    EXPECT_TRUE(defaults.synchronize());
    EXPECT_FALSE(defaults.lastSaveFailed());
    EXPECT_EQ(onDisk(path).value("batteryLessThanPercent"), QVariant(25.0));
}

TEST(UserDefaultsFile, ReadOnlyFolderIsToldOnce) {
    ScratchMount disk(64 * 1024);
    if (!disk.isMounted())
        GTEST_SKIP() << disk.reason().toStdString();
    // Done before the store is created, so its very first save already fails.
    ASSERT_TRUE(disk.remountReadOnly());
    UserDefaults defaults(disk.filePath("Korvalen.plist"));
    QStringList told;
    defaults.setProblemHandler([&](const QString& message) { told.append(message); });
    defaults.set("isNotFirstRun", true);
    EXPECT_FALSE(defaults.synchronize());
    defaults.set("userId", QString("A"));
    EXPECT_FALSE(defaults.synchronize());
    EXPECT_EQ(told.size(), 1);
    // A value that could not be saved is still answered from memory.
    EXPECT_TRUE(defaults.boolForKey("isNotFirstRun"));
}

// Another program edits the file while this one runs: its keys are read in, and a save writes
// only what this process changed over them.
TEST(UserDefaultsFile, OutsideEditIsSeenAndSurvivesTheSave) {
    QTemporaryDir dir;
    // The prefs folder does not exist yet; the first save has to create it.
    const QString path = dir.filePath("prefs/Korvalen.plist");
    UserDefaults defaults(path);
    defaults.set("quitAfterMinutes", qint64(5));
    defaults.set("isShowWidget", false);
    ASSERT_TRUE(defaults.synchronize());
    defaults.watchFile();

    QVariantMap seen;
    for (const char* key : {"quitAfterMinutes", "menuBarFontName", "isShowWidget"})
        defaults.addObserver(key, [&](const QString& k, const QVariant& v) { seen.insert(k, v); });

    // Changed in this process and not yet saved.
    defaults.set("isShowWidget", true);
    // Drops the call caused by this process's own set, so that whatever arrives from here on comes
    // from the file.
    seen.clear();
    ASSERT_TRUE(PropertyList::writeFile(path, QVariantMap{{"quitAfterMinutes", qint64(9)},
                                                          {"menuBarFontName", QString("Serif")},
                                                          {"isShowWidget", false}}));

    // Waiting runs the event loop, which the file watch needs to deliver its news. Two keys are
    // expected: 5 became 9 and the font is new. isShowWidget stays silent, because its unsaved
    // local value wins over the file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() == 2; }, 5000)) << seen.size();
    EXPECT_EQ(seen.value("quitAfterMinutes"), QVariant(qint64(9)));
    EXPECT_EQ(seen.value("menuBarFontName"), QVariant(QString("Serif")));
    EXPECT_EQ(defaults.integerForKey("quitAfterMinutes"), 9);
    EXPECT_TRUE(defaults.boolForKey("isShowWidget"));

    ASSERT_TRUE(defaults.synchronize());
    const QVariantMap saved = onDisk(path);
    EXPECT_EQ(saved.value("quitAfterMinutes"), QVariant(qint64(9)));
    EXPECT_EQ(saved.value("menuBarFontName"), QVariant(QString("Serif")));
    // The file said false, but this key was changed here after the last save, so true is written
    // over it.
    EXPECT_EQ(saved.value("isShowWidget"), QVariant(true));
}

TEST(UserDefaultsFile, SaveMergesEvenWithoutAWatch) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Korvalen.plist");
    UserDefaults defaults(path);
    defaults.set("a", qint64(1));
    ASSERT_TRUE(defaults.synchronize());
    ASSERT_TRUE(PropertyList::writeFile(path, QVariantMap{{"a", qint64(1)}, {"outside", true}}));
    std::vector<QString> heard;
    defaults.addObserver("outside", [&](const QString& k, const QVariant&) { heard.push_back(k); });
    defaults.set("b", qint64(2));
    // The file is read again as part of the save: the outside key is kept, enters memory and is
    // announced once, although no watch was started.
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_EQ(onDisk(path), (QVariantMap{{"a", qint64(1)}, {"b", qint64(2)}, {"outside", true}}));
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_TRUE(defaults.boolForKey("outside"));
}

TEST(UserDefaultsFile, KeyRemovedByAnotherProgramIsRemovedHere) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Korvalen.plist");
    UserDefaults defaults(path);
    defaults.set("gone", qint64(1));
    defaults.set("kept", qint64(2));
    ASSERT_TRUE(defaults.synchronize());
    ASSERT_TRUE(PropertyList::writeFile(path, QVariantMap{{"kept", qint64(2)}}));
    // Starts with a valid value, so ending up invalid proves that the observer was called.
    QVariant heard(42);
    defaults.addObserver("gone", [&](const QString&, const QVariant& v) { heard = v; });
    defaults.reloadFromDisk();
    EXPECT_FALSE(heard.isValid());
    EXPECT_FALSE(defaults.hasPersistentValue("gone"));
}

} // namespace
