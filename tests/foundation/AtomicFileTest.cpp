/*
 * Writes files through AtomicFile::write and then checks content, mode, links and the folder
 * listing, so that a stray temporary file would be noticed. The result of write is true when it
 * failed, hence ASSERT_FALSE for success; the failure carries an errno value and a message. Two
 * tests need a small mounted disk and are skipped where it can't be mounted.
 */
#include "foundation/AtomicFile.h"

#include "support/ScratchMount.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The marker tells a file that can't be opened from one that is empty.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList leftovers(const QString& folder) {
    // Hidden and System widen the listing to dot files and special files; folders are not listed.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

TEST(AtomicFile, ReplacesAndKeepsTheModeOfTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("entry");
    ASSERT_FALSE(AtomicFile::write(path, "one", 0600));
    ASSERT_FALSE(AtomicFile::write(path, "two"));
    EXPECT_EQ(contents(path), "two");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // The second write passed no mode, so 0600 must come from the old file. The mask drops the
    // file type bits.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(leftovers(dir.path()), QStringList{"entry"});
}

TEST(AtomicFile, LinkStaysALinkAndItsTargetIsReplaced) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("dotfiles"));
    const QString target = dir.filePath("dotfiles/Korvalen.plist");
    const QString link = dir.filePath("Korvalen.plist");
    ASSERT_FALSE(AtomicFile::write(target, "one"));
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_FALSE(AtomicFile::write(link, "two"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contents(target), "two");
    EXPECT_EQ(leftovers(dir.filePath("dotfiles")), QStringList{"Korvalen.plist"});

    const QString device = dir.filePath("device");
    // A link to a device is refused, and the link itself must survive.
    ASSERT_TRUE(QFile::link("/dev/null", device));
    EXPECT_TRUE(AtomicFile::write(device, "three"));
    EXPECT_TRUE(QFileInfo(device).isSymLink());
}

TEST(AtomicFile, FullDiskKeepsTheOldFileAndSaysWhy) {
    ScratchMount disk(64 * 1024);
    if (!disk.isMounted())
        GTEST_SKIP() << disk.reason().toStdString();
    const QString path = disk.filePath("Korvalen.plist");
    ASSERT_FALSE(AtomicFile::write(path, "old settings"));
    disk.fill();
    // 32 KiB can't fit on the full 64 KiB disk, so the write has to fail before the old file is
    // replaced.
    const auto failure = AtomicFile::write(path, QByteArray(32 * 1024, 'x'));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->error, ENOSPC);
    EXPECT_TRUE(failure->message.contains("No space left")) << failure->message.toStdString();
    EXPECT_EQ(contents(path), "old settings");
    EXPECT_EQ(leftovers(disk.path()), (QStringList{".filler", "Korvalen.plist"}));
}

TEST(AtomicFile, ReadOnlyFolderFailsWithoutTouchingTheFile) {
    ScratchMount disk(64 * 1024);
    if (!disk.isMounted())
        GTEST_SKIP() << disk.reason().toStdString();
    const QString path = disk.filePath("entry");
    ASSERT_FALSE(AtomicFile::write(path, "kept"));
    ASSERT_TRUE(disk.remountReadOnly());
    const auto failure = AtomicFile::write(path, "new");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->error, EROFS);
    EXPECT_EQ(contents(path), "kept");
}

TEST(AtomicFile, FolderInTheWayIsReported) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("version"));
    EXPECT_TRUE(AtomicFile::write(dir.filePath("version"), "7"));
    // The folder itself isn't listed, so an empty list means no temporary file was left behind.
    EXPECT_EQ(leftovers(dir.path()), QStringList());
}

} // namespace
