#pragma once
// The parts of a freedesktop .desktop file that identify an application: its desktop id, its
// (localised) name and icon, the program it starts, and whether menus show it.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct DesktopEntry {
    // The file's path under an applications folder with "/" turned into "-", ".desktop" kept.
    QString desktopId;
    QString name;
    QString icon;
    // The first word of Exec (after an "env VAR=value" prefix), unquoted; and TryExec.
    QString execProgram;
    QString tryExec;
    // NoDisplay=true: the application exists but menus do not list it.
    bool noDisplay = false;
    // Hidden=true: the user deleted the entry; it hides entries of the same id further down.
    bool hidden = false;
    // Terminal=true: the program runs inside a terminal emulator rather than in windows of its own.
    bool terminal = false;

    // nullopt for a file that is not an application entry ([Desktop Entry] with Type=Application
    // and a Name). `locale` such as "de_DE" picks Name[de_DE], then Name[de], then Name.
    static std::optional<DesktopEntry> parse(const QByteArray& contents, const QString& desktopId,
                                             const QString& locale);

    // The application entries under each data folder's "applications" tree, folders in order and
    // files by path within each. The first folder that has an id decides it, even with an entry
    // that is hidden or broken (a broken one yields nothing). Never waits on a FIFO.
    static QList<DesktopEntry> readAll(const QStringList& dataDirs, const QString& locale);
};
