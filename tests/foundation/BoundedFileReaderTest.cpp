/*
 * Reads regular files, links, pipes, folders, a device and /proc files under a byte limit and
 * checks the status and the data. The table test builds one kind of file per row and reads it
 * twice, by path and through an open Folder, expecting the same status. The tests after it cover
 * cutting at the limit, files whose claimed size is wrong, and pipes read with a time limit.
 */
#include "foundation/BoundedFileReader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Status = BoundedFileReader::Status;

struct ReadCase {
    const char* name;
    std::function<void(const QString& path)> make;
    Status status;
    // Compared only when status is Ok; rows that are refused leave the default unused.
    QByteArray data = "Charging\n";
};

// GoogleTest finds this by argument type and prints the row's name instead of its raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

void writeText(const QString& path, const QByteArray& text) {
    QFile file(path);
    // A failed ASSERT leaves only this helper; the caller carries on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

class BoundedReads : public ::testing::TestWithParam<ReadCase> {};

// Every case returns at once: none of them may wait on the file. A folder's reads skip checks
// where they can, so they must come to the same answer as a read of the path.
TEST_P(BoundedReads, RefuseWhatIsNotASmallRegularFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("file");
    GetParam().make(path);
    const auto result = BoundedFileReader::read(path, 1024);
    EXPECT_EQ(result.status, GetParam().status) << result.message.toStdString();
    if (result.ok())
        EXPECT_EQ(result.data, GetParam().data);
    else
        EXPECT_FALSE(result.message.isEmpty());

    const BoundedFileReader::Folder folder(dir.path());
    // Filled beforehand to show that a refused read empties the buffer instead of leaving old
    // bytes in it.
    QByteArray data = "left over";
    // With -1 as the last argument a pipe is refused; the pipe test further down passes 20 and the
    // same call reads it.
    EXPECT_EQ(folder.read("file", data, 1024, -1), GetParam().status);
    EXPECT_EQ(data, result.ok() ? GetParam().data : QByteArray());
}

INSTANTIATE_TEST_SUITE_P(
    Table, BoundedReads,
    ::testing::Values(
        ReadCase{"regular", [](const QString& p) { writeText(p, "Charging\n"); }, Status::Ok},
        ReadCase{"empty", [](const QString& p) { writeText(p, ""); }, Status::Ok, ""},
        ReadCase{"linkToRegular",
                 [](const QString& p) {
                     // The real file gets another name beside the path, so the path itself is a
                     // link that the reader must follow.
                     writeText(p + ".target", "Charging\n");
                     QFile::link(p + ".target", p);
                 },
                 Status::Ok},
        ReadCase{"missing", [](const QString&) {}, Status::Missing},
        ReadCase{"brokenLink", [](const QString& p) { QFile::link(p + ".gone", p); }, Status::Missing},
        ReadCase{"fifoWithoutWriter",
                 [](const QString& p) { ::mkfifo(QFile::encodeName(p).constData(), 0600); },
                 Status::NotRegularFile},
        ReadCase{"folder", [](const QString& p) { ::mkdir(QFile::encodeName(p).constData(), 0700); },
                 Status::NotRegularFile},
        ReadCase{"linkToDevZero", [](const QString& p) { QFile::link("/dev/zero", p); },
                 Status::NotRegularFile},
        ReadCase{"linkToFifo",
                 [](const QString& p) {
                     ::mkfifo(QFile::encodeName(p + ".fifo").constData(), 0600);
                     QFile::link(p + ".fifo", p);
                 },
                 Status::NotRegularFile},
        ReadCase{"sparseHundredMegabytes",
                 [](const QString& p) {
                     writeText(p, "");
                     // Grows the file to 104857600 bytes without writing them, so the size is far
                     // over the limit of 1024 while almost no disk is used.
                     ASSERT_EQ(::truncate(QFile::encodeName(p).constData(), 100 << 20), 0);
                 },
                 Status::TooLarge}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoundedFileReaderFolder, LongFileIsCutAtTheLimitAndAMissingFolderHoldsNothing) {
    QTemporaryDir dir;
    writeText(dir.filePath("long"), QByteArray(10000, 'x'));
    const BoundedFileReader::Folder folder(dir.path());
    QByteArray data;
    // The same 10000 bytes give Ok with the first 6000 under Cut, but TooLarge and no data by
    // default.
    ASSERT_EQ(folder.read("long", data, 6000, -1, BoundedFileReader::Overflow::Cut), Status::Ok);
    EXPECT_EQ(data, QByteArray(6000, 'x'));
    EXPECT_EQ(folder.read("long", data, 6000, -1), Status::TooLarge);
    EXPECT_TRUE(data.isEmpty());

    const BoundedFileReader::Folder gone(dir.filePath("gone"));
    EXPECT_FALSE(gone.isOpen());
    EXPECT_EQ(gone.read("long", data, 6000, -1), Status::Missing);
    // Opened relative to another folder, the name of a regular file gives no open Folder.
    EXPECT_FALSE(BoundedFileReader::Folder(folder, "long").isOpen());
}

TEST(BoundedFileReader, KernelFileLongerThanItsClaimedSizeIsCut) {
    // /proc files claim a size of 0; the limit bounds the read itself.
    const auto small = BoundedFileReader::read("/proc/self/status", 16);
    EXPECT_EQ(small.status, Status::TooLarge);
    const auto whole = BoundedFileReader::read("/proc/self/status", 64 * 1024);
    ASSERT_TRUE(whole.ok());
    EXPECT_TRUE(whole.data.startsWith("Name:"));
}

TEST(BoundedFileReader, PipeIsReadForABoundedTimeWhenAsked) {
    QTemporaryDir dir;
    const QString path = dir.filePath("status");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // Nobody writes: the wait ends with nothing read.
    const auto unfed = BoundedFileReader::readWaiting(path, 64, 20);
    EXPECT_TRUE(unfed.ok());
    EXPECT_TRUE(unfed.data.isEmpty());
    EXPECT_EQ(BoundedFileReader::read(path, 64).status, Status::NotRegularFile);

    const BoundedFileReader::Folder folder(dir.path());
    QByteArray data;
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(folder.read("status", data, 64, 20), Status::Ok);
    // The bound sits a little under the 20 ms asked for, leaving room for timer rounding.
    EXPECT_GE(waited.elapsed(), 15);
    EXPECT_TRUE(data.isEmpty());
}

} // namespace
