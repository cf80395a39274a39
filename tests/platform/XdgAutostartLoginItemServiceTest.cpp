/*
 * Checks the service that starts the program at login through a desktop entry in an autostart
 * folder. One test covers the quoting of the Exec line; the others switch the service on and off,
 * or alter the entry, its folder or the disk, and compare what setEnabled returns with what
 * isEnabled and the file then say.
 */
#include "platform/linux/XdgAutostartLoginItemService.h"

#include "support/ScratchMount.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

QString entryText(const QString& path) {
    QFile file(path);
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed open is recorded
    // and an empty text goes back to the caller.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
}

TEST(XdgAutostartLoginItemServiceTest, QuotesTheExecutableAsDesktopEntriesRequire) {
    // Two layers of escaping add up. A backslash is doubled for the quoted argument and each of
    // those again for the string value, so one becomes four; a quote, dollar or backtick gets two
    // backslashes. A percent sign is doubled because it starts a field code, and a line break
    // becomes a backslash and an n.
    const std::vector<std::pair<QString, QString>> cases = {
        {"/usr/bin/korvalen", R"("/usr/bin/korvalen")"},
        {"/opt/My Apps/korvalen", R"("/opt/My Apps/korvalen")"},
        {R"(/opt/a"b)", R"("/opt/a\\"b")"},
        {"/opt/$HOME/`x`", R"("/opt/\\$HOME/\\`x\\`")"},
        {R"(/opt/a\b)", R"("/opt/a\\\\b")"},
        {"/opt/50%/k", R"("/opt/50%%/k")"},
        {"/opt/line\nbreak", R"("/opt/line\nbreak")"},
    };
    for (const auto& [path, exec] : cases) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(XdgAutostartLoginItemService::quotedExecArgument(path), exec);
    }
}

TEST(XdgAutostartLoginItemServiceTest, EnablingWritesAnEntryAndDisablingRemovesIt) {
    QTemporaryDir config;
    // The subfolder does not exist yet, so enabling has to create it.
    const QString dir = config.path() + "/autostart";
    XdgAutostartLoginItemService service(dir, "/opt/Kor valen/bin/korvalen");
    EXPECT_FALSE(service.isEnabled());
    // Switching off what was never on counts as success.
    EXPECT_TRUE(service.setEnabled(false));

    ASSERT_TRUE(service.setEnabled(true));
    EXPECT_TRUE(service.isEnabled());
    EXPECT_EQ(service.entryPath(), dir + "/com.korvalen.Korvalen.desktop");
    const QString text = entryText(service.entryPath());
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(text.contains("\nType=Application\n"));
    EXPECT_TRUE(text.contains("\nExec=\"/opt/Kor valen/bin/korvalen\"\n"));
    EXPECT_TRUE(text.contains("\nIcon=com.korvalen.Korvalen\n"));

    ASSERT_TRUE(service.setEnabled(false));
    EXPECT_FALSE(QFile::exists(service.entryPath()));
    EXPECT_FALSE(service.isEnabled());
}

TEST(XdgAutostartLoginItemServiceTest, AnEntryTheUserHidCountsAsOff) {
    QTemporaryDir config;
    XdgAutostartLoginItemService service(config.path(), "/usr/bin/korvalen");
    QFile file(service.entryPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nExec=korvalen\nHidden=true\n");
    file.close();
    EXPECT_FALSE(service.isEnabled());
}

TEST(XdgAutostartLoginItemServiceTest, AnUnwritableFolderReportsFailure) {
    QTemporaryDir config;
    // A plain file takes the folder's name, so creating the folder fails even for root, which a
    // permission bit would not ensure.
    QFile blocker(config.path() + "/autostart");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    XdgAutostartLoginItemService service(config.path() + "/autostart", "/usr/bin/korvalen");
    EXPECT_FALSE(service.setEnabled(true));
    EXPECT_FALSE(service.isEnabled());
}

TEST(XdgAutostartLoginItemServiceTest, FullDiskKeepsTheOldEntry) {
    ScratchMount disk(64 * 1024);
    if (!disk.isMounted())
        GTEST_SKIP() << disk.reason().toStdString();
    XdgAutostartLoginItemService first(disk.path(), "/usr/bin/korvalen");
    ASSERT_TRUE(first.setEnabled(true));
    const QString before = entryText(first.entryPath());
    disk.fill();
    // The path alone is over 8192 characters, so the new entry cannot squeeze into the little room
    // a short one takes.
    XdgAutostartLoginItemService moved(disk.path(), "/opt/" + QString(8192, 'k') + "/korvalen");
    EXPECT_FALSE(moved.setEnabled(true));
    EXPECT_EQ(entryText(first.entryPath()), before);
    EXPECT_TRUE(first.isEnabled());
}

TEST(XdgAutostartLoginItemServiceTest, FifoInPlaceOfTheEntryIsNotWaitedOn) {
    QTemporaryDir dir;
    XdgAutostartLoginItemService service(dir.path(), "/usr/bin/korvalen");
    // A plain open for reading waits until a writer comes, and none does here, so a careless check
    // would hang instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(service.entryPath()).constData(), 0600), 0);
    EXPECT_FALSE(service.isEnabled());
}

} // namespace
