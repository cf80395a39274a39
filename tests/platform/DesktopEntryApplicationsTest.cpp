/*
 * Builds a temporary tree of application entries and small programs, then checks which entries are
 * listed and with what name, icon and program path. Each test writes its entries first and then
 * calls read(), which makes a new reader over the user folder, the system folder and the bin
 * folder, so nothing carries over between reads. The programs are real scripts that would leave a
 * marker file behind, which lets a test show that listing them runs none.
 */
#include "platform/linux/DesktopEntryApplications.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A user data folder over a system one, each with application entries, and a bin folder whose
// programs the entries start.
class DesktopEntryApplicationsTest : public ::testing::Test {
protected:
    DesktopEntryApplicationsTest() {
        QDir(root.path()).mkpath("user/applications");
        QDir(root.path()).mkpath("system/applications/vendor");
        QDir(root.path()).mkpath("bin");
        QDir(root.path()).mkpath("opt/editor");
        // The real program lies outside the bin folder and is reached through a link, so a result
        // that names the link instead of its target is noticed.
        program("opt/editor/editor-bin");
        QFile::link(path("opt/editor/editor-bin"), path("bin/editor"));
        program("bin/music");
        program("bin/terminal-tool");
        program("bin/settings");
        program("bin/marker");
    }
    QString path(const QString& relative) const { return root.filePath(relative); }
    // Returns void because the ASSERT macros need it; a failed one leaves only this helper, not
    // the calling test. The parent folder must exist already, since QFile doesn't create it.
    void program(const QString& relative) {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Were any Exec line run, the marker file would appear.
        file.write("#!/bin/sh\ntouch " + path("ran").toLocal8Bit() + "\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The header already holds a Type line, so a body with its own, as in link.desktop, makes a
    // file with two. The file is flushed and closed when the helper returns, before read() looks
    // at it.
    void entry(const QString& relative, const QByteArray& body) {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\n" + body);
    }
    QList<InstalledApplication> read() {
        // The user folder comes first, which is what lets its entries hide those of the system.
        // The locale de_DE has to match a plain Name[de] key.
        DesktopEntryApplications applications({path("user"), path("system")}, {path("bin")}, "de_DE");
        return applications.installedApplications();
    }

    // Members are built before the constructor body, which already needs this folder; the whole
    // tree is deleted with the fixture.
    QTemporaryDir root;
};

TEST_F(DesktopEntryApplicationsTest, ListsShownEntriesWithTheCanonicalPathOfTheirProgram) {
    entry("system/applications/vendor/editor.desktop",
          "Name=Editor\nName[de]=Bearbeiter\nIcon=editor\nExec=editor %F\n");
    entry("system/applications/music.desktop",
          "Name=Music\nIcon=/icons/music.png\nExec=\"" + path("bin/music").toLocal8Bit() + "\" --play\n");
    const QList<InstalledApplication> found = read();
    ASSERT_EQ(found.size(), 2);
    // The id is the path below "applications" with the slash turned into a dash. "editor" is
    // looked up in the bin folder and its link followed to editor-bin, and %F is dropped. The
    // indices expect Bearbeiter before Music, as the shown names sort; by id, music.desktop would
    // come first.
    EXPECT_EQ(found[0], (InstalledApplication{
                            "Bearbeiter", "vendor-editor.desktop",
                            QUrl::fromLocalFile(QFileInfo(path("opt/editor/editor-bin")).canonicalFilePath()),
                            "editor"}));
    EXPECT_EQ(found[1].name, "Music");
    EXPECT_EQ(found[1].iconName, "/icons/music.png");
    EXPECT_EQ(found[1].bundleURL, QUrl::fromLocalFile(QFileInfo(path("bin/music")).canonicalFilePath()));
    EXPECT_FALSE(QFile::exists(path("ran"))) << "no Exec line is ever run";
}

TEST_F(DesktopEntryApplicationsTest, LeavesOutWhatNoRunningApplicationCouldBeMatchedTo) {
    struct Row {
        const char* file;
        QByteArray body;
    };
    // Most of these name a program that exists or is at least well formed, so the reason for
    // leaving each out is its own: NoDisplay, Terminal, a program that isn't there, flatpak behind
    // env with no flatpak in the bin folder, a link, and a program path that is relative but not a
    // bare name.
    const std::vector<Row> rows = {
        {"system/applications/hidden-menu.desktop", "Name=Settings\nExec=settings\nNoDisplay=true\n"},
        {"system/applications/terminal.desktop", "Name=Tool\nExec=terminal-tool\nTerminal=true\n"},
        {"system/applications/missing.desktop", "Name=Missing\nExec=no-such-program\n"},
        {"system/applications/launcher.desktop",
         "Name=Packaged\nExec=env FOO=1 flatpak run org.example.App\n"},
        {"system/applications/link.desktop", "Type=Link\nName=Site\nURL=https://example.org\n"},
        {"system/applications/relative.desktop", "Name=Relative\nExec=bin/music\n"},
    };
    for (const Row& row : rows)
        entry(row.file, row.body);
    EXPECT_TRUE(read().isEmpty());
}

TEST_F(DesktopEntryApplicationsTest, TheUsersEntryHidesTheSystemsAndOneProgramIsListedOnce) {
    entry("system/applications/music.desktop", "Name=Music\nExec=music\n");
    // Both files have the id music.desktop. The user's one wins and, being hidden, removes the
    // application from the list altogether.
    entry("user/applications/music.desktop", "Name=Music\nExec=music\nHidden=true\n");
    entry("system/applications/editor.desktop", "Name=Editor\nExec=editor\n");
    // Both editor entries lead to the same editor-bin, so one is dropped; the test accepts either
    // name.
    entry("system/applications/editor-new-window.desktop", "Name=Editor (new window)\nExec=editor --new\n");
    const QList<InstalledApplication> found = read();
    ASSERT_EQ(found.size(), 1);
    EXPECT_TRUE(found[0].name.startsWith("Editor"));
    EXPECT_TRUE(found[0].bundleURL.path().endsWith("/editor-bin"));
}

// A pipe named like an entry is skipped, never waited on.
TEST_F(DesktopEntryApplicationsTest, AFifoNamedLikeAnEntryIsSkipped) {
    // Opening a pipe for reading blocks until something opens it for writing, so a reader that
    // tried would hang here, not fail.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("user/applications/music.desktop")).constData(), 0600), 0);
    entry("system/applications/settings.desktop", "Name=Settings\nExec=settings\n");
    const QList<InstalledApplication> found = read();
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].name, "Settings");
}

} // namespace
