#include "foundation/BoundedFileReader.h"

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
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

void writeText(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

class BoundedReads : public ::testing::TestWithParam<ReadCase> {};

// Every case returns at once: none of them may wait on the file.
TEST_P(BoundedReads, RefuseWhatIsNotASmallRegularFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("file");
    GetParam().make(path);
    const auto result = BoundedFileReader::read(path, 1024);
    EXPECT_EQ(result.status, GetParam().status) << result.message.toStdString();
    if (result.ok())
        EXPECT_EQ(result.data, "Charging\n");
    else
        EXPECT_FALSE(result.message.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, BoundedReads,
    ::testing::Values(ReadCase{"regular", [](const QString& p) { writeText(p, "Charging\n"); }, Status::Ok},
                      ReadCase{"missing", [](const QString&) {}, Status::Missing},
                      ReadCase{"fifoWithoutWriter",
                               [](const QString& p) { ::mkfifo(QFile::encodeName(p).constData(), 0600); },
                               Status::NotRegularFile},
                      ReadCase{"folder",
                               [](const QString& p) { ::mkdir(QFile::encodeName(p).constData(), 0700); },
                               Status::NotRegularFile},
                      ReadCase{"linkToDevZero", [](const QString& p) { QFile::link("/dev/zero", p); },
                               Status::NotRegularFile},
                      ReadCase{"sparseHundredMegabytes",
                               [](const QString& p) {
                                   writeText(p, "");
                                   ASSERT_EQ(::truncate(QFile::encodeName(p).constData(), 100 << 20), 0);
                               },
                               Status::TooLarge}),
    [](const auto& info) { return std::string(info.param.name); });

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
}

} // namespace
