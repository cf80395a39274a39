/*
 * Checks how asidePath picks a free name for a file that could not be read, from a UTC time stamp
 * and a counter.
 */
#include "foundation/UnreadableFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

const QDateTime at = QDateTime(QDate(2026, 3, 9), QTime(7, 5, 4), QTimeZone::utc());

TEST(UnreadableFile, NamesTheFileByTheUtcTimeAndCountsPastTakenNames) {
    QTemporaryDir dir;
    const QString file = dir.filePath("store");
    const QString first = file + ".unreadable-20260309-070504";
    // The same instant is passed as 08:05:04 in a zone one hour ahead, yet the name must say
    // 070504.
    EXPECT_EQ(UnreadableFile::asidePath(file, at.toTimeZone(QTimeZone(3600))), first);
    QFile(first).open(QIODevice::WriteOnly);
    EXPECT_EQ(UnreadableFile::asidePath(file, at), first + "-2");
    // A dangling link takes its name too: renaming onto it would replace it.
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), first + "-2"));
    EXPECT_EQ(UnreadableFile::asidePath(file, at), first + "-3");
}

TEST(UnreadableFile, TheCallerDecidesWhatMakesANameTaken) {
    const QString file = "/nonexistent/store";
    const QString first = file + ".unreadable-20260309-070504";
    // Counts the plain name and every one-digit suffix, -2 to -9, as taken, so the first free name
    // is -10.
    const auto taken = [&first](const QString& candidate) { return candidate.size() <= first.size() + 2; };
    EXPECT_EQ(UnreadableFile::asidePath(file, at, taken), first + "-10");
}

} // namespace
